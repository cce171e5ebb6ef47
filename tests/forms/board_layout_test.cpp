// Where the board dialog draws its picture and places its per-band fields.
#include <gtest/gtest.h>

#include "forms/board_layout.h"

TEST(BoardLayout, TheStackPanelRunsFromTwentyPixelsToTheLayersOrTheClientBottom) {
  EXPECT_EQ(StackPanelRect(10, 410, 600, 4, 1.0), (PixelRect{10, 20, 410, 320}));
  EXPECT_EQ(StackPanelRect(10, 410, 600, 16, 1.0), (PixelRect{10, 20, 410, 560}));  // client height - 40
  EXPECT_EQ(StackPanelRect(0, 100, 600, 2, 1.5), (PixelRect{0, 30, 100, 240}));
  EXPECT_EQ(StackPanelRect(0, 100, 30, 2, 1.0).bottom, 20);  // never upside down
}

TEST(BoardLayout, StackRowsGoTopToBottomWithTheirShareOfTheHeight) {
  const auto rows = LayerStackRows(20, 140, 4);  // t = 140 / 14 = 10
  ASSERT_EQ(rows.size(), 2u + 4 + 3);
  EXPECT_EQ(rows.front().kind, StackRow::Parts);
  EXPECT_EQ(rows.front().top, 30);
  EXPECT_EQ(rows[1].kind, StackRow::Wiring);
  EXPECT_EQ(rows[1].top, 40);
  EXPECT_EQ(rows[1].bottom, 50);
  EXPECT_EQ(rows[2].kind, StackRow::Insulation);
  EXPECT_EQ(rows[2].bottom, 70);  // insulation rows are twice as high
  EXPECT_EQ(rows.back().kind, StackRow::Parts);
  EXPECT_EQ(rows.back().layer, 3);
  EXPECT_EQ(rows.back().top, 20 + 12 * 10);
  EXPECT_EQ(LayerStackRows(0, 100, 1).size(), 2u);  // one layer: its parts row and its wiring
  EXPECT_TRUE(LayerStackRows(0, 100, 0).empty());
}

TEST(BoardLayout, BandFieldsSitOnTheBandAndRightOfIt) {
  const BandControlRects r = PlaceBandControls({300, 40, 400, 56});
  EXPECT_EQ(r.thickness, (PixelRect{300, 40, 350, 56}));
  EXPECT_EQ(r.thicknessUnit, (PixelRect{355, 40, 395, 56}));
  EXPECT_EQ(r.coverage, (PixelRect{400, 40, 450, 56}));
  EXPECT_EQ(r.coverageUnit, (PixelRect{450, 40, 490, 56}));
}

// A thickness field asked to be wider than half the band takes the room, its unit
// follows it up to the band's end, and the coverage fields stay where they were.
TEST(BoardLayout, AWiderThicknessFieldPushesItsUnitAlongWithinTheBand) {
  const BandControlRects r = PlaceBandControls({300, 40, 400, 56}, 70);
  EXPECT_EQ(r.thickness, (PixelRect{300, 40, 370, 56}));
  EXPECT_EQ(r.thicknessUnit, (PixelRect{375, 40, 400, 56}));
  EXPECT_EQ(r.coverage, (PixelRect{400, 40, 450, 56}));
  EXPECT_EQ(PlaceBandControls({300, 40, 400, 56}, 40).thickness, (PixelRect{300, 40, 350, 56}));  // half is more
  EXPECT_EQ(PlaceBandControls({300, 40, 400, 56}, 120).thicknessUnit, (PixelRect{425, 40, 425, 56}));
}

TEST(BoardLayout, ThePictureWidensByTwiceWhatItsBandsLack) {
  struct Case {
    int width, band, need, expected;
  };
  for (const Case& c : {Case{560, 150, 150, 560}, Case{560, 150, 100, 560}, Case{560, 150, 170, 601}}) {
    EXPECT_EQ(WidthForBandRoom(c.width, c.band, c.need), c.expected) << c.need;
  }
}

TEST(BoardLayout, TheSketchLeavesRoomForItsArrows) {
  const SketchShapes s = BoardSketchShapes({0, 0, 230, 170});
  EXPECT_EQ(s.board, (PixelRect{50, 10, 220, 120}));
  EXPECT_EQ(s.xArrowY, 130);
  EXPECT_EQ(s.yArrowX, 40);
  EXPECT_EQ(s.xTextY, 140);
}
