#pragma once
// The navigator: a narrow panel whose browser shows the built-in guide through the
// modelling steps. The main frame makes it hidden; it writes the guide files at once
// and opens the first page in the interface language a second later, after which the
// browser follows the links the user clicks. Enter does not close it; closing hides it.
#include <wx/timer.h>

#include <string>

#include "gui/widgets/program_dialog.h"
#include "shell/navigator_guide.h"

class wxHtmlWindow;

class CDialogNAVI : public ProgramDialog {
 public:
  enum { kBrowserId = 1715, kTimerId = 301 };

  // `workFolder` is the configured work folder; `language` 0 Japanese, 1 English.
  CDialogNAVI(wxWindow* parent, const std::string& workFolder, int language);

  wxHtmlWindow* browser() const { return browser_; }
  const NaviGuide& guide() const { return guide_; }
  // The guide page opened first, -1 before it is.
  int shownPage() const { return shownPage_; }

 private:
  void OnTimer(wxTimerEvent& event);

  wxHtmlWindow* browser_;
  wxTimer timer_;
  NaviGuide guide_;
  int language_;
  int shownPage_ = -1;
};
