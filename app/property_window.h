#pragma once
// The property window: a tab control with the settings pages (display, detail 1,
// detail 2, environment, library). The pages are empty panels until their dialogs
// fill them.
#include <wx/notebook.h>

#include "app/pane_base.h"

class CWndProp : public CWndBase {
 public:
  enum { kPaneId = 1023, kTabId = 2101 };
  // The environment page's fast-calculation check boxes, and the page.
  enum { kFastCalcFirstId = 1181, kFastCalcLastId = 1184, kEnvironmentPage = 3, kLibraryPage = 4 };
  explicit CWndProp(wxWindow* parent);

  wxNotebook* tabs() const { return tabs_; }
  // The page panel of a tab (0 to 4).
  wxWindow* page(int index) const { return tabs_->GetPage(index); }
  // The fast-calculation check boxes are for those who know them: they show only
  // when the environment page comes up with Shift held.
  void ShowFastCalcBoxes(bool shiftHeld);

 private:
  wxNotebook* tabs_;
};
