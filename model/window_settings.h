#pragma once
// The board view's values kept in a project (the [WINDOW] section): fill mode,
// client size, polygon mode and the camera. The document keeps them so a project
// round-trips without a view; the view copies them in and out.
class PropertyIo;

// The largest client width or height a project may give the view, in pixels.
inline constexpr int kMaxViewPixels = 32768;

struct WindowSettings {
  int PaintFill = 0;
  int numCX = 0, numCY = 0;
  int numPolMode = 0;
  double vpFX = 0, vpFY = 0, vpFZ = 0;  // eye point
  double vpTX = 0, vpTY = 0, vpTZ = 0;  // target point
  double vpRX = 0, vpRY = 0, vpRZ = 0;  // up vector

  void ReadWriteProperty(PropertyIo& io);
};
