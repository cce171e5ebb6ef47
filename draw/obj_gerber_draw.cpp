#include "draw/obj_gerber_draw.h"

#include <GL/gl.h>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/layer.h"

namespace {

struct Vec3 {
  double x, y, z;
};

Vec3 Column(const double m[16], int c) { return {m[4 * c], m[4 * c + 1], m[4 * c + 2]}; }

// A colour of the form 0x00BBGGRR; bytes divided by 255.5.
void SetColour(int colour) {
  glColor4d((colour & 0xFF) / 255.5, ((colour >> 8) & 0xFF) / 255.5, ((colour >> 16) & 0xFF) / 255.5, 1);
}

// The size of one screen pixel in board units, from the orthographic projection and
// the viewport in force.
double ScreenPixelSize() {
  double projection[16];
  GLint viewport[4];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (projection[0] == 0 || viewport[2] <= 0) return 0;
  return 2.0 / (projection[0] * viewport[2]);
}

void ReleaseLists(const std::array<unsigned, 3>& lists) {
  for (const unsigned list : lists)
    if (list > 0) glDeleteLists(list, 1);
}

void ReleaseList(unsigned& list) {
  if (list > 0) glDeleteLists(list, 1);
  list = 0;
}

// Compiles the faces of a geometry into a list (no colour: drawn in the colour
// current when it is called).
unsigned CompileFaces(const ArtworkGeometry& g) {
  const unsigned list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (const int v : g.FaceIndex) glVertex3d(g.VertexX[v], g.VertexY[v], g.Z(v));
  glEnd();
  glEndList();
  return list;
}

void UpdateLists(const CObjGerber& art) {
  if (art.DisplayListGeneration == art.GeometryGeneration() && art.DisplayLists[0]) return;
  ReleaseList(art.DisplayLists[0]);
  ReleaseList(art.DisplayLists[1]);
  art.DisplayLists[0] = CompileFaces(art.Uncut());
  art.DisplayLists[1] = CompileFaces(art.Cut());
  art.DisplayListGeneration = art.GeometryGeneration();
}

// Every edge of the cut geometry as a line, its ends moved by (ox, oy) before they go
// to the driver as they would one by one.
void DrawEdges(const ArtworkGeometry& g, double ox, double oy) {
  glBegin(GL_LINES);
  g.ForEachEdge([&](int from, int to) {
    for (const int k : {from, to}) glVertex3d(g.VertexX[k] + ox, g.VertexY[k] + oy, g.Z(k));
  });
  glEnd();
}

// The outlines are drawn from a list compiled once for the geometry and the board
// offset: a plane layer has some hundred thousand edges, which a driver drawing in
// software took a vertex at a time in every frame. The list holds the same vertices in
// the same order, so the pixels are those of the edges given one by one.
void DrawOutlineList(const CObjGerber& art, double ox, double oy) {
  unsigned& list = art.DisplayLists[2];
  const std::array<double, 2> offset{{ox, oy}};
  if (list == 0 || art.OutlineListGeneration != art.GeometryGeneration() || art.OutlineListOffset != offset) {
    ReleaseList(list);
    list = glGenLists(1);
    art.OutlineListGeneration = art.GeometryGeneration();
    art.OutlineListOffset = offset;
    if (list == 0) {
      DrawEdges(art.Cut(), ox, oy);
      return;
    }
    glNewList(list, GL_COMPILE);
    DrawEdges(art.Cut(), ox, oy);
    glEndList();
  }
  glCallList(list);
}

enum class Show { kNothing, kFilled, kOutlines };

// What an artwork shows in the present display state, and whether depth counts.
Show WhatToShow(const Document& doc, const CObjGerber& art, bool& depth) {
  const BoardSettings& s = doc.Settings;
  depth = false;
  const bool current = !art.Owner || art.Owner->LayerIndex == s.CurLayer;
  // Over the temperatures only the active layer's artwork, as faint outlines: the
  // edges of every layer would hide the colours.
  if (s.DrawResult) return current ? Show::kOutlines : Show::kNothing;
  if (s.PreviewMode || s.AnimeCur > 0) {
    depth = true;
    return Show::kFilled;
  }
  if (current) return Show::kFilled;
  return doc.FillDisplay ? Show::kNothing : Show::kOutlines;
}

void DrawFilled(const Document& doc, const CObjGerber& art, const double camera[16], bool depth, double z0, double ox,
                double oy) {
  const double p = ScreenPixelSize(), w = art.LineWidth;
  const Vec3 e = Column(camera, 2);
  // A screen direction moved into the artwork's plane along the viewing direction.
  auto inPlane = [&](Vec3 a) {
    if (e.z == 0) return a;
    const double k = a.z / e.z;
    return Vec3{a.x - k * e.x, a.y - k * e.y, a.z - k * e.z};
  };
  const Vec3 h = inPlane(Column(camera, 0)), v = inPlane(Column(camera, 1));
  auto shifted = [&](double hx, double vy, double towards) {
    glTranslated(hx * p * h.x + vy * p * v.x + towards * p * e.x, hx * p * h.y + vy * p * v.y + towards * p * e.y,
                 hx * p * h.z + vy * p * v.z + towards * p * e.z + z0);
  };
  if (art.IsInverse) {
    SetColour(art.SurfColor);
    glPushMatrix();
    shifted(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3d(0, 0, 0);
    glVertex3d(doc.Settings.Dialog_LayerDX, 0, 0);
    glVertex3d(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY, 0);
    glVertex3d(0, doc.Settings.Dialog_LayerDY, 0);
    glEnd();
    glPopMatrix();
  }
  struct Pass {
    double h, v, towards;
    bool surface;
  };
  const Pass passes[] = {{-w, 0, 1, false}, {w, 0, 1, false}, {0, -w, 1, false}, {0, w, 1, false}, {0, 0, 2, true}};
  const unsigned list = art.DisplayLists[depth ? 1 : 0];
  for (const Pass& pass : passes) {
    if (!pass.surface) SetColour(art.LineColor);
    else if (art.IsInverse) glColor4d(0, 0.5, 0, 1);
    else SetColour(art.SurfColor);
    glPushMatrix();
    shifted(pass.h, pass.v, pass.towards);
    glTranslated(ox, oy, art.IsInverse ? 0.001 : 0);
    if (list) glCallList(list);
    glPopMatrix();
  }
}

// The share of black that an artwork edge adds over the temperatures: enough to see
// the copper, too little to change the colour a temperature reads by.
constexpr double kResultEdgeOpacity = 0.3;

void DrawOutlines(const Document& doc, const CObjGerber& art, double ox, double oy) {
  if (doc.Settings.DrawResult) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(0, 0, 0, kResultEdgeOpacity);
  } else {
    SetColour(art.SurfColor);
  }
  DrawOutlineList(art, ox, oy);
}

}  // namespace

