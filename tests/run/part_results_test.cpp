#include "run/part_results.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/layer_artwork.h"
#include "model/number_format.h"
#include "tests/support/fld_fixture.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace {

struct PartContact {
  int part;  // solver part number
  double mean;
};
struct Part {
  double heat, volume, maximum, average;
  std::vector<PartContact> contacts;
};

// A heat-path file with the keys the part results come from.
std::string HeatPathFile(const std::vector<Part>& parts) {
  const int n = static_cast<int>(parts.size());
  FldFixture names, contacts, balances;
  names.IntItem({n});
  contacts.IntItem({n});
  balances.IntItem({n});
  std::vector<double> volumes, maxima, averages;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    names.IntItem({1}).TextItem("P" + std::to_string(p + 1), 1024);
    contacts.IntItem({static_cast<int>(parts[p].contacts.size())});
    for (const PartContact& c : parts[p].contacts) {
      contacts.IntItem({c.part}).RealItem({1e-4, c.mean + 1, c.mean - 1, c.mean});
    }
    balances.IntItem({1}).TextItem("heat source(V)", 20).RealItem({parts[p].heat, 0, parts[p].heat});
    volumes.push_back(parts[p].volume);
    maxima.push_back(parts[p].maximum);
    averages.push_back(parts[p].average);
  }
  FldFixture f;
  f.Head("BRNC-HPT", 3);
  f.KeyWith("Encoding", FldFixture().TextItem("UTF-8", 32));
  f.KeyWith("NumberOfParts", FldFixture().IntItem({n}));
  f.KeyWith("MatAndNameOfParts", names);
  f.KeyWith("VolumeOfParts", FldFixture().IntItem({n}).RealItem(volumes));
  f.KeyWith("TEMP_BTW_PARTS", contacts);
  f.KeyWith("HBAL_PARTS", balances);
  f.KeyWith("MEIX_VAR", FldFixture().IntItem({n}).RealItem(averages).RealItem(maxima).RealItem(averages));
  f.DataEnd();
  return f.bytes();
}

// An object of a kind, as far as the part results see it: its tag and its part number.
CPartObj& Add(Document& doc, int layer, const char* tag, int partId) {
  auto object = std::make_unique<CPartObj>();
  object->TypeTag = tag;
  object->tmp_PartID = partId;
  CPartObj& added = *object;
  doc.Layers[static_cast<std::size_t>(layer)]->AttachObject(std::move(object));
  return added;
}

// Solver parts: 1 fluid, 2 the base wiring area of L1, 3 a component, 4 a wiring polygon,
// 5 a cut-out, 6 a heat sink, 7 a second component (touching nothing).
struct Board {
  Document doc;
  CPartObj *base, *part, *polygon, *cutout, *sink, *lonely, *insulation;
  Board() {
    AddLayers(doc, 2);
    base = &Add(doc, 0, tags::kWiringArea, 2);
    insulation = &Add(doc, 0, tags::kInsulation, 8);
    part = &Add(doc, 0, tags::kPart, 3);
    polygon = &Add(doc, 1, tags::kPolygonWiring, 4);
    cutout = &Add(doc, 1, tags::kCutout, 5);
    sink = &Add(doc, 1, tags::kCool, 6);
    lonely = &Add(doc, 1, tags::kPart, 7);
    Add(doc, 1, tags::kPart, 3);  // a second object of part 3 takes nothing
  }
};

std::vector<Part> SevenParts() {
  return {
      {0, 1e-3, 20, 20, {}},
      {0, 1e-5, 40, 35, {{1, 30.0}, {3, 38.0}}},
      // Two fluid contacts: the top is the warmer; two wiring contacts: the bottom too.
      {0.5, 2e-7, 60, 55, {{1, 40.0}, {1, 45.5}, {2, 38.0}, {4, 41.0}, {6, 50.0}}},
      {0, 3e-6, 42, 39, {{3, 41.0}}},
      {0, 1e-7, 30, 30, {}},
      {0, 5e-6, 50, 48, {{3, 50.0}, {1, 33.0}}},
      {0.25, 1e-7, 70, 69, {}},
      {0, 1e-7, 21, 21, {}},
  };
}

}  // namespace

TEST(PartResults, EachSolverPartReachesTheObjectItWasMadeFrom) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Board board;
  HeatPathResults results;
  ASSERT_EQ(ApplyPartResults(dir.Write("T_01.hpt", HeatPathFile(SevenParts())), board.doc, results, 1, said),
            ResultReadStatus::Ok);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(host.logLines.empty());  // the reader runs quiet
  EXPECT_EQ(GetModelState().QuietLog, 0);

  const CPartObj& part = *board.part;
  EXPECT_EQ(part.ResultHeatSource, 0.5);
  EXPECT_EQ(part.ResultTmax, 60);
  EXPECT_EQ(part.ResultTave, 55);
  EXPECT_EQ(part.ResultWeight, 2e-7);
  EXPECT_EQ(part.ResultTtop, 45.5);
  EXPECT_EQ(part.ResultTbottom, 41.0);  // wiring parts 2 and 4, not the sink (6)

  EXPECT_EQ(board.base->ResultTmax, 40);
  EXPECT_EQ(board.base->ResultTtop, 30.0);
  EXPECT_EQ(board.base->ResultTbottom, -1e20);  // its neighbour 3 is a component
  EXPECT_EQ(board.polygon->ResultTmax, 42);
  EXPECT_EQ(board.sink->ResultTmax, 50);
  EXPECT_EQ(board.sink->ResultTtop, 33.0);
  // A part touching neither wiring nor fluid.
  EXPECT_EQ(board.lonely->ResultTmax, 70);
  EXPECT_EQ(board.lonely->ResultTtop, -1e20);
  EXPECT_EQ(board.lonely->ResultTbottom, -1e20);
  // Cut-outs and insulating layers take no results.
  EXPECT_EQ(board.cutout->ResultTmax, kNoResult);
  EXPECT_EQ(board.insulation->ResultTmax, kNoResult);
  EXPECT_EQ(board.doc.Layers[1]->Objects.back()->ResultTmax, kNoResult);
}

