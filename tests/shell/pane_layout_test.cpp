#include "shell/pane_layout.h"

#include <gtest/gtest.h>

namespace {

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
  const PanePlacement tree = PlacePane(p.modelTree, p.g);
  EXPECT_EQ(tree.x, 3);
  EXPECT_EQ(tree.y, 103);
  EXPECT_EQ(tree.width, 244);
  EXPECT_EQ(tree.height, 294);
  EXPECT_TRUE(tree.shown);
  // The message pane at view ratio 1.0 exists with no height.
  const PanePlacement message = PlacePane(p.messagePane, p.g);
  EXPECT_EQ(message.height, 0);
  EXPECT_FALSE(message.shown);
  const PanePlacement collapsed = PlacePane(p.controlStrip, p.g);
  EXPECT_EQ(collapsed.x, 3);
  EXPECT_EQ(collapsed.width, 0);
  EXPECT_FALSE(collapsed.shown);
  EXPECT_EQ(ComputePaneLayout(Input(true, 1.0, 1.5)).g, 4);
  // A window too small for the strip still gives no negative size.
  PaneLayoutInput tiny = Input(true, 1.0);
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
  const struct {
    int x, y, zone, offset;
  } hits[] = {
      {500, 101, 1, 1}, {252, 300, 2, 2}, {100, 398, 3, -2}, {500, 696, 4, -4}, {852, 50, 5, 2}, {500, 300, 0, 0},
  };
  for (const auto& h : hits) {
    int offset = 99;
    EXPECT_EQ(HitTestSplitter(p, h.x, h.y, offset), h.zone) << h.x << "," << h.y;
    EXPECT_EQ(offset, h.offset);
  }
  EXPECT_EQ(DragRatio(p, 2, -50, 300, 0), 0.0);
  EXPECT_EQ(DragRatio(p, 2, 1200, 300, 0), 1.0);
  EXPECT_DOUBLE_EQ(DragRatio(p, 2, 502, 300, 2), 0.5);
  EXPECT_DOUBLE_EQ(DragRatio(p, 4, 500, 402, 2), 0.5);
  EXPECT_EQ(DragRatio(p, 1, 500, 300, 0), -1.0);
  EXPECT_EQ(DragRatio(p, 5, 500, 300, 0), -1.0);
}

TEST(PaneLayout, BandsFollowTheRightColumnKind) {
  const PaneLayout docked = ComputePaneLayout(Input(true, 1.0));
  const auto bands = SplitterBands(docked);
  ASSERT_EQ(bands.size(), 9u);
  EXPECT_EQ(bands[0], (PaneRect{3, 97, 847, 103}));
  EXPECT_EQ(bands[2], (PaneRect{847, 3, 853, 697}));
  const auto strip = SplitterBands(ComputePaneLayout(Input(false, 1.0)));
  EXPECT_EQ(strip[0], (PaneRect{3, 97, 997, 103}));
  EXPECT_EQ(strip[2], (PaneRect{847, 3, 853, 97}));
}
