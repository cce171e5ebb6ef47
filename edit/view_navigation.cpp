/*
 * Turns mouse drags, touch gestures and timed transitions into changes of a camera pose. Mouse
 * moves, pinches and rotations work by differences: the last point or cumulative value is
 * remembered and just the change since then reaches the camera. A press must therefore come before
 * its moves, and Begin before the first zoom or rotation of a new gesture. A transition keeps its
 * progress in the caller's counter instead, where a negative value means idle.
 */
#include "edit/view_navigation.h"

#include <cmath>

NavigationReply MouseNavigation::Press(int x, int y, int& button) {
  NavigationReply reply;
  if (!AnyButton()) {
    reply.capture = true;
    // A second button pressed during a drag leaves this point alone, so the drag goes on from
    // where it was.
    LastPoint[0] = x, LastPoint[1] = y;
  }
  button = 1;
  return reply;
}

NavigationReply MouseNavigation::LeftDown(int x, int y) { return Press(x, y, LButtonIsDown); }

NavigationReply MouseNavigation::MiddleDown(int x, int y) { return Press(x, y, MButtonIsDown); }

NavigationReply MouseNavigation::RightDown(int x, int y) {
  NavigationReply reply = Press(x, y, RButtonIsDown);
  RButtonPoint[0] = x, RButtonPoint[1] = y;
  return reply;
}

NavigationReply MouseNavigation::Release(int& button, ViewRedraw redraw) {
  NavigationReply reply;
  // Cleared before AnyButton is asked, or the last button up would not release the capture.
  button = 0;
  reply.release = !AnyButton();
  reply.redraw = redraw;
  return reply;
}

NavigationReply MouseNavigation::LeftUp() { return Release(LButtonIsDown, ViewRedraw::None); }

NavigationReply MouseNavigation::MiddleUp() { return Release(MButtonIsDown, ViewRedraw::UndoCheck); }

NavigationReply MouseNavigation::RightUp() { return Release(RButtonIsDown, ViewRedraw::UndoCheck); }

void MouseNavigation::CaptureLost() { LButtonIsDown = MButtonIsDown = RButtonIsDown = 0; }

NavigationReply MouseNavigation::Move(int x, int y, bool shift, bool previewMode, ViewCamera& camera) {
  NavigationReply reply;
  if (!MButtonIsDown && !RButtonIsDown) return reply;
  const int dx = x - LastPoint[0], dy = y - LastPoint[1];
  // Stored even when the camera then stays put, so that this movement is not applied by a later
  // move.
  LastPoint[0] = x, LastPoint[1] = y;
  reply.redraw = ViewRedraw::Plain;
  if (camera.numCX <= 0) return reply;
  const double w = static_cast<double>(dx) / camera.numCX;
  // Client y runs downwards, hence the minus. Both axes are divided by the width, which gives them
  // the same scale.
  const double v = -static_cast<double>(dy) / camera.numCX;
  if (LButtonIsDown) return reply;
  if (MButtonIsDown && !RButtonIsDown) {
    if (previewMode && !shift) camera.Turn(3.0 * dx / camera.numCX, 3.0 * dy / camera.numCX);
  } else if (RButtonIsDown && !MButtonIsDown) {
    // In a client 800 pixels wide, 200 pixels to the right give w = 0.25 and double the
    // magnification; 200 to the left halve it.
    camera.Zoom(std::pow(2.0, 4.0 * w));
  } else {
    camera.Pan(2.0 * w, 2.0 * v);
  }
  return reply;
}

void GestureNavigation::Begin() {
  lastZoom_ = 1.0;
  lastAngle_ = 0.0;
}

ViewRedraw GestureNavigation::Pan(int dx, int dy, ViewCamera& camera) {
  if (camera.numCX <= 0) return ViewRedraw::None;
  camera.Pan(2.0 * dx / camera.numCX, -2.0 * dy / camera.numCX);
  return ViewRedraw::Plain;
}

ViewRedraw GestureNavigation::Zoom(double cumulativeFactor, ViewCamera& camera) {
  if (!(cumulativeFactor > 0) || !std::isfinite(cumulativeFactor)) return ViewRedraw::None;
  // Cumulative factors 1.5 and then 3 become steps of 1.5 and 2.
  camera.Zoom(cumulativeFactor / lastZoom_);
  lastZoom_ = cumulativeFactor;
  return ViewRedraw::Plain;
}

ViewRedraw GestureNavigation::Rotate(double cumulativeAngle, bool previewMode, ViewCamera& camera) {
  const double step = cumulativeAngle - lastAngle_;
  // Followed outside the preview too, so that turning it on in mid-gesture does not apply the
  // earlier rotation at once.
  lastAngle_ = cumulativeAngle;
  if (!previewMode || !std::isfinite(step)) return ViewRedraw::None;
  double m[16] = {};
  m[0] = std::cos(step), m[1] = std::sin(step), m[4] = -std::sin(step), m[5] = std::cos(step);
  m[10] = m[15] = 1;
  camera.MultiplyViewMatrix(m);
  return ViewRedraw::Plain;
}

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, double w) {
  CameraPose p;
  for (int i = 0; i < 3; ++i) {
    p.eye[i] = (1 - w) * from.eye[i] + w * to.eye[i];
    p.target[i] = (1 - w) * from.target[i] + w * to.target[i];
    p.up[i] = (1 - w) * from.up[i] + w * to.up[i];
  }
  return p;
}

bool StepCameraTransition(int& animeCur, int animeMax, const CameraPose& from, const CameraPose& to,
                          CameraPose& camera) {
  if (animeCur < 0) return false;
  animeCur += 1;
  const double pi = std::acos(-1.0);
  // With animeMax 4 the first three steps give w of about 0.15, 0.5 and 0.85.
  const double w = animeMax > 0 ? (1 - std::cos(pi * animeCur / animeMax)) / 2 : 1.0;
  // The last step copies the end pose, leaving no rounding from the blend.
  camera = animeCur >= animeMax ? to : BlendPoses(from, to, w);
  if (animeCur < animeMax) return false;
  animeCur = -1;
  return true;
}
