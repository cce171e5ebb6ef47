/*
 * Checks the arithmetic that divides the window among its panes, without opening a window. Input
 * supplies a client area of 1000 by 700, and ComputePaneLayout turns it into the areas that the
 * other functions work on: PlacePane shrinks an area by the gap, HitTestSplitter and SplitterBands
 * find the borders between areas, and the drag functions turn a mouse position back into a ratio
 * or a width. The strip's buttons are tested separately, from the screen and strip widths alone.
 */
#include "shell/button_bar_logic.h"
#include "shell/pane_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Only the strip height and the right column follow the dpi factor; the client area stays the
// same. Ratios not set here keep the defaults of PaneLayoutInput, and the expected tree and
// property areas depend on those.
PaneLayoutInput Input(bool docked, double viewRatio, double dpi = 1.0) {
  PaneLayoutInput in;
  in.client = {0, 0, 1000, 700};
  in.dpiFactor = dpi;
  in.stripHeight = static_cast<int>(100 * dpi);
  in.rightColumnWidth = static_cast<int>(150 * dpi);
  in.viewHeightRatio = viewRatio;
  in.showMsgWindow2 = docked;
  return in;
}

}  // namespace

// The strip takes the top 100, leaving 600 for the board and messages: a view ratio of 0.8 puts
// their border at 100 + 0.8 * 600 = 580, and 1.0 puts it at the bottom, 700. A docked right panel
// takes the full height, so the board ends at 850; otherwise only the control strip stands there
// and the board reaches 1000.
TEST(PaneLayout, AreasForBothRightColumnKinds) {
  const struct {
    bool docked;
    double viewRatio;
    PaneRect buttonStrip, controlStrip, rightPanel, modelTree, propertyWindow, boardView, messagePane;
  } cases[] = {
      {true,
       1.0,
       {0, 0, 850, 100},
       {},
       {850, 0, 1000, 700},
       {0, 100, 250, 400},
       {0, 400, 250, 700},
       {250, 100, 850, 700},
       {250, 700, 1000, 700}},
      {false,
       0.8,
       {0, 0, 850, 100},
       {850, 0, 1000, 100},
       {},
       {0, 100, 250, 400},
       {0, 400, 250, 700},
       {250, 100, 1000, 580},
       {250, 580, 1000, 700}},
  };
  for (const auto& c : cases) {
    const PaneLayout p = ComputePaneLayout(Input(c.docked, c.viewRatio));
    EXPECT_EQ(p.buttonStrip, c.buttonStrip);
    EXPECT_EQ(p.controlStrip, c.controlStrip);
    EXPECT_EQ(p.rightPanel, c.rightPanel);
    EXPECT_EQ(p.modelTree, c.modelTree);
    EXPECT_EQ(p.propertyWindow, c.propertyWindow);
    EXPECT_EQ(p.boardView, c.boardView);
    EXPECT_EQ(p.messagePane, c.messagePane);
  }
}

TEST(PaneLayout, PanesSitInsideTheGapsAndNeverGetNegativeSizes) {
  const PaneLayout p = ComputePaneLayout(Input(true, 1.0));
  EXPECT_EQ(p.g, 3);
  // The gap comes off all four sides: the tree area of 250 by 300 becomes 250 - 6 = 244 by 300 - 6
  // = 294.
  const PanePlacement tree = PlacePane(p.modelTree, p.g);
  EXPECT_EQ(tree.x, 3);
  EXPECT_EQ(tree.y, 103);
  EXPECT_EQ(tree.width, 244);
  EXPECT_EQ(tree.height, 294);
  EXPECT_TRUE(tree.shown);
  // The message pane at view ratio 1.0 exists with no height.
  const PanePlacement message = PlacePane(p.messagePane, p.g);
  // The area runs from 700 to 700, so taking off both gaps would give -6; the size stops at 0 and
  // the pane is not shown.
  EXPECT_EQ(message.height, 0);
  EXPECT_FALSE(message.shown);
  const PanePlacement collapsed = PlacePane(p.controlStrip, p.g);
  EXPECT_EQ(collapsed.x, 3);
  EXPECT_EQ(collapsed.width, 0);
  EXPECT_FALSE(collapsed.shown);
  // 3 * 1.5 = 4.5 comes out as 4, not 5.
  EXPECT_EQ(ComputePaneLayout(Input(true, 1.0, 1.5)).g, 4);
  // A window too small for the strip still gives no negative size.
  PaneLayoutInput tiny = Input(true, 1.0);
  // Both the strip height of 100 and the right column of 150 exceed this client area.
  tiny.client = {0, 0, 50, 40};
  const PaneLayout small = ComputePaneLayout(tiny);
  for (const PaneRect& area : {small.buttonStrip, small.modelTree, small.boardView, small.rightPanel}) {
    const PanePlacement place = PlacePane(area, small.g);
    EXPECT_GE(place.width, 0);
    EXPECT_GE(place.height, 0);
  }
}

