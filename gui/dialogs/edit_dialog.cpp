#include "gui/dialogs/edit_dialog.h"

#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

#include "gui/widgets/scroll_bar_room.h"
#include "gui/widgets/translate_window.h"

EditDialog::EditDialog(wxWindow* parent, const std::string& captionKey)
    : ProgramDialog(parent, wxID_ANY, wxString::FromUTF8(captionKey), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE) {
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      OnCloseRequest();
    } else {
      event.Skip();  // the frame is going: let the dialog be destroyed with it
    }
  });
  // Escape closes the dialog as its close box does, whatever its buttons are called;
  // a cell being typed in a grid of the dialog takes it first, to cancel that typing.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || EditingInGrid()) {
      event.Skip();
      return;
    }
    OnCloseRequest();
  });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, wxID_CANCEL);
  // A dialog whose controls the toolkit does not focus of itself (radio buttons alone)
  // comes up active with no control holding the keys, and would hear Escape only after
  // a click in it: its first control that takes the keys gets them.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) CallAfter([this] { FocusFirstControl(); });
  });
}

void EditDialog::FocusFirstControl() {
  if (!IsActive()) return;
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == this) return;
  if (wxWindow* first = FirstFocusable(this)) first->SetFocus();
}

wxWindow* EditDialog::FirstFocusable(wxWindow* within) {
  for (wxWindow* child : within->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
    if (child->AcceptsFocus()) return child;
    if (wxWindow* inner = FirstFocusable(child)) return inner;
  }
  return nullptr;
}

bool EditDialog::EditingInGrid() const {
  for (wxWindow* w = wxWindow::FindFocus(); w && w != this; w = w->GetParent()) {
    if (auto* grid = dynamic_cast<wxGrid*>(w); grid && grid->IsCellEditControlShown()) return true;
  }
  return false;
}

namespace {

// The windows a sizer holds, at any depth.
void CollectWindows(wxSizer* sizer, std::vector<wxWindow*>& into) {
  if (!sizer) return;
  for (wxSizerItem* item : sizer->GetChildren()) {
    if (item->IsWindow()) into.push_back(item->GetWindow());
    CollectWindows(item->GetSizer(), into);
  }
}

}  // namespace

void EditDialog::FinishControls(wxSizer* buttons) {
  TranslateWindow(this);
  wxSizer* controls = GetSizer();
  if (!controls) return;
  buttons_ = buttons;
  std::vector<wxWindow*> kept;
  CollectWindows(buttons, kept);
  content_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL);
  // The controls go on a panel that the scrolled window moves as one: the toolkit
  // moves every child of a scrolled window, and complains of each hidden one (the
  // fields a type or a choice does not use) on every scroll.
  controls_ = new wxPanel(content_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  std::vector<wxWindow*> children(GetChildren().begin(), GetChildren().end());
  for (wxWindow* child : children) {
    if (child == content_ || child->IsTopLevel()) continue;
    if (std::find(kept.begin(), kept.end(), child) != kept.end()) continue;
    child->Reparent(controls_);
  }
  SetSizer(nullptr, false);  // the sizer goes on, with the panel
  controls_->SetSizer(controls);
  auto* scrolled = new wxBoxSizer(wxVERTICAL);
  scrolled->Add(controls_, 1, wxEXPAND);
  content_->SetSizer(scrolled);
  content_->SetScrollRate(0, FromDIP(8));
  GiveScrollBarItsOwnRoom(content_);
  auto* panel = new wxBoxSizer(wxVERTICAL);
  panel->Add(content_, 1, wxEXPAND);
  if (buttons) panel->Add(buttons, 0, wxEXPAND);
  SetSizer(panel);
  FitContent();
}

void EditDialog::FitContent(int maxClientHeight, int maxClientWidth) {
  if (maxClientWidth >= 0) maxClientWidth_ = maxClientWidth;
  if (!content_) {
    Layout();
    Fit();
    KeepRoom(GetClientSize());
    return;
  }
  if (maxClientHeight >= 0) maxClientHeight_ = maxClientHeight;
  // What is shown of the controls may have changed since the panel last measured them.
  const wxSize need = controls_->GetSizer()->GetMinSize();
  controls_->SetMinSize(need);
  content_->Layout();
  controls_->Layout();
  const wxSize row = buttons_ ? buttons_->GetMinSize() : wxSize(0, 0);
  wxSize client(std::max(need.x, row.x), need.y + row.y);
  content_->SetVirtualSize(need);
  if (maxClientHeight_ > 0 && client.y > maxClientHeight_) {
    // The buttons keep their row; the controls above them scroll, beside their bar.
    client.y = maxClientHeight_;
    client.x = std::max(need.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), row.x);
    content_->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
  } else {
    content_->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  }
  SetClientSize(client);
  KeepRoom(GetClientSize());
  Layout();
  content_->FitInside();
}
