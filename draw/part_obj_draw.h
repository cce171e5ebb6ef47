#pragma once
// Shared pieces of the OpenGL drawing of board objects: the state the drawing reads,
// the base drawing of a box object, and the drawing of each kind that has its own.
class CPartObj;
class Document;

// The view state an object's drawing depends on.
struct ObjectDrawState {
  explicit ObjectDrawState(const Document& doc);
  const Document& doc;
  bool plain2D;  // the 2-D view with no camera transition running
  int curLayer;
  bool fillDisplay;  // "$FILL" rather than "$TRANSPARENCY"
  bool result;       // the result display
  // The number of instances drawn of an object: its copy preview, or 1.
  int Instances(const CPartObj& object) const;
  // Whether instance d is skipped by a move-only preview.
  bool SkipInstance(int instances, int d) const;
};

// The drawing of a box object: a translucent fill, an outline and, when selected, a
// selection outline; a flat box in the 2-D view, a solid otherwise.
void DrawBoxObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);

// The rectangle x0..x1 by y0..y1 at height z as one primitive of `mode` (a GLenum:
// GL_POLYGON, GL_LINE_LOOP), corners anticlockwise from (x0, y0).
void DrawFlatRect(unsigned mode, double x0, double y0, double x1, double y1, double z);
// The faces of the box x0..x1, y0..y1, z0..z1, one primitive of `mode` each: bottom
// and top, then, with `sides`, the four sides.
void DrawBoxFaces(unsigned mode, double x0, double y0, double x1, double y1, double z0, double z1, bool sides = true);

void DrawCoolingPart(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawPolygonObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawViaBlockObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawPictureObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