TEST(PartResults, TheFirstObjectOfALayerKeepsItsValuesUnlessAReadingFails) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Board board;
  board.polygon->tmp_PartID = 99;  // object 0 of L2, no part of this pass
  board.polygon->ResultTmax = 12;
  board.lonely->ResultTmax = 13;
  HeatPathResults results;
  ASSERT_EQ(ApplyPartResults(dir.Write("T_01.hpt", HeatPathFile(SevenParts())), board.doc, results, 1, said),
            ResultReadStatus::Ok);
  EXPECT_EQ(board.polygon->ResultTmax, 12);
  EXPECT_EQ(board.cutout->ResultTmax, kNoResult);

  // A pass whose heat-path file is missing leaves no result anywhere.
  GetModelState().QuietLog = 1;  // a caller that is quiet stays quiet
  EXPECT_EQ(ApplyPartResults(dir / "T_02.hpt", board.doc, results, 1, said), ResultReadStatus::Missing);
  EXPECT_EQ(GetModelState().QuietLog, 1);
  GetModelState().QuietLog = 0;
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Parse error " + (dir / "T_02.hpt").string()});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(results.PartsInfoList.empty());
  for (const auto& layer : board.doc.Layers) {
    for (const auto& object : layer->Objects) {
      EXPECT_EQ(object->ResultTmax, kNoResult) << object->TypeTag;
      EXPECT_EQ(object->ResultHeatSource, kNoResult);
      EXPECT_EQ(object->ResultTtop, kNoResult);
    }
  }
}

namespace {

class ConstantArtwork : public LayerArtwork {
 public:
  ConstantArtwork(CObjLayer* owner, bool constant) : LayerArtwork(owner, 0), constant_(constant) {}
  void Serialize(PropertyIo&) override {}
  void LoadGerber(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  void LoadDrill(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  bool HasData() const override { return true; }
  ArtworkCoverage Coverage() const override {
    ArtworkCoverage coverage;
    coverage.hasData = true;
    coverage.ConstCAP = constant_;
    return coverage;
  }

 private:
  bool constant_;
};

void SetLayer(Document& doc, int i, double rate, double wiring, double insulation, bool constant = true) {
  CObjLayer& layer = *doc.Layers[static_cast<std::size_t>(i)];
  layer.Artwork = std::make_unique<ConstantArtwork>(&layer, constant);
  layer.WiringRates.assign(6, rate);
  layer.WidthHaisenZ = wiring;
  layer.WidthZetuenZ = insulation;
}

}  // namespace

TEST(ConductivityReport, OneLayerGivesItsOwnConductivityBothWays) {
  RecordingHost host;
  Messages said;
  Document doc;
  AddLayers(doc, 1);
  doc.Settings.HAISEN_R = 398;
  doc.Settings.ZETUEN_R = 0.3;
  SetLayer(doc, 0, 0.5, 0.035, 1.6);
  LogEffectiveConductivity(doc);
  EXPECT_EQ(host.logLines, (std::vector<std::string>{
                               std::string(54, '-'),
                               "L1 const cap=199.15 rate=0.5",
                               "",
                               "Insulating const cap=0.3",
                               "",
                               "L1 (Wiring)\tdz=3.5e-005 m ",
                               "",
                               "λxy = 199.15",
                               "",
                               "λz = 199.15",
                           }));
}

TEST(ConductivityReport, LayersInSeriesAndInParallel) {
  RecordingHost host;
  Messages said;
  Document doc;
  AddLayers(doc, 2);
  doc.Settings.HAISEN_R = 400;
  doc.Settings.ZETUEN_R = 0.5;
  SetLayer(doc, 0, 1.0, 1.0, 2.0);   // k 400, 1 mm copper, then 2 mm insulation
  SetLayer(doc, 1, 0.0, 1.0, 99.0);  // k 0.5; the last layer's insulation is not counted
  LogEffectiveConductivity(doc);
  ASSERT_EQ(host.logLines.size(), 13u);
  EXPECT_EQ(host.logLines[6], "L1 (Wiring)\tdz=0.001 m ");
  EXPECT_EQ(host.logLines[7], "(Insulating)\tdz=0.002 m ");
  EXPECT_EQ(host.logLines[8], "L2 (Wiring)\tdz=0.001 m ");
  // In plane: (400 x 1 + 0.5 x 2 + 0.5 x 1) / 4; through: 4 / (1/400 + 2/0.5 + 1/0.5).
  EXPECT_EQ(host.logLines[10], FormatText("λxy = %g", (400 + 1 + 0.5) / 4.0));
  EXPECT_EQ(host.logLines[12], FormatText("λz = %g", 0.004 / (0.001 / 400 + 0.002 / 0.5 + 0.001 / 0.5)));

  // One layer whose coverage is not constant: no report.
  host.logLines.clear();
  SetLayer(doc, 1, 0.0, 1.0, 99.0, false);
  LogEffectiveConductivity(doc);
  EXPECT_TRUE(host.logLines.empty());
}
