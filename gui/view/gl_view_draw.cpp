// The drawing routines of one frame of the board view: objects, surface temperatures,
// heat-flux arrows, the board grid, rubber bands, mesh lines, part labels, the mode
// hints and the colour legend.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/color_scale.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "draw/part_obj_draw.h"
#include "edit/label_placement.h"
#include "gui/view/gl_view.h"
#include "gui/view/hidden_faces.h"
#include "gui/view/view_geometry.h"

namespace {

void Colour(const ScaleColour& c) { glColor3d(c.r, c.g, c.b); }

double ColumnLength(const double m[16], int column) {
  return std::sqrt(m[4 * column] * m[4 * column] + m[4 * column + 1] * m[4 * column + 1] +
                   m[4 * column + 2] * m[4 * column + 2]);
}

}  // namespace

void CWndGL::DrawModelObjects(const double inverse[16]) {
  const Document& doc = doc_;
  const int layerCount = doc.LayerCount();
  for (int p = 0; p <= 8; ++p) {
    if (p == 5) {
      for (int pass = 1; pass >= 0; --pass) {
        for (int l = layerCount - 1; l >= 0; --l) {
          if (doc.Layers[l]->Artwork) DrawArtwork(doc, *doc.Layers[l]->Artwork, pass, inverse);
        }
        for (int a = static_cast<int>(doc.BoardArtworks.size()) - 1; a >= 0; --a) {
          DrawArtwork(doc, *doc.BoardArtworks[a], pass, inverse);
        }
      }
    }
    for (int l = 0; l < layerCount; ++l) {
      const CObjLayer& layer = *doc.Layers[l];
      for (int o = 0; o < layer.GetObjectCount(); ++o) {
        const CPartObj& object = layer.Object(o);
        if (object.PickPriority != p) continue;
        object.Draw(doc, o == edit_.PickObj && l == edit_.PickLayer);
      }
    }
    glLineWidth(1);
  }
}

namespace {

// A result's faces and arrows, one per cell or node: hundreds of thousands in a frame.
// They are gathered into arrays and go to the driver in batches: a driver drawing in
// software takes an array in one call, where it took each vertex and colour given one
// by one through calls of their own. A batch is given only once the one before the last
// has been drawn, so that the driver does not hold the geometry of the whole frame at
// once (several times what the result itself takes): batches handed on without a bound
// queue up behind its drawing threads, and Mesa's keeps the bookkeeping of as many
// batches as ever stood in its queue at once (about a megabyte each, tens of megabytes
// on a busy machine) for as long as the window lives. Waiting for the batch before the
// last instead of the last lets the drawing threads draw one batch while this thread
// gathers the next; waiting for each batch to be drawn made them take turns.
class ResultBatches {
 public:
  // Primitives of `corners` vertices each.
  ResultBatches(GLenum mode, int corners) : mode_(mode), corners_(corners) {
    points_.reserve(static_cast<std::size_t>(kPerBatch) * corners * 3);
    colours_.reserve(static_cast<std::size_t>(kPerBatch) * corners * 4);
  }
  ~ResultBatches() {
    Give();
    // The last batches are drawn with the rest of the frame; a fence deleted before it
    // is passed goes once it is.
    for (GLsync fence : fences_)
      if (fence) glDeleteSync(fence);
  }
  ResultBatches(const ResultBatches&) = delete;
  ResultBatches& operator=(const ResultBatches&) = delete;

