// The preview of an IDF import in the board view: the board outline filled and
// outlined, the drilled holes and the part outlines, by the load options of the
// import, while the options dialog is open (IDFstate 1) and until the board is built
// (2); once built (3) the outline loops alone.
#include <GL/gl.h>

#include <cmath>
#include <functional>

#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "model/document.h"
#include "gui/view/gl_view.h"
#include "model/pi.h"

namespace {

void FillTriangles(const CDivideTria& loops, const std::function<void(double, double)>& vertex) {
  const std::vector<int>& t = loops.Triangles();
  glBegin(GL_TRIANGLES);
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    for (int k = 0; k < 3; ++k) vertex(loops.NodeX()[t[i + k]], loops.NodeY()[t[i + k]]);
  }
  glEnd();
}

void OutlineLoops(const CoordinateSide& xs, const CoordinateSide& ys) {
  for (std::size_t l = 0; l < xs.size(); ++l) {
    glBegin(GL_LINE_LOOP);
    for (std::size_t i = 0; i < xs[l].size(); ++i) glVertex3d(xs[l][i], ys[l][i], 0);
    glEnd();
  }
}

void DrawHoles(const IdfData& idf) {
  glLineWidth(2);
  glColor3d(0, 0.5, 0);
  for (std::size_t j = 0; j < idf.IdfHoleX.size(); ++j) {
    const double r = idf.IdfHoleDiameter[j] / 2;
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 20; ++k) {
      glVertex3d(idf.IdfHoleX[j] + r * std::cos(k * kPi / 10), idf.IdfHoleY[j] + r * std::sin(k * kPi / 10), 0);
    }
    glEnd();
  }
}

// The parts lowest first, so that taller ones are drawn over them: each footprint as
// placed, outlined, and filled for the top side.
void DrawParts(const IdfData& idf) {
  const std::vector<int> starts = idf.LibraryPointStarts();
  const std::vector<int> library = MatchLibraryOutlines(idf);
  for (int i : PlacementsLowestFirst(idf, library)) {
    const int k = library[i];
    if (k < 0) continue;  // the import left such placements out already
    const auto place = [&idf, i](double x, double y) {
      double bx, by;
      PlaceFootprintPoint(idf, i, x, y, bx, by);
      glVertex3d(bx, by, 0);
    };
    const IdfPointList footprint = WalkLibraryOutline(idf, k, starts);
    glLineWidth(2);
    glColor3d(0, 0.5, 1);
    glBegin(GL_LINE_LOOP);
    for (std::size_t p = 0; p < footprint.size(); ++p) place(footprint.x[p], footprint.y[p]);
    glEnd();
    if (idf.IdfPlaceSide[i] == IdfData::kTop && k < static_cast<int>(idf.IdfLibLoops.size())) {
      glLineWidth(1);
      glColor3d(1, 0.8, 0.8);
      FillTriangles(idf.IdfLibLoops[k], place);
    }
  }
}

}  // namespace

void CWndGL::DrawIdfPreview() {
  const BoardSettings& s = doc_.Settings;
  const int state = s.IDFstate;
  if (state < 1 || state > 3) return;
  const bool shown = state == 1 || state == 2;
  // Until Load the outline is the import's own; from then on the board's.
  const bool own = state == 1 && idf_;
  if (!idf_ && state != 3) return;
  const bool outline = idf_ ? idf_->IdfLoadOutline != 0 : true;
  if (outline && shown && idf_) {
    glLineWidth(1);
    glColor3d(0.5, 0.8, 0.5);
    FillTriangles(idf_->IdfBoardLoop, [](double x, double y) { glVertex3d(x, y, 0); });
  }
  if (outline) {
    glLineWidth(2);
    glColor3d(0, 0, 0);
    if (own) {
      OutlineLoops(idf_->IdfOutlineX, idf_->IdfOutlineY);
    } else {
      OutlineLoops(s.IdfOutline.x, s.IdfOutline.y);
    }
  }
  if (!shown || !idf_) return;
  if (idf_->IdfDrillAsVias) DrawHoles(*idf_);
  if (idf_->IdfLoadParts) DrawParts(*idf_);
  glLineWidth(1);
}
