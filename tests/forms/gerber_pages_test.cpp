// The logic of the "Gerber File" dialog's two pages without windows: which layer or
// drill row takes which file, the row texts and in-place edits, the colour presets,
// what Apply reads again, and the rates the analysis takes from real boards assigned
// through the pages.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "forms/gerber_rows.h"
#include "run/cell_rates.h"
#include "tests/forms/gerber_board_fixture.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/legacy_gerber.h"
#include "tests/support/test_names.h"

namespace {

class GerberPages : public GerberBoardTest {
 protected:
  // A drawing file of `layers` layers, layer k one rectangle k + 1 mm wide.
  std::string Gbf(const char* name, int layers) const {
    std::vector<std::string> records;
    for (int k = 0; k < layers; ++k) records.push_back(RectRecord(0, 0, 0.001 * (k + 1), 0.001));
    return File(name, GbfWithLayers(records));
  }
  std::vector<std::string> FileTexts() const {
    std::vector<std::string> texts;
    for (int l = 0; l < 4; ++l) texts.push_back(WiringRowTexts(*doc, l)[kWiringFile]);
    return texts;
  }
};

TEST_F(GerberPages, FileKindsByTheirFirstBytes) {
  const BuiltInTexts builtIn;
  EXPECT_EQ(IsMultiLayerGbf(Gbf("a.gbf", 1), said), 1);
  EXPECT_EQ(IsMultiLayerGbf(File("b.gbr", kGerber), said), 0);
  EXPECT_EQ(IsMultiLayerGbf(File("c.gbr", "BOR"), said), 0);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(IsMultiLayerGbf((dir / "none.gbr").string(), said), -1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, (dir / "none.gbr").string() + " NotFound");
}

// The walk of the wiring page over the selected layers, as the table of cases.
TEST_F(GerberPages, SelectedLayersTakeTheFilesInOrder) {
  const std::string gerber = File("top.gbr", kGerber), other = File("bottom.gbr", kGerber);
  const std::string two = Gbf("two.gbf", 2), three = Gbf("three.gbf", 3);
  const std::string untitled = "$0001";
  struct Case {
    std::vector<bool> selected;
    std::vector<std::string> files;
    std::vector<std::string> texts;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // Three layers, one file: all three take it.
      {Rows({0, 1, 2}), {gerber}, {"top.gbr (top)", "top.gbr (top)", "top.gbr (top)", untitled}, {}},
      // One layer, three files: the first only.
      {Rows({1}), {gerber, other, two}, {untitled, "top.gbr (top)", untitled, untitled}, {}},
      // Layers 1 and 3 and a drawing file of two layers.
      {Rows({0, 2}), {two}, {"two.gbf : L=1 ( top )", untitled, "two.gbf : L=2 ( top )", untitled}, {}},
      // Three file layers, two selected layers.
      {Rows({0, 1}),
       {three},
       {"three.gbf : L=1 ( top )", "three.gbf : L=2 ( top )", untitled, untitled},
       {"$ERRINVGBF1"}},
      // Layers 1 to 3, a two-layer drawing file and a Gerber file.
      {Rows({0, 1, 2}),
       {two, gerber},
       {"two.gbf : L=1 ( top )", "two.gbf : L=2 ( top )", "top.gbr (top)", untitled},
       {}},
  };
  for (const Case& c : cases) {
    SetUp();
    said.clear();
    AssignGerberFiles(*doc, c.selected, c.files, said);
    EXPECT_EQ(FileTexts(), c.texts) << c.files.size() << " files";
    EXPECT_EQ(said.Texts(), c.messages);
  }
  // What the layers took is their copper: the second layer of "two" is 2 mm wide.
  EXPECT_NEAR(FaceArea(LayerArt(*doc, 1).Uncut()), 2.0, 1e-9);
}

// A missing file or one that holds no copper is named, and the layer keeps what it had.
TEST_F(GerberPages, FilesThatGiveNoCopperLeaveTheLayerAsItWas) {
  const BuiltInTexts builtIn;
  AssignGerberFiles(*doc, Rows({0}), {File("top.gbr", kGerber)}, said);
  const CObjGerber* before = &LayerArt(*doc);
  LayerArt(*doc).SurfColor = 123;
  for (const std::string& bad : {File("notes.txt", "These are the assembly notes.\n"), (dir / "gone.gbr").string()}) {
    said.clear();
    EXPECT_EQ(AssignGerberFiles(*doc, Rows({0}), {bad}, said), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find(bad.find("notes") != std::string::npos ? "notes.txt" : "gone.gbr"), std::string::npos)
        << said[0].text;
    EXPECT_EQ(&LayerArt(*doc), before);
    EXPECT_EQ(FileTexts()[0], "top.gbr (top)");
  }
  // A new file keeps the layer's own settings.
  AssignGerberFiles(*doc, Rows({0}), {File("other.gbr", kGerber)}, said);
  EXPECT_EQ(FileTexts()[0], "other.gbr (other)");
  EXPECT_EQ(LayerArt(*doc).SurfColor, 123);
}

TEST_F(GerberPages, DrillFilesAppendOrReplaceRows) {
  const BuiltInTexts builtIn;
  const std::string drill = File("board.drl", kDrill), drill2 = File("more.drl", kDrill);
  // No row selected: every file is a new row from L1 to the last layer, OFF, 0 decimals.
  EXPECT_EQ(AssignDrillFiles(*doc, {}, {drill, drill2}, said), 2);
  for (int row = 0; row < 2; ++row) {
    const std::vector<std::string> texts = DrillRowTexts(*doc, row);
    EXPECT_EQ(texts[kDrillLayers], "From L1 to L4");
    EXPECT_EQ(texts[kDrillFilled], "OFF");
    EXPECT_EQ(texts[kDrillDecimals], "0");
  }
  DrillGerber(*doc, 1)->HoleF = 1, DrillGerber(*doc, 1)->HoleT = 3;
  EXPECT_EQ(DrillRowTexts(*doc, 1)[kDrillLayers], "From L2 to L4");
  // One row selected, three files: only the first goes into that row.
  DrillGerber(*doc, 1)->Plating = 0.02;
  EXPECT_EQ(AssignDrillFiles(*doc, Rows({1}, 2), {File("x.drl", kDrill), drill, drill2}, said), 1);
  EXPECT_EQ(DrillRowTexts(*doc, 1)[kDrillFile].rfind("x.drl", 0), 0u);
  EXPECT_DOUBLE_EQ(DrillGerber(*doc, 1)->Plating, 0.02) << "the row keeps its settings";
  // A file that is not drill data is named and makes no row.
  said.clear();
  EXPECT_EQ(AssignDrillFiles(*doc, {}, {File("readme.txt", "Drill the holes first.\n")}, said), 0);
  EXPECT_EQ(DrillGerber(*doc, 2), nullptr);
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.Texts().back().find("readme.txt"), std::string::npos);
  // Deleting the second row moves nothing else.
  DeleteDrillRows(*doc, Rows({1}, 2));
  EXPECT_EQ(DrillRowTexts(*doc, 0)[kDrillFile].rfind("board.drl", 0), 0u);
  EXPECT_EQ(DrillGerber(*doc, 1), nullptr);
}

