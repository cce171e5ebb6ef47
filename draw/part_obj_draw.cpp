/*
 * Chooses and carries out the drawing of a board object. CPartObj::Draw takes the view state once,
 * then uses the type tag and the layer's flags to pick a drawing function, with the box drawing as
 * the fallback. The box drawing goes through the copy-preview instances and, within each, the
 * fill, outline and selection outline, setting the style before sending the geometry. That
 * geometry is either plain box faces or, outside the 2-D view, the object's triangulated shape.
 */
#include "draw/part_obj_draw.h"

#include <GL/gl.h>

#include <cmath>

#include "model/document.h"
#include "model/layer.h"
#include "model/part_obj.h"

// The flags are copied here, while `doc` stays a reference that is read later for the copy
// preview, so the document must outlive this object. A camera transition counts as not 2-D even
// when PreviewMode is 0.
ObjectDrawState::ObjectDrawState(const Document& d)
    : doc(d),
      plain2D(d.Settings.PreviewMode == 0 && d.Settings.AnimeCur <= 0),
      curLayer(d.Settings.CurLayer),
      fillDisplay(d.FillDisplay != 0),
      result(d.Settings.DrawResult != 0) {}

// Only selected objects take part in the copy preview. Instance 0 is the object itself, so a count
// of 3 gives 4 instances.
int ObjectDrawState::Instances(const CPartObj& object) const {
  return doc.CopyPreview && object.isSelect ? doc.CopyPreviewCount + 1 : 1;
}

// A move has one destination: instance 0 (the original place) and instance 1 (the new place) are
// kept and later ones are dropped.
bool ObjectDrawState::SkipInstance(int instances, int d) const {
  return instances > 1 && doc.CopyPreviewMoveOnly && d > 1;
}

namespace {

// The values are also the drawing order, since DrawBoxObject counts from kFill to kSelection.
enum Kind { kFill = 0, kOutline = 1, kSelection = 2 };

// Sets colour and line width of kind k; false when the kind is not drawn.
void SetKindStyle(const CPartObj& o, const ObjectDrawState& state, int k, bool highlighted) {
  // Layer membership affects only the outline colour here: in the 2-D view an object off the
  // current layer is outlined in its own fill colour instead of its outline colour.
  const bool onLayer = o.OnLayer(state.curLayer);
  if (k == kFill) {
    glLineWidth(1);
    if (highlighted) {
      // Highlighting shrinks the distance to white to 0.8 of itself, so 0.5 becomes 0.6 and a
      // white channel stays 1. The alpha is left as it is.
      glColor4d(1 - 0.8 * (1 - o.ColorR), 1 - 0.8 * (1 - o.ColorG), 1 - 0.8 * (1 - o.ColorB), o.ColorA);
    } else {
      glColor4d(o.ColorR, o.ColorG, o.ColorB, o.ColorA);
    }
  } else if (k == kOutline) {
    glLineWidth(static_cast<float>(o.LineWidth));
    if (highlighted) {
      glColor4d(o.ColorHLR, o.ColorHLG, o.ColorHLB, 1);
    } else if (!state.plain2D || onLayer) {
      glColor4d(o.ColorALR, o.ColorALG, o.ColorALB, 1);
    } else {
      glColor4d(o.ColorR, o.ColorG, o.ColorB, 1);
    }
  } else if (highlighted) {
    glLineWidth(static_cast<float>(o.LineWidthSel + 1));
    glColor4d(0.5, 0.8, 1, 1);
  } else {
    glLineWidth(static_cast<float>(o.LineWidthSel));
    glColor4d(0, 0.5, 1, 1);
  }
}

// The array reference fixes the size at four corners of three coordinates, so a list with more
// corners does not compile. The corners must run round the face, as both the polygon and the line
// loop join them in the order given.
void Face(GLenum mode, const double (&c)[4][3]) {
  glBegin(mode);
  for (const auto& p : c) glVertex3dv(p);
  glEnd();
}

// Draws the shape between heights zb and zt. Outline kinds get each loop at both heights plus
// vertical lines at the corners; the fill gets walls along the loops and triangulated caps.
void DrawShapeGeometry(const CPartObj& o, int k, double zb, double zt) {
  const PolygonSet& loops = o.ShapeLoops;
  if (k != kFill) {
    for (double z : {zb, zt}) {
      for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
        glBegin(GL_LINE_LOOP);
        for (std::size_t i = 0; i < loops.x[l].size(); ++i) glVertex3d(loops.x[l][i], loops.y[l][i], z);
        glEnd();
      }
    }
    // Vertical edges where a loop turns.
    glBegin(GL_LINES);
    for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
      const auto& xs = loops.x[l];
      const auto& ys = loops.y[l];
      const std::size_t n = xs.size();
      for (std::size_t i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the unsigned index from wrapping at i = 0: with n =
        // 4 the previous point is 3. An empty loop never gets here, so there is no division by
        // zero.
        const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        const double ax = xs[i] - xs[prev], ay = ys[i] - ys[prev];
        const double bx = xs[next] - xs[i], by = ys[next] - ys[i];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // The quotient is the cosine of the turn between the two edges. A right angle gives 0 and
        // gets a line, while a 20 degree turn gives about 0.94 and does not, so finely divided
        // curves are not covered with verticals. The length tests come first because a repeated
        // point would divide by zero.
        if (la > 0 && lb > 0 && std::fabs(ax * bx + ay * by) / (la * lb) < 0.9) {
          glVertex3d(xs[i], ys[i], zb);
          glVertex3d(xs[i], ys[i], zt);
        }
      }
    }
    glEnd();
    return;
  }
  for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
    const auto& xs = loops.x[l];
    const auto& ys = loops.y[l];
    const std::size_t n = xs.size();
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < n; ++i) {
      // The last point joins the first, which closes the wall.
      const std::size_t j = (i + 1) % n;
      glVertex3d(xs[i], ys[i], zb);
      glVertex3d(xs[j], ys[j], zb);
      glVertex3d(xs[j], ys[j], zt);
      glVertex3d(xs[i], ys[i], zt);
    }
    glEnd();
  }
  // The caps come from a triangulation because GL_POLYGON is only defined for convex outlines.
  // Each entry of the triangle list is an index into the node coordinates, three to a triangle.
  for (const CDivideTria& tria : o.ShapeTriangles) {
    const auto& t = tria.Triangles();
    for (double z : {zb, zt}) {
      glBegin(GL_TRIANGLES);
      for (int node : t) glVertex3d(tria.NodeX()[node], tria.NodeY()[node], z);
      glEnd();
    }
  }
}

}  // namespace

