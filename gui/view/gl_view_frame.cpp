// One frame of the board view, in its fixed order: the scene with the objects and
// results, the enclosure, the grid, rubber bands, mesh, labels and smoke, and the
// window overlays (hints, legend, axis triad, coordinate readout, error and ambient
// labels).
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_polygon.h"
#include "gui/view/gl_view.h"

// Both arrays are filled for the caller, since the drawing steps need them as well as GL. The
// projection is orthographic in view units, from -OrthoHalfW to OrthoHalfW across, and stays in
// force for the overlays. DrawScene and DrawKeptScene both set up through here, so the smoke lands
// on the same place over a fresh scene and a kept one.
void CWndGL::SetSceneMatrices(double view[16], double inverse[16]) {
  glViewport(0, 0, camera_.numCX, camera_.numCY);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-camera_.OrthoHalfW, camera_.OrthoHalfW, -camera_.OrthoHalfH, camera_.OrthoHalfH, -100, 100);
  ViewMatrices(view, inverse);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Multiplied ahead of the view, the mirror acts on the finished eye coordinates: a point at x =
  // 0.3 comes out at -0.3. The view and inverse arrays stay unmirrored.
  if (picture_.mirrored) glScaled(-1, 1, 1);
  glMultMatrixd(view);
}

void CWndGL::DrawScene() {
  const Document& doc = doc_;
  const BoardSettings& s = doc.Settings;
  glEnable(GL_NORMALIZE);
  // glClear obeys the write masks, so both must be open before it or old depth or colour would
  // remain.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(1, 1, 1, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  // Without the depth test the objects cover one another in the order they are drawn.
  if (s.DrawResult || s.PreviewMode || s.AnimeCur > 0) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }

  double view[16], inverse[16];
  SetSceneMatrices(view, inverse);
  glDisable(GL_BLEND);

  // Results change the order: without them the objects come first and alone, with them they follow
  // the temperatures. DrawResult is read as bits, 1 for the temperatures and 2 for the heat flux,
  // so 3 draws both.
  if (!s.DrawResult && s.IDFstate != 1) DrawModelObjects(inverse);
  if (s.DrawResult & 1) DrawSurfaceTemperatures();
  if (s.DrawResult) DrawModelObjects(inverse);
  DrawIdfPreview();
  if (conductivity_.ShowCondPreview) DrawConductivityPreview();

  // From here on, later drawing covers earlier whatever its depth. DrawEnclosure switches the
  // depth test on for itself and must leave it off again.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  if (s.Case_Use) DrawEnclosure();
  if (s.DrawResult & 2) DrawHeatFluxVectors();
  if (s.IDFstate != 1 && !conductivity_.ShowCondPreview) DrawBoardGrid(inverse);
  DrawPolygonRubberBand();
  DrawCutoutRubberBand();
  DrawWiringRubberBand();
  if (s.DrawMesh) DrawMeshLines(doc.MeshX, doc.MeshY);
  if (s.DrawResult) DrawPartLabels(inverse);
  // The smoke is an animation of the screen; a still picture of it would only hide
  // the temperatures under it.
  sceneKept_ = false;
  if ((s.DrawResult & 1) && s.DrawAlert && !picture_.forFile) {
    // The copy has to be taken before the smoke and the overlays, because DrawKeptScene draws both
    // anew over it.
    if (keepScene_) KeepScene();
    DrawSmoke();
  }
  DrawOverlays(view);
}

// With the modelview reset, the overlays are placed directly in the view units of the projection,
// untouched by camera and mirror. The scene's projection must therefore still be set. The view
// matrix is passed on just for the directions of the axis triad.
void CWndGL::DrawOverlays(const double view[16]) {
  const BoardSettings& s = doc_.Settings;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The lower of the two returned heights, in view units, is the line under which the readout may
  // be put.
  const double belowHints = std::min(DrawModeHints(), DrawMissingArtwork());
  // The scale's end figures are those of a result: none is drawn without one (a
  // calculation refused or failed).
  const bool legend = (s.DrawResult & 1) && s.DrawColorBar && doc_.ResultCells.ResultLinesX > 0;
  if (legend) DrawColorLegend();
  DrawAxisTriad(view);
  DrawCoordinateReadout(legend ? &belowHints : nullptr);
  DrawOverlayLabels();
}

