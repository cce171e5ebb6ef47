#include "tests/window/laptop_session.h"

#include <wx/display.h>

#include <string>
#include <vector>

#include "gui/view/gl_view.h"

using namespace std::chrono_literals;

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    UserInput::Pause(5);
  }
  return true;
}

void LaptopSession::SetUp() {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1366, 768)) << "KALVO_TEST_SCREEN=1366x768 is not set";
  ASSERT_TRUE(WaitForWindowManager(0)) << "KALVO_TEST_WINDOW_MANAGER=openbox is not set";
  ASSERT_TRUE(input_.ok()) << "the display has no XTest";
}

void LaptopSession::TearDown() {
  input_.ReleaseHeld();
  // A test may have closed the program already.
  if (app_ && g_pMainFrame && app_->mainFrame()) {
    app_->mainFrame()->Close(true);
    PumpUntil([] { return g_pMainFrame == nullptr; }, 10s);
  }
}

CMainFrame& LaptopSession::Start(const std::filesystem::path& project) {
  app_ = std::make_unique<KalvoApp>();
  std::vector<std::string> arguments = {"kalvo", "/nosplash"};
  if (!project.empty()) arguments.push_back(project.string());
  EXPECT_TRUE(app_->InitInstance(arguments, inputs_, config_));
  CMainFrame& started = *app_->mainFrame();
  EXPECT_TRUE(PumpUntil(
      [&] { return !app_->host().batchMode() && started.boardView()->HasContext() && started.IsShownOnScreen(); }));
  UserInput::Pause(300);  // the window manager's placement
  return started;
}

void LaptopSession::ClickOn(const wxWindow& window) {
  const wxRect r = window.GetScreenRect();
  input_.Click(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}