  // The colour of the vertices that follow.
  void Colour(double r, double g, double b, double a = 1.0) {
    colour_ = {static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b), static_cast<GLfloat>(a)};
  }
  void Vertex(double x, double y, double z) {
    points_.insert(points_.end(), {static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z)});
    colours_.insert(colours_.end(), colour_.begin(), colour_.end());
  }
  // One primitive was given.
  void Drawn() {
    if (++given_ >= kPerBatch) Give();
  }

 private:
  static constexpr int kPerBatch = 8192;
  static constexpr int kInFlight = 2;

  void Give() {
    if (given_ == 0) return;
    GLsync& oldest = fences_[next_];
    Retire(oldest);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points_.data());
    glColorPointer(4, GL_FLOAT, 0, colours_.data());
    glDrawArrays(mode_, 0, given_ * corners_);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The arrays were taken by the call; the colour it leaves is not defined.
    glColor4fv(colour_.data());
    points_.clear();
    colours_.clear();
    given_ = 0;
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % kInFlight;
    // Handed on now, the batch is drawn while the next one is gathered; a driver
    // without fences draws it before the next is given.
    if (oldest) glFlush();
    else glFinish();
  }
  // Waits until the batch the fence follows is drawn.
  static void Retire(GLsync& fence) {
    if (!fence) return;
    if (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kNoTimeLimit) == GL_WAIT_FAILED) glFinish();
    glDeleteSync(fence);
    fence = nullptr;
  }
  static constexpr GLuint64 kNoTimeLimit = ~GLuint64{0};

  GLenum mode_;
  int corners_;
  int given_ = 0;
  std::vector<GLfloat> points_, colours_;
  std::array<GLfloat, 4> colour_ = {1, 1, 1, 1};
  GLsync fences_[kInFlight] = {nullptr, nullptr};
  int next_ = 0;
};

}  // namespace

