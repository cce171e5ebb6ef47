/*
 * Creates the settings pages inside the main frame's property tabs and passes refill and
 * enable-state requests on to them. The constructor sets the tab fonts, makes each page as a child
 * of its tab and keeps a plain pointer to it. The display and the two analysis pages work on the
 * document; the other page works on the application state alone, so it joins the refill but not
 * the enable-state update.
 */
#include "gui/dialogs/property_page_set.h"

#include <wx/sizer.h>

#include "gui/dialogs/property_pages.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "shell/app_state.h"

namespace {
// Fills a tab's panel with one page.
template <typename Page>
Page* Place(wxWindow& tab, Page* page) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(page, 1, wxEXPAND);
  tab.SetSizer(sizer);
  return page;
}
}  // namespace

PropertyPageSet::PropertyPageSet(WindowServices& frame) : services_(frame.dialogServices()) {
  // The pages' controls take the tabs' font when they are made, so that they are sized
  // in the font they are drawn in.
  for (PropertyTab tab : {kDisplayTab, kAnalysis1Tab, kAnalysis2Tab, kEnvironmentTab}) {
    frame.propertyPage(tab).SetFont(frame.fixedFont());
  }
  Document& doc = frame.document();
  AppState& app = frame.appState();
  wxWindow& displayTab = frame.propertyPage(kDisplayTab);
  wxWindow& analysis1Tab = frame.propertyPage(kAnalysis1Tab);
  wxWindow& analysis2Tab = frame.propertyPage(kAnalysis2Tab);
  wxWindow& environmentTab = frame.propertyPage(kEnvironmentTab);
  display = Place(displayTab, new CDialogPropDisplay(&displayTab, doc, services_));
  analysis1 = Place(analysis1Tab, new CDialogPropAnalysis1(&analysis1Tab, doc, services_, app));
  analysis2 = Place(analysis2Tab, new CDialogPropAnalysis2(&analysis2Tab, doc, app.EnvSettings, services_));
  other = Place(environmentTab, new CDialogPropOther(&environmentTab, app, services_));
}

// Nothing is deleted here: the pages are child windows of the tabs, which destroy them.
PropertyPageSet::~PropertyPageSet() = default;

// The board pages also update their enable states as part of this, so no separate call is needed
// after a refill.
void PropertyPageSet::FillFromFrame() {
  display->FillFromFrame();
  analysis1->FillFromFrame();
  analysis2->FillFromFrame();
  other->UpdateControls();
}

void PropertyPageSet::UpdateEnableStates() {
  display->UpdateEnableState();
  analysis1->UpdateEnableState();
  analysis2->UpdateEnableState();
}