void DrawFlatRect(unsigned mode, double x0, double y0, double x1, double y1, double z) {
  Face(mode, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

void DrawBoxFaces(unsigned mode, double x0, double y0, double x1, double y1, double z0, double z1, bool sides) {
  DrawFlatRect(mode, x0, y0, x1, y1, z0);
  DrawFlatRect(mode, x0, y0, x1, y1, z1);
  // The 2-D view passes false here, as it looks at the box from above and needs no sides.
  if (!sides) return;
  Face(mode, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
  Face(mode, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}});
  Face(mode, {{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}});
  Face(mode, {{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}});
}

void DrawBoxObject(const CPartObj& o, const ObjectDrawState& state, bool highlighted) {
  const bool onLayer = o.OnLayer(state.curLayer);
  // This test drops the whole object in the filled 2-D view; in the transparent view an object off
  // the current layer goes on and loses only its fill, in the loop below.
  if (state.plain2D && state.fillDisplay && !onLayer) return;
  const int instances = state.Instances(o);
  for (int d = 0; d < instances; ++d) {
    for (int k = kFill; k <= kSelection; ++k) {
      if (state.SkipInstance(instances, d) || !o.isDraw) continue;
      if (k == kSelection && !o.isSelect) continue;
      if (k == kFill && (d > 0 || o.IsPreview)) continue;
      if (k == kFill && state.plain2D && !state.fillDisplay && !onLayer) continue;
      // The result display leaves just the outline, so neither fill nor selection hides the result
      // colours.
      if (state.result && k != kOutline) continue;
      SetKindStyle(o, state, k, highlighted);
      // Each instance is shifted by a multiple of the preview step: with a step of 5, instance 2
      // lies 10 further on.
      const double x0 = o.PositionX + d * state.doc.CopyPreviewDX, x1 = x0 + o.WidthX;
      const double y0 = o.PositionY + d * state.doc.CopyPreviewDY, y1 = y0 + o.WidthY;
      // The box is grown by ZOFS at both ends: from 0 with height 35 and an offset of 1, it
      // reaches from -1 to 36.
      const double zb = o.PositionZ - o.ZOFS, zt = o.PositionZ + o.WidthZ + o.ZOFS;
      if (!o.UseTriangulatedShape || state.plain2D) {
        DrawBoxFaces(k == kFill ? GL_POLYGON : GL_LINE_LOOP, x0, y0, x1, y1, zb, zt, !state.plain2D);
      } else {
        DrawShapeGeometry(o, k, zb + o.ZOFS, zt + o.ZOFS);
      }
    }
  }
}

// The box drawing tests isDraw but not the layer's show flags, so those have to be applied here.
// The picture, polygon and via block functions look at isDrawOthers themselves and are called
// without it.
void CPartObj::Draw(const Document& doc, bool highlighted) const {
  const ObjectDrawState state(doc);
  const CObjLayer* layer = OwnerLayer;
  const bool others = layer && layer->isDrawOthers;
  if (TypeTag == tags::kPart) {
    if (layer && layer->isDrawParts) DrawBoxObject(*this, state, highlighted);
  } else if (TypeTag == tags::kCool) {
    DrawCoolingPart(*this, state, highlighted);
  } else if (TypeTag == tags::kWiringArea) {
    // The layer's base wiring area shows even with the other objects hidden.
    const bool base = layer && layer->GetObjectCount() > 0 && &layer->Object(0) == this;
    // The exception for the layer's first object holds only outside the preview and the result
    // display; in those, isDrawOthers alone decides.
    if (doc.Settings.PreviewMode || state.result) {
      if (others) DrawBoxObject(*this, state, highlighted);
    } else if (others || base) {
      DrawBoxObject(*this, state, highlighted);
    }
  } else if (TypeTag == tags::kCutout) {
    // Shown only in the 2-D view with no camera transition, but in the result display too, where
    // the box drawing reduces it to an outline.
    if (!(doc.Settings.PreviewMode || doc.Settings.AnimeCur > 0)) DrawBoxObject(*this, state, highlighted);
  } else if (TypeTag == tags::kInsulation) {
    if (state.result) DrawBoxObject(*this, state, highlighted);
  } else if (TypeTag == tags::kPicture) {
    DrawPictureObject(*this, state, highlighted);
  } else if (TypeTag == tags::kPolygonWiring) {
    DrawPolygonObject(*this, state, highlighted);
  } else if (TypeTag == tags::kPolygonCutout) {
    if (state.plain2D) DrawPolygonObject(*this, state, highlighted);
  } else if (TypeTag == tags::kViaBlock) {
    DrawViaBlockObject(*this, state, highlighted);
  } else {
    // Any other tag is drawn as a box whatever the layer's flags say, and even without an owner
    // layer.
    DrawBoxObject(*this, state, highlighted);
  }
}