// Copies the back buffer into a texture that is created once and redefined at each call, so the
// window may change size between calls. An error leaves sceneKept_ false and DrawKeptScene then
// declines. glGetError also reports an error still pending from earlier GL calls, which has the
// same effect.
void CWndGL::KeepScene() {
  if (!sceneTexture_) glGenTextures(1, &sceneTexture_);
  glBindTexture(GL_TEXTURE_2D, sceneTexture_);
  // The copy goes back one texel to a pixel, so no smoothing is wanted. The default minifying
  // filter expects mipmaps, and without them the texture would count as incomplete and not be
  // applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glReadBuffer(GL_BACK);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, camera_.numCX, camera_.numCY, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  sceneKept_ = glGetError() == GL_NO_ERROR;
  keptWidth_ = camera_.numCX;
  keptHeight_ = camera_.numCY;
}

// Returns false before touching any GL state if there is no copy or the window size differs; the
// caller then needs a full DrawScene. Size is the one thing compared, so after a change of camera
// or document the caller must ask for the full scene itself.
bool CWndGL::DrawKeptScene() {
  if (!sceneKept_ || keptWidth_ != camera_.numCX || keptHeight_ != camera_.numCY) return false;
  glViewport(0, 0, camera_.numCX, camera_.numCY);
  glMatrixMode(GL_PROJECTION);
  // With both matrices at identity, the square from -1 to 1 fills the viewport exactly, which is
  // why no colour clear is needed.
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, sceneTexture_);
  // Replacing takes the texels as they are, whatever the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4d(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  glVertex2d(-1, -1);
  glTexCoord2d(1, 0);
  glVertex2d(1, -1);
  glTexCoord2d(1, 1);
  glVertex2d(1, 1);
  glTexCoord2d(0, 1);
  glVertex2d(-1, 1);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  // The labels of the overlays tint their textures with the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  double view[16], inverse[16];
  // The smoke and the overlays need the scene's projection back in place of the identity used for
  // the picture.
  SetSceneMatrices(view, inverse);
  DrawSmoke();
  DrawOverlays(view);
  return true;
}

// Paints each board cell in a grey taken from the current layer, the wiring rates on tab 0 and the
// via rates on tab 1. Any other tab, a missing layer or a list shorter than the cell count draws
// nothing.
void CWndGL::DrawConductivityPreview() {
  const Document& doc = doc_;
  const CObjLayer* layer = doc.CurrentLayer();
  const int tab = conductivity_.CondPreviewTab;
  if (!layer || tab < 0 || tab > 1) return;
  const std::vector<double>& rates = tab == 0 ? layer->WiringRates : layer->ViaRates;
  const double scale = tab == 0 ? 1.0 : conductivity_.ViaPreviewScale;
  const BoardCellRange& cells = doc.BoardCells;
  if (rates.size() < cells.CellCount()) return;
  const std::vector<double>& X = doc.MeshX;
  const std::vector<double>& Y = doc.MeshY;
  // A cell needs the mesh line on both its sides. With BoardCellI0 = 2 and three cells, X[2] to
  // X[5] are read, so X must hold at least six values.
  if (cells.BoardCellI0 < 0 || cells.BoardCellJ0 < 0 ||
      cells.BoardCellI0 + cells.BoardCellNX >= static_cast<int>(X.size()) ||
      cells.BoardCellJ0 + cells.BoardCellNY >= static_cast<int>(Y.size())) {
    return;
  }
  glBegin(GL_QUADS);
  for (int j = 0; j < cells.BoardCellNY; ++j) {
    for (int i = 0; i < cells.BoardCellNX; ++i) {
      // Rates are stored row by row, BoardCellNX to a row. With a scale of 5, a rate of 0.1 gives
      // 0.5, a middle grey, and 0.3 gives 1.5, which is cut to white.
      const double g = std::min(scale * rates[static_cast<std::size_t>(j) * cells.BoardCellNX + i], 1.0);
      glColor3d(g, g, g);
      const int xi = cells.BoardCellI0 + i, yj = cells.BoardCellJ0 + j;
      glVertex3d(X[xi], Y[yj], 0);
      glVertex3d(X[xi + 1], Y[yj], 0);
      glVertex3d(X[xi + 1], Y[yj + 1], 0);
      glVertex3d(X[xi], Y[yj + 1], 0);
    }
  }
  glEnd();
}

