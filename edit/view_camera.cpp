/*
 * Keeps the camera as an eye, target and up pose and builds its matrix afresh when needed. Turn,
 * Zoom and Pan each form a small matrix and pass it to MultiplyViewMatrix, which turns the result
 * back into a pose or keeps the old one. The screen conversions repeat the scale choice of
 * SetProjection, so a change to one must be made in the others too.
 */
#include "edit/view_camera.h"

#include <cmath>

#include "edit/matrix4.h"
#include "model/window_settings.h"

namespace {

void Identity(double m[16]) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

}  // namespace

// Tests for finite numbers first, then lets the matrix builder refuse an eye on the target or an
// up along the view.
bool IsUsablePose(const CameraPose& pose) {
  if (!AllFinite(pose.eye, 3) || !AllFinite(pose.target, 3) || !AllFinite(pose.up, 3)) return false;
  double m[16];
  return MakeLookAtMatrix(pose.eye, pose.target, pose.up, m) != 0;
}

// Fills `out` even on failure, with the identity; the screen conversions rely on that and ignore
// the answer.
bool ViewCamera::ViewMatrix(double out[16]) const {
  if (MakeLookAtMatrix(pose.eye, pose.target, pose.up, out)) return true;
  Identity(out);
  return false;
}

// Applies m after the view, so it acts in camera space, where the target is the origin. The pose
// changes only if the outcome is usable.
void ViewCamera::MultiplyViewMatrix(const double m[16]) {
  double view[16];
  if (!ViewMatrix(view)) return;
  MultiplyMatrix4(m, view);
  double inverse[16];
  // The inverse itself is not used; this makes sure the decomposition below will fill `next`.
  if (!InvertMatrix4(view, inverse)) return;
  CameraPose next;
  DecomposeViewMatrix(view, next.eye, next.target, next.up);
  if (IsUsablePose(next)) pose = next;
}

// Height over width of the board. An unknown board size gives 0, so the client width then sets the
// scale.
double ViewCamera::BoardAspect() const { return (boardW > 0 && boardH > 0) ? (boardH / 2) / (boardW / 2) : 0.0; }

// Divides by numCX, so callers check the client size first. A 100 by 200 board has aspect 2, which
// exceeds 0.75 for an 800 by 600 client, so the height decides.
bool ViewCamera::HeightBound() const { return BoardAspect() > static_cast<double>(numCY) / numCX; }

bool ViewCamera::SetProjection() {
  if (numCX <= 0 || numCY <= 0) return false;
  const double r = BoardAspect();
  if (HeightBound()) {
    // For that board and client the half height is 2 and the half width 2 * 800 / 600, about 2.67,
    // which keeps pixels square.
    OrthoHalfW = r * numCX / numCY;
    OrthoHalfH = r;
  } else {
    OrthoHalfW = 1;
    OrthoHalfH = static_cast<double>(numCY) / numCX;
  }
  return true;
}

ScreenPoint ViewCamera::ModelToScreen(double x, double y, double z) const {
  ScreenPoint s;
  if (numCX <= 0 || numCY <= 0) return s;
  double view[16];
  ViewMatrix(view);
  const double vx = view[0] * x + view[4] * y + view[8] * z + view[12];
  const double vy = view[1] * x + view[5] * y + view[9] * z + view[13];
  // Depth is measured from the target toward the eye in eye-target distances: 0 at the target, 1
  // at the eye.
  const double vz = view[2] * x + view[6] * y + view[10] * z + view[14];
  const int hx = numCX / 2, hy = numCY / 2;
  double px, py;
  if (HeightBound()) {
    const double r = BoardAspect();
    px = vx / r * hy + hx;
    py = hy - vy / r * hy;
  } else {
    px = vx * hx + hx;
    py = hy - hx * vy;
  }
  // The cast cuts toward zero, so positions between -1 and 0 land on pixel 0.
  s.x = static_cast<int>(px);
  s.y = static_cast<int>(py);
  s.depth = vz;
  return s;
}

// Undoes ModelToScreen. A pixel stands for a whole line in an orthographic view, so the caller's
// depth picks the point on it.
void ViewCamera::ScreenToModel(double px, double py, double depth, double out[3]) const {
  out[0] = out[1] = out[2] = 0;
  // A size of 1 is refused too, because its integer half is 0 and is divided by below.
  if (numCX <= 1 || numCY <= 1) return;
  const int hx = numCX / 2, hy = numCY / 2;
  double nx, ny;
  if (HeightBound()) {
    const double r = BoardAspect();
    nx = (px - hx) / hy * r;
    ny = (py - hy) / (-hy) * r;
  } else {
    nx = (px - hx) / hx;
    ny = (py - hy) / (-hx);
  }
  double view[16], inverse[16];
  ViewMatrix(view);
  if (!InvertMatrix4(view, inverse)) return;
  for (int i = 0; i < 3; ++i) {
    out[i] = inverse[i] * nx + inverse[4 + i] * ny + inverse[8 + i] * depth + inverse[12 + i];
  }
}

// Yaws about the camera's vertical axis, then pitches about its horizontal one. Both turn around
// the target, and swapping them would give another pose.
void ViewCamera::Turn(double a, double b) {
  double yaw[16] = {};
  yaw[0] = std::cos(a), yaw[2] = -std::sin(a), yaw[8] = std::sin(a), yaw[10] = std::cos(a);
  yaw[5] = yaw[15] = 1;
  MultiplyViewMatrix(yaw);
  double pitch[16] = {};
  pitch[5] = std::cos(b), pitch[6] = std::sin(b), pitch[9] = -std::sin(b), pitch[10] = std::cos(b);
  pitch[0] = pitch[15] = 1;
  MultiplyViewMatrix(pitch);
}

// A factor of 2 doubles the view coordinates, which brings the eye to half its distance from the
// target.
void ViewCamera::Zoom(double s) {
  if (!(s > 0) || !std::isfinite(s)) return;
  double m[16] = {};
  m[0] = m[5] = m[10] = s;
  m[15] = 1;
  MultiplyViewMatrix(m);
}

// Moves eye and target together, so direction and distance stay the same.
void ViewCamera::Pan(double u, double v) {
  double m[16];
  Identity(m);
  m[12] = u, m[13] = v;
  MultiplyViewMatrix(m);
}

void ViewCamera::StoreIn(WindowSettings& w) const {
  w.numCX = numCX, w.numCY = numCY;
  w.vpFX = pose.eye[0], w.vpFY = pose.eye[1], w.vpFZ = pose.eye[2];
  w.vpTX = pose.target[0], w.vpTY = pose.target[1], w.vpTZ = pose.target[2];
  w.vpRX = pose.up[0], w.vpRY = pose.up[1], w.vpRZ = pose.up[2];
}

// The fallback pose is made from the board size, so boardW and boardH must be set before the call.
void ViewCamera::LoadFrom(const WindowSettings& w) {
  CameraPose stored;
  stored.eye[0] = w.vpFX, stored.eye[1] = w.vpFY, stored.eye[2] = w.vpFZ;
  stored.target[0] = w.vpTX, stored.target[1] = w.vpTY, stored.target[2] = w.vpTZ;
  stored.up[0] = w.vpRX, stored.up[1] = w.vpRY, stored.up[2] = w.vpRZ;
  pose = IsUsablePose(stored) ? stored : StandardTopPose(boardW, boardH);
  // The stored size holds until the next size event; one that cannot be divided by
  // keeps the real one.
  if (w.numCX > 0 && w.numCY > 0) numCX = w.numCX, numCY = w.numCY;
}