void CWndGL::DrawSurfaceTemperatures() {
  const Document& doc = doc_;
  const ResultCellField& field = doc.ResultCells;
  const int nx = static_cast<int>(doc.MeshX.size());
  const int ny = static_cast<int>(doc.MeshY.size());
  const int nz = static_cast<int>(doc.MeshZ.size());
  facesLeftOut_ = 0;
  if (field.ResultLinesX != nx || field.ResultLinesY != ny || field.ResultLinesZ != nz) return;
  if (nx == 0 || ny == 0 || nz == 0) return;
  const std::vector<char> visible = VisibleZCells(doc);
  const std::vector<double>& X = doc.MeshX;
  const std::vector<double>& Y = doc.MeshY;
  const std::vector<double>& Z = doc.MeshZ;
  const BoardSettings& s = doc.Settings;
  const int records = static_cast<int>(std::min(field.PartFaceCount.size(), field.PartFaceOffset.size()));
  const int faces =
      static_cast<int>(std::min({field.PartFaceTemp.size(), field.PartFaceI.size(), field.PartFaceJ.size(),
                                 field.PartFaceK.size(), field.PartFaceDir.size()}));
  // Every face the frame would draw, in order, with the grid line it lies on.
  const auto forEachFace = [&](const auto& each) {
    for (int r = 1; r < records; ++r) {
      const int first = field.PartFaceOffset[r];
      for (int f = first; f < first + field.PartFaceCount[r]; ++f) {
        if (f < 0 || f >= faces) break;  // a short result never reads past its arrays
        const FaceIndex face{field.PartFaceI[f], field.PartFaceJ[f], field.PartFaceK[f], field.PartFaceDir[f]};
        if (!FaceShown(face, visible, nx, ny, nz, s.Case_Use != 0)) continue;
        const int i = face.i, j = face.j, k = face.k;
        // Indices the grid cannot hold are not drawn.
        if (i < 1 || j < 1 || k < 1 || i > nx || j > ny || k > nz) continue;
        const int d = std::abs(face.dir);
        if ((d == 1 && (j >= ny || k >= nz)) || (d == 2 && (i >= nx || k >= nz)) || (d == 3 && (i >= nx || j >= ny))) {
          continue;
        }
        each(f, face, d == 1 ? X[i - 1] : d == 2 ? Y[j - 1] : Z[k - 1]);
      }
    }
  };
  // Every frame of a result costs as many faces as the result has: seen from above,
  // most lie under the nearest of their column or edge on, and are left out.
  const HiddenFaces hidden = [&] {
    HiddenFaces faces(leaveOutHidden_ ? CurrentFaceDrawing() : FaceDrawing::DrawingEverything(), nx, ny, nz);
    if (faces.SightAxis() >= 0) forEachFace([&](int, const FaceIndex& face, double at) { faces.Offer(face, at); });
    return faces;
  }();
  ResultBatches quads(GL_QUADS, 4);
  forEachFace([&](int f, const FaceIndex& face, double at) {
    if (hidden.Hidden(face, at)) {
      ++facesLeftOut_;
      return;
    }
    const int i = face.i, j = face.j, k = face.k;
    const ScaleColour colour =
        TemperatureColour(field.PartFaceTemp[f], s.TempMin, s.TempMax, doc.Display.ColorScaleMode, s.GrayHalation != 0);
    quads.Colour(colour.r, colour.g, colour.b);
    double corners[4][3];
    const int d = std::abs(face.dir);
    if (d == 1) {
      const double c[4][3] = {{at, Y[j - 1], Z[k - 1]}, {at, Y[j], Z[k - 1]}, {at, Y[j], Z[k]}, {at, Y[j - 1], Z[k]}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    } else if (d == 2) {
      const double c[4][3] = {{X[i - 1], at, Z[k - 1]}, {X[i], at, Z[k - 1]}, {X[i], at, Z[k]}, {X[i - 1], at, Z[k]}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    } else {
      const double c[4][3] = {{X[i - 1], Y[j - 1], at}, {X[i], Y[j - 1], at}, {X[i], Y[j], at}, {X[i - 1], Y[j], at}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    }
    for (int n = 0; n < 4; ++n) {
      const double* corner = corners[face.dir > 0 ? n : 3 - n];
      quads.Vertex(corner[0], corner[1], corner[2]);
    }
    quads.Drawn();
  });
}

void CWndGL::DrawHeatFluxVectors() {
  const Document& doc = doc_;
  const ResultCellField& field = doc.ResultCells;
  const int nx = static_cast<int>(doc.MeshX.size());
  const int ny = static_cast<int>(doc.MeshY.size());
  const int nz = static_cast<int>(doc.MeshZ.size());
  glLineWidth(2);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  const std::size_t nodes = static_cast<std::size_t>(nx) * ny * nz;
  if (nx == field.FluxCellsX + 1 && ny == field.FluxCellsY + 1 && nz == field.FluxCellsZ + 1 &&
      field.NodeFluxX.size() >= nodes && field.NodeFluxY.size() >= nodes) {
    ResultBatches lines(GL_LINES, 2);
    for (int z = 0; z < nz; ++z) {
      for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
          const std::size_t n = x + static_cast<std::size_t>(nx) * (y + static_cast<std::size_t>(ny) * z);
          double fx = field.NodeFluxX[n], fy = field.NodeFluxY[n];
          const double h = std::sqrt(fx * fx + fy * fy);
          if (h != 0) fx /= h, fy /= h;
          const double zz = doc.MeshZ[z] + 0.01;
          lines.Colour(1, 1, 1, 0);
          lines.Vertex(doc.MeshX[x], doc.MeshY[y], zz);
          lines.Colour(1, 1, 1, 1);
          lines.Vertex(doc.MeshX[x] + 5 * fx, doc.MeshY[y] + 5 * fy, zz);
          lines.Drawn();
        }
      }
    }
  }
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
}

void CWndGL::DrawMeshLines(const std::vector<double>& xs, const std::vector<double>& ys) {
  glColor3d(1, 0, 1);
  glLineWidth(2);
  if (xs.empty() || ys.empty()) return;
  glBegin(GL_LINES);
  for (double x : xs) {
    glVertex3d(x, ys.front(), 0);
    glVertex3d(x, ys.back(), 0);
  }
  for (double y : ys) {
    glVertex3d(xs.front(), y, 0);
    glVertex3d(xs.back(), y, 0);
  }
  glEnd();
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    text(ViewText::MeshX).DrawText3D(FormatText("%d", static_cast<int>(i + 1)), (xs[i] + xs[i + 1]) / 2, ys.back(), 0);
  }
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    text(ViewText::MeshY).DrawText3D(FormatText("%d", static_cast<int>(j + 1)), xs.back(), (ys[j] + ys[j + 1]) / 2, 0);
  }
}

