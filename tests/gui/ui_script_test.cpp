// The step runner of the window tests: a step that fails while a dialog runs a loop of
// its own ends that dialog, so that the test fails at once with the step's name instead
// of waiting on a window nobody answers until the test is stopped from outside.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <functional>
#include <memory>

#include "tests/gui/ui_script.h"

namespace {

using namespace std::chrono_literals;

TEST(UiScript, AFailedStepEndsTheDialogItFailedIn) {
  struct Case {
    const char* dialog;
    std::function<std::unique_ptr<wxDialog>()> make;
  };
  const Case cases[] = {
      // The toolkit's own: the file dialog is in no list of the program's windows, the
      // message box runs a loop of the toolkit's.
      {"file dialog", [] { return std::make_unique<wxFileDialog>(nullptr, "Open", "", "", "*", wxFD_OPEN); }},
      {"message box", [] { return std::make_unique<wxMessageDialog>(nullptr, "Text", "Title", wxOK | wxCANCEL); }},
      {"dialog", [] { return std::make_unique<wxDialog>(nullptr, wxID_ANY, "Dialog"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    UiScript script;
    script.Then("wait for what never comes", [] { return false; });
    std::unique_ptr<wxDialog> dialog = c.make();
    script.Start();
    const auto start = std::chrono::steady_clock::now();
    dialog->ShowModal();
    // Five seconds of ticks, then the dialog is ended.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_FALSE(script.Succeeded());
    EXPECT_NE(script.Failure().find("step 0 (wait for what never comes)"), std::string::npos) << script.Failure();
  }
}

}  // namespace
