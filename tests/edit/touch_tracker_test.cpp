/*
 * Drives the touch tracker through whole gestures with made-up contacts, times and positions. Down
 * registers a finger, Grab then tells the tracker which box is held, if any, and Move and Up
 * answer with the action to take. That held box decides between panning and editing.
 */
#include "edit/touch_tracker.h"

#include <gtest/gtest.h>

TEST(TouchTracker, LongStillPressOpensTheMenuOnlyOutsideResults) {
  struct Case {
    std::uint32_t heldMs;
    double moved;
    bool drawResult;
    bool opens;
  } cases[] = {
      {600, 0.05, false, true},
      {400, 0.05, false, false},  // too short
      {600, 0.05, true, false},   // result display
      {600, 0.15, false, false},  // moved too far
  };
  for (const Case& k : cases) {
    TouchTracker t;
    EXPECT_TRUE(t.Down(7, 1000, 50, 50, 10, 20));
    t.Grab(std::nullopt);
    EXPECT_TRUE(t.Active());
    const TouchReply r = t.Up(7, 1000 + k.heldMs, 10 + k.moved, 20, k.drawResult, std::nullopt);
    EXPECT_EQ(r.kind == TouchReply::OpenContextMenu, k.opens) << k.heldMs << " " << k.moved;
    EXPECT_FALSE(t.Active());
  }
}

TEST(TouchTracker, OneFingerPansOrDragsTheSelection) {
  TouchTracker pan;
  pan.Down(1, 0, 100, 100, 10, 10);
  pan.Grab(std::nullopt);
  TouchReply r = pan.Move(1, 150, 80, 15, 12, 1000, 0.5);
  EXPECT_EQ(r.kind, TouchReply::PanCamera);
  // Pixels count here, scaled by 2 / 1000: 50 to the right give 0.1, and 20 up the screen give
  // 0.04, positive although y fell.
  EXPECT_DOUBLE_EQ(r.panU, 0.1);
  EXPECT_DOUBLE_EQ(r.panV, 0.04);

  TouchTracker drag;
  drag.Down(1, 0, 100, 100, 10, 10);
  drag.Grab(TouchBox{20, 30, 25, 34});
  // The box shifts by the finger's travel in model units, 2.3 and 0.9, and the pixel position
  // plays no part.
  r = drag.Move(1, 0, 0, 12.3, 10.9, 1000, 0.5);
  EXPECT_EQ(r.kind, TouchReply::MoveObject);
  EXPECT_DOUBLE_EQ(r.object.x0, 22.5);                                     // 22.3 on the 0.5 grid
  EXPECT_DOUBLE_EQ(r.object.y0, 31.0);                                     // 30.9
  EXPECT_EQ(drag.Move(99, 0, 0, 0, 0, 1000, 0.5).kind, TouchReply::None);  // unknown contact
}

TEST(TouchTracker, TwoFingersStretchASelectedObjectOnTheGrid) {
  TouchTracker t;
  t.Down(1, 0, 0, 0, 10, 10);
  t.Grab(TouchBox{8, 8, 20, 16});
  EXPECT_FALSE(t.Down(2, 5, 0, 0, 18, 14));
  t.Grab(TouchBox{8, 8, 20, 16});
  // The press box now reaches to the second finger, at x = 18.
  EXPECT_DOUBLE_EQ(t.PressBox().x1, 18);
  // Fingers spread by 2.2 mm left and 3.1 mm right, 1 mm down and 1.4 mm up.
  t.Move(1, 0, 0, 7.8, 9, 1000, 1.0);
  // The first finger carries the lower left corner and the second the upper right. The corner is
  // snapped first, then the size, so 17.3 becomes 17 and the right edge 23.
  const TouchReply r = t.Move(2, 0, 0, 21.1, 15.4, 1000, 1.0);
  EXPECT_EQ(r.kind, TouchReply::ResizeObject);
  EXPECT_DOUBLE_EQ(r.object.x0, 6);   // snap(5.8)
  EXPECT_DOUBLE_EQ(r.object.y0, 7);   // snap(7)
  EXPECT_DOUBLE_EQ(r.object.x1, 23);  // 6 + snap(23.1 - 5.8)
  EXPECT_DOUBLE_EQ(r.object.y1, 17);  // 7 + snap(17.4 - 7)

  // Lifting one finger lets the other go on dragging from where the object is.
  t.Up(2, 100, 21.1, 15.4, false, TouchBox{6, 7, 23, 17});
  // The finger has not moved since the other lifted, so the object must stay. Counting from its
  // first press at 10 would shift it by -2.2 again.
  const TouchReply after = t.Move(1, 0, 0, 7.8, 9, 1000, 1.0);
  EXPECT_EQ(after.kind, TouchReply::MoveObject);
  EXPECT_DOUBLE_EQ(after.object.x0, 6);
  EXPECT_DOUBLE_EQ(after.object.y0, 7);

  TouchTracker nothing;
  nothing.Down(1, 0, 0, 0, 10, 10);
  nothing.Grab(std::nullopt);
  nothing.Down(2, 0, 0, 0, 20, 10);
  nothing.Grab(std::nullopt);
  // Two fingers with no box held do nothing, not even pan.
  EXPECT_EQ(nothing.Move(2, 10, 0, 25, 10, 1000, 1.0).kind, TouchReply::None);
}
