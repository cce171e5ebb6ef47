#include "tests/support/odd_boards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "tests/support/project_files.h"
#include "tests/support/temp_dir.h"

CPartObj& ObjectNamed(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->LongName == name) return *object;
  throw std::runtime_error("no object " + name);
}

// Moves an object of the first layer to another layer, as the layer combo of its dialog does.
void MoveToLayer(Document& doc, const std::string& name, int layer) {
  CObjLayer& first = *doc.Layers[0];
  for (int i = 0; i < first.GetObjectCount(); ++i) {
    if (first.Object(i).LongName != name) continue;
    std::unique_ptr<CPartObj> object = first.DetachObject(i);
    object->ParentLayer = doc.Layers[layer]->LayerName;
    doc.Layers[layer]->AttachObject(std::move(object));
    return;
  }
}

namespace {

CPartObj& Find(Document& doc, const std::string& name) { return ObjectNamed(doc, name); }

void Place(CPartObj& object, double x, double width) {
  object.PositionX = x;
  object.WidthX = width;
}

// A second component on the same place as `name`, written after it.
void CoverWithACopy(Document& doc, const std::string& name, const std::string& copyName) {
  const CPartObj& original = Find(doc, name);
  std::unique_ptr<CPartObj> copy = MakeBoardObject(tags::kPart);
  copy->CopyValues(original);
  copy->LongName = copyName;
  copy->ParentLayer = doc.Layers[0]->LayerName;
  doc.Layers[0]->AttachObject(std::move(copy));
}

void AsThermalCircuitInStillAir(Document& doc, CPartObj& part) {
  part.ModeHeat = 1;
  static_cast<CPartObj_Part&>(part).ParameterRADRAT = 0;
  doc.Settings.RadiationTemp = 0;  // no expected rise: no convection in the first pass
}

// An enclosure of the given outline around the board, walls 2 mm thick and the board
// 15 mm inside them.
void Enclose(Document& doc, double dx, double dy, double dz) {
  BoardSettings& s = doc.Settings;
  s.Case_Use = 1;
  s.Case_DX = dx, s.Case_DY = dy, s.Case_DZ = dz;
  s.Case_BD = 2, s.Case_OX = s.Case_OY = s.Case_OZ = 15;
}

// An object of `tag` made on a layer as the project reader makes it, named `name`.
CPartObj& Add(Document& doc, int layer, const char* tag, const std::string& name) {
  std::unique_ptr<CPartObj> made = MakeBoardObject(tag);
  CPartObj& object = *made;
  object.SetNames(name, name);
  object.ParentLayer = doc.Layers[layer]->LayerName;
  doc.Layers[layer]->AttachObject(std::move(made));
  return object;
}

// A rectangular cut-out of the board from (x0, y0) to (x1, y1), on a layer.
void CutOn(Document& doc, int layer, const std::string& name, double x0, double y0, double x1, double y1) {
  CPartObj& cut = Add(doc, layer, tags::kCutout, name);
  cut.PositionX = x0, cut.PositionY = y0, cut.WidthX = x1 - x0, cut.WidthY = y1 - y0;
}
void Cut(Document& doc, const std::string& name, double x0, double y0, double x1, double y1) {
  CutOn(doc, 0, name, x0, y0, x1, y1);
}

// A wiring area of full copper on the first layer from (x0, y0) to (x1, y1).
void Copper(Document& doc, const std::string& name, double x0, double y0, double x1, double y1) {
  auto& wiring = static_cast<CPartObj_HaisenBox&>(Add(doc, 0, tags::kWiringArea, name));
  wiring.PositionX = x0, wiring.PositionY = y0, wiring.WidthX = x1 - x0, wiring.WidthY = y1 - y0;
  wiring.valRate = 100;
}

// A copy of the first layer's object `name`, of kind `tag`, placed after it.
void CopyOnFirstLayer(Document& doc, const char* tag, const std::string& name, const std::string& copyName) {
  std::unique_ptr<CPartObj> copy = MakeBoardObject(tag);
  copy->CopyValues(Find(doc, name));
  copy->SetNames(copyName, copyName);
  copy->ParentLayer = doc.Layers[0]->LayerName;
  doc.Layers[0]->AttachObject(std::move(copy));
}

// A polygon of `tag` on a layer with one loop.
void Polygon(Document& doc, int layer, const char* tag, const std::string& name, CoordinateArray x, CoordinateArray y) {
  auto& polygon = static_cast<CPartObj_Pol&>(Add(doc, layer, tag, name));
  polygon.PositionX = *std::min_element(x.begin(), x.end());
  polygon.PositionY = *std::min_element(y.begin(), y.end());
  polygon.Loops.AddLoop(x, y);
}

CPartObj_Beer& Via(Document& doc, const std::string& name) { return static_cast<CPartObj_Beer&>(Find(doc, name)); }

// Interstitial vias joining layers `from` to `to` (0-based) as the file gives them.
void Interstitial(CPartObj_Beer& via, int from, int to) {
  via.isTHUorIVH = 1;
  via.LayerPosS = from, via.LayerPosE = to;
}
CPartObj_Part& Part(Document& doc, const std::string& name) { return static_cast<CPartObj_Part&>(Find(doc, name)); }

// The contact entry of the sink that names `name`.
std::string& ContactName(Document& doc, const std::string& sink, const std::string& name) {
  auto& cool = static_cast<CPartObj_Cool&>(Find(doc, sink));
  for (std::string& entry : cool.objName)
    if (entry == name) return entry;
  throw std::runtime_error("no contact " + name);
}

// The board with the component whose temperature every road must give, and its range.
OddBoard Measured(OddBoard board, const char* part, double low, double high) {
  board.part = part;
  board.low = low;
  board.high = high;
  return board;
}

CPartObj_Cool& Sink(Document& doc, const std::string& name) { return static_cast<CPartObj_Cool&>(Find(doc, name)); }

// The entry of the sink's contact list that names `name` ("PCB" for the board).
int Entry(Document& doc, const std::string& sink, const std::string& name) {
  const CPartObj_Cool& cool = Sink(doc, sink);
  for (int e = 0; e < cool.ContactCount(); ++e)
    if (cool.objName[e] == name) return e;
  throw std::runtime_error("no contact " + name);
}

// A heat sink moved down by `mm` into the component it rests on, its list unchanged.
void SinkInto(Document& doc, double mm) { Find(doc, "SINK").PositionZ -= mm; }

// A plate of 20 x 20 x 3 mm on the first layer where no component stands, `above` mm
// over the board, whose list says it touches the board.
void PlateAbove(Document& doc, double above) {
  auto& plate = static_cast<CPartObj_Cool&>(Add(doc, 0, tags::kCool, "PLATE"));
  plate.CoolType = 1;
  plate.PositionX = 5, plate.PositionY = 5, plate.WidthX = plate.WidthY = 20, plate.WidthZ = 3;
  plate.BuildTargetList(doc.LayerCount());
  plate.AutoTIM = 0;
  plate.PositionZ = above;
}

// Replaces the last `from` of the text (the last object's key).
void ReplaceLast(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.rfind(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from + " in the project");
  text.replace(at, from.size(), to);
}

}  // namespace

