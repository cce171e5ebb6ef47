#include "gui/widgets/program_dialog.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "gui/widgets/window_placement.h"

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
    KeepOnScreen();
  });
}

bool ProgramDialog::Show(bool show) {
  if (!show && IsShownOnScreen()) cameUp_ = GetScreenPosition();
  const wxPoint asked = GetPosition();
  const bool changed = wxDialog::Show(show);
  if (!changed || !show) return changed;
  // The toolkit asks the manager for the place again at each showing, and a manager
  // under load now and then answers with a place of its own, a border's width and half
  // a title bar away: at each opening the dialog would stand a little elsewhere. Asked
  // for the same place as before, it goes back where it came up (or where the user left
  // it); asked for a new one (the view has moved, the dialog grew), the new one holds.
  if (asked_ && cameUp_ && *asked_ == asked) KeepProgramPlacement(*this, *cameUp_);
  asked_ = asked;
  return changed;
}

void ProgramDialog::KeepOnScreen() {
  // A dialog that grew while shown (more layers, a list opened beside its fields) moves
  // up or left as far as it takes to keep its buttons in the work area.
  // Looked at once the size has settled, where the dialog is then: a move the program
  // made meanwhile (a dialog placed anew as it opens) is not undone.
  if (!IsShownOnScreen()) return;
  CallAfter([this] {
    if (!IsShownOnScreen()) return;
    const wxRect rect = GetScreenRect();
    const wxPoint inside = PlaceInside(rect, WorkAreaOf(*this));
    if (inside != rect.GetPosition()) Move(inside);
  });
}

void ProgramDialog::WidenForTitle() {
  // Title bars are drawn in a bold face about the size of the dialogs' text; the
  // manager's buttons and margins take a few of its lines' heights beside it.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.MakeBold();
  wxClientDC dc(this);
  dc.SetFont(font);
  const wxSize text = dc.GetTextExtent(GetTitle());
  const int width = text.x + 6 * text.y;
  if (GetSize().x >= width) return;
  SetSize(width, GetSize().y);
  SetMinSize(GetSize());
}