void CWndGL::DrawPolygonRubberBand() {
  if (!doc_.Settings.RootDrawCheck2) return;
  const BoardEditState& e = edit_;
  if ((e.OpeMode == 3 || e.OpeMode == 8) && e.numPolMode == 1) {
    glLineWidth(3);
    glColor3d(0, 0, 0);
    glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < e.PolX.size() && i < e.PolY.size(); ++i) glVertex3d(e.PolX[i], e.PolY[i], 0);
    glEnd();
    glLineWidth(1);
  }
}

namespace {

void DrawBand(const std::array<double, 4>& r, double grey) {
  glLineWidth(3);
  glColor3d(grey, grey, grey);
  DrawFlatRect(GL_QUADS, r[0], r[1], r[2], r[3], 0);
  glColor3d(0, 0, 0);
  DrawFlatRect(GL_LINE_LOOP, r[0], r[1], r[2], r[3], 0);
  glLineWidth(1);
}

}  // namespace

void CWndGL::DrawCutoutRubberBand() {
  if (doc_.Settings.RootDrawCheck2 && edit_.OpeMode == 6 && edit_.CutoutRectOn == 1) DrawBand(edit_.CutoutRect, 1.0);
}

void CWndGL::DrawWiringRubberBand() {
  if (doc_.Settings.RootDrawCheck2 && edit_.OpeMode == 2 && edit_.WiringRectOn == 1) DrawBand(edit_.WiringRect, 0.6);
}

