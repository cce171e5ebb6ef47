// Objects that act on the whole board act so from whichever layer holds them, copper
// stops at the board's edge, and what a project file lists in an unusual order or with
// names it cannot tell apart is read as the board it describes, or told.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "model/document.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/odd_boards.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/project_files.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Example(const char* name) { return std::string(KALVO_SOURCE_DIR) + "/examples/" + name + ".kalvo"; }

class WholeBoardObjects : public ProcessStateTest {
 protected:
  RecordingHost host;
  TempDir dir;

  // The hottest temperature of `part` once the board is calculated.
  double Calculated(Document& doc, const std::string& part) {
    doc.WorkFolder = dir.path().string() + "/";
    const RunOutcome outcome = CalculateProject(doc, RunOptions());
    EXPECT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
    said = ConsoleText(outcome.Said);
    return ObjectNamed(doc, part).ResultTmax;
  }
  // The example with the object `name` of its first layer moved to `layer`.
  double WithObjectOn(const char* example, const std::string& name, int layer, const std::string& part) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, Example(example)));
    MoveToLayer(doc, name, layer);
    return Calculated(doc, part);
  }

  std::string said;
};

CPartObj& AddTo(Document& doc, int layer, const char* tag, const std::string& name, double x0, double y0, double x1,
                double y1) {
  std::unique_ptr<CPartObj> made = MakeBoardObject(tag);
  CPartObj& o = *made;
  o.SetNames(name, name);
  o.ParentLayer = doc.Layers[layer]->LayerName;
  o.PositionX = x0, o.PositionY = y0, o.WidthX = x1 - x0, o.WidthY = y1 - y0;
  doc.Layers[layer]->AttachObject(std::move(made));
  return o;
}

}  // namespace

TEST_F(WholeBoardObjects, AThroughHoleViaBlockActsFromEveryLayer) {
  const double onFirst = WithObjectOn("four_layer", "VIA1", 0, "REG");
  for (const int layer : {1, 2, 3}) {
    SCOPED_TRACE(layer);
    EXPECT_NEAR(WithObjectOn("four_layer", "VIA1", layer, "REG"), onFirst, 1e-6);
  }
  Document without;
  ASSERT_TRUE(LoadProjectFile(without, Example("four_layer")));
  without.Layers[0]->DetachObject(without.Layers[0]->GetObjectCount() - 1);  // VIA1, the layer's last
  EXPECT_GT(Calculated(without, "REG"), onFirst + 1) << "the vias cool REG";
}

TEST_F(WholeBoardObjects, ACutOutActsFromEveryLayer) {
  const auto cutUnderCpu = [&](int layer) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, Example("four_layer")));
    AddTo(doc, layer, tags::kCutout, "CUT", 35, 30, 55, 50);
    return Calculated(doc, "CPU");
  };
  const double onFirst = cutUnderCpu(0);
  EXPECT_NE(said.find("CPU stands where the board is cut away (CUT)"), std::string::npos) << said;
  for (const int layer : {1, 3}) {
    SCOPED_TRACE(layer);
    EXPECT_NEAR(cutUnderCpu(layer), onFirst, 1e-6);
    EXPECT_NE(said.find("CPU stands where the board is cut away (CUT)"), std::string::npos) << said;
  }
}

TEST_F(WholeBoardObjects, CopperBeyondTheEdgeIsCalculatedAsCopperStoppedAtTheEdge) {
  const auto withCopper = [&](double x1) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, Example("one_part")));
    static_cast<CPartObj_HaisenBox&>(AddTo(doc, 0, tags::kWiringArea, "WIRE", 40, 10, x1, 30)).valRate = 100;
    return Calculated(doc, "U1");
  };
  const double stopped = withCopper(50);
  EXPECT_EQ(said.find("WIRE"), std::string::npos) << said;
  // The copper beyond the edge brings grid lines of its own into the air beside the
  // board: the same board on another grid.
  EXPECT_NEAR(withCopper(60), stopped, 0.01);
  EXPECT_NE(said.find("WIRE reaches beyond the edge of the board: only its"), std::string::npos) << said;
}

// A picture is a backdrop to draw over: over a component, across the edge or far beside
// the board, it brings no grid line and changes no temperature.
TEST_F(WholeBoardObjects, APictureChangesNoTemperature) {
  Document plain;
  ASSERT_TRUE(LoadProjectFile(plain, Example("four_layer")));
  const double without = Calculated(plain, "CPU");
  for (const double x0 : {41.3, -7.7, 900.0}) {
    SCOPED_TRACE(x0);
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, Example("four_layer")));
    AddTo(doc, 0, tags::kPicture, "PHOTO", x0, 33.1, x0 + 17.9, 47.3);
    EXPECT_EQ(Calculated(doc, "CPU"), without);
  }
}

