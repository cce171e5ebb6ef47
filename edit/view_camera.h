#pragma once
// The board view's orthographic camera without any window: the pose (eye, target,
// up in model millimetres), the view matrix made from it, the projection extents for
// a client size and a board size, the conversions between client pixels and model
// points, and the standard poses. The view holds one and feeds it the client size;
// the [WINDOW] section of a project keeps it.
#include "shell/camera_pose.h"

struct WindowSettings;

// A point of the client area (pixels, y downwards) and its depth in view units.
struct ScreenPoint {
  int x = 0, y = 0;
  double depth = 0;
};

class ViewCamera {
 public:
  CameraPose pose;
  int numCX = 0, numCY = 0;           // client size in pixels
  double boardW = 150, boardH = 100;  // board size in mm (Dialog_LayerDX, Dialog_LayerDY)
  double OrthoHalfW = 1, OrthoHalfH = 1;

  // The view matrix of the pose (column-major); false, with the identity, when the
  // pose is degenerate.
  bool ViewMatrix(double out[16]) const;
  // view := m x view, and the pose is taken back from the product. A product that no
  // longer describes a camera (a singular m) leaves the pose as it was.
  void MultiplyViewMatrix(const double m[16]);

  // The projection extents for the client size and the board's aspect ratio; false
  // (nothing changed) while the client size is not positive.
  bool SetProjection();

  void SetStandardView() { pose = StandardTopPose(boardW, boardH); }

  // Model point -> client pixel (truncated) and depth.
  ScreenPoint ModelToScreen(double x, double y, double z) const;
  // Client pixel and depth -> model point; depth 0 gives the plane through the target
  // across the line of sight (the board plane in the top view).
  void ScreenToModel(double px, double py, double depth, double out[3]) const;

  // Navigation steps, each a premultiplication of the view matrix:
  // turn by a radians about the view's vertical axis, then b about its horizontal one;
  void Turn(double a, double b);
  // magnify by s about the target;
  void Zoom(double s);
  // shift by (u, v) view units.
  void Pan(double u, double v);

  // Copies to and from the project's [WINDOW] values (the client size included).
  void StoreIn(WindowSettings& window) const;
  // Takes the stored camera, replacing a pose that cannot be looked through (eye on
  // the target, up along the line of sight, values that are not numbers) by the
  // standard top view, and a client size that is not positive by the current one.
  void LoadFrom(const WindowSettings& window);

 private:
  // r = H/W: the board is taller, relative to the client, than the window.
  bool HeightBound() const;
  double BoardAspect() const;
};

// Whether a pose describes a camera (finite values, eye off the target, up not along
// the line of sight).
bool IsUsablePose(const CameraPose& pose);
