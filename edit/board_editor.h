#pragma once
// The board view's editing, as rules on the document and the view's edit state: the
// hover pick and the cursor, picking and selecting, moving and resizing objects and
// dragging polygon vertices with the left button, drawing rectangles and polygons
// (snapped to the grid pitch GridSize1), the keys, and the context menu with its
// commands. The window converts its events to these calls, after the camera
// navigation has seen them, and shows the cursor and the menu they give back.
//
// Every change is committed on the document's channel with what it changed; the commit
// that comes once no button is held any more takes the undo step and, in result mode,
// leads to the recalculation.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "edit/board_edit_state.h"
#include "edit/context_menu.h"
#include "edit/view_camera.h"
#include "model/messages.h"
#include "model/model_changes.h"

class CPartObj;
class Document;
struct PickContext;

// The system clipboard's Unicode text, as the editor uses it.
class TextClipboard {
 public:
  virtual ~TextClipboard() = default;
  virtual bool HasText() = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
};

enum class EditCursor { Arrow, Cross, Move, SizeWE, SizeNS, SizeNESW, SizeNWSE };

// A mouse position in client pixels and whether Ctrl is held.
struct EditPointer {
  int x = 0, y = 0;
  bool ctrl = false;
};

// Virtual-key codes of the keys the view handles (the window maps its own codes).
enum EditKey : int {
  kKeyBack = 8,
  kKeyEscape = 27,
  kKeyDelete = 46,
  kKeyC = 67,
  kKeyR = 82,
  kKeyV = 86,
};

class BoardEditor {
 public:
  BoardEditor(Document& doc, BoardEditState& state, TextClipboard& clipboard);

  // The environment's grip factor (GRIP_RATE).
  double gripRate = 1.0;

  // A move without the middle or right button: hover pick, rubber bands, drags.
  EditCursor MouseMove(const ViewCamera& camera, const EditPointer& p);
  // `firstButton`: no other button was held.
  void LeftDown(const ViewCamera& camera, const EditPointer& p, bool firstButton);
  // `allButtonsUp`: this release left no button held.
  void LeftUp(const ViewCamera& camera, const EditPointer& p, bool allButtonsUp);
  // The view lost the mouse while the left button was down: no release will come.
  void PressLost() { pressed_ = false; }
  // The left button is down in the view: what it presses may be dragged (an object
  // moved or resized, a rectangle drawn), so the model is not final until it comes up.
  bool DragUnderWay() const { return pressed_; }
  // The editing half of a right press: deselection and the end of a polygon.
  void RightDown(const ViewCamera& camera, const EditPointer& p);
  void LeftDoubleClick(const ViewCamera& camera, const EditPointer& p);
  void KeyDown(bool ctrl);
  // `cursor`: where the mouse is (pasted objects go there).
  void KeyUp(int virtualKey, const ViewCamera& camera, const EditPointer& cursor);

  // A context menu asked for at client point (x, y) after a right press at
  // `rightPress`: false (no menu) without layers, when the pointer moved more than 3
  // pixels in between (a zoom) or while a coverage polygon is drawn. Otherwise the
  // object under the point is picked and selected, and the entries are given.
  bool RequestContextMenu(const ViewCamera& camera, int x, int y, std::array<int, 2> rightPress,
                          std::vector<MenuEntry>& entries);
  // The entries for client point (x, y) and the index `hit` of an object of the pick
  // layer (or the current layer) found by the context search, -1 for none; also what
  // the model tree asks for with its clicked object.
  std::vector<MenuEntry> BuildContextMenu(int x, int y, int hit);
  // A chosen entry; `cursor` as for KeyUp.
  void RunMenuCommand(int id, const ViewCamera& camera, const EditPointer& cursor);

  // What the edits since the last call have to tell the user (a refused creation or
  // deletion); the window shows it after each event it passed on.
  Messages TakeMessages() { return std::exchange(said_, Messages()); }

 private:
  struct Point {
    double x = 0, y = 0;
  };
  Point ToModel(const ViewCamera& camera, int px, int py) const;
  double Snap(double v) const;
  PickContext MakePickContext(bool ctrl) const;
  CPartObj* ObjectAt(int layer, int index) const;
  // Commits one step of the edit on the document's channel.
  void Commit(ChangeSet changes);
  // The selection changed: committed, so that the model tree and the pages follow it.
  void SelectionChanged();

  // Returns whether the pick changed.
  bool HoverPick(Point m, bool ctrl);
  // A press at `m` in result mode that found nothing because the part there belongs to
  // the parts side while the copper side is active.
  bool PartHeldBackBySide(Point m) const;
  // One step of the drag to the pointer; false when it changed nothing.
  bool DragStep(const ViewCamera& camera, const EditPointer& p);
  bool Resize(CPartObj& object, Point m);
  void FollowDialogs(CPartObj& object, bool takeSize);
  void StackHeatSink(const CPartObj& target);
  void StartShape(Point s);
  void PolygonClick(Point s);
  // Makes the polygon of the points (the moving point already removed) and ends it.
  void FinishPolygon(bool backToSelect);
  void DiscardPolygon();
  void Copy();
  void Paste(const ViewCamera& camera, const EditPointer& cursor);
  void DeleteSelection();
  void AddHere(int id, const ViewCamera& camera);
  void MoveByMouse(int id);

  Document& doc_;
  BoardEditState& state_;
  TextClipboard& clipboard_;
  // The left button went down and has not come up.
  bool pressed_ = false;
  // An object was made during the current press: its release takes the undo step.
  bool madeDuringPress_ = false;
  // The pointer dragged the pressed object (or the selection) since the press.
  bool draggedDuringPress_ = false;
  Messages said_;
};

// The cursor for a handle code of the hover pick.
EditCursor CursorForHandle(int handle);
