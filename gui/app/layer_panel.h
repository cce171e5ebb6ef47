#pragma once
// The layer list panel: the board's stack-up with a display icon per layer side;
// clicking an icon switches the side's display, clicking a row makes the side active
// (Ctrl adds or removes it, so that both sides of a layer can be active). The main
// frame has two: one docked in its right column and one in a floating window. Which
// diagram and which click zones both use follows the frame's layout flag
// `ShowMsgWindow2` (the docked layout).
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "shell/layer_controls.h"
#include "gui/widgets/layer_stack_painter.h"

class CMainFrame;

class CWndLayers : public wxWindow {
 public:
  CWndLayers(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor);

  // The floating list: a tool window of the main frame, created hidden; closing it
  // hides it.
  static CWndLayers* CreateFloating(CMainFrame& frame, double dpiFactor);

  // A click on row `row`, side `side` (1 parts, 0 wiring) in the selection zone.
  void SelectLayerSide(int row, int side, bool ctrl);
  // No row under the mouse any more.
  void ClearHover();

  int HoverRow = -1;
  int HoverSide = -1;

 private:
  void OnPaint();
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  CMainFrame& frame_;
  LayerStackStyle style_;
};