// A drawing file whose second layer holds no hole: its first layer replaces row 1,
// its third row 2.
TEST_F(GerberPages, DrawingFileLayersWithoutHolesTakeNoDrillRow) {
  AssignDrillFiles(*doc, {}, {File("a.drl", kDrill), File("b.drl", kDrill)}, said);
  const std::string holes =
      File("holes.gbf", GbfWithLayers({CircleRecord(0.002, 0.002, 0.0002), RectRecord(0, 0, 0.001, 0.001),
                                       CircleRecord(0.005, 0.005, 0.0002)}));
  EXPECT_EQ(AssignDrillFiles(*doc, Rows({0, 1}, 2), {holes}, said), 2);
  EXPECT_EQ(DrillGerber(*doc, 0)->GbfLayer, 0);
  EXPECT_EQ(DrillGerber(*doc, 1)->GbfLayer, 2);
  // Converting such a row again reads its own layer of the file again.
  EXPECT_TRUE(ReconvertDrill(*doc, 1, said));
  EXPECT_EQ(DrillGerber(*doc, 1)->GbfLayer, 2);
  EXPECT_NEAR(DrillGerber(*doc, 1)->PrimX[0][0], 0.005, 1e-12);
}

TEST_F(GerberPages, DecimalsConvertTheDrillFileAgain) {
  // Without a decimal point the coordinates take the row's decimals.
  AssignDrillFiles(*doc, {}, {File("plain.drl", "M48\nMETRIC\nT1C0.400\n%\nT1\nX2000Y3000\nM30\n")}, said);
  CObjGerber* row = DrillGerber(*doc, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(CommitDrillCell(*row, kDrillDecimals, "3"));
  EXPECT_FALSE(CommitDrillCell(*row, kDrillDecimals, "3")) << "unchanged";
  EXPECT_FALSE(CommitDrillCell(*row, kDrillDecimals, "x"));
  EXPECT_EQ(row->Digit, 3);
  ASSERT_TRUE(ReconvertDrill(*doc, 0, said));
  EXPECT_NEAR(DrillGerber(*doc, 0)->PrimX[0][0], 0.002, 1e-9) << "2 mm, in metres";
  // IDF holes are never converted.
  auto idf = std::make_unique<CObjGerber>(nullptr, 1);
  idf->SetFromIdfDrilledHoles(*doc, {1}, {1}, {0.3});
  doc->BoardArtworks.push_back(std::move(idf));
  EXPECT_FALSE(ReconvertDrill(*doc, 1, said));
}

TEST_F(GerberPages, InPlaceEditsCommitOnlyTheirValues) {
  host.texts = {{"$NEGA", "-"}, {"$POSI", "+"}, {"$CNSTV", "Const."}, {"$DSTRB", "Distribution"}};
  CObjGerber& art = LayerArt(*doc);
  EXPECT_EQ(WiringCellChoices(kWiringReverse), (std::vector<std::string>{"-", "+"}));
  EXPECT_TRUE(WiringCellChoices(kWiringFile).empty());
  CommitWiringCell(art, kWiringReverse, "-");
  CommitWiringCell(art, kWiringConductivity, "Const.");
  CommitWiringCell(art, kWiringLineWidth, "3");
  EXPECT_EQ(art.IsInverse, 1);
  EXPECT_EQ(art.ConstCAP, 1);
  EXPECT_EQ(art.LineWidth, 3);
  CommitWiringCell(art, kWiringReverse, "minus");
  CommitWiringCell(art, kWiringLineWidth, "wide");
  EXPECT_EQ(art.IsInverse, 1);
  EXPECT_EQ(art.LineWidth, 3);
  CObjGerber drill(nullptr, 1);
  CommitDrillCell(drill, kDrillFilled, "ON");
  EXPECT_EQ(drill.Filled, 1);
  CommitDrillCell(drill, kDrillFilled, "on");
  EXPECT_EQ(drill.Filled, 0) << "only \"ON\" fills";
  CommitDrillCell(drill, kDrillLineWidth, "4");
  EXPECT_EQ(drill.LineWidth, 4);
}

TEST_F(GerberPages, ColourPresets) {
  const int rgb[4][3] = {{229, 178, 127}, {206, 160, 114}, {183, 142, 102}, {160, 124, 89}};
  for (int l = 0; l < 4; ++l)
    EXPECT_EQ(CopperSurfaceColor(l, 4), rgb[l][0] + 256 * rgb[l][1] + 65536 * rgb[l][2]) << "layer " << l;
  SetCopperColors(*doc);
  EXPECT_EQ(LayerArt(*doc, 3).SurfColor, CopperSurfaceColor(3, 4));
  EXPECT_EQ(LayerArt(*doc, 3).LineWidth, 1.0);
  SetWiringColors(*doc);
  EXPECT_EQ(LayerArt(*doc, 0).SurfColor, 0x00FFFF);
  EXPECT_EQ(WiringRowTexts(*doc, 0)[kWiringSurfaceColor], "#65535");
}

// Apply reads files again only for a rotation; offsets and sizes change the coverage.
TEST_F(GerberPages, ApplyReadsFilesAgainOnlyForARotation) {
  AssignGerberFiles(*doc, Rows({0}), {File("top.gbr", kGerber)}, said);
  AssignGerberFiles(*doc, Rows({1, 2}), {Gbf("two.gbf", 2)}, said);
  const auto gbfTime = [&] { return std::filesystem::last_write_time(dir / "top.gbr.gbf"); };
  ASSERT_TRUE(std::filesystem::exists(dir / "top.gbr.gbf"));
  std::filesystem::last_write_time(dir / "top.gbr.gbf", gbfTime() - std::chrono::hours(1));
  const auto converted = gbfTime();
  const int redBefore = Red(LayerArt(*doc), 100, 100);
  WiringFields fields;
  fields.offsetX = 3;
  fields.board = {10, 10, 1};
  EXPECT_EQ(ApplyWiringFields(*doc, fields, Rows({0}), said), 0);
  RefreshArtworkCoverage(*doc);
  EXPECT_EQ(gbfTime(), converted) << "an offset converts nothing";
  EXPECT_NE(Red(LayerArt(*doc), 100, 100), redBefore) << "but the copper moved";
  EXPECT_EQ(doc->Settings.MeshWidth, 1);
  fields.rotation = 90;
  EXPECT_EQ(ApplyWiringFields(*doc, fields, Rows({0}), said), 3);
  EXPECT_NE(gbfTime(), converted);
  EXPECT_EQ(LayerArt(*doc, 2).GbfLayer, 1) << "a drawing file's layer is read again as it was";
  EXPECT_NEAR(FaceArea(LayerArt(*doc, 2).Uncut()), 2.0, 1e-9);
  EXPECT_EQ(LayerArt(*doc, 0).IsInverse, 0);
  // Plating and filling of a drill row render its coverage again, nothing more.
  AssignDrillFiles(*doc, {}, {File("board.drl", kDrill)}, said);
  DrillFields drill;
  drill.board = fields.board;
  drill.plating = 0.2;
  drill.viaType = 1;
  drill.holeFrom = 1, drill.holeTo = 2;
  ApplyDrillFields(*doc, drill, Rows({0}, 1));
  EXPECT_EQ(DrillGerber(*doc, 0)->Thu_IVH, 1);
  EXPECT_EQ(DrillGerber(*doc, 0)->HoleT, 2);
  EXPECT_DOUBLE_EQ(DrillGerber(*doc, 0)->Plating, 0.2);
}

// Real boards assigned through the pages: each layer's wiring rates on a uniform grid
// average to the reference copper fraction of its file (gerbv, supersampled), and the
// drill row holds every plated hole.
struct RealBoard {
  const char* top;
  const char* bottom;
  const char* drill;  // or null
  double dx, dy, offsetX, offsetY;
  double topFraction, bottomFraction;
  int holes;
};

class RealBoardPages : public ::testing::TestWithParam<RealBoard> {
 protected:
  RecordingHost host;
  TempDir dir;
  Messages said;
};

TEST_P(RealBoardPages, LayersTakeTheirCopperAndTheDrillRowItsHoles) {
  const RealBoard& b = GetParam();
  auto doc = ArtworkBoardDoc(b.dx, b.dy, dir.path().string() + "/", 2);
  doc->Settings.GerberAllOfsX = b.offsetX;
  doc->Settings.GerberAllOfsY = b.offsetY;
  const std::string data = std::string(KALVO_TESTDATA_DIR) + "/import/";
  ASSERT_EQ(AssignGerberFiles(*doc, {true, true}, {data + b.top, data + b.bottom}, said), 2);
  std::vector<double> meshX, meshY;
  for (double x = 0; x < b.dx; x += 0.5) meshX.push_back(x);
  for (double y = 0; y < b.dy; y += 0.5) meshY.push_back(y);
  meshX.push_back(b.dx), meshY.push_back(b.dy);
  const BoardCellRange range = FindBoardCellRange(meshX, meshY, b.dx, b.dy);
  const double fractions[2] = {b.topFraction, b.bottomFraction};
  for (int l = 0; l < 2; ++l) {
    std::vector<double> rates;
    WiringRatesOf(LayerArt(*doc, l).Coverage(), range, meshX, meshY, rates);
    ASSERT_FALSE(rates.empty());
    // Cells of equal area but the last column and row.
    double copper = 0, area = 0;
    for (int j = 0; j + 1 < static_cast<int>(meshY.size()); ++j)
      for (int i = 0; i + 1 < static_cast<int>(meshX.size()); ++i) {
        const double a = (meshX[i + 1] - meshX[i]) * (meshY[j + 1] - meshY[j]);
        copper += a * rates[static_cast<std::size_t>(j) * (meshX.size() - 1) + i];
        area += a;
      }
    EXPECT_NEAR(copper / area, fractions[l], 0.025 * fractions[l]) << (l ? b.bottom : b.top);
  }
  if (b.drill) {
    ASSERT_EQ(AssignDrillFiles(*doc, {}, {data + b.drill}, said), 1);
    const CObjGerber* row = DrillGerber(*doc, 0);
    EXPECT_EQ(std::count(row->PrimKind.begin(), row->PrimKind.end(), CObjGerber::kCircle), b.holes);
    EXPECT_GT(MeanCoverage(row->Coverage().bitmap), 0);
  }
  // The gEDA layers tell once each that they draw before any plot mode, and nothing else.
  for (const Message& m : said) EXPECT_TRUE(TellsNoPlotMode(m.text)) << m.text;
  EXPECT_EQ(said.Said(MessageKind::Warning), DrawsWithoutPlotMode(b.top) ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Boards, RealBoardPages,
                         ::testing::Values(RealBoard{"StickHub-F_Cu.gbr", "StickHub-B_Cu.gbr", "StickHub-PTH.drl", 16.5,
                                                     40, -141.75, 120, 0.636973, 0.739933, 87},
                                           RealBoard{"LED.top.gbr", "LED.bottom.gbr", nullptr, 88.9, 83.82, 0, 0,
                                                     0.050120, 0.040197, 0}),
                         [](const auto& info) { return NamePart(info.param.top); });

}  // namespace