const std::vector<OddBoard>& OddBoardTable() {
  static const std::vector<OddBoard> boards = {
      {"a heated component under another placed after it", "one_part",
       [](Document& d) { CoverWithACopy(d, "U1", "U2"); }, false, "U1 and its heat of 1 W would be lost: U2", "", ""},
      {"a component without heat under another placed after it", "one_part",
       [](Document& d) {
         CoverWithACopy(d, "U1", "U2");
         Find(d, "U1").ParameterUSEHEAT = 0;
       },
       true, "U1: every cell of it is taken by objects placed after it; it is left out", "", "U1"},
      {"a heated component narrower than the minimum mesh size", "one_part",
       [](Document& d) { Place(Find(d, "U1"), 20, 0.05); }, true, "", "", ""},
      {"a heated thermal circuit narrower than the minimum mesh size", "one_part",
       [](Document& d) {
         Place(Find(d, "U1"), 20, 0.05);
         Find(d, "U1").ModeHeat = 1;
       },
       true, "", "", ""},
      {"a component 10 mm beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 60, 10); }, true,
       "U1 lies beside the board: it is calculated where it stands", "", ""},
      {"a component 1 m beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 1050, 10); }, true,
       "U1 lies beside the board", "", ""},
      {"a component over the edge of the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 45, 10); }, true,
       "U1 reaches beyond the edge of the board", "", ""},
      {"a board width that is not a number", "one_part", [](Document& d) { d.Settings.Dialog_LayerDX = std::nan(""); },
       false, "Board, X-direction = nan", "Size and constitution", ""},
      {"a negative board width", "one_part", [](Document& d) { d.Settings.Dialog_LayerDX = -50; }, false,
       "Board, X-direction = -50", "Size and constitution", ""},
      {"no layer", "one_part", [](Document& d) { d.Layers.clear(); }, false, "it has no layer", "", ""},
      {"a heat of -1e30 W", "one_part",
       [](Document& d) { static_cast<CPartObj_Part&>(Find(d, "U1")).ParameterHEAT = -1e30; }, false,
       "U1, Heat source = -1e+30", "Parts (modify)", ""},
      {"a heat sink that misses its component", "four_layer",
       [](Document& d) {
         Find(d, "SINK").PositionX = 70;
         Find(d, "SINK").PositionY = 50;
       },
       true, "SINK: the heat sink does not rest on CPU", "", ""},
      {"a heated thermal circuit with no way out", "one_part",
       [](Document& d) {
         Place(Find(d, "U1"), 70, 10);
         AsThermalCircuitInStillAir(d, Find(d, "U1"));
       },
       false, "FE908", "U1", ""},
      // Boards that cannot exist, refused before the solver with what to correct.
      {"an enclosure of 20 x 20 x 5 mm around a board of 50 x 40 mm", "one_part",
       [](Document& d) { Enclose(d, 20, 20, 5); }, false, "does not hold the board (x 0 to 50, y 0 to 40", "Enclosure",
       ""},
      // On a board of one layer the component hangs below it.
      {"a component taller than the enclosure below the board", "one_part",
       [](Document& d) {
         Enclose(d, 84, 74, 32);
         Find(d, "U1").WidthZ = 16;
       },
       false,
       "U1 (x 20 to 30, y 15 to 25, z -16.035 to -0.035 mm) reaches out of the inner box of the enclosure "
       "(x -15 to 65, y -15 to 55, z -13 to 15 mm)",
       "", ""},
      {"the enclosure a board dialog makes", "one_part", [](Document& d) { Enclose(d, 84, 74, 32); }, true, "", "", ""},
      // A box taking away more heat than can reach it before its air falls to half the
      // ambient's absolute temperature.
      {"an enclosure whose inner air has no estimate", "one_part",
       [](Document& d) {
         Enclose(d, 84, 74, 32);
         d.Settings.Case_OH = -100;
       },
       false, "take away 99 W, more than its walls and vents bring in", "so its air has no estimate", ""},
      {"1e6 W taken away in the enclosure", "one_part",
       [](Document& d) {
         Enclose(d, 84, 74, 32);
         d.Settings.Case_OH = -1e6;
       },
       false, "take away 999999 W", "Enclosure dialog", ""},
      // Walls that do not radiate still let the heat out by convection.
      Measured({"an enclosure whose walls do not radiate", "one_part",
                [](Document& d) {
                  Enclose(d, 84, 74, 32);
                  d.Settings.Case_RD = 0;
                },
                true, "", "", ""},
               "U1", 85, 100),
      Measured({"an enclosure that takes away more heat than its component gives", "one_part",
                [](Document& d) {
                  Enclose(d, 84, 74, 32);
                  d.Settings.Case_OH = -3;
                },
                true, "", "", ""},
               "U1", 50, 62),
      {"copper conductivity 0", "one_part", [](Document& d) { d.Settings.HAISEN_R = 0; }, false,
       "Board, Thermal conductivity of wiring = 0. It must be a number of W/(m K) above zero", "Material setting", ""},
      {"a component's emissivity of -1", "one_part",
       [](Document& d) { static_cast<CPartObj_Part&>(Find(d, "U1")).ParameterRADRAT = -1; }, false,
       "U1, Emissivity = -1. It must be a number from 0 to 1", "Parts (modify)", ""},
      {"forced air at 0 m/s", "one_part",
       [](Document& d) {
         d.Settings.CoolingType = 1;
         d.Settings.CoolingTemp = 0;
       },
       false, "Board, Wind velocity = 0. It must be a number of m/s above zero", "Environment", ""},
      {"a copper layer thickness of -50 mm", "one_part", [](Document& d) { d.Layers[0]->WidthHaisenZ = -50; }, false,
       "L1, Wiring thickness = -50", "Size and constitution", ""},
      {"an insulation thickness of -50 mm", "four_layer", [](Document& d) { d.Layers[1]->WidthZetuenZ = -50; }, false,
       "L2, Insulation thickness below the layer = -50", "", ""},
      {"a layer thickness of 1e300 mm", "four_layer", [](Document& d) { d.Layers[2]->WidthHaisenZ = 1e300; }, false,
       "L3, Wiring thickness = 1e+300", "", ""},
      {"a layer thickness that is no number", "one_part", [](Document& d) { d.Layers[0]->WidthHaisenZ = std::nan(""); },
       false, "L1, Wiring thickness = nan", "", ""},
      {"a component 1 km beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 1e6, 10); }, false,
       "U1 stands 999950 mm beyond the edge of the board (PositionX = 1e+006)", "mesh size of 2 mm", ""},
      {"a via block beside the board", "four_layer", [](Document& d) { Find(d, "VIA1").PositionX = 200; }, true,
       "VIA1 lies wholly beyond the edge of the board: it is left out of the calculation", "", ""},
      {"a via block 2 mm past the edge", "four_layer", [](Document& d) { Find(d, "VIA1").PositionX = 94; }, true,
       "VIA1 reaches beyond the edge of the board: only its", "", ""},
      // Through-hole vias and cut-outs act on the whole board from whichever layer holds
      // them (the temperatures are compared in WholeBoardObjects).
      // REG stands over the via block: as cool as with the block on the first layer.
      Measured({"a via block pasted on the last layer", "four_layer", [](Document& d) { MoveToLayer(d, "VIA1", 3); },
                true, "", "", ""},
               "REG", 57.0, 57.6),
      Measured({"a via block on an inner layer", "four_layer", [](Document& d) { MoveToLayer(d, "VIA1", 1); }, true,
                "", "", ""},
               "REG", 57.0, 57.6),
      {"interstitial vias of layers 5 to 8 of 4", "four_layer",
       [](Document& d) { Interstitial(Via(d, "VIA1"), 4, 7); }, false,
       "VIA1, Connection layer = layer 5 to layer 8", "Thermal via (modify)", ""},
      {"interstitial vias of layers 1 to 7 of 4", "four_layer",
       [](Document& d) { Interstitial(Via(d, "VIA1"), 0, 6); }, false, "VIA1, Connection layer = layer 1 to layer 7",
       "", ""},
      Measured({"a cut-out on an inner layer under a component", "four_layer",
                [](Document& d) { CutOn(d, 1, "CUT", 35, 30, 55, 50); }, true,
                "CPU stands where the board is cut away (CUT): 100 % of it is calculated in the air", "", ""},
               "CPU", 100, 300),
      Measured({"a cut-out on the first layer under a component", "four_layer",
                [](Document& d) { CutOn(d, 0, "CUT", 35, 30, 55, 50); }, true,
                "CPU stands where the board is cut away (CUT): 100 % of it is calculated in the air", "", ""},
               "CPU", 100, 300),
      {"two via blocks at one place", "four_layer", [](Document& d) { CopyOnFirstLayer(d, tags::kViaBlock, "VIA1", "VIA2"); },
       true, "VIA1 keeps", "VIA2", ""},
      Measured({"a wiring area across the edge of the board", "one_part",
                [](Document& d) { Copper(d, "WIRE", 40, 10, 60, 30); }, true,
                "WIRE reaches beyond the edge of the board: only its", "", ""},
               "U1", 55, 72.9),
      {"a wiring area wholly beside the board", "one_part", [](Document& d) { Copper(d, "WIRE", 55, 10, 75, 30); },
       true, "WIRE lies wholly beyond the edge of the board", "", ""},
      {"a component 3 mm tall on an inner layer", "four_layer",
       [](Document& d) {
         MoveToLayer(d, "R1", 1);
         Find(d, "R1").WidthZ = 3;
       },
       true, "R1 stands on the inner layer L2, in the 0.486667 mm of insulation above it, but is 3 mm tall", "", ""},
      {"a thermal circuit 3 mm tall on an inner layer", "four_layer",
       [](Document& d) {
         MoveToLayer(d, "R1", 2);
         Find(d, "R1").WidthZ = 3;
         Find(d, "R1").ModeHeat = 1;
       },
       true, "R1 stands on the inner layer L3", "", ""},
      // A thermal circuit with no cell left joins nothing: it is left out, and told.
      {"a thermal circuit on an inner layer under a cut", "four_layer",
       [](Document& d) {
         MoveToLayer(d, "R1", 1);
         Find(d, "R1").ModeHeat = 1;
         Find(d, "R1").ParameterUSEHEAT = 0;
         Cut(d, "CUT", 68, 18, 76, 24);
       },
       true, "R1 keeps 0 of its", "CUT", "R1"},
      {"a heat sink connected to an enclosure the board does not have", "four_layer",
       [](Document& d) { static_cast<CPartObj_Cool&>(Find(d, "SINK")).CoolType = 3; }, true,
       "SINK is connected to the enclosure, but no enclosure is in use", "", ""},
      {"a heat sink on an inner layer naming a component of the first", "four_layer",
       [](Document& d) { MoveToLayer(d, "SINK", 1); }, true,
       "SINK: its contact with CPU names a component on layer L1, not on the sink's layer L2", "", ""},
      {"a forced sink resistance of 0 K/W", "four_layer",
       [](Document& d) {
         auto& sink = static_cast<CPartObj_Cool&>(Find(d, "SINK"));
         sink.CoolType = 2, sink.ForceNatural = 0, sink.SpecifyR = 1, sink.FinR = 0;
       },
       true, "Heat sink SINK: its thermal resistance of 0 K/W", "", ""},
      // From 13 mm on the mesh adds no line to the objects' edges: 3 x 3 cells, U1 at
      // 90.43 °C however wide (72.93 °C at 2 mm).
      Measured({"a mesh of 100 mm on a board of 50 x 40 mm", "one_part", [](Document& d) { d.Settings.MeshWidth = 100; },
                true,
                "The mesh size of 100 mm adds no grid line to those at the edges of the objects (the board's shorter "
                "side is 40 mm)",
                "", ""},
               "U1", 90.38, 90.49),
      Measured({"a mesh of 25 mm on a board of 50 x 40 mm", "one_part", [](Document& d) { d.Settings.MeshWidth = 25; },
                true, "The mesh size of 25 mm adds no grid line to those at the edges of the objects", "", ""},
               "U1", 90.38, 90.49),
      {"a heat sink beside the board", "four_layer", [](Document& d) { Find(d, "SINK").PositionX = 200; }, true,
       "SINK lies beside the board", "", ""},
      {"a heated component that keeps less than half of its cells", "one_part",
       [](Document& d) {
         CoverWithACopy(d, "U1", "U2");
         Find(d, "U2").PositionX += 2;
         static_cast<CPartObj_Part&>(Find(d, "U2")).ParameterUSEHEAT = 0;
       },
       true, "U1 keeps 5 of its 25 cells; the rest are taken by U2, placed after it", "", ""},
      {"a heated component moved to an inner layer", "four_layer", [](Document& d) { MoveToLayer(d, "R1", 1); }, true,
       "", "", ""},
      {"layer positions that disagree with their thicknesses", "four_layer",
       [](Document& d) {
         for (auto& layer : d.Layers) layer->PositionZmax = 0;
       },
       true, "", "", ""},
      {"a component on a layer the board does not have", "one_part",
       [](Document& d) { Find(d, "U1").ParentLayer = "L9"; }, false,
       "U1 with its heat of 1 W stands on the layer L9, which the board does not have", "", ""},
      {"an integer key that is no number", "one_part", [](Document&) {}, false,
       "U1: ModeHeat = nan in the project file is no number", "", "",
       [](std::string& text) { ReplaceLast(text, "ModeHeat             =  0 ", "ModeHeat             =  nan "); }},
      // A section the file holds twice: the first is read, and a refusal names both.
      {"MAIN held twice, the one read refused", "one_part", [](Document& d) { d.Settings.Dialog_LayerDX = -50; },
       false, "Board, X-direction = -50", "The project file holds [MAIN] twice, at lines 3 and", "",
       [](std::string& text) {
         ReplaceLast(text, "[WINDOW]", "[MAIN]\r\n        Dialog_LayerDX       =  50 \r\n\r\n[WINDOW]");
       }},
      {"an integer key beyond every integer", "one_part", [](Document&) {}, false,
       "U1: ModeHeat = 1e+300 in the project file is no whole number from -2147483648 to 2147483647", "", "",
       [](std::string& text) { ReplaceLast(text, "ModeHeat             =  0 ", "ModeHeat             =  1e+300 "); }},
      // Switches no dialog sets, refused by the field's label instead of taken for
      // another model.
      {"a heat model of 2", "one_part", [](Document& d) { Find(d, "U1").ModeHeat = 2; }, false,
       "U1, Thermal model = 2. It must be a whole number from 0 to 1", "Parts (modify)", ""},
      {"a heat model of -1", "one_part", [](Document& d) { Find(d, "U1").ModeHeat = -1; }, false,
       "U1, Thermal model = -1", "Parts (modify)", ""},
      {"a cooling type of 5", "one_part", [](Document& d) { d.Settings.CoolingType = 5; }, false,
       "Board, Type of cooling system = 5", "Environment", ""},
      {"a cooling type of -1", "one_part", [](Document& d) { d.Settings.CoolingType = -1; }, false,
       "Board, Type of cooling system = -1", "Environment", ""},
      {"a heat sink type of 4", "four_layer",
       [](Document& d) { static_cast<CPartObj_Cool&>(Find(d, "SINK")).CoolType = 4; }, false, "SINK, Type = 4",
       "Setting of heat sink", ""},
      {"a via type of 2", "four_layer", [](Document& d) { Via(d, "VIA1").isTHUorIVH = 2; }, false,
       "VIA1, Type of via = 2", "Thermal via (modify)", ""},
      // Objects that cannot exist together.
      {"a cut-out over the whole board", "one_part", [](Document& d) { Cut(d, "CUT", -5, -5, 55, 45); }, false,
       "no board is left of its 50 x 40 mm after its outline and cut-outs (CUT)", "", ""},
      {"a board outline whose vertices lie on one line", "one_part",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 25, 50}, {0, 20, 40});
       },
       false, "no board is left of its 50 x 40 mm after its outline and cut-outs (OUTLINE)", "", ""},
      {"a heated component over a cut-out", "one_part", [](Document& d) { Cut(d, "CUT", 18, 13, 32, 27); }, true,
       "U1 stands where the board is cut away (CUT): 100 % of it is calculated in the air", "", ""},
      {"a heated component outside a polygon outline", "one_part",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 25, 25, 0}, {0, 0, 40, 40});
       },
       true, "U1 stands where the board is cut away (OUTLINE): 50 % of it is calculated in the air", "", ""},
      {"a polygon outline and a cut-out wholly off it", "one_part",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 25, 25, 0}, {0, 0, 40, 40});
         Cut(d, "CUT", 25, 0, 50, 40);
       },
       true, "of it is calculated in the air", "", ""},
      // A board is one outline: a second one is refused by name, wherever it lies.
      {"a second board outline beside the board", "one_part",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 50, 50, 0}, {0, 0, 40, 40});
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE2", {60, 80, 80, 60}, {0, 0, 40, 40});
       },
       false, "its board has 2 outlines (OUTLINE, OUTLINE2)", "", ""},
      {"a second board outline on an inner layer notched under a component", "four_layer",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 100, 100, 0}, {0, 0, 80, 80});
         Polygon(d, 2, tags::kPolygonCutout, "NOTCHED", {0, 100, 100, 79, 79, 100, 100, 0},
                 {0, 0, 50, 50, 70, 70, 80, 80});
       },
       false, "its board has 2 outlines (OUTLINE, NOTCHED)", "", ""},
      {"a board outline drawn as a bow-tie", "one_part",
       [](Document& d) { Polygon(d, 0, tags::kPolygonCutout, "OUTLINE", {0, 50, 50, 0}, {0, 40, 0, 40}); }, false,
       "the board outline OUTLINE crosses itself at (25 mm, 20 mm)", "", ""},
      // Over a cut-out, heated or not, an object has no board beneath it.
      {"a component without heat over a cut-out", "one_part",
       [](Document& d) {
         Find(d, "U1").ParameterUSEHEAT = 0;
         Cut(d, "CUT", 18, 13, 32, 27);
       },
       true, "U1 stands where the board is cut away (CUT): 100 % of it has no board beneath it", "", ""},
      {"a thermal circuit of 0 W over a cut-out", "one_part",
       [](Document& d) {
         Find(d, "U1").ModeHeat = 1;
         Part(d, "U1").ParameterHEAT = 0;
         Cut(d, "CUT", 18, 13, 32, 27);
       },
       true, "U1 stands where the board is cut away (CUT): 100 % of it has no board beneath it", "", ""},
      {"a heat sink reaching over a cut-out beside its component", "four_layer",
       [](Document& d) { Cut(d, "CUT", 30, 28, 35, 52); }, true,
       "SINK stands where the board is cut away (CUT): 8.33 % of it has no board beneath it", "", ""},
      {"a cut over the via block under a component", "four_layer", [](Document& d) { Cut(d, "CUT", 74, 54, 84, 62); },
       true, "VIA1 stands where the board is cut away (CUT): 100 % of the via block carries no heat", "", ""},
      {"1000 x 1000 vias of 0.3 mm in a block of 8 x 6 mm", "four_layer",
       [](Document& d) { Via(d, "VIA1").numBeerX = Via(d, "VIA1").numBeerY = 1000; }, false,
       "the via block VIA1 holds 1000 x 1000 holes of 0.3 mm", "Thermal via (modify)", ""},
      {"vias of 20 mm in a block of 8 x 6 mm", "four_layer", [](Document& d) { Via(d, "VIA1").valR1 = 20; }, false,
       "the holes of the via block VIA1, 20 mm across, are wider than the block (8 x 6 mm)", "", ""},
      {"a via plating thicker than the radius", "four_layer", [](Document& d) { Via(d, "VIA1").valR2 = 200; }, false,
       "the plating of the via block VIA1, 200 µm, is as thick as the radius of its holes of 0.3 mm", "", ""},
      {"a heat sink contact naming no component", "four_layer",
       [](Document& d) { ContactName(d, "SINK", "CPU") = "CPU9"; }, true,
       "SINK: its contact with CPU9 names no component on its layer L1", "", ""},
      {"a heat sink contact with a component on the other side", "four_layer",
       [](Document& d) { ContactName(d, "SINK", "CPU") = "C1"; }, true,
       "SINK: its contact with C1 names a component on layer L4, on the other side of the board", "", ""},
      // Not joined: CPU as with the contact listed as a gap (63.13 °C); the contact's
      // resistance once joined CPU's top to the air under the sink instead.
      Measured({"a heat sink said to touch a component it floats above", "four_layer",
                [](Document& d) { ObjectNamed(d, "SINK").PositionZ = 40; }, true,
                "SINK: its contact list says it touches CPU, but 38 mm of air lie between them; no contact is made "
                "between them",
                "", ""},
               "CPU", 63.07, 63.18),
      {"a copper polygon whose vertices lie on one line", "one_part",
       [](Document& d) {
         Polygon(d, 0, tags::kPolygonWiring, "LINE", {5, 25, 45}, {5, 20, 35});
       },
       true, "These wiring polygons have no area (their vertices lie on one line) and add no copper: LINE", "", ""},
      {"a minimum mesh size above the mesh size", "one_part", [](Document& d) { d.Settings.GridSize3 = 10; }, true,
       "The minimum mesh size of 10 mm is larger than the mesh size of 2 mm", "", ""},
      {"two components of one name", "one_part",
       [](Document& d) {
         CoverWithACopy(d, "U1", "U1");
         ObjectNamed(d, "U1").PositionX = 5;
       },
       true, "More than one object bears each of these names, and their results cannot be told apart: U1", "", ""},
      {"a vent larger than the walls of its enclosure", "one_part",
       [](Document& d) {
         Enclose(d, 84, 74, 32);
         d.Settings.Case_HA = 10;
       },
       true, "The vent of 10 m² is larger than the walls of the enclosure", "", ""},
      // A long list of names is cut to ten and counted.
      {"a heated component of which 13 others take a cell each", "one_part",
       [](Document& d) {
         for (int k = 0; k < 13; ++k) {
           const std::string name = "P" + std::to_string(10 + k);
           CoverWithACopy(d, "U1", name);
           CPartObj& p = Find(d, name);
           p.ParameterUSEHEAT = 0;
           p.PositionX = 20 + 2 * (k % 5), p.PositionY = 15 + 2 * (k / 5), p.WidthX = p.WidthY = 2;
         }
       },
       true,
       "U1 keeps 12 of its 25 cells; the rest are taken by P10, P11, P12, P13, P14, P15, P16, P17, P18, P19 ... and 3 "
       "more., placed after it.",
       "", ""},
      // Results no board survives are shown with a word.
      {"1e6 W on a component of 1 mm", "one_part",
       [](Document& d) {
         Place(Find(d, "U1"), 20, 1);
         Find(d, "U1").WidthY = 1;
         Part(d, "U1").ParameterHEAT = 1e6;
       },
       true, "These components are calculated above 1000 °C, hotter than any board survives: U1 (", "", ""},
      {"1e6 W of other heat in the enclosure", "one_part",
       [](Document& d) {
         Enclose(d, 84, 74, 32);
         d.Settings.Case_OH = 1e6;
       },
       true, "The air in the enclosure is calculated at", "", ""},
      // Surfaces below the ambient take heat in by the same laws as above it.
      Measured({"a component taking 1 W away", "one_part", [](Document& d) { Part(d, "U1").ParameterHEAT = -1; },
                true, "", "", ""},
               "U1", -40, -20),
      // The passes go on until the temperatures settle: the first guess does not count.
      Measured({"an expected temperature rise of 0 K", "one_part", [](Document& d) { d.Settings.RadiationTemp = 0; },
                true, "", "", ""},
               "U1", 72.90, 72.96),
      Measured({"an expected temperature rise of 50 K", "one_part", [](Document&) {}, true, "", "", ""}, "U1", 72.90,
               72.96),
      Measured({"an expected temperature rise of 10000 K", "one_part",
                [](Document& d) { d.Settings.RadiationTemp = 10000; }, true, "", "", ""},
               "U1", 72.90, 72.96),
      Measured({"10 W on a component of 10 mm", "one_part", [](Document& d) { Part(d, "U1").ParameterHEAT = 10; }, true,
                "", "", ""},
               "U1", 397, 399),
      // Radiation switched off: the component radiates no more than with emissivity 0.
      Measured({"radiation switched off", "one_part", [](Document& d) { d.Settings.UseRadiation = 0; }, true, "", "",
                ""},
               "U1", 97.70, 97.80),
      Measured({"radiation switched off and a component's emissivity of 0", "one_part",
                [](Document& d) {
                  d.Settings.UseRadiation = 0;
                  Part(d, "U1").ParameterRADRAT = 0;
                },
                true, "", "", ""},
               "U1", 97.70, 97.80),
      // Heat-sink contacts whose list says other than where the two stand.
      {"a heat sink contact listed as a gap with a TIM on a sink resting on its component", "four_layer",
       [](Document& d) {
         const int e = Entry(d, "SINK", "CPU");
         Sink(d, "SINK").objState[e] = kContactGap;
         Sink(d, "SINK").objTIM[e] = 1;
       },
       true,
       "SINK: its contact with CPU is listed as a gap filled with a TIM, but the heat sink rests on it (0 mm of "
       "air): the TIM has no room",
       "", ""},
      Measured({"a heat sink sunk 1 mm into its component", "four_layer", [](Document& d) { SinkInto(d, 1); }, true,
                "SINK reaches into CPU by 1 mm: it is calculated as resting on it at its own face", "", ""},
               "CPU", 40, 60),
      Measured({"a heat sink sunk 1 mm into its component and listed so", "four_layer",
                [](Document& d) {
                  SinkInto(d, 1);
                  Sink(d, "SINK").objState[Entry(d, "SINK", "CPU")] = kContactInterference;
                },
                true, "SINK reaches into CPU by 1 mm: it is calculated as resting on it at its own face, and takes the "
                "cells they share",
                "", ""},
               "CPU", 40, 60),
      {"a plate 5 mm above the board listed as touching it", "four_layer", [](Document& d) { PlateAbove(d, 5); }, true,
       "PLATE: its contact list says it touches the board (PCB), but 5 mm of air lie between them: no contact with the "
       "board is made",
       "", ""},
      // Values no calculation takes, refused by their field.
      {"a convection correction factor of 1e300", "one_part",
       [](Document& d) { Part(d, "U1").ParameterHOSEI = 1e300; }, false,
       "U1, Convection correction factor = 1e+300. It must be a number from 0 to 1e+2", "Parts (modify)", ""},
      {"a heat sink's convection correction factor of 1e300", "four_layer",
       [](Document& d) { Sink(d, "SINK").Hosei = 1e300; }, false,
       "SINK, Convection correction factor = 1e+300", "Setting of heat sink", ""},
      {"a junction whose every way out is 1e9 K/W", "one_part",
       [](Document& d) {
         Find(d, "U1").ModeHeat = 1;
         Find(d, "U1").ParameterThetaJT = Find(d, "U1").ParameterThetaJB = 1e9;
       },
       false, "It must be a number of K/W from 1e-6 to 1e+6", "Parts (modify)", ""},
      {"forced air of 0.01 m/s", "one_part",
       [](Document& d) {
         d.Settings.CoolingType = 1;
         d.Settings.CoolingTemp = 0.01;
       },
       true, "Forced air of 0.01 m/s carries less heat off the board", "", ""},
  };
  return boards;
}