void InstallArtworkDrawing() {
  SetDisplayListRelease(&ReleaseLists);
  SetArtworkDrawer([](const Document& doc, const LayerArtwork& artwork, int pass, const double inverseView[16]) {
    if (const auto* art = dynamic_cast<const CObjGerber*>(&artwork)) DrawGerberArtwork(doc, *art, pass, inverseView);
  });
}

void DrawGerberArtwork(const Document& doc, const CObjGerber& art, int mode, const double camera[16]) {
  if (!art.IsShow || !art.HasData() || art.LayerNames.empty()) return;
  if (art.Owner && !art.Owner->isDrawOthers) return;
  bool depth = false;
  const Show show = WhatToShow(doc, art, depth);
  if (show != (mode == 0 ? Show::kFilled : Show::kOutlines)) return;
  const double z0 = art.Owner ? art.Owner->PositionZmax : 0;
  const ArtworkBoard board = art.BoardOf(doc);
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  if (depth) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(depth ? GL_TRUE : GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glLineWidth(1);
  if (mode == 0) {
    UpdateLists(art);
    DrawFilled(doc, art, camera, depth, z0, board.OffsetX, board.OffsetY);
  } else if (doc.Settings.DrawResult) {
    // Each pixel of an edge is darkened once, however many edges cross it there: the
    // edges lie a little in front of the temperatures and keep their depth, so a second
    // edge on the same pixel is not drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    const Vec3 e = Column(camera, 2);
    const double p = 2 * ScreenPixelSize();
    glPushMatrix();
    glTranslated(p * e.x, p * e.y, p * e.z);
    DrawOutlines(doc, art, board.OffsetX, board.OffsetY);
    glPopMatrix();
  } else {
    DrawOutlines(doc, art, board.OffsetX, board.OffsetY);
  }
  glPopAttrib();
}