// An interstitial via block from a layer to the same layer joins nothing: it stands in
// that layer's copper, and is told.
TEST_F(WholeBoardObjects, AViaBlockJoiningOneLayerToItselfIsTold) {
  Document doc;
  ASSERT_TRUE(LoadProjectFile(doc, Example("four_layer")));
  auto& via = static_cast<CPartObj_Beer&>(AddTo(doc, 2, tags::kViaBlock, "IVH", 10, 10, 20, 20));
  via.isTHUorIVH = 1, via.LayerPosS = via.LayerPosE = 2, via.numBeerX = via.numBeerY = 3;
  Calculated(doc, "CPU");
  EXPECT_NE(said.find("IVH is an interstitial via block from layer L3 to the same layer"), std::string::npos) << said;
}

// Calculated until it settles, a wiring polygon across the edge is clipped in the ledger
// of the last pass as in that of the first: each pass starts from the polygon drawn.
TEST_F(WholeBoardObjects, AWiringPolygonAcrossTheEdgeIsClippedInEveryPass) {
  Document doc;
  ASSERT_TRUE(LoadProjectFile(doc, Example("one_part")));
  auto& polygon = static_cast<CPartObj_HaisenPol&>(AddTo(doc, 0, tags::kPolygonWiring, "POLY", 40, 10, 60, 30));
  polygon.valRate = 100;
  polygon.Loops.AddLoop({40, 60, 60, 40}, {10, 10, 30, 30});
  polygon.BuildDisplayTriangles(&doc);
  doc.WorkFolder = dir.path().string() + "/";
  const RunOutcome outcome = CalculateProject(doc, RunOptions());
  ASSERT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
  const LedgerEntry* entry = outcome.Ledger.Find(polygon);
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(entry->Differences.empty());
  EXPECT_EQ(entry->Differences.front().Change, LedgerChange::Clipped);
  EXPECT_LT(entry->CellsWritten, entry->CellsDrawn);
}

TEST_F(WholeBoardObjects, ABaseWiringAreaListedAfterTheLayersObjectsIsItsBase) {
  Document plain;
  ASSERT_TRUE(LoadProjectFile(plain, Example("one_part")));
  const double expected = Calculated(plain, "U1");

  // The base wiring area's section moved behind the component's.
  std::string text = TempDir::Read(Example("one_part"));
  const std::size_t base = text.find("[HAISENBOX]"), part = text.find("[PART]"), end = text.rfind("[END]");
  ASSERT_TRUE(base < part && part < end);
  text = text.substr(0, base) + text.substr(part, end - part) + text.substr(base, part - base) + text.substr(end);
  const std::string path = (dir / "late_base.kalvo").string();
  std::ofstream(path, std::ios::binary) << text;
  Document doc;
  Messages opened;
  ASSERT_TRUE(LoadProject(doc, path, opened));
  EXPECT_EQ(ConsoleText(opened).find("has no base wiring area"), std::string::npos) << ConsoleText(opened);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), plain.Layers[0]->GetObjectCount());
  EXPECT_TRUE(doc.Layers[0]->Object(0).HasTag(tags::kWiringArea));
  EXPECT_NEAR(Calculated(doc, "U1"), expected, 1e-6);
}

