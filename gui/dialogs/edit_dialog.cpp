#include "gui/dialogs/edit_dialog.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

#include "gui/widgets/translate_window.h"

EditDialog::EditDialog(wxWindow* parent, const std::string& captionKey)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(captionKey), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      OnCloseRequest();
    } else {
      event.Skip();  // the frame is going: let the dialog be destroyed with it
    }
  });
  // Escape sends wxID_CANCEL; a modeless dialog hides instead of ending a modal loop.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, wxID_CANCEL);
}

void EditDialog::FinishControls() {
  TranslateWindow(this);
  wxSizer* controls = GetSizer();
  if (!controls) return;
  content_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL);
  std::vector<wxWindow*> children(GetChildren().begin(), GetChildren().end());
  for (wxWindow* child : children) {
    if (child != content_ && !child->IsTopLevel()) child->Reparent(content_);
  }
  SetSizer(nullptr, false);  // the sizer goes on, with the panel
  content_->SetSizer(controls);
  content_->SetScrollRate(0, FromDIP(8));
  auto* panel = new wxBoxSizer(wxVERTICAL);
  panel->Add(content_, 1, wxEXPAND);
  SetSizer(panel);
  FitContent();
}

void EditDialog::FitContent(int maxClientHeight) {
  if (!content_) {
    Layout();
    Fit();
    return;
  }
  if (maxClientHeight >= 0) maxClientHeight_ = maxClientHeight;
  content_->Layout();
  const wxSize need = content_->GetSizer()->GetMinSize();
  wxSize client = need;
  if (maxClientHeight_ > 0 && need.y > maxClientHeight_) {
    client.y = maxClientHeight_;
    client.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  }
  content_->SetVirtualSize(need);
  SetClientSize(client);
  Layout();
  content_->FitInside();
}