bool WriteOddBoard(const OddBoard& board, const std::string& path) {
  Document doc;
  if (!LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + board.example + ".kalvo")) return false;
  board.change(doc);
  if (!SaveProjectFile(doc, path)) return false;
  if (board.text) {
    std::string text = TempDir::Read(path);
    board.text(text);
    std::ofstream(path, std::ios::binary) << text;
  }
  return true;
}

double PrintedTemperature(const std::string& calcOutput, const std::string& part) {
  std::istringstream lines(calcOutput);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, heat, tmax;
    if (words >> name >> heat >> tmax && name == part) return std::strtod(tmax.c_str(), nullptr);
  }
  return std::nan("");
}

double ReportedTemperature(const std::string& reportHtml, const std::string& part) {
  // The temperature table follows the parts table: the last row of the part is its.
  std::size_t at = reportHtml.rfind("<td>" + part + "</td>");
  for (int cell = 0; cell < 3 && at != std::string::npos; ++cell) at = reportHtml.find("<td>", at + 4);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(reportHtml.c_str() + at + 4, nullptr);
}

std::string OddBoardName(const OddBoard& board) {
  std::string name;
  bool space = false;
  for (const char* c = board.what; *c; ++c) {
    if (*c == '\'') continue;  // "component's" is one word
    if (*c == '-' && std::isdigit(static_cast<unsigned char>(c[1]))) {
      name += name.empty() ? "minus" : "_minus";
      space = true;
    } else if (std::isalnum(static_cast<unsigned char>(*c))) {
      if (space && !name.empty()) name += '_';
      name += *c;
      space = false;
    } else {
      space = true;
    }
  }
  return name;
}