void CWndGL::DrawBoardGrid(const double inverse[16]) {
  const Document& doc = doc_;
  const BoardSettings& s = doc.Settings;
  glEnable(GL_DEPTH_TEST);
  const CObjLayer* layer = doc.CurrentLayer();
  const double a = (layer ? layer->PositionZmax : 0) + 0.001;
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  glColor3d(0, 0, 0);

  const double e = ColumnLength(inverse, 0);
  edit_.GridPitch = GridPitchOf(camera_.OrthoHalfW, e, camera_.numCX, dpiScale_);
  const double step = ScaleStep(edit_.GridPitch);
  if (step > 0 && s.Dialog_LayerDX >= 0) {
    const int count = static_cast<int>(std::floor(s.Dialog_LayerDX / step));
    for (int i = 0; i <= count; ++i) {
      text(ViewText::GridScale).DrawText3D(FormatText("%.14g", i * step), i * step, 0, a);
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Without a known pitch (no client size yet) the dots could be arbitrarily dense.
  if (s.DrawGrid && s.DrawResult == 0 && edit_.GridPitch > 0) {
    glColor3d(0.8, 0.8, 0.8);
    const double v = 6 * s.GridSize2;
    if (s.GridSize2 > 0 && edit_.GridPitch < v) {
      glPointSize(static_cast<float>(std::floor(std::min(v / edit_.GridPitch, 5.0))));
      const int kx = static_cast<int>(std::floor(s.Dialog_LayerDX / s.GridSize2));
      const int ky = static_cast<int>(std::floor(s.Dialog_LayerDY / s.GridSize2));
      glBegin(GL_POINTS);
      for (int k = 0; k <= kx; ++k) {
        for (int j = 0; j <= ky; ++j) glVertex3d(k * s.GridSize2, j * s.GridSize2, a);
      }
      glEnd();
    }
    const double w = 10 * s.GridSize1;
    if (s.GridSize1 > 0 && edit_.GridPitch < w) {
      glPointSize(static_cast<float>(std::floor(std::min(w / edit_.GridPitch, 2.0))));
      const int kx = static_cast<int>(std::floor(s.Dialog_LayerDX / s.GridSize1));
      const int ky = static_cast<int>(std::floor(s.Dialog_LayerDY / s.GridSize1));
      glBegin(GL_POINTS);
      for (int k = 0; k < kx; ++k) {
        for (int j = 0; j < ky; ++j) glVertex3d(k * s.GridSize1, j * s.GridSize1, a);
      }
      glEnd();
    }
    glPointSize(1);
  }

  glLineWidth(2);
  glColor3d(0.1, 0.2, 0.6);
  glBegin(GL_LINE_LOOP);
  glVertex3d(0, 0, a);
  glVertex3d(s.Dialog_LayerDX, 0, a);
  glVertex3d(s.Dialog_LayerDX, s.Dialog_LayerDY, a);
  glVertex3d(0, s.Dialog_LayerDY, a);
  glEnd();
  glLineWidth(1);
  glDisable(GL_DEPTH_TEST);
}

namespace {

// Where model point p lies in the window, in pixels from its lower left corner, by the
// matrices in force; false when it cannot be placed.
bool WindowPixel(const double p[3], double& x, double& y, int& width, int& height) {
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double eye[4], clip[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = modelview[r] * p[0] + modelview[4 + r] * p[1] + modelview[8 + r] * p[2] + modelview[12 + r];
  for (int r = 0; r < 4; ++r)
    clip[r] =
        projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
  width = viewport[2], height = viewport[3];
  if (clip[3] == 0 || width <= 0 || height <= 0) return false;
  x = (clip[0] / clip[3] + 1) * width / 2;
  y = (clip[1] / clip[3] + 1) * height / 2;
  return true;
}

// The result lines of a part with their anchor, waiting for their place.
struct PartLabel {
  double c[3];
  std::vector<std::string> lines;
};

// The box in the window that the object's box covers; false when it cannot be placed.
bool ObjectWindowBox(const CPartObj& obj, LabelBox& box) {
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {obj.PositionX + (corner & 1 ? obj.WidthX : 0), obj.PositionY + (corner & 2 ? obj.WidthY : 0),
                         obj.PositionZ + (corner & 4 ? obj.WidthZ : 0)};
    double x = 0, y = 0;
    int width = 0, height = 0;
    if (!WindowPixel(p, x, y, width, height)) return false;
    box.left = first ? x : std::min(box.left, x);
    box.right = first ? x : std::max(box.right, x);
    box.bottom = first ? y : std::min(box.bottom, y);
    box.top = first ? y : std::max(box.top, y);
    first = false;
  }
  return true;
}

}  // namespace

void CWndGL::DrawPartLabels(const double inverse[16]) {
  Document& doc = doc_;
  const DisplayOptions& opt = doc.Display;
  const BoardSettings& s = doc.Settings;
  const double u = camera_.numCX > 0 ? 2 * camera_.OrthoHalfW / camera_.numCX : 0;
  double R[3], U[3], F[3];
  for (int c = 0; c < 3; ++c) {
    R[c] = u * inverse[c];
    U[c] = u * inverse[4 + c];
    F[c] = u * inverse[8 + c];
  }
  const bool smoke = (s.DrawResult & 1) && s.DrawAlert;
  std::vector<PartLabel> labels;
  std::vector<LabelCandidate> boxes;
  // The red error texts drawn over their objects: the labels keep off them.
  partErrorBoxes_.clear();
  for (int l = 0; l < doc.LayerCount(); ++l) {
    const CObjLayer& layer = *doc.Layers[l];
    if (!(layer.isDrawParts || layer.isDrawOthers) || layer.GetObjectCount() <= 1) continue;
    for (int o = 1; o < layer.GetObjectCount(); ++o) {
      const CPartObj& obj = layer.Object(o);
      const double c[3] = {obj.PositionX + obj.WidthX / 2, obj.PositionY + obj.WidthY / 2,
                           obj.PositionZ + obj.WidthZ / 2};
      if (!obj.Label.empty()) {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        CGLText& error = text(ViewText::PartError);
        error.Template().alignY = -1;
        glColor4d(1, 0, 0, 1);
        error.DrawText3D(obj.Label, c[0] + 101 * F[0], c[1] + 101 * F[1], c[2] + 101 * F[2]);
        LabelBox box;
        if (ErrorTextBox(c, obj.Label, box)) partErrorBoxes_.push_back(box);
      }
      if (!obj.HasTag(tags::kPart)) continue;
      const double temperature = SelectedPartTemperature(obj, opt.PartTempKind);
      if (smoke) {
        const double limit = static_cast<const CPartObj_Part&>(obj).ParameterLIMITT;
        // A part without a result has no temperature over its limit: its no-result mark
        // would read as the hottest part of all and smoke over the whole board.
        smoke_.UpdateEmitter(l, o, c, temperature < kNoResult ? temperature - limit : 0.0);
      }
      PartLabel label{{c[0], c[1], c[2]}, PartLabelLines(obj, opt)};
      LabelCandidate box;
      if (label.lines.empty() || !PartLabelBox(label.c, label.lines, box) || !ObjectWindowBox(obj, box.part)) continue;
      box.heatSource = obj.ResultHeatSource > 0 && obj.ResultHeatSource < 9.99e19;
      box.temperature = temperature < 9.99e19 ? temperature : -1e300;
      labels.push_back(std::move(label));
      boxes.push_back(box);
    }
  }
  // A part smaller than its label has it beside it, so that the part's colour and
  // edges run through no digit; on a board with many parts the labels would pile up:
  // only those that cover no other are drawn.
  // The grid's scale numbers along the board's lower edge are kept free as well.
  std::vector<LabelBox> keepFree = partErrorBoxes_;
  ViewBand scale;
  if (camera_.OrthoHalfH > 0 && ScaleNumbersBand(scale)) {
    const auto pixels = [this](double v) {
      return (v + camera_.OrthoHalfH) / (2 * camera_.OrthoHalfH) * camera_.numCY;
    };
    keepFree.push_back({0, pixels(scale.low), static_cast<double>(camera_.numCX), pixels(scale.high)});
  }
  const std::vector<LabelPlace> places = PlaceLabels(boxes, camera_.numCX, camera_.numCY, 2, keepFree);
  // In the top view the labels lie over everything, at every zoom; in the 3-D view the
  // board hides the labels of the parts behind it.
  const bool overlay = !s.PreviewMode;
  partLabelBoxes_.clear();
  std::vector<CGLText::PlacedText> texts;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!places[i].drawn) continue;
    const double dx = places[i].dx, dy = places[i].dy;
    LabelCandidate shown = boxes[i];
    shown.left += dx, shown.right += dx, shown.bottom += dy, shown.top += dy;
    partLabelBoxes_.push_back(shown);
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = labels[i].c[k] + dx * R[k] + dy * U[k];
    const std::vector<std::string>& lines = labels[i].lines;
    const int count = static_cast<int>(lines.size());
    for (int n = 0; n < count; ++n) {
      const double alignY = n + 0.8 - 0.5 * count;
      // A black shadow a pixel to the right and below, then the white line over it.
      for (int a = 0; a <= 1; ++a) {
        for (int b = -1; b <= 0; ++b) {
          double p[3];
          for (int k = 0; k < 3; ++k) p[k] = c[k] + 101 * F[k] + a * R[k] + b * U[k];
          texts.push_back({lines[n], p[0], p[1], p[2], alignY, {{0, 0, 0, 1}}});
        }
      }
      texts.push_back({lines[n], c[0] + 102 * F[0], c[1] + 102 * F[1], c[2] + 102 * F[2], alignY, {{1, 1, 1, 1}}});
    }
  }
  if (texts.empty()) return;
  glDisable(GL_BLEND);
  overlay ? glDisable(GL_DEPTH_TEST) : glEnable(GL_DEPTH_TEST);
  CGLText& label = text(ViewText::PartLabel);
  label.DrawTexts3D(texts);
  // The template as the last line left it.
  label.Template().alignY = texts.back().alignY;
}

