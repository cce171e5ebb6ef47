// Writes the example boards that the tests, the benchmarks and the README's main job
// use: kalvo_make_examples FOLDER. The boards are made through the model's own
// operations, so they are what the program itself would save.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/language_table.h"
#include "shell/layer_controls.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_road.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_via_block.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/layer_stack.h"

namespace {

// A board of `layers` layers, `dx` x `dy` mm: 35 um copper on every layer, the
// board thickness shared by the insulation between them.
void MakeBoard(Document& doc, const std::string& title, int layers, double dx, double dy, double thickness,
               double copperPercent) {
  doc.Settings.Title = title;
  doc.Settings.Dialog_LayerNum = layers;
  doc.Settings.Dialog_LayerDX = dx;
  doc.Settings.Dialog_LayerDY = dy;
  doc.Settings.Dialog_LayerTG = thickness;
  doc.Settings.isDoneInit = 1;
  doc.Settings.isAtmsSet = 1;
  doc.Settings.CurLayer = 0;
  std::vector<double> thicknesses;
  std::vector<double> ratios;
  const double insulation = layers > 1 ? (thickness - 0.035 * layers) / (layers - 1) : 0;
  for (int l = 0; l < layers; ++l) {
    auto layer = std::make_unique<CObjLayer>();
    layer->LayerIndex = l;
    layer->LayerName = "L" + std::to_string(l + 1);
    doc.Layers.push_back(std::move(layer));
    thicknesses.push_back(0.035);
    thicknesses.push_back(l + 1 < layers ? insulation : 0);
    ratios.push_back(copperPercent);
  }
  UpdateLayerStack(doc, &thicknesses, &ratios);
  // The parts side of the first layer is active, as the program leaves a board it sets up.
  SetActiveLayerSide(doc, 0, 1);
}

CPartObj_Part& AddPart(Document& doc, int layer, const std::string& name, double x, double y, double w, double d,
                       double h, double watts) {
  auto made = MakeBoardObject(tags::kPart);
  auto& part = static_cast<CPartObj_Part&>(*made);
  part.SetNames(name, name);
  part.ParentLayer = doc.Layers[layer]->LayerName;
  part.PositionX = x, part.PositionY = y;
  part.WidthX = w, part.WidthY = d, part.WidthZ = h;
  part.ParameterRHO = 2000;
  part.ParameterCP = 900;
  part.ParameterCAP = 5;
  part.ParameterHEAT = watts;
  part.ParameterUSEHEAT = watts > 0;
  doc.Layers[layer]->AttachObject(std::move(made));
  return part;
}

CPartObj_Cool& AddSink(Document& doc, int layer, const std::string& name, double x, double y, double w, double d,
                       double h) {
  auto made = MakeBoardObject(tags::kCool);
  auto& sink = static_cast<CPartObj_Cool&>(*made);
  sink.SetNames(name, name);
  sink.ParentLayer = doc.Layers[layer]->LayerName;
  sink.PositionX = x, sink.PositionY = y;
  sink.WidthX = w, sink.WidthY = d, sink.WidthZ = h;
  sink.ParameterRHO = 2700;
  sink.ParameterCP = 900;
  sink.CoolCap = 200;
  doc.Layers[layer]->AttachObject(std::move(made));
  return sink;
}

void Finish(Document& doc, const std::string& path) {
  UpdateLayerStack(doc);
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kCool)) static_cast<CPartObj_Cool&>(*object).BuildTargetList(doc.LayerCount());
  Messages messages;
  const bool saved = SaveProject(doc, path, messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!saved) std::exit(1);
  std::printf("%s\n", path.c_str());
}

void WriteText(const std::string& path, const std::string& text) { WriteOwnFile(path, text); }

