#pragma once
// The board view's editing, connected to its events: the left button picks, selects,
// moves, resizes and draws; the right button ends polygons and, released where it
// was pressed, opens the context menu; the keys delete, turn, copy and paste. The
// rules are display-free (edit/board_editor.h); this side converts the events,
// sets the cursor, shows the menu and reaches the system clipboard.
#include <wx/event.h>

#include <functional>
#include <memory>
#include <vector>

#include "edit/board_editor.h"

class CWndGL;
class MouseNavigation;

class ViewEditing {
 public:
  // `gripRate`: the environment's grip factor (GRIP_RATE).
  ViewEditing(CWndGL& view, double gripRate);
  ~ViewEditing();

  // Mouse events, after the camera navigation has seen them; `firstButton`: no
  // button was held before this press.
  void OnButton(wxMouseEvent& event, const MouseNavigation& mouse, bool firstButton);
  void OnMotion(wxMouseEvent& event, const MouseNavigation& mouse);

  // Shows the context menu at client point `at` for object `hit` of the pick layer
  // (-1: none): what the model tree opens for its clicked object, after it set the
  // view's pick.
  void ShowMenuFor(wxPoint at, int hit);

  BoardEditor& editor() { return editor_; }
  const BoardEditor& editor() const { return editor_; }

  // How a menu is shown and a choice made: the id of the chosen entry, wxID_NONE when
  // the menu was dismissed. The default pops the menu up at the client point; tests
  // replace it.
  using MenuPresenter = std::function<int(CWndGL& view, const std::vector<MenuEntry>& entries, wxPoint at)>;
  static void SetMenuPresenter(MenuPresenter presenter);

 private:
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void ShowMenu(const std::vector<MenuEntry>& entries, wxPoint at);
  EditPointer Pointer(const wxMouseEvent& event) const;
  // Where the mouse is now, in client pixels.
  EditPointer MousePointer() const;

  CWndGL& view_;
  std::unique_ptr<TextClipboard> clipboard_;
  BoardEditor editor_;
};