bool CWndGL::PartLabelBox(const double c[3], const std::vector<std::string>& lines, LabelCandidate& box) {
  double x = 0, y = 0;
  int width = 0, height = 0;
  if (!WindowPixel(c, x, y, width, height)) return false;
  CGLText& label = text(ViewText::PartLabel);
  const int count = static_cast<int>(lines.size());
  bool first = true;
  for (int n = 0; n < count; ++n) {
    const TextExtent extent = label.MeasureText(lines[n]);
    const double left = std::floor(x - label.Template().alignX * extent.width);
    const double bottom = std::floor(y - (n + 0.8 - 0.5 * count) * extent.height);
    // With its shadow, one pixel to the right and below.
    const double right = left + extent.width + 1, top = bottom + extent.height;
    box.left = first ? left : std::min(box.left, left);
    box.right = first ? right : std::max(box.right, right);
    box.bottom = first ? bottom - 1 : std::min(box.bottom, bottom - 1);
    box.top = first ? top : std::max(box.top, top);
    first = false;
  }
  return !first;
}

const char* CWndGL::ModeHintKey() const {
  if (picture_.forFile) return nullptr;
  const BoardSettings& s = doc_.Settings;
  if (s.PreviewMode) return "IS3D";
  if (s.DrawResult) return "ISPOST";
  switch (edit_.OpeMode) {
    case 2: return "OPE2";
    case 3: return "OPE3";
    case 8: return "OPE8";
    case 6: return "OPE6";
    default: return nullptr;
  }
}

