// The default camera of the board view: an orthographic volume fitted to the board
// and the top view of the whole board; the camera as the windows around the view
// reach it.
#include "edit/matrix4.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"

void CWndGL::SetProjection() {
  ViewCamera camera = CameraOf(*this);
  if (!camera.SetProjection()) return;
  // The projection itself is loaded by every frame from these values.
  OrthoHalfW = camera.OrthoHalfW;
  OrthoHalfH = camera.OrthoHalfH;
  if (++projectionCount_ == 1) SetStandardView(0, 1);
}

void CWndGL::SetStandardView(int side, int render) {
  ViewCamera camera = CameraOf(*this);
  camera.SetStandardView();
  ApplyCamera(*this, camera.pose);
  if (render) Redraw();
  // The 3-D preview, switched off later, comes back to this view.
  KeepPreviewReturnPose(*this);
}

CameraPose CWndGL::Camera() const { return CameraOf(*this).pose; }

void CWndGL::SetCamera(const CameraPose& pose) { ApplyCamera(*this, pose); }

void CWndGL::TogglePreview() { ToggleBoardPreview(*this); }

bool CWndGL::ViewMatrices(double view[16], double inverse[16]) const {
  const double eye[3] = {vpFX, vpFY, vpFZ};
  const double target[3] = {vpTX, vpTY, vpTZ};
  const double up[3] = {vpRX, vpRY, vpRZ};
  for (int i = 0; i < 16; ++i) view[i] = inverse[i] = (i % 5 == 0) ? 1.0 : 0.0;
  if (!MakeLookAtMatrix(eye, target, up, view)) return false;
  return InvertMatrix4(view, inverse) != 0;
}
