#include "edit/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "edit/view_navigation.h"
#include "model/document.h"
#include "model/project_file.h"

namespace {

ViewCamera Camera(int cx, int cy, double w, double h) {
  ViewCamera c;
  c.numCX = cx, c.numCY = cy;
  c.boardW = w, c.boardH = h;
  c.SetProjection();
  c.SetStandardView();
  return c;
}

double Distance(const CameraPose& p) {
  return std::hypot(p.eye[0] - p.target[0], p.eye[1] - p.target[1], p.eye[2] - p.target[2]);
}

}  // namespace

TEST(ViewCamera, ProjectionFollowsTheWiderOfBoardAndWindow) {
  struct Case {
    int cx, cy;
    double w, h, halfW, halfH;
  } cases[] = {
      {1000, 500, 100, 100, 2, 1},  // a square board in a wide window: height-bound
      {1000, 600, 200, 100, 1, 0.6},
      {600, 800, 100, 200, 1.5, 2},
      {800, 800, 100, 100, 1, 1},  // r equal to the window ratio: width-bound
  };
  for (const Case& k : cases) {
    ViewCamera c = Camera(k.cx, k.cy, k.w, k.h);
    EXPECT_DOUBLE_EQ(c.OrthoHalfW, k.halfW) << k.cx << "x" << k.cy;
    EXPECT_DOUBLE_EQ(c.OrthoHalfH, k.halfH) << k.cx << "x" << k.cy;
  }
  ViewCamera none;
  none.OrthoHalfW = 7;
  EXPECT_FALSE(none.SetProjection());
  EXPECT_EQ(none.OrthoHalfW, 7);
}

TEST(ViewCamera, StandardViewConvertsBetweenPixelsAndTheBoardPlane) {
  ViewCamera c = Camera(1000, 600, 200, 100);
  EXPECT_DOUBLE_EQ(c.pose.eye[2], 120);
  const ScreenPoint origin = c.ModelToScreen(0, 0, 0);
  EXPECT_EQ(origin.x, 83);
  EXPECT_EQ(origin.y, 508);
  double p[3];
  c.ScreenToModel(500, 300, 0, p);
  EXPECT_NEAR(p[0], 100, 1e-9);
  EXPECT_NEAR(p[1], 50, 1e-9);
  EXPECT_NEAR(p[2], 0, 1e-9);
  // There and back again, on a height-bound view too, within one pixel's millimetres.
  for (ViewCamera v : {c, Camera(1000, 500, 100, 100)}) {
    const double mmPerPixel = 2 * v.OrthoHalfW * Distance(v.pose) / v.numCX;
    const ScreenPoint s = v.ModelToScreen(37.3, 21.9, 0);
    v.ScreenToModel(s.x, s.y, 0, p);
    EXPECT_NEAR(p[0], 37.3, mmPerPixel);
    EXPECT_NEAR(p[1], 21.9, mmPerPixel);
  }
  // A point above the board comes back on the board plane in the top view.
  const ScreenPoint high = c.ModelToScreen(40, 30, 5);
  c.ScreenToModel(high.x, high.y, 0, p);
  EXPECT_NEAR(p[2], 0, 1e-9);
}

TEST(ViewCamera, RightDragZoomsAboutTheTargetAndBothButtonsPan) {
  ViewCamera c = Camera(1000, 600, 200, 100);
  MouseNavigation nav;
  const double before = Distance(c.pose);
  EXPECT_TRUE(nav.RightDown(0, 300).capture);
  EXPECT_EQ(nav.Move(1000, 300, false, false, c).redraw, ViewRedraw::Plain);
  EXPECT_NEAR(Distance(c.pose), before / 16, 1e-9);
  EXPECT_NEAR(c.pose.target[0], 100, 1e-9);
  EXPECT_NEAR(c.pose.target[1], 50, 1e-9);
  nav.Move(0, 300, false, false, c);  // back to the left: zoomed out again
  EXPECT_NEAR(Distance(c.pose), before, 1e-9);
  const NavigationReply up = nav.RightUp();
  EXPECT_TRUE(up.release);
  EXPECT_EQ(up.redraw, ViewRedraw::UndoCheck);
  EXPECT_EQ(nav.RButtonPoint[0], 0);

  // OrthoHalfW is 1 here: a board point follows the cursor pixel for pixel.
  const ScreenPoint start = c.ModelToScreen(60, 40, 0);
  nav.MiddleDown(100, 100);
  EXPECT_FALSE(nav.RightDown(100, 100).capture);  // already captured
  nav.Move(137, 81, false, false, c);
  const ScreenPoint moved = c.ModelToScreen(60, 40, 0);
  EXPECT_NEAR(moved.x - start.x, 37, 1);
  EXPECT_NEAR(moved.y - start.y, -19, 1);
  EXPECT_FALSE(nav.MiddleUp().release);
  EXPECT_TRUE(nav.RightUp().release);
}

