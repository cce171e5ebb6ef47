#include "gui/widgets/program_dialog.h"

ProgramDialog::ProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
#ifdef __WXGTK__
  m_deferShow = false;
#endif
}