TEST_F(WholeBoardObjects, LayersWhoseNamesAgreeAsFarAsTheFileHoldsThemAreTold) {
  Document doc;
  ASSERT_TRUE(LoadProjectFile(doc, Example("four_layer")));
  const std::string path = (dir / "long_names.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  std::string text = TempDir::Read(path);
  // The names of the first two layers, 1000 characters that differ only in the last.
  const std::string stem(999, 'N');
  for (const char* from : {"L1 ", "L2 "}) {
    const std::string name = stem + from[1];
    for (std::size_t at = text.find(std::string("=  ") + from); at != std::string::npos;
         at = text.find(std::string("=  ") + from, at))
      text.replace(at + 3, 2, name);
  }
  std::ofstream(path, std::ios::binary) << text;
  Document read;
  Messages opened;
  ASSERT_TRUE(LoadProject(read, path, opened));
  EXPECT_NE(ConsoleText(opened).find("Layers 1 and 2 of the project file bear the same name"), std::string::npos)
      << ConsoleText(opened).substr(0, 2000);
}

// Copper or vias wholly beyond the board's edge are left out, and told: they bring no
// grid line either, so the board is calculated on its own grid, to the last digit.
TEST_F(WholeBoardObjects, CopperOrViasLeftOutBeyondTheEdgeChangeNothing) {
  Document plain;
  ASSERT_TRUE(LoadProjectFile(plain, Example("four_layer")));
  const double reg = Calculated(plain, "REG"), r1 = ObjectNamed(plain, "R1").ResultTmax;
  for (const char* tag : {tags::kWiringArea, tags::kViaBlock, tags::kPolygonWiring}) {
    SCOPED_TRACE(tag);
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, Example("four_layer")));
    CPartObj& beyond = AddTo(doc, 0, tag, "BEYOND", 103.3, 20.7, 110.9, 33.1);
    if (beyond.HasTag(tags::kWiringArea)) static_cast<CPartObj_HaisenBox&>(beyond).valRate = 80;
    if (beyond.HasTag(tags::kPolygonWiring)) {
      auto& polygon = static_cast<CPartObj_HaisenPol&>(beyond);
      polygon.valRate = 80;
      polygon.Loops.AddLoop({103.3, 110.9, 107.1}, {20.7, 20.7, 33.1});
      polygon.BuildDisplayTriangles(&doc);
    }
    EXPECT_EQ(Calculated(doc, "REG"), reg);
    EXPECT_EQ(ObjectNamed(doc, "R1").ResultTmax, r1);
    EXPECT_EQ(doc.MeshX, plain.MeshX);
    EXPECT_EQ(doc.MeshY, plain.MeshY);
    EXPECT_NE(said.find("BEYOND lies wholly beyond the edge of the board"), std::string::npos) << said;
  }
}

// A wiring polygon drawn across itself is calculated as the lobes the view fills, told
// as crossing itself: as the same triangles drawn as a loop pinched at one point.
TEST_F(WholeBoardObjects, AWiringPolygonDrawnAcrossItselfIsCalculatedAsItsLobes) {
  const auto withCopper = [&](CoordinateArray x, CoordinateArray y) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, Example("four_layer")));
    auto& polygon = static_cast<CPartObj_HaisenPol&>(AddTo(doc, 0, tags::kPolygonWiring, "BOW", 65, 45, 93, 71));
    polygon.valRate = 100;
    polygon.Loops.AddLoop(x, y);
    polygon.BuildDisplayTriangles(&doc);
    return Calculated(doc, "REG");
  };
  Document plain;
  ASSERT_TRUE(LoadProjectFile(plain, Example("four_layer")));
  const double without = Calculated(plain, "REG");
  const double pinched = withCopper({65, 79, 93, 93, 79, 65}, {45, 58, 45, 71, 58, 71});
  EXPECT_EQ(said.find("BOW"), std::string::npos) << said;
  const double bowTie = withCopper({65, 93, 93, 65}, {45, 71, 45, 71});
  EXPECT_NE(said.find("The outline of the wiring polygon BOW crosses itself at (79 mm, 58 mm): it is calculated as the "
                      "2 areas between its crossings"),
            std::string::npos)
      << said;
  EXPECT_LT(pinched, without - 2) << "the copper under REG cools it";
  // The crossing brings no grid line of its own, the pinch does.
  EXPECT_NEAR(bowTie, pinched, 0.1);
}

// A component touching the enclosure's ceiling shares its top with the wall: the solver
// reads no face of air there, and the component is no warmer than one just below it.
TEST_F(WholeBoardObjects, AComponentTouchingTheCeilingMeetsNoAirThere) {
  const auto withHeight = [&](double height, std::string& deck) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, Example("enclosure")));
    ObjectNamed(doc, "Q1").WidthZ = height;
    const double t = Calculated(doc, "Q1");
    deck = TempDir::Read(dir / (doc.Settings.Title + "_01.s"));
    return t;
  };
  std::string deck;
  const double below = withHeight(14.5, deck);  // the ceiling is 15 mm above the board
  const auto topAir = [&] {
    const std::size_t at = deck.find("Q1_top_air");
    const std::size_t end = deck.find('/', at);
    return at == std::string::npos ? std::string() : deck.substr(at, end - at);
  };
  EXPECT_NE(topAir().find(" -3 "), std::string::npos) << topAir();
  const double touching = withHeight(15, deck);
  EXPECT_EQ(topAir().find(" -3 "), std::string::npos) << topAir();
  EXPECT_LT(touching, below);
}
