#pragma once
// The colour check tree control: a header bar, the rows of the tree (painted by the
// core window into a back buffer, scrolled, hit-tested) and a footer bar whose size
// grip floats the tree into a popup window that a double click on white space or on
// the popup's bars docks back. The node model and the click rules are display-free
// (shell/color_tree.h).
//
// Clicks are reported to the window given at creation, synchronously (its handler runs
// before the click handling returns), as command events whose GetInt() is the node's
// id: EVT_CCT_SELECT (label click), EVT_CCT_CHECK (check column 0 or 1, the column
// in GetExtraLong()), EVT_CCT_OPEN (open/close box) and EVT_CCT_CONTEXT (right button
// released over the label of a selected row, the node's key in GetString()).
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/window.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/app_state.h"
#include "shell/color_tree.h"

wxDECLARE_EVENT(EVT_CCT_SELECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_CCT_CHECK, wxCommandEvent);
wxDECLARE_EVENT(EVT_CCT_OPEN, wxCommandEvent);
wxDECLARE_EVENT(EVT_CCT_CONTEXT, wxCommandEvent);

class CWndColorCheckTree;
class CWndColorCheckTree_popup;

// The icon of a bitmap resource ("tree/<number>.bmp") scaled by the DPI factor, with
// the transparent key colour shown as light grey; an empty bitmap when missing.
wxBitmap LoadTreeIcon(int number, double dpiFactor);

// The rows: painting, scrolling, hit testing and clicks.
class CWndColorCheckTree_core : public wxWindow {
 public:
  CWndColorCheckTree_core(CWndColorCheckTree* owner, wxWindow* target, double dpiFactor, const FontFaces& faces);

  // Measures the rows after a change of the nodes.
  void Measure();
  // Scroll bars and back buffer for the current nodes, size and scroll position.
  void Redraw();

  CWndColorCheckTree* Owner;
  wxWindow* Target;
  int RowHeight;
  int Indent;
  int ScrollX = 0;
  int ScrollY = 0;

  // The rows of the last painting (for hit tests and tests).
  const TreePicture& picture() const { return picture_; }
  // What the window shows of the rows (copied to it at every paint).
  const wxBitmap& backBuffer() const { return buffer_; }
  // The row of the first node with this key in the last painting, null when none.
  const TreeRow* RowOf(const std::string& key) const;

 private:
  void OnPaint();
  void OnScroll(wxScrollWinEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void Send(const wxEventType& type, int id, long column, const std::string& key = std::string());
  void Paint(wxDC& dc);
  void PaintRow(wxDC& dc, const TreeRow& row);
  void DrawIcon(wxDC& dc, const TreeRect& cell, const std::string& name);
  int UpdateBar(int orientation, int client, int content, int& position);
  void AfterClick();

  std::vector<std::pair<std::string, wxBitmap>> icons_;
  wxFont font_;
  // Label widths in the font, kept across rebuilds: most labels come back after an edit.
  std::unordered_map<std::string, int> labelWidths_;
  wxBitmap buffer_;
  TreePicture picture_;
  bool redrawing_ = false;
};

class CWndColorCheckTree : public wxWindow {
 public:
  enum { kControlId = 4012 };

  // Creates the control (and its core) as a child of `parent`, which receives the
  // notifications.
  CWndColorCheckTree(wxWindow* parent, double dpiFactor, const FontFaces& faces);
  ~CWndColorCheckTree() override;

  // Nodes and settings (split mode, separator kind, header stops, columns).
  ColorCheckTree& tree() { return tree_; }
  const ColorCheckTree& tree() const { return tree_; }
  std::vector<std::string> HeaderTexts;
  int HeaderHeight = 20;
  int FooterHeight = 10;

  // Builds the nodes from the items, measures and repaints.
  void SetItems(const ColorTreeItems& items, bool newFoldersExpanded);
  // Repaints after states were written into the nodes.
  void Redraw();

  // Takes the rows out of the pane into a popup at the control's place, and back.
  void FloatTree();
  void DockBack();
  bool IsFloating() const { return popup_ != nullptr; }

  CWndColorCheckTree_core* core() const { return core_; }
  CWndColorCheckTree_popup* popup() const { return popup_; }

  // Paints the header and footer bars of `window` (the control or the popup).
  void DrawBody(wxWindow& window, wxDC& dc, bool isPopup);

 private:
  friend class CWndColorCheckTree_popup;
  void OnSize();
  void OnMouse(wxMouseEvent& event);
  bool OnSizeGrip(const wxWindow& window, const wxPoint& p) const;
  // The end of the drag that floated the tree: the control gives up the pointer and hides.
  void EndPopupResize();

  ColorCheckTree tree_;
  FontFaces faces_;
  CWndColorCheckTree_core* core_ = nullptr;
  CWndColorCheckTree_popup* popup_ = nullptr;
  int HoverStop = -1, DragStop = -1, HoverOffset = 0, DragOffset = 0;
  bool resizingPopup_ = false;  // the press that floated the tree is still down
};

// The floating window of a tree; resized by its size grip.
class CWndColorCheckTree_popup : public wxFrame {
 public:
  CWndColorCheckTree_popup(CWndColorCheckTree& control);

  // Starts a resize that follows the mouse until the button is released.
  void BeginResize(const wxPoint& screenCursor);
  // Where the pointer holds the bottom right corner, and the size that follows it.
  void SetGrab(const wxPoint& screenCursor);
  void ResizeTo(const wxPoint& screenCursor);

 private:
  void OnMouse(wxMouseEvent& event);

  CWndColorCheckTree& control_;
  int Resizing = 0;
  int GrabDX = 0, GrabDY = 0;
};
