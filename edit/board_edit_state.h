#pragma once
// What the board view remembers while the user edits with the mouse and the keys:
// the operation mode, the object under the cursor, the object being dragged, the
// rectangle or polygon being drawn and the object a context menu was opened for.
// The selection itself lives in the objects (isSelect), where the model tree reads
// and sets it.
#include <array>
#include <vector>

// Operation modes: what a left press on free space does.
enum OperationMode : int {
  kModeSelect = 1,         // select and edit objects
  kModeWiringRect = 2,     // drag a new wiring area
  kModeWiringPolygon = 3,  // click the points of a coverage polygon
  kModeVias = 4,           // the via dialog places vias
  kModeCutoutRect = 6,     // drag a new cut-out
  kModeBoardPolygon = 8,   // click the points of the board outline or a hole in it
};

struct BoardEditState {
  int OpeMode = kModeSelect;
  // The object under the cursor (index in its layer, layer index), -1 for none, and
  // its handle code there (-1 with no object).
  int PickObj = -1, PickLayer = -1;
  int HoverHandle = -1;
  // The object the left button edits and the handle the drag started on.
  int DragObj = -1, DragLayer = -1;
  int HandleCode = 0;
  // Left-press point minus the dragged object's position on screen: the grab offset.
  std::array<int, 2> DownPoint{};
  // Where the left button went down.
  std::array<int, 2> LastPoint{};
  // Rectangles being drawn (x0, y0, x1, y1, mm).
  std::array<double, 4> CutoutRect{};
  int CutoutRectOn = 0;
  std::array<double, 4> WiringRect{};
  int WiringRectOn = 0;
  // 1 while a polygon is drawn; its points, the last one following the cursor.
  int numPolMode = 0;
  std::vector<double> PolX, PolY;
  // A context menu is open (a left press that finds it set only clears it), the
  // object it was opened for and the client point it was asked for at.
  int MenuCommandDone = 0;
  int MenuObj = -1, MenuLayer = -1;
  std::array<int, 2> ContextPoint{};
  // Ctrl was held at the last key press.
  int CtrlKeyDown = 0;
  // Model millimetres that the scale bar of the grid covers: the grip and resize unit.
  double GridPitch = 0;
};
