#include "gui/widgets/program_dialog.h"

ProgramDialog::ProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
#ifdef __WXGTK__
  m_deferShow = false;
#endif
  // A dialog grown and moved while shown is laid out by the toolkit once more at its
  // former size when the window manager's answer to the move, which still carries that
  // size, comes after the toolkit asked for the new one. Laid out in that room, the
  // controls would be squeezed below their least size for a moment (the toolkit
  // complains of it); they keep the room they were given until the new size arrives.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    const wxSize now = GetClientSize();
    if (now.x < room_.x || now.y < room_.y) return;
    event.Skip();
  });
}