double CWndGL::DrawModeHints() {
  const char* key = ModeHintKey();
  const double halfH = camera_.OrthoHalfH;
  if (!key) return halfH;
  WrapModeHints();
  glColor3d(0.5, 0.5, 0.5);
  const CGLText& hints = text(ViewText::Hints);
  hints.DrawLabel(key, -camera_.OrthoHalfW, halfH, 0, 0);
  return camera_.numCY > 0 ? halfH - hints.GetLabelSize(key).height * 2 * halfH / camera_.numCY : halfH;
}

double CWndGL::DrawMissingArtwork() {
  const Document& doc = doc_;
  std::vector<std::string> lines;
  const auto add = [&](const LayerArtwork& artwork, const std::string& place) {
    if (!artwork.Missing) return;
    const std::string file = FileNameOfPath(artwork.OrgPath);
    lines.push_back(FillPlaceholders(GetHost().TranslateText("$ARTWORKMISSING", uiLanguage_), {file, place}));
  };
  for (const auto& layer : doc.Layers) {
    if (layer->Artwork) add(*layer->Artwork, layer->LayerName);
  }
  for (const auto& artwork : doc.BoardArtworks) add(*artwork, GetHost().TranslateText("$BOARDPLACE", uiLanguage_));
  const double halfW = camera_.OrthoHalfW, halfH = camera_.OrthoHalfH;
  if (lines.empty() || camera_.numCX <= 0 || camera_.numCY <= 0) return halfH;
  // Below the mode hint at the top left, in whole lines of the text's own height.
  const double pixelX = 2 * halfW / camera_.numCX, pixelY = 2 * halfH / camera_.numCY;
  const CGLText& missing = text(ViewText::Spare);
  const int lineHeight = std::max(missing.MeasureText("Ag").height, 12) + 2;
  glColor3d(0.85, 0, 0);
  double y = halfH;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    y = halfH - pixelY * lineHeight * (k + 3);
    missing.DrawText3D(lines[k], -halfW + 4 * pixelX, y, 0);
  }
  return y;
}

