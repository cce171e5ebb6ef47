/*
 * Gives a pane its background colour and keeps painting off child and sibling windows.
 */
#include "gui/widgets/pane_base.h"

const wxColour kPaneColour(240, 240, 240);

CWndBase::CWndBase(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxCLIP_SIBLINGS) {
  SetBackgroundColour(kPaneColour);
}
