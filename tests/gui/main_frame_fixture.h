#pragma once
// A main frame started by the real application object in a folder of its own, with
// helpers to let the toolkit catch up, load an example board, click with the
// display's pointer (a suite that does runs on a display of its own: name it "...OnScreen") and
// count colours in a frame of the board view.
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

#include "gui/app/kalvo_app.h"
#include "tests/support/startup_fixture.h"

class CMainFrame;
class wxWindow;

class MainFrameTest : public StartupFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lets the toolkit handle what is pending for `ms` milliseconds.
  static void Settle(int ms = 20);
  // Loads examples/<name>.kalvo and looks at it from above.
  void LoadExample(const std::string& name);
  // A click of the pointer at a point of a window, with Ctrl held when asked.
  static void ClickAt(wxWindow* window, const wxPoint& client, bool ctrl = false);
  // Pixels of a 400 x 320 frame of the board view within `tolerance` of a colour.
  int ViewPixelsNear(const wxColour& colour, int tolerance = 12);

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
};
