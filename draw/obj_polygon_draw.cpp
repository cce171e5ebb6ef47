#include <GL/gl.h>

#include "model/document.h"
#include "model/layer.h"
#include "model/obj_polygon.h"
#include "draw/part_obj_draw.h"

void DrawPolygonObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted) {
  const auto& o = static_cast<const CPartObj_Pol&>(object);
  if (!o.OwnerLayer || !o.OwnerLayer->isDrawOthers || !o.isDraw) return;
  if (!state.plain2D) {
    DrawBoxObject(o, state, highlighted);
    return;
  }
  // An area belongs to the layers it lies on, as a box object does: with "Fill" the
  // other layers do not show it at all, with "Transparency" only as an outline.
  const bool inRange = o.OnLayer(state.curLayer);
  if (state.fillDisplay && !inRange) return;
  const double z = o.ZOFS;
  if (!state.result && inRange) {
    glLineWidth(1);
    if (highlighted) {
      glColor3d(1 - (1 - o.ColorR) * 0.8, 1 - (1 - o.ColorG) * 0.8, 1 - (1 - o.ColorB) * 0.8);
    } else {
      glColor3d(o.ColorR, o.ColorG, o.ColorB);
    }
    const CDivideTria& tria = o.DisplayTriangles;
    glBegin(GL_TRIANGLES);
    for (int node : tria.Triangles()) glVertex3d(tria.NodeX()[node], tria.NodeY()[node], z);
    glEnd();
  }
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2 && !(o.isSelect && !state.result)) continue;
    if (pass == 1) {
      glLineWidth(static_cast<float>(o.LineWidth));
      if (highlighted) {
        glColor3d(o.ColorHLR, o.ColorHLG, o.ColorHLB);
      } else if (inRange) {
        glColor3d(o.ColorALR, o.ColorALG, o.ColorALB);
      } else {
        glColor3d(o.ColorR, o.ColorG, o.ColorB);
      }
    } else if (highlighted) {
      glLineWidth(static_cast<float>(o.LineWidthSel + 1));
      glColor3d(0.5, 0.8, 1);
    } else {
      glLineWidth(static_cast<float>(o.LineWidthSel));
      glColor3d(0, 0.5, 1);
    }
    for (std::size_t l = 0; l < o.Loops.LoopCount(); ++l) {
      glBegin(GL_LINE_LOOP);
      for (std::size_t i = 0; i < o.Loops.x[l].size(); ++i) glVertex3d(o.Loops.x[l][i], o.Loops.y[l][i], z);
      glEnd();
    }
    // No vertex points while an IDF import is shown or waits for its board.
    if (state.doc.Settings.IDFstate != 1 && state.doc.Settings.IDFstate != 2) {
      glColor3d(0.5, 0.5, 0.5);
      glPointSize(10);
      glBegin(GL_POINTS);
      for (std::size_t l = 0; l < o.Loops.LoopCount(); ++l) {
        for (std::size_t i = 0; i < o.Loops.x[l].size(); ++i) glVertex3d(o.Loops.x[l][i], o.Loops.y[l][i], z);
      }
      glEnd();
      glPointSize(1);
    }
  }
}
