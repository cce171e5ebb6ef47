#include "tests/window/laptop_session.h"

#include <glib.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/heat_sink_dialog.h"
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
// the windows on the screen then and, for the few whose source is not mended yet, why.
struct ToolkitComplaint {
  std::string text;
  std::string known;  // empty: a fault the session fails on
};

std::vector<ToolkitComplaint>& ToolkitComplaints() {
  static std::vector<ToolkitComplaint> complaints;
  return complaints;
}

template <typename Dialog>
bool Shown() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (window->IsShown() && dynamic_cast<Dialog*>(window)) return true;
  }
  return false;
}

// The complaints still written by the program, each only from the window it comes from.
std::string KnownComplaint(const std::string& message) {
  const auto has = [&message](const char* part) { return message.find(part) != std::string::npos; };
  int shown = 0;
  for (wxWindow* window : wxTopLevelWindows) shown += window->IsShown();
  if (has("'extra_space >= 0'") && shown == 1 && Shown<CMainFrame>())
    return "the frame's first showing: wx shows it at 2 x 1 pixels before its size";
  if (has("Negative content height") && Shown<CDialogGeometry>())
    return "the board dialog framed by the window manager";
  if (has("failed in GtkRadioButton") && Shown<CDialogDDD>()) return "the heat-sink dialog";
  return {};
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
    ToolkitComplaints().push_back({domain + ": " + message + " (shown: " + shown + ")", KnownComplaint(message)});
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
  // toolkit complain on standard error: a session writes none of that but the few listed
  // with the test's output.
  const std::vector<ToolkitComplaint>& complaints = ToolkitComplaints();
  std::string said, known;
  for (std::size_t i = complaintsBefore_; i < complaints.size(); ++i) {
    const ToolkitComplaint& c = complaints[i];
    (c.known.empty() ? said : known) += "\n  " + c.text + (c.known.empty() ? "" : " [" + c.known + "]");
  }
  EXPECT_TRUE(said.empty()) << "the toolkit complained on standard error:" << said;
  if (!known.empty()) RecordProperty("known_toolkit_complaints", known);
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
