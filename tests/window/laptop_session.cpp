#include "tests/window/laptop_session.h"

#include <glib.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <cstring>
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

namespace {

// What the toolkit and its libraries complained of on standard error: their assertions
// ("size >= 0 failed") and warnings, in order, from the start of the process, each with
// the windows on the screen then.
std::vector<std::string>& ToolkitComplaints() {
  static std::vector<std::string> complaints;
  return complaints;
}

GLogWriterOutput NoteToolkitComplaint(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string domain, message;
    for (gsize i = 0; i < count; ++i) {
      if (fields[i].length >= 0) continue;  // only the texts
      const char* value = static_cast<const char*>(fields[i].value);
      if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = value;
      if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = value;
    }
    std::string shown;
    for (wxWindow* window : wxTopLevelWindows) {
      if (window->IsShown()) shown += (shown.empty() ? "" : ", ") + window->GetLabel().utf8_string();
    }
    ToolkitComplaints().push_back(domain + ": " + message + " (shown: " + shown + ")");
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void LaptopSession::SetUp() {
  // The writer can be set once in a process; every session counts from its own start.
  static const bool listening = (g_log_set_writer_func(&NoteToolkitComplaint, nullptr, nullptr), true);
  (void)listening;
  complaintsBefore_ = ToolkitComplaints().size();
  const wxSize screen = Screen();
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), screen)
      << "KALVO_TEST_SCREEN=" << screen.x << "x" << screen.y << " is not set";
  if (Managed()) {
    ASSERT_TRUE(WaitForWindowManager(0)) << "KALVO_TEST_WINDOW_MANAGER=openbox is not set";
  }
  ASSERT_TRUE(input_.ok()) << "the display has no XTest";
}

void LaptopSession::TearDown() {
  input_.ReleaseHeld();
  // A test may have closed the program already.
  if (app_ && g_pMainFrame && app_->mainFrame()) {
    app_->mainFrame()->Close(true);
    PumpUntil([] { return g_pMainFrame == nullptr; }, 10s);
  }
  // Controls given less room than they need, or sized before they are shown, make the
  // toolkit complain on standard error: a session writes none of that.
  const std::vector<std::string>& complaints = ToolkitComplaints();
  std::string said;
  for (std::size_t i = complaintsBefore_; i < complaints.size(); ++i) said += "\n  " + complaints[i];
  EXPECT_TRUE(said.empty()) << "the toolkit complained on standard error:" << said;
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
