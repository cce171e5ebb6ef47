#pragma once
// The copper a drill file gives the calculation: the file loaded as the board's drill
// artwork of a two-layer board, the analysis grid built, and the via rates of the
// insulation its holes cross summed over the board's cells, each times its cell's
// area. What the formats mean is worked out beside it: the plated ring of a hole and
// the plated band of a slot.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "run/cell_rates.h"
#include "run/mesh_grid.h"
#include "tests/support/pi.h"
#include "tests/support/test_board.h"

// The cross-section of a hole's plating (mm²): the ring of `plating` inside the wall of
// a hole of diameter `d`.
inline double PlatedRing(double d, double plating) {
  const double r = d / 2, bore = std::max(r - plating, 0.0);
  return kPi * (r * r - bore * bore);
}

// The same for a slot of width `d` whose tool travels `length`: a band of the
// plating's thickness along both walls and round the two ends.
inline double PlatedBand(double d, double length, double plating) {
  const double r = d / 2, bore = std::max(r - plating, 0.0);
  return 2 * (r - bore) * length + kPi * (r * r - bore * bore);
}

struct BoardRectangle {
  double x0, y0, dx, dy;  // mm, in the drill file's own coordinates
};

struct DrillCopper {
  bool built = false;  // the artwork holds data and the grid was built
  double area = 0;     // mm²: the via rates of the first layer's insulation, summed
  double bitmap = 0;   // mm²: the coverage bitmap's mean times the board's area
  std::string said;    // what the loading and the grid said
  // The board's cells: their lines (mm, from the board's corner) and each cell's via
  // rate times its area (mm², rows of constant y, x fastest).
  std::vector<double> xLines, yLines, cells;
  double pixel = 0;      // mm: the width of a coverage pixel
  double pixelArea = 0;  // mm²: a coverage pixel's area
};

// Loads the drill file at `path` (read with `digits`, plated by `plating` mm) on a
// board covering `board` of the file's plane and builds the analysis grid at
// `meshWidth` mm; `work` is the work folder.
inline DrillCopper DrillCopperOnBoard(const std::string& path, int digits, double plating, const BoardRectangle& board,
                                      double meshWidth, const std::string& work) {
  InstallArtworkObjects();
  Document doc;
  doc.WorkFolder = work;
  doc.Settings.Title = "drill";
  doc.Settings.Dialog_LayerDX = board.dx;
  doc.Settings.Dialog_LayerDY = board.dy;
  doc.Settings.MeshWidth = meshWidth;
  // The file's plane moved so that the board's corner is the origin.
  doc.Settings.GerberAllOfsX = -board.x0;
  doc.Settings.GerberAllOfsY = -board.y0;
  AddLayerStack(doc, 2);
  doc.BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  auto& drill = static_cast<CObjGerber&>(*doc.BoardArtworks.back());
  drill.Digit = digits;
  drill.Plating = plating;
  DrillCopper out;
  Messages said;
  drill.LoadDrill(doc, path, said);
  out.built = drill.HasData() && BuildMeshGrid(doc, said);
  out.said = ConsoleText(said);
  out.bitmap = MeanCoverage(drill.Coverage().bitmap) * board.dx * board.dy;
  const std::vector<double>& rates = doc.Layers[0]->ViaRates;
  const BoardCellRange& cells = doc.BoardCells;
  if (!out.built || rates.size() != cells.CellCount()) {
    out.built = false;
    return out;
  }
  out.xLines.assign(doc.MeshX.begin() + cells.BoardCellI0,
                    doc.MeshX.begin() + cells.BoardCellI0 + cells.BoardCellNX + 1);
  out.yLines.assign(doc.MeshY.begin() + cells.BoardCellJ0,
                    doc.MeshY.begin() + cells.BoardCellJ0 + cells.BoardCellNY + 1);
  out.pixel = drill.CoverageWidth > 0 ? board.dx / drill.CoverageWidth : 0;
  out.pixelArea = drill.CoverageHeight > 0 ? out.pixel * board.dy / drill.CoverageHeight : 0;
  for (int j = 0; j < cells.BoardCellNY; ++j)
    for (int i = 0; i < cells.BoardCellNX; ++i) {
      const int x = cells.BoardCellI0 + i, y = cells.BoardCellJ0 + j;
      const double a = (doc.MeshX[x + 1] - doc.MeshX[x]) * (doc.MeshY[y + 1] - doc.MeshY[y]);
      out.cells.push_back(a * rates[static_cast<std::size_t>(j) * cells.BoardCellNX + i]);
      out.area += out.cells.back();
    }
  return out;
}
