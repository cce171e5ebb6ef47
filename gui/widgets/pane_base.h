#pragma once
// Panes of the main window: plain child windows painted in the pane colour. Panes
// that other parts of the program fill (board view, model tree, control strip, layer
// panel) start as these.
#include <wx/window.h>

extern const wxColour kPaneColour;  // RGB(240, 240, 240)

class CWndBase : public wxWindow {
 public:
  CWndBase(wxWindow* parent, wxWindowID id);
};
