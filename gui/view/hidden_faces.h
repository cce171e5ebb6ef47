#pragma once
// The result's faces that cannot show a pixel in the frame being drawn, so that the
// drawing leaves them out and the picture stays the same to the pixel. Seen straight
// down on the board (the top view), the faces of every layer lie under each other: the
// software renderer spends most of a frame on faces whose pixels the nearest face of
// their column takes, and on the side faces, which the view sees edge on.
//
// Only what holds exactly in the renderer's own arithmetic counts:
//  - A face is edge on when the window position does not depend at all on one of the
//    two axes it spans: every entry of the transformation that could carry that axis
//    into the window's x, y or w is a product with an exact zero. Its corners then
//    fall pairwise on the same window point, its triangles have no area, and a triangle
//    without area covers no pixel.
//  - Two faces of the same column (the same cells across the line of sight) with the
//    same facing have the same corners in the window, in the same order: they cover the
//    same pixels. When the depth of a face is constant over it (the depth does not
//    depend on the two other axes, again by exact zeros) and one lies nearer than the
//    other by more than the depth buffer's resolution and the rounding of its
//    arithmetic, the depth test lets the farther face leave nothing on the frame,
//    whatever the order of drawing. The nearest face of a column keeps its pixels and
//    its depth, so nothing drawn later sees a difference either.
// Whatever lets a fragment through other than the depth test (blending, a logic
// operation, stencil or alpha tests, clip planes, polygon offset, stipple or smoothing,
// outlines in place of filled faces) switches the leaving out of the columns off.
#include <vector>

#include "gui/view/view_geometry.h"

// The state of the frame's drawing that decides which faces show.
struct FaceDrawing {
  double modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double depthNear = 0, depthFar = 1;  // the depth range
  int depthBits = 0;                   // of the depth buffer drawn into
  bool filled = true;                  // polygons are filled, not outlined or dotted
  // The depth test with LESS or LEQUAL writing every passing fragment's depth, and no
  // other test or operation deciding what a fragment leaves.
  bool depthDecides = false;

  // A drawing that leaves nothing out (as outlines show every face).
  static FaceDrawing DrawingEverything() {
    FaceDrawing d;
    d.filled = false;
    return d;
  }
};

// The state of the current OpenGL context.
FaceDrawing CurrentFaceDrawing();

class HiddenFaces {
 public:
  // The grid has nx, ny, nz lines.
  HiddenFaces(const FaceDrawing& drawing, int nx, int ny, int nz);

  // Every face the frame would draw is offered once before any is asked about, with
  // its place along its own axis (the grid line it lies on).
  void Offer(const FaceIndex& face, double at);
  // Whether the face leaves no pixel on the frame.
  bool Hidden(const FaceIndex& face, double at) const;

  // The columns along this axis (0 x, 1 y, 2 z) hide faces; -1 none.
  int SightAxis() const { return sight_; }
  // The window position does not move along this axis: the faces spanning it are
  // seen edge on.
  bool WindowIgnores(int axis) const { return ignored_[axis]; }

 private:
  // The window depth of a face of the sight axis at `at`, or false outside the depth
  // range.
  bool Depth(double at, double& depth) const;
  // The column of a face along the sight axis; -1 when its indices have none.
  long Column(const FaceIndex& face) const;

  int lines_[3];
  bool ignored_[3] = {false, false, false};
  int sight_ = -1;
  double clipZ_[2] = {0, 0};  // clip depth of a place `at`: clipZ_[0] * at + clipZ_[1]
  double clipW_ = 1;
  double depthNear_ = 0, depthFar_ = 1;
  double margin_ = 0;  // window depth by which a face lies surely behind another
  // The nearest window depth of each column, for faces facing the axis's positive
  // direction and for those facing its negative one.
  std::vector<double> nearest_[2];
};