// Loads a source file beside the project as artwork and keeps only its file name, so
// that the project finds it wherever the folder is moved.
void LoadArtwork(Document& doc, LayerArtwork& artwork, const std::string& folder, const std::string& name, bool drill) {
  Messages messages;
  if (drill) artwork.LoadDrill(doc, folder + name, messages);
  else artwork.LoadGerber(doc, folder + name, messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!artwork.HasData()) std::exit(1);
  artwork.OrgPath = name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kalvo_make_examples FOLDER\n");  // developer-only
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  // Default names come from the language table, as in the program (English).
  UseBuiltInLanguageTable();
  InstallArtworkObjects();
  {
    // One layer, one powered component.
    Document doc;
    MakeBoard(doc, "one_part", 1, 50, 40, 1.6, 30);
    doc.Settings.MeshWidth = 2;
    AddPart(doc, 0, "U1", 20, 15, 10, 10, 2, 1.0);
    Finish(doc, folder + "one_part.kalvo");
  }
  {
    // Four layers, components, a via block under the regulator, a heat sink on the
    // processor and forced air.
    Document doc;
    MakeBoard(doc, "four_layer", 4, 100, 80, 1.6, 40);
    doc.Settings.MeshWidth = 2;
    doc.Settings.CoolingType = 1;
    doc.Settings.CoolingTemp = 2;
    AddPart(doc, 0, "CPU", 35, 30, 20, 20, 2, 4.0);
    AddPart(doc, 0, "REG", 75, 55, 8, 6, 3, 1.5);
    AddPart(doc, 0, "R1", 70, 20, 3, 1.5, 0.5, 0.2);
    AddPart(doc, 3, "C1", 20, 60, 6, 6, 4, 0.1);
    AddSink(doc, 0, "SINK", 33, 28, 24, 24, 8);
    auto made = MakeBoardObject(tags::kViaBlock);
    auto& via = static_cast<CPartObj_Beer&>(*made);
    via.SetNames("VIA1", "VIA1");
    via.ParentLayer = "L1";
    via.PositionX = 75, via.PositionY = 55, via.WidthX = 8, via.WidthY = 6;
    via.ParameterRHO = 8880, via.ParameterCP = 386;
    via.numBeerX = 4, via.numBeerY = 3, via.valR1 = 0.3, via.valR2 = 25;
    doc.Layers[0]->AttachObject(std::move(made));
    Finish(doc, folder + "four_layer.kalvo");
  }
  {
    // Two layers in an enclosure, with a thermal-circuit component.
    Document doc;
    MakeBoard(doc, "enclosure", 2, 80, 60, 1.6, 50);
    doc.Settings.MeshWidth = 2;
    BoardSettings& s = doc.Settings;
    s.Case_Use = 1;
    s.Case_BD = 2, s.Case_OX = 15, s.Case_OY = 15, s.Case_OZ = 15;
    s.Case_DX = 80 + 34, s.Case_DY = 60 + 34, s.Case_DZ = 30;
    s.Case_HR = 0.25;
    auto& ic = AddPart(doc, 0, "IC1", 30, 25, 12, 12, 1.5, 2.0);
    ic.ModeHeat = 1;
    ic.ParameterThetaJT = 8;
    ic.ParameterThetaJB = 15;
    AddPart(doc, 0, "Q1", 60, 40, 6, 5, 2, 0.8);
    Finish(doc, folder + "enclosure.kalvo");
  }
  {
    // Two layers whose top copper is an imported Gerber pour over the whole board
    // and whose vias come from an Excellon drill file; the base copper is sparse.
    Document doc;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "kalvo-examples";
    MakeFolders(work);
    doc.WorkFolder = work.string() + "/";
    MakeBoard(doc, "imported_copper", 2, 60, 40, 1.6, 5);
    doc.Settings.MeshWidth = 2;
    AddPart(doc, 0, "U1", 26, 16, 8, 8, 1.5, 2.0);
    WriteText(folder + "imported_copper_L1.gbr",
              "G04 copper pour over the whole board*\n%FSLAX46Y46*%\n%MOMM*%\nG01*\n%ADD10C,0.250000*%\n"
              "G36*\nX0Y0D02*\nX60000000Y0D01*\nX60000000Y40000000D01*\nX0Y40000000D01*\n"
              "X0Y0D01*\nG37*\nM02*\n");
    std::string drill = "M48\nMETRIC\nT1C0.300\n%\nT1\n";
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        drill += "X" + std::to_string(27 + 2 * i) + ".0Y" + std::to_string(17 + 2 * j) + ".0\n";
    WriteText(folder + "imported_copper.drl", drill + "M30\n");
    LoadArtwork(doc, *doc.Layers[0]->Artwork, folder, "imported_copper_L1.gbr", false);
    doc.BoardArtworks.push_back(MakeArtwork(nullptr, 1));
    LoadArtwork(doc, *doc.BoardArtworks.back(), folder, "imported_copper.drl", true);
    Finish(doc, folder + "imported_copper.kalvo");
  }
  return 0;
}
