#include "gui/view/hidden_faces.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

double At(const double m[16], int row, int column) { return m[4 * column + row]; }

// Whether every product that carries the model's axis `column` into the clip
// coordinate `row` has an exact zero factor: the renderer's own arithmetic, which
// multiplies the two matrices or applies them one after the other, then adds only
// zeros for that axis, whatever its rounding.
bool NoPath(const FaceDrawing& d, int row, int column) {
  for (int k = 0; k < 4; ++k)
    if (At(d.projection, row, k) != 0 && At(d.modelview, k, column) != 0) return false;
  return true;
}

double Combined(const FaceDrawing& d, int row, int column) {
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += At(d.projection, row, k) * At(d.modelview, k, column);
  return sum;
}

// Clip depths this close to the near or far plane may be clipped by rounding.
constexpr double kClipSlack = 1e-5;
// Beyond the depth buffer's steps: the rounding of the renderer's single-precision
// depth arithmetic, many times over.
constexpr double kDepthRounding = 1e-6;

}  // namespace

FaceDrawing CurrentFaceDrawing() {
  FaceDrawing d;
  glGetDoublev(GL_MODELVIEW_MATRIX, d.modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, d.projection);
  GLdouble range[2] = {0, 1};
  glGetDoublev(GL_DEPTH_RANGE, range);
  d.depthNear = range[0];
  d.depthFar = range[1];
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  d.depthBits = bits;
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  d.filled = modes[0] == GL_FILL && modes[1] == GL_FILL && !glIsEnabled(GL_POLYGON_SMOOTH);
  GLint func = 0;
  GLboolean writes = GL_FALSE;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  bool others = false;
  for (const GLenum cap : {GL_BLEND, GL_COLOR_LOGIC_OP, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_POLYGON_OFFSET_FILL,
                           GL_POLYGON_STIPPLE, GL_DEPTH_CLAMP, GL_SAMPLE_ALPHA_TO_COVERAGE})
    others = others || glIsEnabled(cap);
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (GLint p = 0; p < planes; ++p) others = others || glIsEnabled(GL_CLIP_PLANE0 + p);
  d.depthDecides =
      glIsEnabled(GL_DEPTH_TEST) && (func == GL_LESS || func == GL_LEQUAL) && writes && bits > 0 && !others;
  // A query of a state the context lacks leaves an error nobody else should see.
  while (glGetError() != GL_NO_ERROR) {
  }
  return d;
}

HiddenFaces::HiddenFaces(const FaceDrawing& drawing, int nx, int ny, int nz) : lines_{nx, ny, nz} {
  if (!drawing.filled) return;
  bool wConstant = true;
  for (int axis = 0; axis < 3; ++axis) {
    ignored_[axis] = NoPath(drawing, 0, axis) && NoPath(drawing, 1, axis) && NoPath(drawing, 3, axis);
    wConstant = wConstant && NoPath(drawing, 3, axis);
  }
  if (!drawing.depthDecides || !wConstant) return;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Straight along the axis: the window ignores it and sees the two others, and the
    // depth follows it alone.
    if (!ignored_[axis] || ignored_[u] || ignored_[v] || !NoPath(drawing, 2, u) || !NoPath(drawing, 2, v)) continue;
    clipZ_[0] = Combined(drawing, 2, axis);
    clipZ_[1] = Combined(drawing, 2, 3);
    clipW_ = Combined(drawing, 3, 3);
    if (clipZ_[0] == 0 || !(clipW_ > 0) || !std::isfinite(clipZ_[0] / clipW_)) break;
    sight_ = axis;
  }
  if (sight_ < 0) return;
  depthNear_ = drawing.depthNear;
  depthFar_ = drawing.depthFar;
  const int bits = std::min(drawing.depthBits, 24);
  margin_ = 4.0 / ((1u << bits) - 1) + kDepthRounding;
  const int u = (sight_ + 1) % 3, v = (sight_ + 2) % 3;
  const std::size_t columns =
      static_cast<std::size_t>(std::max(lines_[u] - 1, 0)) * static_cast<std::size_t>(std::max(lines_[v] - 1, 0));
  for (auto& side : nearest_) side.assign(columns, std::numeric_limits<double>::infinity());
}

bool HiddenFaces::Depth(double at, double& depth) const {
  const double ndc = (clipZ_[0] * at + clipZ_[1]) / clipW_;
  if (!(ndc > -1 + kClipSlack && ndc < 1 - kClipSlack)) return false;
  depth = depthNear_ + (depthFar_ - depthNear_) * (ndc + 1) / 2;
  return true;
}

long HiddenFaces::Column(const FaceIndex& face) const {
  const int index[3] = {face.i, face.j, face.k};
  const int u = (sight_ + 1) % 3, v = (sight_ + 2) % 3;
  // The faces of the sight axis at cells 1 .. lines - 1 across it.
  if (index[u] < 1 || index[u] >= lines_[u] || index[v] < 1 || index[v] >= lines_[v]) return -1;
  return static_cast<long>(index[u] - 1) * (lines_[v] - 1) + (index[v] - 1);
}

void HiddenFaces::Offer(const FaceIndex& face, double at) {
  if (sight_ < 0 || std::abs(face.dir) != sight_ + 1) return;
  const long column = Column(face);
  double depth = 0;
  if (column < 0 || !Depth(at, depth)) return;
  double& nearest = nearest_[face.dir > 0 ? 0 : 1][column];
  nearest = std::min(nearest, depth);
}

bool HiddenFaces::Hidden(const FaceIndex& face, double at) const {
  const int axis = std::abs(face.dir) - 1;
  if (axis < 0 || axis > 2) return false;
  if (ignored_[(axis + 1) % 3] || ignored_[(axis + 2) % 3]) return true;
  if (axis != sight_) return false;
  const long column = Column(face);
  double depth = 0;
  if (column < 0 || !Depth(at, depth)) return false;
  return depth > nearest_[face.dir > 0 ? 0 : 1][column] + margin_;
}
