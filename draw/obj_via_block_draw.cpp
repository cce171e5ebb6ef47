/*
 * Draws a via block: in the 2-D view as a flat box with a grid of ten-sided circles, otherwise as
 * an ordinary box object. The object function works out from the layers in the block's range what
 * may show, then goes through the copy-preview instances and, for each, the fill, outline and
 * selection outline in that order. Each combination that passes the tests is one call of
 * DrawViaBlock.
 */
#include <GL/gl.h>

#include <cmath>

#include "model/document.h"
#include "model/layer.h"
#include "model/obj_via_block.h"
#include "draw/part_obj_draw.h"

namespace {

// The limit is on countX times countY, and the circles are drawn at two heights: a 100 by 200
// block just passes and gives 40000 circles.
constexpr long long kMaxDrawnVias = 20000;

// One kind (0 fill, 1 outline, 2 selection outline) of a via block: its bottom and
// top faces and two layers of via circles.
void DrawViaBlock(int kind, bool highlighted, double x0, double y0, double z0, double x1, double y1, double z1,
                  double diameter, int countX, int countY, double offset) {
  if (kind == 0) {
    glLineWidth(1);
    highlighted ? glColor3d(1, 1, 1) : glColor3d(0.95, 0.95, 0.95);
  } else if (kind == 1) {
    glLineWidth(3);
    highlighted ? glColor3d(0.3, 0.3, 0.3) : glColor3d(0, 0, 0);
  } else {
    glLineWidth(highlighted ? 6 : 5);
    highlighted ? glColor3d(0.5, 0.8, 1) : glColor3d(0, 0.5, 1);
  }
  const GLenum mode = kind == 0 ? GL_POLYGON : GL_LINE_LOOP;
  const double zb = z0 - offset, zt = z1 + offset;
  // The box comes before the early return, so a block with no vias or too many still shows its
  // faces. The product below is taken in long long because two large int counts could overflow.
  DrawBoxFaces(mode, x0, y0, x1, y1, zb, zt, false);
  // Beyond some thousands the circles merge into grey anyway: the block is shown as
  // its box alone instead of taking seconds a frame.
  if (countX <= 0 || countY <= 0 || static_cast<long long>(countX) * countY > kMaxDrawnVias) return;
  glLineWidth(1);
  if (kind == 0) {
    highlighted ? glColor3d(0.8, 0.8, 0.8) : glColor3d(0.6, 0.6, 0.6);
  } else if (kind == 1) {
    highlighted ? glColor3d(0.3, 0.3, 0.3) : glColor3d(0, 0, 0);
  } else {
    highlighted ? glColor3d(0.5, 0.8, 1) : glColor3d(0, 0.5, 1);
  }
  const double radius = diameter * 0.5;
  // The circles lie outside the box faces by twice the offset, which keeps them apart from the
  // faces in depth.
  for (double z : {zt + 2 * offset, zb - 2 * offset}) {
    for (int k = 1; k <= countX; ++k) {
      for (int l = 1; l <= countY; ++l) {
        // Dividing by the count plus one leaves an equal gap at both borders: 4 vias across 0 to
        // 10 sit at 2, 4, 6 and 8.
        const double cx = x0 + (x1 - x0) * k / (countX + 1);
        const double cy = y0 + l * (y1 - y0) / (countY + 1);
        glBegin(mode);
        for (int m = 0; m < 10; ++m) {
          const double a = m * 2 * M_PI / 10;
          glVertex3d(cx + radius * std::cos(a), cy + radius * std::sin(a), z);
        }
        glEnd();
      }
    }
  }
}

}  // namespace

void DrawViaBlockObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted) {
  const auto& o = static_cast<const CPartObj_Beer&>(object);
  if (!state.plain2D) {
    DrawBoxObject(o, state, highlighted);
    return;
  }
  // The fill needs the current layer to be in range and shown. The outlines need that too in the
  // filled view, but in the transparent view one shown layer in range is enough.
  bool visible = false, visibleHere = false;
  for (int l = 0; l < state.doc.LayerCount(); ++l) {
    if (!o.RangeHolds(l) || !state.doc.Layers[l]->isDrawOthers) continue;
    if (l == state.curLayer) visibleHere = true;
    if (!state.fillDisplay || l == state.curLayer) visible = true;
  }
  const int instances = state.Instances(o);
  for (int d = 0; d < instances; ++d) {
    for (int k = 0; k <= 2; ++k) {
      if (state.SkipInstance(instances, d)) continue;
      // Copies (d above 0) get outlines only, so the fill stays at the object's own position.
      if ((k == 0 && o.IsPreview) || !o.isDraw || (k == 2 && !o.isSelect) || (d > 0 && k == 0)) continue;
      if ((k == 0 && !visibleHere) || (k > 0 && !visible) || (state.result && k != 1)) continue;
      const double dx = d * state.doc.CopyPreviewDX, dy = d * state.doc.CopyPreviewDY;
      DrawViaBlock(k, highlighted, o.PositionX + dx, o.PositionY + dy, o.PositionZ, o.PositionX + o.WidthX + dx,
                   o.PositionY + o.WidthY + dy, o.PositionZ + o.WidthZ, o.valR1, o.numBeerX, o.numBeerY, o.ZOFS);
    }
  }
}
