#pragma once
// Shared pieces of the OpenGL drawing of board objects: the state the drawing reads,
// the base drawing of a box object, and the drawing of each kind that has its own.
class CPartObj;
class Document;

// The view state an object's drawing depends on.
struct ObjectDrawState {
  explicit ObjectDrawState(const Document& doc);
  const Document& doc;
  bool plain2D;       // the 2-D view with no camera transition running
  int curLayer;
  bool fillDisplay;   // "$FILL" rather than "$TRANSPARENCY"
  bool result;        // the result display
  // The number of instances drawn of an object: its copy preview, or 1.
  int Instances(const CPartObj& object) const;
  // Whether instance d is skipped by a move-only preview.
  bool SkipInstance(int instances, int d) const;
};

// The drawing of a box object: a translucent fill, an outline and, when selected, a
// selection outline; a flat box in the 2-D view, a solid otherwise.
void DrawBoxObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);

void DrawCoolingPart(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawPolygonObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawViaBlockObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
void DrawPictureObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted);