// The box is tested against the depth of the scene but writes none, so its translucent walls do
// not cut each other out. The state changed here is put back at the end, as the grid and rubber
// bands that follow rely on it.
void CWndGL::DrawEnclosure() {
  const BoardSettings& s = doc_.Settings;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  const double t = s.Case_BD;
  // Each box is listed as low and high for x, y and z in turn. The case sizes are outside sizes:
  // with Case_OX = 20, Case_DX = 100 and a wall of 2, the outer box runs from -22 to 78 and the
  // inner one from -20 to 76.
  const double outer[6] = {
      -s.Case_OX - t, s.Case_DX - s.Case_OX - t, -s.Case_OY - t, s.Case_DY - s.Case_OY - t, s.Case_OZ + t - s.Case_DZ,
      s.Case_OZ + t};
  const double inner[6] = {outer[0] + t, outer[1] - t, outer[2] + t, outer[3] - t, outer[4] + t, outer[5] - t};
  const CameraPose& pose = camera_.pose;
  const double sight[3] = {pose.target[0] - pose.eye[0], pose.target[1] - pose.eye[1], pose.target[2] - pose.eye[2]};
  const auto drawBox = [&](const double* b, bool farOnly) {
    for (int f = 0; f < 6; ++f) {
      const int axis = f / 2;
      const double normal = (f % 2) ? 1.0 : -1.0;
      // A face is far when its outward normal points along the line of sight. Looking straight
      // down, sight is (0, 0, -1): the bottom face gives +1 and is drawn, the top gives -1, and
      // the sides give 0 and are left out. One direction serves all faces because the projection
      // is orthographic.
      if (farOnly && normal * sight[axis] <= 0) continue;
      const double fixed = b[f];
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const double corners[4][2] = {
          {b[2 * u], b[2 * v]}, {b[2 * u + 1], b[2 * v]}, {b[2 * u + 1], b[2 * v + 1]}, {b[2 * u], b[2 * v + 1]}};
      glBegin(GL_QUADS);
      for (const auto& c : corners) {
        double p[3];
        p[axis] = fixed;
        p[u] = c[0];
        p[v] = c[1];
        glVertex3dv(p);
      }
      glEnd();
    }
  };
  // Translucent walls (only the far ones over a result), then every edge.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4d(0.5, 0.5, 0.5, 0.1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  drawBox(outer, s.DrawResult != 0);
  drawBox(inner, s.DrawResult != 0);
  glDisable(GL_BLEND);
  glColor4d(0, 0, 0, 1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  drawBox(outer, false);
  drawBox(inner, false);
  // The polygon mode is global state; left at lines, later filled squares such as the smoke would
  // appear as outlines.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Outside the preview the axes simply follow the screen, and Z, pointing at the viewer, gets no
// letter. In the preview each axis is the matching column of the view matrix, brought to a length
// of 0.1.
void CWndGL::DrawAxisTriad(const double view[16]) {
  const double base[3] = {-camera_.OrthoHalfW + 0.1, -camera_.OrthoHalfH + 0.15, 0.05};
  double axes[3][3] = {{0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}};
  const bool threeD = doc_.Settings.PreviewMode != 0;
  if (threeD) {
    // The first column's length stands for the scale of all three. A length of 2 gives a factor of
    // 0.05; a length of 0 shrinks the axes to a point instead of dividing by zero.
    const double length = std::sqrt(view[0] * view[0] + view[1] * view[1] + view[2] * view[2]);
    const double scale = length > 0 ? 0.1 / length : 0;
    for (int a = 0; a < 3; ++a) {
      for (int r = 0; r < 3; ++r) axes[a][r] = scale * view[4 * a + r];
    }
  }
  glColor3d(0, 0, 0);
  glBegin(GL_LINES);
  for (const auto& axis : axes) {
    glVertex3dv(base);
    glVertex3d(base[0] + axis[0], base[1] + axis[1], base[2] + axis[2]);
  }
  glEnd();
  const char* names[3] = {"X", "Y", "Z"};
  for (int a = 0; a < (threeD ? 3 : 2); ++a) {
    text(ViewText::Axis)
        .DrawText3D(names[a], base[0] + 1.1 * axes[a][0], base[1] + 1.1 * axes[a][1], base[2] + 1.1 * axes[a][2]);
  }
}

// Shows the figures of the object being dragged, found by layer and object index; an index out of
// range, such as a negative one, shows nothing. Rectangular objects give corners and size,
// polygons the one vertex being held. A null belowHints keeps the text at the bottom left.
void CWndGL::DrawCoordinateReadout(const double* belowHints) {
  const Document& doc = doc_;
  const BoardEditState& edit = edit_;
  if (edit.DragLayer < 0 || edit.DragLayer >= doc.LayerCount()) return;
  const CObjLayer& layer = *doc.Layers[edit.DragLayer];
  if (edit.DragObj < 0 || edit.DragObj >= layer.GetObjectCount()) return;
  const CPartObj& obj = layer.Object(edit.DragObj);
  std::string readout;
  if (obj.HasTag(tags::kPart) || obj.HasTag(tags::kWiringArea) || obj.HasTag(tags::kViaBlock)) {
    readout = FillPlaceholders(
        TranslateText("$DRAGREADOUT"),
        {FormatText("%g", obj.PositionX), FormatText("%g", obj.PositionY), FormatText("%g", obj.PositionX + obj.WidthX),
         FormatText("%g", obj.PositionY + obj.WidthY), FormatText("%g", obj.WidthX), FormatText("%g", obj.WidthY)});
  } else if ((obj.HasTag(tags::kPolygonWiring) || obj.HasTag(tags::kPolygonCutout)) && edit.HandleCode >= 100) {
    const PolygonSet& loops = static_cast<const CPartObj_Pol&>(obj).Loops;
    // Handle codes from 100 up number the vertices through all loops in turn. With loops of 4 and
    // 3 vertices, 105 gives n = 5, which passes the first loop and becomes vertex 1 of the second.
    // A code past the last vertex leaves the readout empty.
    int n = edit.HandleCode - 100;
    for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
      const int size = static_cast<int>(loops.x[l].size());
      if (n < size) {
        readout = FormatText("(x,y)=( %g , %g )", loops.x[l][n], loops.y[l][n]);
        break;
      }
      n -= size;
    }
  }
  if (readout.empty()) return;
  glColor4d(1, 0, 0, 1);
  const CGLText& axis = text(ViewText::Axis);
  const double halfW = camera_.OrthoHalfW, halfH = camera_.OrthoHalfH;
  double x = -halfW + 0.1, y = -halfH + 0.05;
  if (belowHints && camera_.numCY > 0) {
    // Text sizes are in pixels and positions in view units. At a half height of 1 and 500 rows a
    // pixel is 0.004, so a text 16 high starts 18 * 0.004 = 0.072 below the hints.
    const double pixel = 2 * halfH / camera_.numCY;
    x = -halfW + 4 * pixel;
    y = *belowHints - (axis.MeasureText(readout).height + 2) * pixel;
  }
  axis.DrawText3D(readout, x, y, 0.05);
}

void CWndGL::DrawOverlayLabels() {
  const Document& doc = doc_;
  if (picture_.forFile && !doc.Settings.DrawResult) return;
  bool error = false;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) error = error || !object->Label.empty();
  }
  if (error) {
    glColor4d(1, 0, 0, 1);
    text(ViewText::Error).DrawLabel("ERR", -camera_.OrthoHalfW + 0.1, camera_.OrthoHalfH - 0.05, 0.05, 0);
  }
  if (doc.Settings.Case_Use) {
    // A calculation changes the enclosure's air temperature; an unchanged text costs
    // nothing.
    UpdateAmbientLabels();
    glColor4d(0, 0, 0, 1);
    const CGLText& ambient = text(ViewText::Ambient);
    // AmbientDrop and AmbientLineStep return pixels, converted here to view units. AmbientBoxes
    // works out the same places in pixels, so the two must change together.
    const double pixel = camera_.numCY > 0 ? 2 * camera_.OrthoHalfH / camera_.numCY : 0;
    const double top = camera_.OrthoHalfH - AmbientDrop() * pixel;
    ambient.DrawLabel("ATMS", camera_.OrthoHalfW, top, 0, 0);
    const double lower = AmbientLineStep() * pixel;
    // Among the results the air inside is one of them: a calculation refused or failed
    // leaves none, and no figure of the one before stays beside a blank board.
    const bool resultShown = doc.ResultCells.ResultLinesX > 0;
    if (!doc.Settings.DrawResult || resultShown) ambient.DrawLabel("CASE", camera_.OrthoHalfW, top - lower, 0, 0);
  }
}

