/*
 * Builds the tabbed settings window: a book holds one panel per tab, and a separate strip, made
 * from that book, stands above it. Changing to the environment page also decides whether its
 * fast-calculation boxes show.
 */
#include "gui/app/property_window.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "gui/widgets/tab_rows_strip.h"
#include "model/host.h"

CWndProp::CWndProp(wxWindow* parent) : CWndBase(parent, kPaneId) {
  tabs_ = new wxSimplebook(this, kTabId);
  for (const char* key : {"$DISPLAY", "$DETAIL1", "$DETAIL2", "$ENVIRONMENT", "$I/O"}) {
    auto* page = new wxPanel(tabs_);
    page->SetBackgroundColour(kPaneColour);
    tabs_->AddPage(page, wxString::FromUTF8(TranslateText(key)));
  }
  strip_ = new TabRowsStrip(this, *tabs_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(strip_, 0, wxEXPAND);
  sizer->Add(tabs_, 1, wxEXPAND);
  SetSizer(sizer);
  tabs_->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    // Shift is read once, as the page changes; pressing or releasing it afterwards alters nothing
    // until the page is selected again.
    if (event.GetSelection() == kEnvironmentPage) ShowFastCalcBoxes(wxGetKeyState(WXK_SHIFT));
  });
}

void CWndProp::SetTabFont(const wxFont& font) {
  tabs_->SetFont(font);
  strip_->SetFont(font);
  strip_->PlaceTabs();
}

void CWndProp::ShowFastCalcBoxes(bool shiftHeld) {
  wxWindow* holder = nullptr;
  for (int id = kFastCalcFirstId; id <= kFastCalcLastId; ++id) {
    // Ids not found are passed over, so on a page not yet filled holder stays null and no layout
    // runs.
    if (wxWindow* box = page(kEnvironmentPage)->FindWindow(id)) {
      box->Show(shiftHeld);
      holder = box->GetParent();
    }
  }
  // The controls below move up into the room of hidden boxes, or down again: on the
  // scrolled page that holds the boxes' panel.
  for (wxWindow* w = holder; w && w != this; w = w->GetParent()) {
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w)) {
      scrolled->FitInside();
      scrolled->Layout();
      return;
    }
  }
  // Reached when no scrolled window lies between the boxes and this pane.
  if (holder) holder->Layout();
}
