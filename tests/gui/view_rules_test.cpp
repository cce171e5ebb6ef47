// The display-free rules of the board view: text lines, label textures and passes,
// glyph codes, the grid step, visible result cells, face culling and part labels.
#include <gtest/gtest.h>

#include <cmath>

#include "model/document.h"
#include "model/obj_component.h"
#include "gui/view/text_layout.h"
#include "gui/view/view_geometry.h"

TEST(TextLayout, SplitsAtLineFeedsAndCarriageReturnPairs) {
  EXPECT_EQ(SplitTextLines("a\r\nb\n"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitTextLines(""), (std::vector<std::string>{""}));
  EXPECT_EQ(SplitTextLines("one"), (std::vector<std::string>{"one"}));
  EXPECT_EQ(SplitTextLines("x\n\ny"), (std::vector<std::string>{"x", "", "y"}));
}

// A measure of one pixel a byte: a Japanese character (three bytes) is three wide.
TEST(TextLayout, ALineWiderThanTheRoomBreaksAfterABlankOrBetweenCharacters) {
  const auto bytes = [](const std::string& s) { return static_cast<int>(s.size()); };
  const std::pair<std::string, std::string> cases[] = {
      {"short", "short"},
      {"one two three", "one two\nthree"},
      {"one two three\n four five six", "one two\nthree\n four\nfive six"},
      {"abcdefghijk", "abcdefgh\nijk"},      // no blank: between characters
      {"周囲温度です", "周囲\n温度\nです"},  // never inside a character
  };
  for (const auto& [text, wrapped] : cases) EXPECT_EQ(WrapTextToWidth(text, 8, bytes), wrapped) << text;
  EXPECT_EQ(WrapTextToWidth("周", 1, bytes), "周");  // wider than the room: alone
}

TEST(TextLayout, TextureSidesArePowersOfTwoUpTo1024) {
  const std::pair<int, int> cases[] = {{0, 2},       {1, 2},       {3, 4},       {5, 8},
                                       {1000, 1024}, {1024, 1024}, {1025, 1025}, {1100, 1100}};
  for (const auto& [pixels, side] : cases) EXPECT_EQ(TextureSide(pixels), side) << pixels;
}

TEST(TextLayout, TwoPassesGiveColourAndCoverage) {
  // Background: black on the first pass, white on the second: transparent.
  BgraPixel p = CombineTextPasses(0, 0, 0, 255, 255, 255);
  EXPECT_EQ(p.a, 0);
  // Text: white on both passes: opaque white.
  p = CombineTextPasses(255, 255, 255, 255, 255, 255);
  EXPECT_EQ(p.a, 255);
  EXPECT_EQ(p.r, 255);
  // An antialiased edge.
  p = CombineTextPasses(64, 64, 64, 255, 255, 255);
  EXPECT_EQ(p.a, 64);
  EXPECT_EQ(p.g, 159);
}

TEST(TextLayout, ControlPairsAndColumnsPlaceTheLine) {
  LinePlacement p = PlaceLabelLine("?Ctitle");
  EXPECT_TRUE(p.centred);
  EXPECT_EQ(p.left, "title");
  p = PlaceLabelLine("skip?Cmiddle");
  EXPECT_TRUE(p.centred);
  EXPECT_EQ(p.left, "middle");
  p = PlaceLabelLine("?Rleft");
  EXPECT_FALSE(p.centred);
  EXPECT_EQ(p.left, "left");
  p = PlaceLabelLine("?\xE6\xB8\xA9rest");  // the pair's character is three bytes long
  EXPECT_EQ(p.left, "rest");
  p = PlaceLabelLine("name|12.5");
  EXPECT_TRUE(p.columns);
  EXPECT_EQ(p.left, "name");
  EXPECT_EQ(p.right, "12.5");
  p = PlaceLabelLine("plain");
  EXPECT_FALSE(p.columns || p.centred);
  EXPECT_EQ(p.left, "plain");
}

TEST(TextLayout, GlyphCodesKeepLatinOneAndTheDegreeMark) {
  EXPECT_EQ(GlyphCodes("A1"), (std::vector<std::uint16_t>{'A', '1'}));
  // "25.0ﾟC": the half-width mark of the temperature formats becomes a degree sign.
  EXPECT_EQ(GlyphCodes("5\xEF\xBE\x9F"
                       "C"),
            (std::vector<std::uint16_t>{'5', 0xB0, 'C'}));
  EXPECT_EQ(GlyphCodes("\xC3\xA9"), (std::vector<std::uint16_t>{0xE9}));
  // Characters with no glyph, and broken bytes, are left out.
  EXPECT_EQ(GlyphCodes("\xE6\xB8\xA9x\x80"), (std::vector<std::uint16_t>{'x'}));
}

TEST(ViewGeometry, ScaleStepsSnapToOneTwoFive) {
  EXPECT_NEAR(ScaleStep(0.0042), 0.005, 1e-15);
  EXPECT_NEAR(ScaleStep(1.3), 1, 1e-12);
  EXPECT_NEAR(ScaleStep(1.31), 2, 1e-12);
  EXPECT_NEAR(ScaleStep(29), 20, 1e-12);
  EXPECT_NEAR(ScaleStep(31), 50, 1e-12);
  EXPECT_NEAR(ScaleStep(75), 100, 1e-12);
  EXPECT_EQ(ScaleStep(0), 0);
  EXPECT_EQ(ScaleStep(-1), 0);
  EXPECT_EQ(ScaleStep(std::nan("")), 0);
  // About 70 pixels of a 400-pixel view that shows 2 x 1.0667 x 60 mm across.
  EXPECT_NEAR(GridPitchOf(1.0667, 60, 400, 1.0), 11.2, 0.01);
  EXPECT_EQ(GridPitchOf(1, 60, 0, 1.0), 0);
}

TEST(ViewGeometry, LegendBarClearsTheScaleNumbersWhereTheWindowHasRoom) {
  // A window 400 pixels high (a pixel is 0.005 of the half height 1) with legend
  // labels 10 pixels high: the bar's place is -0.9 .. -0.85, its labels end at -0.95,
  // and the bar may go no lower than -0.945.
  struct Case {
    const char* what;
    bool numbers;
    ViewBand scale, bar;
  };
  const Case cases[] = {
      {"no scale drawn", false, {}, {-0.9, -0.85}},
      {"numbers above the bar", true, {-0.84, -0.7}, {-0.9, -0.85}},
      {"numbers below its labels", true, {-1.0, -0.96}, {-0.9, -0.85}},
      {"numbers over the bar, room below them", true, {-0.86, -0.8}, {-0.915, -0.865}},
      {"numbers over the bar, room for a thinner bar", true, {-0.905, -0.8}, {-0.945, -0.91}},
      // A window of 486 pixels in Japanese, whose labels are taller, leaves five and a half.
      {"numbers over the bar, room for a thin bar", true, {-0.9125, -0.8}, {-0.945, -0.9175}},
      {"numbers over the bar, no room", true, {-0.93, -0.8}, {-0.9, -0.85}},
  };
  for (const Case& c : cases) {
    const ViewBand bar = ColorLegendBar(1.0, 400, 10, c.numbers ? &c.scale : nullptr);
    EXPECT_NEAR(bar.low, c.bar.low, 1e-12) << c.what;
    EXPECT_NEAR(bar.high, c.bar.high, 1e-12) << c.what;
  }
}

TEST(ViewGeometry, NearestLineTakesTheLowerOnATie) {
  const std::vector<double> lines = {0, 1, 2, 3};
  EXPECT_EQ(NearestLine(lines, 1.5), 1);
  EXPECT_EQ(NearestLine(lines, 1.6), 2);
  EXPECT_EQ(NearestLine(lines, -5), 0);
  EXPECT_EQ(NearestLine({}, 1), -1);
}

namespace {

// Two layers on mesh lines every tenth from -1 to 1: the top one's copper from 0.4 to
// 0.5 (cell 14), the bottom one's from -0.5 to -0.4 (cell 5).
void TwoLayers(Document& doc) {
  for (int i = 0; i <= 20; ++i) doc.MeshZ.push_back(-1 + 0.1 * i);
  for (double top : {0.5, -0.4}) {
    auto layer = std::make_unique<CObjLayer>();
    layer->PositionZmax = top;
    layer->WidthHaisenZ = 0.1;
    doc.Layers.push_back(std::move(layer));
  }
}

}  // namespace

TEST(ViewGeometry, VisibleCellsFollowTheLayerFlags) {
  Document doc;
  TwoLayers(doc);
  std::vector<char> visible = VisibleZCells(doc);
  ASSERT_EQ(visible.size(), 20u);
  // Below the bottom layer and its copper, the top layer's copper and the space
  // above it; not the insulation between them.
  for (int c = 0; c < 20; ++c) {
    const bool shown = c <= 5 || c >= 14;
    EXPECT_EQ(visible[c] != 0, shown) << c;
  }
  doc.Layers[0]->isDrawParts = 0;
  doc.Layers[1]->isDrawOthers = 0;
  visible = VisibleZCells(doc);
  EXPECT_FALSE(visible[15]);  // above the top layer
  EXPECT_TRUE(visible[14]);   // the top layer's copper
  EXPECT_FALSE(visible[5]);   // the bottom layer's copper
  EXPECT_TRUE(visible[4]);    // below the bottom layer
}

TEST(ViewGeometry, FacesNeedAVisibleCellAndAreNotEnclosureWalls) {
  const std::vector<char> visible = {0, 1, 1, 1, 0};
  // z faces look at the cell below (+3) or above (-3) their line.
  EXPECT_TRUE(FaceShown({3, 3, 3, 3}, visible, 10, 10, 6, false));
  EXPECT_FALSE(FaceShown({3, 3, 2, 3}, visible, 10, 10, 6, false));
  EXPECT_TRUE(FaceShown({3, 3, 2, -3}, visible, 10, 10, 6, false));
  EXPECT_FALSE(FaceShown({3, 3, 9, 1}, visible, 10, 10, 6, false));  // outside the cells
  // With an enclosure, the outermost cells and the walls inside them are dropped.
  EXPECT_TRUE(FaceShown({3, 3, 3, 1}, visible, 10, 10, 6, true));
  EXPECT_FALSE(FaceShown({2, 3, 3, 1}, visible, 10, 10, 6, true));
  EXPECT_FALSE(FaceShown({9, 3, 3, -1}, visible, 10, 10, 6, true));
  EXPECT_TRUE(FaceShown({3, 2, 3, 1}, visible, 10, 10, 6, true));  // not its own normal
  EXPECT_FALSE(FaceShown({3, 1, 3, 1}, visible, 10, 10, 6, true));
}

TEST(ViewGeometry, PartLabelsShowTheChosenValues) {
  CPartObj_Part part;
  part.ResultTmax = 61.25;
  part.ResultTtop = 55;
  part.ResultHeatSource = 1.5;
  part.ParameterLIMITT = 100;
  DisplayOptions opt;
  EXPECT_EQ(PartLabelLines(part, opt), (std::vector<std::string>{"61.2ﾟC"}));
  opt.ShowPartHeat = 1;
  opt.PartTempKind = 2;
  EXPECT_EQ(PartLabelLines(part, opt), (std::vector<std::string>{"55.0ﾟC", "1.50W"}));
  opt.PartTempMode = 2;  // the margin to the limit
  opt.DigitTemp = 0;
  EXPECT_EQ(PartLabelLines(part, opt), (std::vector<std::string>{"45ﾟC", "1.50W"}));
  part.ResultTtop = kNoResult;  // no value: no line
  EXPECT_EQ(PartLabelLines(part, opt), (std::vector<std::string>{"1.50W"}));
  part.Label = "Temperature Error";
  EXPECT_EQ(PartLabelLines(part, opt), (std::vector<std::string>{"-"}));
  opt.ShowPartHeat = 0;
  opt.ShowPartTemp = 0;
  EXPECT_TRUE(PartLabelLines(part, opt).empty());
}
