#include "gui/dialogs/property_page_set.h"

#include <wx/sizer.h>

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/property_window.h"
#include "gui/dialogs/frame_dialog_services.h"
#include "gui/dialogs/property_pages.h"

namespace {
// Fills a tab's panel with one page.
template <typename Page>
Page* Place(CWndProp& prop, int tab, Page* page) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(page, 1, wxEXPAND);
  prop.page(tab)->SetSizer(sizer);
  return page;
}
}  // namespace

CPropertyPageSet::CPropertyPageSet(CMainFrame& frame) : services_(std::make_unique<FrameDialogServices>(frame)) {
  CWndProp& prop = *frame.propertyWindow();
  // The pages' controls take the tabs' font when they are made, so that they are sized
  // in the font they are drawn in.
  for (int tab : {0, 1, 2, int(CWndProp::kEnvironmentPage)}) prop.page(tab)->SetFont(prop.tabs()->GetFont());
  display = Place(prop, 0, new CDialogPropDisplay(prop.page(0), frame.doc, *services_));
  analysis1 = Place(prop, 1, new CDialogPropAnalysis1(prop.page(1), frame.doc, *services_, theApp().state()));
  analysis2 = Place(prop, 2, new CDialogPropAnalysis2(prop.page(2), frame.doc, theApp().state().EnvSettings, *services_));
  other = Place(prop, CWndProp::kEnvironmentPage,
                new CDialogPropOther(prop.page(CWndProp::kEnvironmentPage), theApp().state(), *services_));
}

CPropertyPageSet::~CPropertyPageSet() = default;

void CPropertyPageSet::FillFromFrame() {
  display->FillFromFrame();
  analysis1->FillFromFrame();
  analysis2->FillFromFrame();
  other->UpdateControls();
}

void CPropertyPageSet::UpdateEnableStates() {
  display->UpdateEnableState();
  analysis1->UpdateEnableState();
  analysis2->UpdateEnableState();
}
