/*
 * Draws a cooling object with immediate-mode OpenGL: a box, a fin sink or a block reaching towards
 * the enclosure, chosen by CoolType, and then the interface material at its contacts.
 * DrawCoolingPart works out positions and turns for each copy and hands them to helpers that draw
 * translucent faces first and edges over them. On layer 0 the sink lies at higher z than what it
 * touches, on other layers at lower z, and most of the z arithmetic follows from that.
 */
#include <GL/gl.h>

#include <algorithm>

#include "model/document.h"
#include "model/layer.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "draw/part_obj_draw.h"

namespace {

// The solid box at (x, y, z) of size wx by wy by wz.
void BoxFaces(double x, double y, double z, double wx, double wy, double wz) {
  DrawBoxFaces(GL_POLYGON, x, y, x + wx, y + wy, z, z + wz);
}

void BoxEdges(double x, double y, double z, double wx, double wy, double wz) {
  const double xs[2] = {x, x + wx}, ys[2] = {y, y + wy}, zs[2] = {z, z + wz};
  glBegin(GL_LINES);
  // Each of the four (a, b) pairs gives one edge along every axis, twelve in all.
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      glVertex3d(xs[0], ys[a], zs[b]), glVertex3d(xs[1], ys[a], zs[b]);
      glVertex3d(xs[a], ys[0], zs[b]), glVertex3d(xs[a], ys[1], zs[b]);
      glVertex3d(xs[a], ys[b], zs[0]), glVertex3d(xs[a], ys[b], zs[1]);
    }
  }
  glEnd();
}

void TranslucentOn() {
  glEnable(GL_DEPTH_TEST);
  // Depth writes are off so that one translucent face does not hide another drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TranslucentOff() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Depth writes must come back on, since a later clear of the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
}

// Edge colour and width: selected, highlighted or plain.
void EdgeStyle(bool highlighted, bool selected, float selectedWidth, float highlightWidth, float plainWidth) {
  // Has to run before glBegin, because the line width cannot be set inside a begin/end pair.
  if (selected) {
    glLineWidth(selectedWidth);
    highlighted ? glColor3d(0.5, 0.8, 1) : glColor3d(0, 0.5, 1);
  } else if (highlighted) {
    glLineWidth(highlightWidth);
    glColor3d(1, 1, 1);
  } else {
    glLineWidth(plainWidth);
    glColor3d(0, 0, 0);
  }
}

void DrawCoolBox(bool highlighted, bool selected, bool faces, double x, double y, double z, double wx, double wy,
                 double wz, double r, double g, double b) {
  if (faces) {
    TranslucentOn();
    glColor4d(r, g, b, 0.5);
    BoxFaces(x, y, z, wx, wy, wz);
    TranslucentOff();
  }
  EdgeStyle(highlighted, selected, 4, 4, 2);
  BoxEdges(x, y, z, wx, wy, wz);
}

// A plate-fin sink: base plate c x d x e, n fins f wide and g high along y.
void DrawFinSink(bool highlighted, bool selected, bool faces, double x, double y, double z, double c, double d,
                 double e, double f, double g, int n) {
  // The gap makes the outer fins flush with the base: c 50, f 2 and n 6 give (50 - 12) / 5 = 7.6,
  // so the last fin starts at 48 and ends at 50. The test on n avoids a division by zero.
  const double gap = n > 1 ? (c - n * f) / (n - 1) : 0;
  // The comb profile in the x-z plane.
  std::vector<std::pair<double, double>> profile = {{x, z}};
  if (n > 1) {
    for (int k = 0; k < n; ++k) {
      const double a = x + k * (f + gap);
      profile.push_back({a, z + e + g});
      profile.push_back({a + f, z + e + g});
      if (k + 1 < n) {
        profile.push_back({a + f, z + e});
        profile.push_back({a + f + gap, z + e});
      }
    }
  } else {
    // With fewer than two fins the outline is the bare base plate, as in the faces below.
    profile.push_back({x, z + e});
    profile.push_back({x + c, z + e});
  }
  profile.push_back({x + c, z});
  if (faces) {
    TranslucentOn();
    glColor4d(1, 0.5, 0.5, 0.5);
    BoxFaces(x, y, z, c, d, e);
    if (n > 1) {
      for (int k = 0; k < n; ++k) BoxFaces(x + k * (f + gap), y, z + e, f, d, g);
    }
    TranslucentOff();
  }
  EdgeStyle(highlighted, selected, 2, 2, 1);
  for (double py : {y, y + d}) {
    glBegin(GL_LINE_LOOP);
    for (const auto& p : profile) glVertex3d(p.first, py, p.second);
    glEnd();
  }
  // Joins the two end outlines corner by corner, giving the long edges along y.
  glBegin(GL_LINES);
  for (const auto& p : profile) {
    glVertex3d(p.first, y, p.second);
    glVertex3d(p.first, y + d, p.second);
  }
  glEnd();
}

}  // namespace

