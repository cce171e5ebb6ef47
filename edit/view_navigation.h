#pragma once
// How the board view's middle and right buttons, touch gestures and the 3-D preview
// move its camera, as plain rules on a ViewCamera: the window layer turns its events
// into these calls and carries out what they answer (capture, redraw, context menu).
#include "edit/view_camera.h"

// What the window must do after an input.
enum class ViewRedraw { None, Plain, UndoCheck };  // nothing, a redraw, the camera came to rest

struct NavigationReply {
  bool capture = false;  // take the mouse capture
  bool release = false;  // release it
  ViewRedraw redraw = ViewRedraw::None;
};

class MouseNavigation {
 public:
  int LButtonIsDown = 0, MButtonIsDown = 0, RButtonIsDown = 0;
  int LastPoint[2] = {0, 0};
  int RButtonPoint[2] = {0, 0};  // where the last right press or long touch was

  // A press captures the mouse when no button was held before.
  NavigationReply LeftDown(int x, int y);
  NavigationReply MiddleDown(int x, int y);
  NavigationReply RightDown(int x, int y);
  // A release lets the capture go when the last held button goes up; the middle and
  // right releases end a camera move (committed: the undo history may keep it).
  NavigationReply LeftUp();
  NavigationReply MiddleUp();
  NavigationReply RightUp();
  // The capture was taken away (another window grabbed the mouse): every button up.
  void CaptureLost();

  // A move with the middle or right button held: right alone zooms (2^(4 w), the whole
  // client width magnifies 16 times), middle and right pan, middle alone turns in 3-D
  // unless Shift is held. Redraws whenever a navigation button is held.
  NavigationReply Move(int x, int y, bool shift, bool previewMode, ViewCamera& camera);

 private:
  bool AnyButton() const { return LButtonIsDown || MButtonIsDown || RButtonIsDown; }
  NavigationReply Press(int x, int y, int& button);
  NavigationReply Release(int& button, ViewRedraw redraw);
};

// Touch gestures of the window system (two-finger pan and pinch, rotation, long
// press), each given as the change since the gesture's previous event.
class GestureNavigation {
 public:
  // Start of a gesture: the cumulative values count from here.
  void Begin();
  // Pan by (dx, dy) client pixels: the board follows the fingers.
  ViewRedraw Pan(int dx, int dy, ViewCamera& camera);
  // The cumulative zoom factor of the gesture so far (1 at its start).
  ViewRedraw Zoom(double cumulativeFactor, ViewCamera& camera);
  // The cumulative rotation in radians; turns about the line of sight in 3-D only.
  ViewRedraw Rotate(double cumulativeAngle, bool previewMode, ViewCamera& camera);
  // A long press opens the context menu outside result display.
  static bool LongPressOpensMenu(int drawResult) { return drawResult == 0; }

 private:
  double lastZoom_ = 1.0;
  double lastAngle_ = 0.0;
};

// One step of the eased camera transition: animeCur advances, the camera takes the
// blend w = (1 - cos(pi cur / max)) / 2 of the two poses. True when the transition
// has just ended (animeCur is -1 again and the camera sits at `to`).
bool StepCameraTransition(int& animeCur, int animeMax, const CameraPose& from, const CameraPose& to,
                          CameraPose& camera);
// Each of the nine values blended linearly (w = 0 gives `from`, 1 gives `to`).
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, double w);
