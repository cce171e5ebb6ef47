// The default camera of the board view: an orthographic volume fitted to the board
// and the top view of the whole board; the camera as the windows around the view
// reach it, and as a project keeps it.
#include "edit/matrix4.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"

#include <cmath>

#include "import/idf_data.h"
#include "model/document.h"

void CWndGL::SetProjection() {
  camera_ = viewCamera();
  // The projection itself is loaded by every frame from the camera's extents.
  if (!camera_.SetProjection()) return;
  if (++projectionCount_ == 1) SetStandardView(0, 1);
}

void CWndGL::SetStandardView(int side, int render) {
  camera_ = viewCamera();
  camera_.SetStandardView();
  if (render) Redraw();
  // The 3-D preview, switched off later, comes back to this view.
  KeepPreviewReturnPose(*this);
}

ViewCamera CWndGL::viewCamera() const {
  ViewCamera camera = camera_;
  camera.boardW = doc_.Settings.Dialog_LayerDX;
  camera.boardH = doc_.Settings.Dialog_LayerDY;
  // While the IDF options are open the view shows the IDF outline, not the board it
  // will replace: a tall outline is fitted by its own height.
  if (doc_.Settings.IDFstate == 1 && idf_) {
    const double w = idf_->IDFsizeEX - idf_->IDFsizeSX, h = idf_->IDFsizeEY - idf_->IDFsizeSY;
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) camera.boardW = w, camera.boardH = h;
  }
  return camera;
}

CameraPose CWndGL::Camera() const { return camera_.pose; }

void CWndGL::SetCamera(const CameraPose& pose) { camera_.pose = pose; }

void CWndGL::TogglePreview() { ToggleBoardPreview(*this); }

bool CWndGL::ViewMatrices(double view[16], double inverse[16]) const {
  for (int i = 0; i < 16; ++i) view[i] = inverse[i] = (i % 5 == 0) ? 1.0 : 0.0;
  if (!camera_.ViewMatrix(view)) return false;
  return InvertMatrix4(view, inverse) != 0;
}

void CWndGL::StoreWindowSettings() const {
  WindowSettings& w = doc_.Window;
  camera_.StoreIn(w);
  w.PaintFill = paintFill_;
  w.numPolMode = edit_.numPolMode;
}

void CWndGL::TakeWindowSettings() {
  const WindowSettings& w = doc_.Window;
  ViewCamera stored = viewCamera();
  stored.LoadFrom(w);
  camera_.pose = stored.pose;
  paintFill_ = w.PaintFill;
  // A camera given before the view's first size (a project loaded early) is kept: the
  // first projection then brings no standard view.
  projectionCount_ = std::max(projectionCount_, 1);
  // A project saved while a polygon was drawn keeps the flag but not the points; the
  // next click starts a new polygon.
  edit_.numPolMode = w.numPolMode;
  // The window keeps its real size: the stored one describes another screen.
  SetProjection();
}