void DrawCoolingPart(const CPartObj& object, const ObjectDrawState& state, bool highlighted) {
  const auto& o = static_cast<const CPartObj_Cool&>(object);
  const CObjLayer* layer = o.OwnerLayer;
  if (!layer) return;
  if (state.plain2D && state.fillDisplay && !o.OnLayer(state.curLayer)) return;
  const Document& doc = state.doc;
  const BoardSettings& s = doc.Settings;
  const double x0 = o.PositionX, y0 = o.PositionY, z0 = o.PositionZ;
  const double wx = o.WidthX, wy = o.WidthY, wz = o.WidthZ;
  const bool first = layer->LayerIndex == 0;
  // The stored indices are used only if there is one for each name; otherwise the targets are
  // resolved for this draw.
  const std::vector<int> targets = o.TargetIndices.size() == o.objName.size() ? o.TargetIndices : o.ResolvedTargets();
  const int instances = state.Instances(o);
  for (int i = 0; i < instances; ++i) {
    if (state.SkipInstance(instances, i)) continue;
    const double u = x0 + i * doc.CopyPreviewDX, t = y0 + i * doc.CopyPreviewDY;
    // Faces appear only on the first copy, on the current layer, outside results and pick mode 1;
    // everything else is drawn as edges.
    const bool faces = !(doc.SinkPickMode == 1 || state.result || layer->LayerIndex != state.curLayer || i > 0);
    if (o.CoolType == 1) {
      DrawCoolBox(highlighted, o.isSelect, faces, u, t, z0, wx, wy, wz, 1, 0.5, 0.5);
    } else if (o.CoolType == 2) {
      glMatrixMode(GL_MODELVIEW);
      // Both turns below must be undone before the interface material, which is placed in
      // untransformed coordinates.
      glPushMatrix();
      if (!first) {
        // A half turn about the centre of the base plate leaves the plate in place and points the
        // fins to lower z. With z0 -5, wz 3 and FinH 10 they run from -5 down to -15.
        glTranslated(u + wx / 2, t + wy / 2, z0 + wz / 2);
        glRotated(180, 0, 1, 0);
        glTranslated(-(u + wx / 2), -(t + wy / 2), -(z0 + wz / 2));
      }
      if (o.Direction == 0) {
        // The sink is built with its fins along y, so direction 0 swaps the sides and turns it a
        // quarter about the centre of the corner square. For 60 by 40 the pivot lies 20 in from
        // both sides, and -90 brings the 40 by 60 shape exactly onto the footprint; the other sign
        // would push it out past the corner.
        const double m = std::min(wx, wy);
        glTranslated(u + m / 2, t + m / 2, z0);
        glRotated(wx > wy ? -90 : 90, 0, 0, 1);
        glTranslated(-(u + m / 2), -(t + m / 2), -z0);
      }
      const double c = o.Direction == 1 ? wx : wy;
      const double d = o.Direction == 1 ? wy : wx;
      DrawFinSink(highlighted, o.isSelect, faces, u, t, z0, c, d, wz, o.FinD, o.FinH, o.FinN);
      glPopMatrix();
    } else if (o.CoolType == 3) {
      // Only the end facing the parts comes from the object. With Case_OZ 30, Case_BD 2 and
      // Case_DZ 60 the far end is 30 on layer 0 and 4 + 30 - 60 = -26 on other layers.
      const double bottom = first ? z0 : 2 * s.Case_BD + s.Case_OZ - s.Case_DZ;
      const double top = first ? s.Case_OZ : z0 + wz;
      DrawCoolBox(highlighted, o.isSelect, faces, u, t, bottom, wx, wy, top - bottom, 0.5, 0.7, 0.9);
    }
    // Thermal interface material between the sink and what it touches.
    const bool timFaces = doc.SinkPickMode != 1 && layer->LayerIndex == state.curLayer && i == 0;
    for (int e = 0; e < o.ContactCount(); ++e) {
      if (o.objTIM[e] != 1 || !o.UseOfContact(e).timActs) continue;  // drawn where it is calculated
      const int target = targets[e];
      double bx0 = x0, by0 = y0, bx1 = x0 + wx, by1 = y0 + wy, bz0, bz1;
      // An index outside the layer's objects stands for contact with the board itself, so the
      // material fills the gap between the sink and the board surface.
      if (target < 0 || target >= layer->GetObjectCount()) {
        bz0 = first ? 0 : z0 + wz;
        bz1 = first ? z0 : layer->PositionZmax - layer->WidthHaisenZ;
      } else {
        const CPartObj& part = layer->Object(target);
        // Only the overlap of part and sink is filled: a sink from 10 to 60 and a part from 50 to
        // 80 give 50 to 60.
        bx0 = std::max(part.PositionX, u), bx1 = std::min(part.PositionX + part.WidthX, u + wx);
        by0 = std::max(part.PositionY, t), by1 = std::min(part.PositionY + part.WidthY, t + wy);
        bz0 = first ? part.PositionZ + part.WidthZ : z0 + wz;
        bz1 = first ? z0 : part.PositionZ;
      }
      // Without an overlap the limits come out reversed or equal, and without a gap in z there is
      // no thickness; neither is drawn.
      if (bx1 > bx0 && by1 > by0 && bz1 > bz0) {
        DrawCoolBox(highlighted, o.isSelect, timFaces, bx0, by0, bz0, bx1 - bx0, by1 - by0, bz1 - bz0, 1, 0.6, 0.2);
      }
    }
  }
}