// Gives how many pixels the ambient labels move down from the top edge to stay off the mode hint,
// 0 if there is no hint.
int CWndGL::AmbientDrop() const {
  const char* key = ModeHintKey();
  if (!key) return 0;
  const CGLText& ambient = text(ViewText::Ambient);
  const int widest = std::max(ambient.GetLabelSize("ATMS").width, ambient.GetLabelSize("CASE").width);
  const TextExtent hint = text(ViewText::Hints).GetLabelSize(key);
  // Side by side with a word's gap between them, or the hint's height and a little lower.
  const int gap = text(ViewText::Hints).MeasureText("M").width;
  // With a hint 300 wide and 18 high, a gap of 10 and labels 120 wide, a view of 430 pixels still
  // fits them and returns 0; one of 400 returns 18 + 5 = 23.
  if (hint.width + gap + widest <= camera_.numCX) return 0;
  return hint.height + gap / 2;
}

double CWndGL::AmbientLineStep() const {
  // A twentieth of the view's half height, and never less than a line of the text: in
  // a low view the two lines would run into each other.
  if (camera_.numCY <= 0 || camera_.OrthoHalfH <= 0) return 0;
  // This is 0.05 view units in pixels: 15 for 600 rows at a half height of 1. A label 18 high
  // would then raise the step to 19.
  const double twentieth = 0.05 * camera_.numCY / (2 * camera_.OrthoHalfH);
  return std::max(twentieth, text(ViewText::Ambient).GetLabelSize("ATMS").height + 1.0);
}