TEST(ViewCamera, MiddleDragTurnsOnlyIn3DWithoutShift) {
  ViewCamera c = Camera(1000, 600, 200, 100);
  const CameraPose top = c.pose;
  MouseNavigation nav;
  nav.MiddleDown(0, 0);
  EXPECT_EQ(nav.Move(50, 20, false, false, c).redraw, ViewRedraw::Plain);  // 2-D: redraw only
  EXPECT_EQ(c.pose, top);
  nav.Move(100, 40, true, true, c);  // Shift held in 3-D
  EXPECT_EQ(c.pose, top);
  nav.Move(150, 40, false, true, c);
  EXPECT_NE(c.pose.eye[0], top.eye[0]);
  EXPECT_NEAR(Distance(c.pose), Distance(top), 1e-9);  // a turn keeps the distance
  // With the left button held too nothing navigates.
  const CameraPose turned = c.pose;
  nav.LeftDown(0, 0);
  nav.Move(300, 40, false, true, c);
  EXPECT_EQ(c.pose, turned);
  // Moves without a navigation button do not redraw.
  MouseNavigation idle;
  EXPECT_EQ(idle.Move(5, 5, false, true, c).redraw, ViewRedraw::None);
}

TEST(ViewCamera, GesturesPanZoomAndRotate) {
  ViewCamera c = Camera(1000, 600, 200, 100);
  GestureNavigation g;
  const double before = Distance(c.pose);
  g.Begin();
  g.Zoom(2.0, c);
  g.Zoom(4.0, c);  // cumulative: 4 in all
  EXPECT_NEAR(Distance(c.pose), before / 4, 1e-9);
  const CameraPose zoomed = c.pose;
  EXPECT_EQ(g.Rotate(0.5, false, c), ViewRedraw::None);
  EXPECT_EQ(c.pose, zoomed);
  g.Begin();
  EXPECT_EQ(g.Rotate(0.5, true, c), ViewRedraw::Plain);
  EXPECT_NEAR(std::fabs(std::atan2(c.pose.up[0], c.pose.up[1])), 0.5, 1e-9);
  EXPECT_FALSE(GestureNavigation::LongPressOpensMenu(1));
  EXPECT_TRUE(GestureNavigation::LongPressOpensMenu(0));
}

TEST(ViewCamera, EasedTransitionEndsOnTheTargetPose) {
  const CameraPose from = StandardTopPose(100, 80), to = PreviewPose(100, 80);
  EXPECT_DOUBLE_EQ(to.eye[0], -20);
  EXPECT_DOUBLE_EQ(to.eye[1], -30);
  EXPECT_DOUBLE_EQ(to.eye[2], 70);
  int cur = 0;
  CameraPose camera;
  int steps = 0;
  while (!StepCameraTransition(cur, 30, from, to, camera)) {
    ++steps;
    if (steps == 15) {
      EXPECT_NEAR(camera.eye[2], (from.eye[2] + to.eye[2]) / 2, 1e-9);  // half way
    }
  }
  EXPECT_EQ(steps, 29);  // the 30th tick ends it
  EXPECT_EQ(cur, -1);
  EXPECT_EQ(camera, to);
  EXPECT_FALSE(StepCameraTransition(cur, 30, from, to, camera));  // nothing runs
}

TEST(ViewCamera, WindowSectionRoundTripsAndRefusesUnusableValues) {
  Document doc;
  ViewCamera c = Camera(1000, 600, 200, 100);
  c.Turn(0.3, -0.2);
  c.Zoom(1.7);
  c.StoreIn(doc.Window);
  const std::string text = ProjectText(doc);
  EXPECT_NE(text.find("        vpFZ                 =  "), std::string::npos);

  Document back;
  ProjectSections sections;
  ReadProjectText(text + "        vpfz                 =  999 \n", back, sections);
  ViewCamera loaded;
  loaded.boardW = 200, loaded.boardH = 100;
  loaded.LoadFrom(back.Window);
  EXPECT_EQ(loaded.numCX, 1000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(loaded.pose.eye[i], c.pose.eye[i]);
    EXPECT_DOUBLE_EQ(loaded.pose.target[i], c.pose.target[i]);
    EXPECT_DOUBLE_EQ(loaded.pose.up[i], c.pose.up[i]);
  }
  EXPECT_EQ(ProjectText(back), text);

  // Eye on the target, or a value that is not a number: the standard view; a stored
  // client size of 0 keeps the real one.
  WindowSettings broken;
  broken.vpFX = broken.vpTX = 5;
  broken.vpRY = 1;
  ViewCamera fallback = Camera(640, 480, 200, 100);
  fallback.Zoom(3);
  fallback.LoadFrom(broken);
  EXPECT_EQ(fallback.pose, StandardTopPose(200, 100));
  EXPECT_EQ(fallback.numCX, 640);
  broken.vpFZ = std::numeric_limits<double>::quiet_NaN();
  fallback.LoadFrom(broken);
  EXPECT_EQ(fallback.pose, StandardTopPose(200, 100));
  double p[3];
  fallback.ScreenToModel(10, 10, 0, p);
  EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
}
