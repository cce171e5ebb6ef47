#pragma once
// The property window: tabs over the settings pages (display, detail 1, detail 2,
// environment, library). The tabs wrap onto as many rows as the window's width needs,
// so that each is in sight. The pages are empty panels until their dialogs fill them.
#include <wx/simplebook.h>

#include "gui/widgets/pane_base.h"
#include "gui/widgets/window_services.h"

class TabRowsStrip;

class CWndProp : public CWndBase {
 public:
  enum { kPaneId = 1023, kTabId = 2101 };
  // The environment page's fast-calculation check boxes, and the page.
  enum {
    kFastCalcFirstId = 1181,
    kFastCalcLastId = 1184,
    kEnvironmentPage = kEnvironmentTab,
    kLibraryPage = kLibraryTab
  };
  explicit CWndProp(wxWindow* parent);

  // The pages, one shown at a time; selecting one is what a click on its tab does.
  wxSimplebook* tabs() const { return tabs_; }
  TabRowsStrip* tabStrip() const { return strip_; }
  // The page panel of a tab (0 to 4).
  wxWindow* page(int index) const { return tabs_->GetPage(index); }
  // The font of the tab texts and of the pages made afterwards.
  void SetTabFont(const wxFont& font);
  // The fast-calculation check boxes are for those who know them: they show only
  // when the environment page comes up with Shift held.
  void ShowFastCalcBoxes(bool shiftHeld);

 private:
  wxSimplebook* tabs_;
  TabRowsStrip* strip_;
};