// The box is in window pixels counted from the bottom left, as KeepTextsClearOfSmoke draws it, and
// sits in the top left corner.
std::optional<LabelBox> CWndGL::HintBox() const {
  const char* key = ModeHintKey();
  if (!key) return std::nullopt;
  const TextExtent hint = text(ViewText::Hints).GetLabelSize(key);
  const double h = camera_.numCY;
  return LabelBox{0, h - hint.height, static_cast<double>(hint.width), h};
}

std::vector<LabelBox> CWndGL::AmbientBoxes() const {
  const double w = camera_.numCX, h = camera_.numCY;
  if (!doc_.Settings.Case_Use || h <= 0 || camera_.OrthoHalfH <= 0) return {};
  // The ambient labels hang from the top right, the enclosure's one line lower.
  const CGLText& ambient = text(ViewText::Ambient);
  const double top = h - AmbientDrop();
  const double lower = AmbientLineStep();
  const TextExtent outside = ambient.GetLabelSize("ATMS"), inside = ambient.GetLabelSize("CASE");
  return {{w - outside.width, top - outside.height, w, top},
          {w - inside.width, top - lower - inside.height, w, top - lower}};
}

// Uses the depth buffer as a mask for DrawSmoke. The part label boxes must already be in
// partLabelBoxes_. The scene's own depth is lost here, so nothing that has to be hidden by the
// objects can be drawn afterwards.
void CWndGL::KeepTextsClearOfSmoke() {
  smokeFreeBoxes_.clear();
  for (const LabelCandidate& label : partLabelBoxes_)
    smokeFreeBoxes_.push_back({label.left, label.bottom, label.right, label.top});
  const double w = camera_.numCX, h = camera_.numCY;
  if (const std::optional<LabelBox> hint = HintBox()) smokeFreeBoxes_.push_back(*hint);
  for (const LabelBox& box : AmbientBoxes()) smokeFreeBoxes_.push_back(box);
  // Depth only: the boxes at the nearest depth, everything else at the farthest, so that
  // the smoke passes wherever it did before, in the top view and the 3-D one.
  glClear(GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  // Both matrices are saved because DrawSmoke draws with the scene's right after this.
  glPushMatrix();
  glLoadIdentity();
  // In this projection z = 1 becomes depth 0, the nearest there is, and under GL_LESS no smoke
  // fragment can pass in front of it.
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Depth is written only while the test is enabled, so it is on but lets everything through,
  // which also allows boxes to overlap. The closed colour mask keeps the boxes invisible.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glBegin(GL_QUADS);
  for (const LabelBox& b : smokeFreeBoxes_) {
    // A pixel more on each side, for the edges of the letters' smoothing.
    glVertex3d(b.left - 1, b.bottom - 1, 1);
    glVertex3d(b.right + 1, b.bottom - 1, 1);
    glVertex3d(b.right + 1, b.top + 1, 1);
    glVertex3d(b.left - 1, b.top + 1, 1);
  }
  glEnd();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LESS);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// Draws the particles as squares facing the screen, and needs the scene's matrices to be current.
// Depth writes are turned off after the mask is laid, so the squares blend with each other instead
// of hiding one another.
void CWndGL::DrawSmoke() {
  KeepTextsClearOfSmoke();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  double view[16], inv[16];
  ViewMatrices(view, inv);
  const double length = std::sqrt(inv[0] * inv[0] + inv[1] * inv[1] + inv[2] * inv[2]);
  if (length <= 0) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return;
  }
  // The first three columns of the inverse are the screen's right, up and towards-the-viewer
  // directions in board coordinates. Dividing by their length takes the view's scale out.
  const double* R = &inv[0];
  const double* U = &inv[4];
  const double* B = &inv[8];
  smoke_.Frame([&](const std::vector<Smoke::Particle>& particles) {
    // One batch for every particle: a batch per square costs the software renderer
    // more than the squares themselves.
    glBegin(GL_QUADS);
    // Runs from the last particle to the first; with an unsigned index this form also ends
    // correctly on an empty list.
    for (std::size_t j = particles.size(); j-- > 0;) {
      const Smoke::Particle& p = particles[j];
      const double h = p.Rise();
      const double f = h / Smoke::kMaxRise;
      // An excess up to 50 stays white and 100 gives a grey of 0.5. The lower limit of 1 keeps the
      // division away from zero.
      const double grey = std::min(50 / std::max(p.excess, 1.0), 1.0);
      // Opacity falls from 0.1 at the release point to 0 at kMaxRise, so a particle fades out
      // rather than vanishing at once.
      glColor4d(grey, grey, grey, (1 - f) * 0.1);
      const double size = (0.01 * p.excess + 1) * 0.1 * h;
      // The displacement from the release point, turned to face the screen.
      const double d[3] = {p.x - p.x0, h, p.z - p.z0};
      const double origin[3] = {p.x0, p.y0, p.z0};
      double c[3];
      for (int r = 0; r < 3; ++r) c[r] = origin[r] + (d[0] * R[r] + d[1] * U[r] + d[2] * B[r]) / length;
      // Three squares of a third, two thirds and the full size lie on one centre, which softens
      // the edge. At an opacity of 0.1 each, the middle is covered by 1 - 0.9 * 0.9 * 0.9 = 0.271
      // and the rim by 0.1.
      for (int k = 1; k <= 3; ++k) {
        const double t = (k / 3.0) * size / length;
        glVertex3d(c[0] - (R[0] + U[0]) * t, c[1] - (R[1] + U[1]) * t, c[2] - (R[2] + U[2]) * t);
        glVertex3d(c[0] + (R[0] - U[0]) * t, c[1] + (R[1] - U[1]) * t, c[2] + (R[2] - U[2]) * t);
        glVertex3d(c[0] + (R[0] + U[0]) * t, c[1] + (R[1] + U[1]) * t, c[2] + (R[2] + U[2]) * t);
        glVertex3d(c[0] + (U[0] - R[0]) * t, c[1] + (U[1] - R[1]) * t, c[2] + (U[2] - R[2]) * t);
      }
    }
    glEnd();
  });
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Depth writing must be on again: on a kept scene, the next frame's KeepTextsClearOfSmoke clears
  // the depth before it sets the mask itself.
  glDepthMask(GL_TRUE);
}