TEST(PaneLayout, SplitterZonesAndDrags) {
  const PaneLayout p = ComputePaneLayout(Input(true, 1.0));
  // The offset is the mouse position less the border's: x 252 against the border at 250 gives 2,
  // and y 398 against 400 gives -2.
  const struct {
    int x, y, zone, offset;
  } hits[] = {
      {500, 101, 1, 1}, {252, 300, 2, 2}, {100, 398, 3, -2}, {500, 696, 4, -4},
      {852, 50, 5, 2},  {500, 300, 0, 0}, {852, 400, 5, 2},  // beside the docked layer panel, below the strip
  };
  for (const auto& h : hits) {
    // A value no case expects, so a miss has to set the offset to 0 itself.
    int offset = 99;
    EXPECT_EQ(HitTestSplitter(p, h.x, h.y, offset), h.zone) << h.x << "," << h.y;
    EXPECT_EQ(offset, h.offset);
  }
  EXPECT_EQ(DragRatio(p, 2, -50, 300, 0), 0.0);
  EXPECT_EQ(DragRatio(p, 2, 1200, 300, 0), 1.0);
  // The offset from the hit test is taken off again, so the border does not jump to the mouse:
  // (502 - 2) / 1000 = 0.5. For zone 4 the ratio counts from below the strip: (402 - 2 - 100) /
  // 600 = 0.5.
  EXPECT_DOUBLE_EQ(DragRatio(p, 2, 502, 300, 2), 0.5);
  EXPECT_DOUBLE_EQ(DragRatio(p, 4, 500, 402, 2), 0.5);
  // Zones 1 and 5 have no ratio to drag, which -1 reports.
  EXPECT_EQ(DragRatio(p, 1, 500, 300, 0), -1.0);
  EXPECT_EQ(DragRatio(p, 5, 500, 300, 0), -1.0);
  // The layer panel's width follows the drag of its edge, within its bounds.
  const int width = p.client.right - p.client.left;
  // The width is measured from the right edge, at least the given 60 and at most half the client
  // width.
  EXPECT_EQ(DraggedRightColumnWidth(p, p.client.right - 200, 0, 60), 200);
  EXPECT_EQ(DraggedRightColumnWidth(p, p.client.right - 10, 0, 60), 60);
  EXPECT_EQ(DraggedRightColumnWidth(p, 0, 0, 60), width / 2);
}

TEST(PaneLayout, EveryStripButtonFitsANarrowWindow) {
  // A 1366-pixel screen: the full row fits a strip of 1000 pixels; a window of 800
  // narrows it; a window of 400 wraps it; no button leaves the strip or meets another.
  for (const int strip : {1000, 644, 400, 120}) {
    const auto rects = FittedButtonGeometry(1.0, 1366, strip);
    ASSERT_EQ(rects.size(), 13u);
    const ButtonRect bar = BarSizeOf(rects);
    EXPECT_LE(bar.width, std::max(strip, 20 + 36 + 20)) << strip;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_GE(rects[i].width, 36) << strip;
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        // Two buttons are apart when one ends at or before the other's start on either axis;
        // touching edges are allowed.
        const bool apart = rects[i].x + rects[i].width <= rects[j].x || rects[j].x + rects[j].width <= rects[i].x ||
                           rects[i].y + rects[i].height <= rects[j].y || rects[j].y + rects[j].height <= rects[i].y;
        EXPECT_TRUE(apart) << strip << ": " << i << " and " << j;
      }
    }
  }
  EXPECT_EQ(BarSizeOf(FittedButtonGeometry(1.0, 1366, 1000)).height, 113);  // one row, as before
  EXPECT_GT(BarSizeOf(FittedButtonGeometry(1.0, 1366, 400)).height, 113);   // rows
}

TEST(PaneLayout, BandsFollowTheRightColumnKind) {
  const PaneLayout docked = ComputePaneLayout(Input(true, 1.0));
  const auto bands = SplitterBands(docked);
  ASSERT_EQ(bands.size(), 9u);
  // A band reaches 3 to each side of its border, here y 100, and stops 3 short of its ends. With
  // the panel docked it ends at 850 - 3; without it, it runs on below the control strip to 997.
  EXPECT_EQ(bands[0], (PaneRect{3, 97, 847, 103}));
  EXPECT_EQ(bands[2], (PaneRect{847, 3, 853, 697}));
  const auto strip = SplitterBands(ComputePaneLayout(Input(false, 1.0)));
  EXPECT_EQ(strip[0], (PaneRect{3, 97, 997, 103}));
  // The upright border at 850 is now only as tall as the strip, so its band ends at 97 instead of
  // 697.
  EXPECT_EQ(strip[2], (PaneRect{847, 3, 853, 97}));
}
