// The default camera of the board view: an orthographic volume fitted to the board
// and the top view of the whole board.
#include "app/core/matrix4.h"
#include "model/document.h"
#include "view/gl_view.h"

void CWndGL::SetProjection() {
  if (numCX <= 0 || numCY <= 0) return;
  const double w = doc_.Settings.Dialog_LayerDX;
  const double h = doc_.Settings.Dialog_LayerDY;
  const double r = w > 0 ? (h / 2) / (w / 2) : 1.0;
  const double window = static_cast<double>(numCY) / numCX;
  if (r > window) {
    OrthoHalfW = r * numCX / numCY;
    OrthoHalfH = r;
  } else {
    OrthoHalfW = 1;
    OrthoHalfH = window;
  }
  // The projection itself is loaded by every frame from these values.
  if (++projectionCount_ == 1) SetStandardView(0, 1);
}

void CWndGL::SetStandardView(int side, int render) {
  const double w = doc_.Settings.Dialog_LayerDX;
  const double h = doc_.Settings.Dialog_LayerDY;
  vpFX = w / 2, vpFY = h / 2, vpFZ = 0.6 * w;
  vpTX = w / 2, vpTY = h / 2, vpTZ = 0;
  vpRX = 0, vpRY = 1, vpRZ = 0;
  if (render) Redraw();
}

bool CWndGL::ViewMatrices(double view[16], double inverse[16]) const {
  const double eye[3] = {vpFX, vpFY, vpFZ};
  const double target[3] = {vpTX, vpTY, vpTZ};
  const double up[3] = {vpRX, vpRY, vpRZ};
  for (int i = 0; i < 16; ++i) view[i] = inverse[i] = (i % 5 == 0) ? 1.0 : 0.0;
  if (!MakeLookAtMatrix(eye, target, up, view)) return false;
  return InvertMatrix4(view, inverse) != 0;
}
