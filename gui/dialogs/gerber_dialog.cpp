#include "gui/dialogs/gerber_dialog.h"

#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <algorithm>

#include "edit/board_view_control.h"
#include "forms/dialog_services.h"
#include "gui/widgets/dialog_room.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "model/host.h"

using namespace gerber_controls;

CDialogEx_GBF0::CDialogEx_GBF0(WindowServices& frame)
    : ProgramDialog(&frame.mainWindow(), wxID_ANY, Wx(TranslateText("$GERBERFILEDLG")), wxDefaultPosition,
                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame),
      services_(frame.dialogServices()) {
  tabs_ = new wxNotebook(this, 1158);
  wiring_ = new CDialogEx_GBF1(tabs_, frame, services_);
  drill_ = new CDialogEx_GBF2(tabs_, frame, services_);
  tabs_->AddPage(wiring_, Wx(TranslateText("$WIRE")), true);
  tabs_->AddPage(drill_, Wx(TranslateText("$TVIA")));
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(tabs_, 1, wxEXPAND | wxALL, FromDIP(4));
  SetSizerAndFit(all);

  // The frame the window manager draws around the dialog is known once it has shown it
  // the first time (a resizable dialog's is thicker than other windows'): the dialog
  // keeps to the screen with that frame around it.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    const wxSize frame = GetSize() - GetClientSize();
    if (!IsShownOnScreen() || frame == fittedFrame_) return;
    fittedFrame_ = frame;
    CallAfter([this] { FitToScreen(); });
  });
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    RefreshPages(true);
    ConductivityPreview& map = frame_.boardViewControl().Conductivity();
    map.CondPreviewTab = CurrentTab();
    if (map.ShowCondPreview) services_.Commit(Change::Display);
  });
  // The close box and Escape hide the dialog and end the preview.
  const auto hide = [this] {
    if (ConductivityPreview& map = frame_.boardViewControl().Conductivity(); map.ShowCondPreview) {
      map.ShowCondPreview = 0;
      services_.Commit(Change::Display);
    }
    Hide();
  };
  Bind(wxEVT_CLOSE_WINDOW, [hide](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    hide();
  });
  Bind(
      wxEVT_BUTTON, [hide](wxCommandEvent&) { hide(); }, wxID_CANCEL);
  // The dialog has no Cancel button for the toolkit to press on Escape; a cell being
  // edited in place keeps its Escape.
  Bind(wxEVT_CHAR_HOOK, [this, hide](wxKeyEvent& event) {
    const bool editing = wiring_->inPlaceEditor()->IsShown() || drill_->inPlaceEditor()->IsShown();
    if (event.GetKeyCode() != WXK_ESCAPE || editing) {
      event.Skip();
      return;
    }
    hide();
  });
}

void CDialogEx_GBF0::FitToScreen() {
  // On a screen narrower than the lists' columns the lists scroll sideways instead, so
  // that the dialog keeps to the screen with Apply and Close in reach, and no control is
  // squeezed below its least size.
  // The same on a screen lower than the dialog: the lists show fewer rows at a time.
  GerberPagePanel* const pages[] = {wiring_, drill_};
  bool changed = false;
  for (GerberPagePanel* page : pages) changed = page->LimitListSize(page->ListSizeWanted()) || changed;
  if (changed) Relayout();
  const wxSize excess = GetSizer()->GetMinSize() - DialogClientRoom(*this);
  if (excess.x <= 0 && excess.y <= 0) return;
  for (GerberPagePanel* page : pages) {
    const wxSize wanted = page->ListSizeWanted();
    // Never below a few rows and the first columns.
    const wxSize least = FromDIP(wxSize(300, 90));
    page->LimitListSize(wxSize(std::max(wanted.x - std::max(excess.x, 0), least.x),
                               std::max(wanted.y - std::max(excess.y, 0), least.y)));
  }
  Relayout();
}

void CDialogEx_GBF0::Relayout() {
  tabs_->InvalidateBestSize();
  SetMinSize(wxDefaultSize);
  GetSizer()->SetSizeHints(this);
}

int CDialogEx_GBF0::CurrentTab() const { return tabs_->GetSelection() == 1 ? 1 : 0; }

void CDialogEx_GBF0::RefreshPages(bool keepRows) {
  wiring_->RefreshList(keepRows);
  drill_->RefreshList(keepRows);
  wiring_->FillGeneral();
  drill_->FillGeneral();
}

void CDialogEx_GBF0::Open() {
  const wxRect window = frame_.mainWindow().GetScreenRect();
  Move(window.GetLeft(), window.GetTop() + FromDIP(200));
  FitBoardToArtwork(frame_.document(), services_);
  // A board the size dialog has just set up, not confirmed yet, has never been shown:
  // the view looks at it from above, so that the copper imported here is seen on it.
  if (frame_.document().Settings.isDoneInit == 0) {
    services_.SetProjection();
    services_.SetStandardView(0);
  }
  RefreshPages(false);
  drill_->FillConnectionLayers();
  FitToScreen();
  Show();
  Raise();
}
