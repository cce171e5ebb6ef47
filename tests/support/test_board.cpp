/*
 * Builds small boards in a Document and turns object properties into project text and back.
 * AddLayerStack runs AddLayers first and then sets heights and thicknesses, and AddObject needs
 * its layer to exist already. SectionOf and ReadSectionInto drive the same ReadWriteProperty, once
 * as writer and once as reader.
 */
#include "tests/support/test_board.h"

#include <memory>
#include <sstream>

#include "model/model_state.h"
#include "model/project_line.h"
#include "model/property_io.h"

void AddLayers(Document& doc, int layers) {
  for (int i = 0; i < layers; ++i) {
    auto layer = std::make_unique<CObjLayer>();
    // Numbering goes on from the layers already there: after two, the next is "L3".
    layer->LayerName = "L" + std::to_string(doc.LayerCount() + 1);
    doc.Layers.push_back(std::move(layer));
  }
  doc.RenumberLayers();
  doc.Settings.Dialog_LayerNum = doc.LayerCount();
  doc.Settings.CurLayer = 0;
}

void AddLayerStack(Document& doc, int layers) {
  AddLayers(doc, layers);
  double z = 0;
  for (auto& layer : doc.Layers) {
    // The first layer's top is at 0 and the stack grows downwards: the second layer's top is at
    // -(0.035 + 0.5) = -0.535.
    layer->PositionZmax = z;
    layer->WidthHaisenZ = 0.035;
    layer->WidthZetuenZ = layer->LayerIndex == layers - 1 ? 0 : 0.5;
    z -= layer->WidthHaisenZ + layer->WidthZetuenZ;
    layer->UpdateCoverageCaption(doc);
  }
}

CPartObj& AddObject(Document& doc, int layer, const char* tag, const std::string& name, double x, double y, double wx,
                    double wy, double z, double wz) {
  CPartObj* object = CObjLayer::CreateObject(doc, *doc.Layers[layer], tag);
  object->LongName = name;
  object->PositionX = x;
  object->PositionY = y;
  object->PositionZ = z;
  object->WidthX = wx;
  object->WidthY = wy;
  object->WidthZ = wz;
  return *object;
}

std::string SectionOf(CPartObj& object) {
  std::string out;
  PropertyIo io = PropertyIo::Writer(out);
  object.ReadWriteProperty(io);
  return out;
}

void ReadSectionInto(CPartObj& object, const std::string& section) {
  std::istringstream lines(section);
  std::string text;
  while (std::getline(lines, text)) {
    const ProjectLine line = SplitProjectLine(text);
    if (line.key.empty() || line.key[0] == '[') continue;
    // Each line gets its own reader, so the serializer runs once per key line.
    PropertyIo io = PropertyIo::Reader(line.key, line.value);
    object.ReadWriteProperty(io);
  }
}

double BoardCellMean(const Document& doc, const std::vector<double>& rates) {
  const BoardCellRange& cells = doc.BoardCells;
  // Needs one rate per board cell; a list of another size gives 0, as does a board without area.
  if (rates.size() != cells.CellCount()) return 0;
  double sum = 0, area = 0;
  for (int j = 0; j < cells.BoardCellNY; ++j)
    for (int i = 0; i < cells.BoardCellNX; ++i) {
      const int x = cells.BoardCellI0 + i, y = cells.BoardCellJ0 + j;
      const double a = (doc.MeshX[x + 1] - doc.MeshX[x]) * (doc.MeshY[y + 1] - doc.MeshY[y]);
      // Rates are stored row by row over the board's cells alone, while the mesh is indexed from
      // the board's first cell: with 4 cells in X, i = 1 and j = 2 read rate 9.
      sum += a * rates[static_cast<std::size_t>(j) * cells.BoardCellNX + i];
      area += a;
    }
  return area > 0 ? sum / area : 0;
}

std::string SectionKeyLine(const std::string& key, const std::string& value) {
  std::string line = "        " + key;
  // Pads to column 28; a key of more than 20 characters is kept whole and shifts the equals sign
  // right.
  if (line.size() < 28) line.resize(28, ' ');
  return line + " =  " + value + " \n";
}