bool CWndGL::ScaleNumbersBand(ViewBand& band) const {
  const Document& doc = doc_;
  if (doc.Settings.IDFstate == 1 || conductivity_.ShowCondPreview || camera_.numCY <= 0) return false;
  double view[16], inverse[16];
  if (!ViewMatrices(view, inverse)) return false;
  // The numbers hang below the board's lower edge, at the height the grid draws them.
  const CObjLayer* layer = doc.CurrentLayer();
  const double a = (layer ? layer->PositionZmax : 0) + 0.001;
  const auto edge = [&](double x) { return view[1] * x + view[9] * a + view[13]; };
  const double left = edge(0), right = edge(doc.Settings.Dialog_LayerDX);
  const double pixel = 2 * camera_.OrthoHalfH / camera_.numCY;
  band.high = std::max(left, right);
  band.low = std::min(left, right) - text(ViewText::GridScale).MeasureText("0123456789").height * pixel;
  return true;
}

void CWndGL::DrawColorLegend() {
  const Document& doc = doc_;
  const int mode = doc.Display.ColorScaleMode;
  if (mode == 0) return;
  glDisable(GL_DEPTH_TEST);
  const std::vector<ScaleColour> stops = ScaleStops(mode);
  const int bands = static_cast<int>(stops.size()) - 1;
  const double x0 = -0.7 * camera_.OrthoHalfW, x1 = 0.7 * camera_.OrthoHalfW;
  ViewBand numbers;
  const bool scale = ScaleNumbersBand(numbers);
  const int labelHeight = std::max(text(ViewText::Legend).MeasureText("0123456789").height,
                                   text(ViewText::Hints).GetLabelSize("OPE10").height);
  const ViewBand bar = ColorLegendBar(camera_.OrthoHalfH, camera_.numCY, labelHeight, scale ? &numbers : nullptr);
  const double y0 = bar.low, y1 = bar.high;
  const double width = x1 - x0;
  glShadeModel(GL_SMOOTH);
  glBegin(GL_QUADS);
  for (int i = 0; i < bands; ++i) {
    const double a = x0 + width * i / bands, b = x0 + width * (i + 1) / bands;
    Colour(stops[i]);
    glVertex3d(a, y0, 0);
    Colour(stops[i + 1]);
    glVertex3d(b, y0, 0);
    glVertex3d(b, y1, 0);
    Colour(stops[i]);
    glVertex3d(a, y1, 0);
  }
  if (doc.Settings.GrayHalation) {
    glColor3d(0.8, 0.8, 0.8);
    const double below[2] = {x0 - width * 0.3 / bands, x0};
    const double above[2] = {x1, x0 + width * (bands + 0.3) / bands};
    for (const double* r : {below, above}) {
      glVertex3d(r[0], y0, 0);
      glVertex3d(r[1], y0, 0);
      glVertex3d(r[1], y1, 0);
      glVertex3d(r[0], y1, 0);
    }
  }
  glEnd();
  glColor3d(0, 0, 0);
  text(ViewText::Hints).DrawLabel("OPE10", (x0 + x1) / 2, y0, 0, 0);
  const CGLText& ends = text(ViewText::Legend);
  ends.DrawText3D(FormatText("%.16g", doc.Settings.TempMin), x0, y0, 0);
  ends.DrawText3D(FormatText("%.16g", doc.Settings.TempMax), x1, y0, 0);
}

bool CWndGL::ErrorTextBox(const double c[3], const std::string& line, LabelBox& box) {
  double x = 0, y = 0;
  int width = 0, height = 0;
  if (!WindowPixel(c, x, y, width, height)) return false;
  CGLText& error = text(ViewText::PartError);
  const TextExtent extent = error.MeasureText(line);
  box.left = std::floor(x - error.Template().alignX * extent.width);
  box.bottom = std::floor(y - error.Template().alignY * extent.height);
  box.right = box.left + extent.width;
  box.top = box.bottom + extent.height;
  return true;
}
