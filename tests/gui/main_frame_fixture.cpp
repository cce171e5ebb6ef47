/*
 * Runs the application for GUI tests without entering its main loop. SetUp starts it and obtains
 * the frame that the other helpers work on, and Settle handles events by hand. Loading and
 * clicking end with a Settle, so a test reads the state after the program has reacted.
 */
#include "tests/gui/main_frame_fixture.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "gui/app/main_frame.h"
#include "model/project_file.h"
#include "gui/view/gl_view.h"
#include "tests/support/project_files.h"

void MainFrameTest::SetUp() {
  ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  frame_ = app_.mainFrame();
  // Fifty rounds of at least 20 ms give the view a second or so to get its context; then the test
  // goes on regardless.
  for (int i = 0; i < 50 && !frame_->boardView()->HasContext(); ++i) Settle();
}

void MainFrameTest::TearDown() {
  if (!frame_) return;  // the test closed it
  frame_->Close(true);
  // wxWidgets puts off deleting a closed top-level window until idle time, hence the idle pass
  // after the pending events.
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

void MainFrameTest::Settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  } while (std::chrono::steady_clock::now() < end);
}

void MainFrameTest::LoadExample(const std::string& name) {
  ASSERT_TRUE(LoadProjectFile(frame_->doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + name + ".kalvo"));
  frame_->boardView()->SetStandardView(0, 0);
  Settle();
}

void MainFrameTest::ClickAt(wxWindow* window, const wxPoint& client, bool ctrl) {
  wxUIActionSimulator sim;
  sim.MouseMove(window->ClientToScreen(client));
  Settle();
  if (ctrl) sim.KeyDown(WXK_CONTROL);
  sim.MouseClick();
  Settle();
  if (ctrl) sim.KeyUp(WXK_CONTROL);
  Settle(40);
}

int MainFrameTest::ViewPixelsNear(const wxColour& c, int tolerance) {
  std::vector<unsigned char> rgba;
  EXPECT_TRUE(frame_->boardView()->RenderOffscreen(400, 320, rgba));
  int count = 0;
  // The bound leaves out an incomplete last pixel, and an empty buffer counts as 0.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (std::abs(rgba[i] - c.Red()) <= tolerance && std::abs(rgba[i + 1] - c.Green()) <= tolerance &&
        std::abs(rgba[i + 2] - c.Blue()) <= tolerance) {
      ++count;
    }
  }
  return count;
}
