/*
 * Starts the whole program inside the test process and checks what a session shows, writes and
 * leaves behind. Each test builds a KalvoApp, calls InitInstance with a command line and the
 * fixture's inputs and settings store, and works on the main frame that results. What a session
 * reads at its start, such as the environment file or the language id, has to be in place before
 * InitInstance. Sessions end through CloseFrame, and checks on what remains on disk come after it.
 * Splash state and the current host outlive a single app object, so the tests that touch them
 * reset or restore them.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/pane_layout.h"
#include "shell/shell_paths.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "gui/app/navigator_panel.h"
#include "gui/app/property_window.h"
#include "gui/app/splash_window.h"
#include "model/project_file.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "gui/dialogs/library_windows.h"
#include "gui/view/gl_view.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

class AppStartup : public StartupFixture {
 protected:
  // The trailing slash is part of the result: callers append file names directly and compare it as
  // the prefix of a work folder. The same folder is spelled out relative to dir_ where kalvo.env
  // is written, so the two spellings have to change together.
  std::string Home() const { return (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/"; }

  // Closes the frame, as a session that ends does (nothing is asked), and lets the
  // window system finish.
  static void CloseFrame(CMainFrame* frame) {
    // A forced close cannot be vetoed by a handler. wxWidgets puts off deleting top-level windows
    // until idle time, hence the idle pass at the end. Treat the frame pointer as dead after this
    // call and copy out beforehand whatever is still needed.
    frame->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
};

}  // namespace

TEST_F(AppStartup, StartsShowsTheFrameAndRemovesTheWorkFolderAtExit) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), "KALVO Version2 - Build 20191108");
  const wxRect screen = wxDisplay(0u).GetGeometry();
  // The wanted size is 1150 x 800, cut to the display on each axis separately: a 1024 x 768 screen
  // gives 1024 x 768, a 1920 x 768 one gives 1150 x 768.
  EXPECT_EQ(frame->GetSize().x, std::min(screen.width, 1150));
  EXPECT_EQ(frame->GetSize().y, std::min(screen.height, 800));
  EXPECT_TRUE(frame->IsShown());

  // Held as a copy because the check that the folder is gone runs after the frame has closed.
  const std::string work = frame->workFolder();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test: the work folder lies below the home folder.
  EXPECT_EQ(work.rfind(Home(), 0), 0u) << work;
  EXPECT_TRUE(fs::is_directory(work));
  // The note about the other platform's graphics driver goes to the run log only.
  EXPECT_EQ(frame->messagePane()->edit()->GetValue().Find("BRENIC_PSEUDO_DEBUGGEE"), wxNOT_FOUND);
  const fs::path runLog = app.host().runLog().path();
  // parent_path() drops the final separator while workFolder() keeps it, so a slash is added
  // before comparing. The log must lie directly in the work folder, not deeper.
  EXPECT_EQ(runLog.parent_path().string() + "/", work);
  EXPECT_NE(TempDir::Read(runLog).find("BRENIC_PSEUDO_DEBUGGEE"), std::string::npos);
  // The panes are laid out in the frame's client area.
  EXPECT_TRUE(frame->pane(CMainFrame::kBoardViewId)->IsShown());
  EXPECT_FALSE(frame->pane(CMainFrame::kControlStripId)->IsShown());

  CloseFrame(frame);
  EXPECT_FALSE(fs::exists(work));
  // Only the work folder goes at exit; the settings file beside it in the home folder has to
  // survive for the next start.
  EXPECT_TRUE(fs::exists(Home() + "kalvo.env"));
}

TEST_F(AppStartup, IconFontsAndEditDialogPlace) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  EXPECT_EQ(frame->GetIcons().GetIconCount(), 3u);
  // An icon bundle may fall back to another size when the requested one is absent, so the width is
  // checked to prove that a real 32 pixel icon is there.
  EXPECT_EQ(frame->GetIcons().GetIcon(32).GetWidth(), 32);
  EXPECT_EQ(frame->messagePane()->edit()->GetFont().GetPointSize(), 9);
  EXPECT_EQ(frame->fixedFont().GetPointSize(), 9);
  EXPECT_EQ(frame->mainFont().GetPointSize(), 9);

  {
    wxDialog dialog(frame, wxID_ANY, "edit", wxDefaultPosition, wxSize(300, 200));
    frame->PlaceEditDialog(dialog);
    // At the board view's right edge, below the button strip and the view's hint lines.
    const wxRect view = frame->boardView()->GetScreenRect();
    // wxRect::GetRight() is the last column inside the rectangle, hence the + 1. For a view
    // starting at x = 400 and 750 wide it returns 1149, so a dialog 300 wide has to start at 850.
    EXPECT_EQ(dialog.GetPosition().x + dialog.GetSize().x, view.GetRight() + 1);
    EXPECT_GT(dialog.GetPosition().y, view.GetTop());
    EXPECT_LT(dialog.GetPosition().y, view.GetTop() + 120);
  }
  CloseFrame(frame);
}

// The menu bar speaks the interface language like every other title of the program;
// the settings page's hidden fast-calculation boxes keep their fixed texts in both.
TEST_F(AppStartup, MenuFollowsTheInterfaceLanguageAndFastCalculationTextsStayFixed) {
  struct Language {
    int systemId;
    const char* help;
  };
  const std::vector<std::string> fixedBoxes = {// ids 1181 to 1184
                                               "\xE9\xAB\x98\xE9\x80\x9F\xE8\xA8\x88\xE7\xAE\x97",
                                               "MAT\xE8\x80\x83\xE6\x85\xAE", "\xE7\xB2\x97\xE8\xA8\x88\xE7\xAE\x97",
                                               "MAP\xE7\xA2\xBA\xE8\xAA\x8D"};
  const Language languages[] = {
      {1033, "&Help"}, {1041, "\xE3\x83\x98\xE3\x83\xAB\xE3\x83\x97(&H)"},  // ヘルプ(&H)
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.systemId);
    // Has to be set before InitInstance, which receives inputs_. Each pass builds a new app, so
    // the second language meets a program started with it, not one switched over.
    inputs_.systemLanguageId = language.systemId;
    KalvoApp app;
    ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    CMainFrame* frame = app.mainFrame();
    // GetMenuLabel keeps the mnemonic marker, so the expected texts contain the ampersand.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0).utf8_string(), language.help);
    wxWindow* page = frame->propertyWindow()->page(CWndProp::kEnvironmentPage);
    for (int k = 0; k < 4; ++k) {
      wxWindow* box = page->FindWindow(CWndProp::kFastCalcFirstId + k);
      ASSERT_NE(box, nullptr) << k;
      EXPECT_EQ(box->GetLabel().utf8_string(), fixedBoxes[k]) << k;
    }
    CloseFrame(frame);
  }
}

TEST_F(AppStartup, KeepsTheWorkFolderWhenTheSettingsSaySo) {
  fs::create_directories(Home());
  // DELETE_AT_END2 = 0 is what keeps the work folder after the close. CALC_NUM rides along to show
  // that a frame setting from the same file arrives too.
  dir_.Write("config/Brenic/KALVO2/kalvo/kalvo.env", "DELETE_AT_END2 = 0\r\nCALC_NUM = 5\r\n");
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  EXPECT_EQ(frame->frameEnv.CALC_NUM, 5);  // a frame setting read after the frame exists
  const std::string work = frame->workFolder();
  CloseFrame(frame);
  EXPECT_TRUE(fs::is_directory(work));
  const std::string env = TempDir::Read(Home() + "kalvo.env");
  // The lines written above have no indentation or padding, so finding this padded form proves
  // that the program wrote the file anew and carried the values over, rather than leaving the
  // input untouched.
  EXPECT_NE(env.find("        DELETE_AT_END2       =  0 \r\n"), std::string::npos);
  EXPECT_NE(env.find("        CALC_NUM             =  5 \r\n"), std::string::npos);
}

// The CSV parts library is read when its dialog first shows, never at the start: a
// library that is a pipe no one writes keeps neither the start nor the window waiting,
// and the dialog says why it took nothing.
TEST_F(AppStartup, TheCsvLibraryIsReadWhenItsDialogFirstShowsAndABadOneIsToldThere) {
  fs::create_directories(Home());
  // Declared before the app, so the pipe is destroyed after it and exists for the whole session.
  const FifoFeeder pipe(dir_ / "parts.csv");
  dir_.Write("config/Brenic/KALVO2/kalvo/kalvo.env", "CSVLIBPATH = " + (dir_ / "parts.csv").string() + "\r\n");
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  CDialogNEWLIB& library = frame->libraryWindows()->libraryDialog();
  EXPECT_FALSE(library.CsvLibraryRead());
  // Remembers the program's own host, so that it can be made current again once the recording one
  // is gone.
  Host& appHost = GetHost();
  std::vector<std::string> boxes;
  {
    RecordingHost recording;
    const BuiltInTexts texts;
    library.Show();
    // The recorder dies at the closing brace, so its messages are copied out for the checks below.
    boxes = recording.messages;
  }
  SetHost(&appHost);
  // True although the library gave nothing: the flag tells that the read was attempted, not that
  // it succeeded.
  EXPECT_TRUE(library.CsvLibraryRead());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find((dir_ / "parts.csv").string()), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("pipe (FIFO)"), std::string::npos) << boxes[0];
  EXPECT_FALSE(pipe.Fed());
  library.Hide();
  CloseFrame(frame);
}

TEST_F(AppStartup, TheBoardViewPaneDrawsALoadedBoard) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  CWndGL* view = frame->boardView();
  ASSERT_EQ(frame->pane(CMainFrame::kBoardViewId), view);
  ASSERT_TRUE(LoadProjectFile(frame->doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo"));
  view->SetStandardView(0, 0);
  // Showing a window takes some turns of the event loop. The wait is limited to 200 turns, so a
  // window that never appears cannot hang the test here.
  for (int i = 0; i < 200 && !view->IsShownOnScreen(); ++i) wxTheApp->Yield(true);
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(view->RenderOffscreen(200, 160, rgba));
  // The middle of the picture shows the top layer's wiring area (0.4, 0.7, 0) or
  // the parts on it, never the white background.
  const unsigned char* centre = &rgba[4 * (80 * 200 + 30)];
  // The sample is row 80 of 160 and column 30 of 200, at four bytes a pixel: offset 4 * (80 * 200
  // + 30) = 64120. Pure white would sum to 765, so anything from 750 up counts as background.
  EXPECT_LT(centre[0] + centre[1] + centre[2], 3 * 250);
  // Green of 0.7 is about 178 out of 255; the tolerance accepts 153 to 203, which leaves room for
  // shading.
  EXPECT_NEAR(centre[1], 178, 25);
  CloseFrame(frame);
}

TEST_F(AppStartup, AgreementIsAskedOnceAndAgainWithTheOption) {
  // A store of its own, in which no acceptance has been recorded yet.
  const ConfigStore fresh(dir_ / "fresh.conf");
  std::vector<std::pair<bool, int>> shown;
  // Every call is a complete session with a new app. Only the store and the list of calls are
  // shared, so an acceptance can reach the next run through the store alone.
  const auto run = [&](std::vector<std::string> args, bool answer) {
    KalvoApp app;
    app.showAgreement = [&](bool readOnly, int language) {
      shown.emplace_back(readOnly, language);
      return answer;
    };
    const bool started = app.InitInstance(args, inputs_, fresh);
    if (started) CloseFrame(app.mainFrame());
    return started;
  };
  EXPECT_FALSE(run({"kalvo", "/nosplash"}, false));  // declined: no program
  EXPECT_FALSE(ReadEulaAccepted(fresh, "kalvo"));
  EXPECT_TRUE(run({"kalvo", "/nosplash"}, true));
  EXPECT_TRUE(ReadEulaAccepted(fresh, "kalvo"));
  EXPECT_TRUE(run({"kalvo", "/nosplash"}, true));  // accepted before: not shown
  EXPECT_TRUE(run({"kalvo", "/Eula", "/nosplash"}, true));
  // Four runs but three showings: the declined one, the accepted one and the one with /Eula. The
  // third run finds the stored acceptance and does not ask.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], std::make_pair(false, 1));
}

TEST_F(AppStartup, SplashStaysUntilTenTicksAfterTheFrame) {
  // The splash state is static and would otherwise carry over from an earlier test in this
  // process, or from the first session below into the second.
  CSplashWnd::ResetForTests();
  {
    KalvoApp app;
    ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CloseFrame(app.mainFrame());
  }
  CSplashWnd::ResetForTests();
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo"}, inputs_, config_));
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  // Stops one tick short of the limit, so with a limit of 10 nine ticks must leave the splash up
  // and the tenth takes it away. The splash pointer is not to be used after that last tick.
  for (int i = 0; i < CSplashWnd::kTickLimit - 1; ++i) splash->Tick();
  EXPECT_EQ(CSplashWnd::Current(), splash);
  splash->Tick();
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  wxTheApp->ProcessIdle();
  CloseFrame(app.mainFrame());
  CSplashWnd::ResetForTests();
}

namespace {

// The held flag is what handlers see when they ask whether the left button is down, and wxWidgets
// counts a motion as dragging only with a button down. It is therefore true for press and move,
// false for release.
wxMouseEvent Mouse(wxEventType type, int x, int y, bool leftHeld) {
  wxMouseEvent event(type);
  event.m_x = x;
  event.m_y = y;
  event.m_leftDown = leftHeld;
  return event;
}

}  // namespace

TEST_F(AppStartup, SplittersMoveThePaneBoundariesWithinTheWindow) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  wxWindow* space = frame->workspace();
  // Sends press, move and release straight to the workspace's handlers, in that order and
  // synchronously, so the new ratios can be read as soon as it returns. The real pointer is not
  // involved.
  const auto drag = [&](int x0, int y0, int x1, int y1) {
    wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, x0, y0, true);
    space->ProcessWindowEvent(down);
    wxMouseEvent move = Mouse(wxEVT_MOTION, x1, y1, true);
    space->ProcessWindowEvent(move);
    wxMouseEvent up = Mouse(wxEVT_LEFT_UP, x1, y1, false);
    space->ProcessWindowEvent(up);
  };
  const PaneLayout before = frame->layout();
  drag(before.Xc, before.S + 50, -100, before.S + 50);  // past the left edge
  EXPECT_EQ(frame->LeftColumnRatio, 0.0);
  // The boundary is grabbed where it lies now, taken from a fresh layout, because the first drag
  // moved it away from before.Xc. The row can be reused.
  drag(frame->layout().Xc, before.S + 50, 5000, before.S + 50);  // past the right edge
  EXPECT_EQ(frame->LeftColumnRatio, 1.0);

  // A new session shows the message pane below the view; with no share it sits
  // collapsed under the view until its boundary is dragged up.
  frame->LeftColumnRatio = 0.25;
  frame->LayoutPanes();
  EXPECT_TRUE(frame->messagePane()->IsShown());
  EXPECT_EQ(frame->ViewHeightRatio, 0.8);
  // A share of 1.0 gives the view the full height, which leaves nothing for the message pane.
  frame->ViewHeightRatio = 1.0;
  frame->LayoutPanes();
  EXPECT_FALSE(frame->messagePane()->IsShown());
  const PaneLayout now = frame->layout();
  // The press lands two pixels above the view's lower boundary and 100 to the right of the column
  // boundary, so it takes hold of the horizontal splitter and not the vertical one.
  drag(now.Xc + 100, now.Vb - 2, now.Xc + 100, now.Vb - 200);
  EXPECT_LT(frame->ViewHeightRatio, 1.0);
  EXPECT_TRUE(frame->messagePane()->IsShown());
  CloseFrame(frame);
}

TEST_F(AppStartup, SystemReportFromTheLiveContextAndTheNavigatorGuide) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  CDialogNAVI* navigator = frame->navigator();
  ASSERT_NE(navigator, nullptr);
  const wxTextCtrl& pane = *frame->messagePane()->edit();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits until both the report's last expected line and a navigator page are there. Events have
  // to be processed meanwhile, or neither would arrive. After 30 seconds the loop gives up and the
  // checks below report what is absent.
  while ((pane.GetValue().Find("CommandLine: ") == wxNOT_FOUND || navigator->shownPage() < 0) &&
         std::chrono::steady_clock::now() < deadline) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }

  // The report's lines in order, each after its time field.
  const CWndGL& view = *frame->boardView();
  ASSERT_GT(view.glFacts().maxTextureSize, 0);
  const std::string vendor = view.glFacts().vendor;
  EXPECT_NE(vendor.find("Mesa"), std::string::npos) << vendor;
  // Fragments to be found within the lines, not whole lines. Graphics values come from the view's
  // own facts, so the list holds on different drivers. The WorkFolder entry names the test's
  // directory, which is not the frame's workFolder() below the home folder.
  const std::vector<std::string> expected = {
      "Current Version is 7001.21300.20191108",
      "Current OS: ",
      "Current Display: DLLBASE=",
      "Current Max Texture Size = " + std::to_string(view.glFacts().maxTextureSize),
      "Current Max Viewport Size = ",
      "Current video card is " + view.glFacts().renderer,
      "VideoDriver: ProviderName: " + vendor,
      "VideoDriver: DriverVersion: " + view.glFacts().version,
      "Video memory: Unknown ",
      "Current HomeFolder: \"" + Home() + "\"  ",
      "Current WorkFolder: \"" + dir_.path().string() + "\"  ",
      "Current Desktop: ",
      "CommandLine: kalvo /nosplash  ",
  };
  std::istringstream lines(pane.GetValue().utf8_string());
  std::size_t next = 0;
  // A single forward pass in which next advances only on a match; other lines may stand between.
  // Order counts: were the Desktop line printed before the WorkFolder line, next would stop at 11
  // of 13 and the failure would name Desktop.
  for (std::string line; next < expected.size() && std::getline(lines, line);) {
    if (line.find(expected[next]) != std::string::npos) ++next;
  }
  EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "") << "\n"
                                   << pane.GetValue();
  EXPECT_EQ(pane.GetValue().Find("Current OS: ??????? "), wxNOT_FOUND);

  // The navigator is hidden, its guide written below the work folder, and its browser
  // on the first English page, from where the links lead on.
  EXPECT_FALSE(navigator->IsShown());
  const fs::path guide = Home() + "NAVI";
  EXPECT_EQ(std::distance(fs::directory_iterator(guide), fs::directory_iterator()), 30);
  ASSERT_EQ(navigator->shownPage(), 0);
  wxHtmlWindow& browser = *navigator->browser();
  EXPECT_TRUE(browser.GetOpenedPage().EndsWith("NAVI_HTML0_E.html")) << browser.GetOpenedPage();
  // The link is relative and resolves against the page now open, so this step relies on the first
  // page having been loaded.
  browser.OnLinkClicked(wxHtmlLinkInfo("NAVI_HTML1_E.html"));
  EXPECT_TRUE(browser.GetOpenedPage().EndsWith("NAVI_HTML1_E.html")) << browser.GetOpenedPage();
  EXPECT_NE(browser.ToText().Find("Size and constitution"), wxNOT_FOUND);

  // Enter closes nothing; the close button hides the panel.
  navigator->Show();
  // A dialog's default handling of wxID_OK would close it, so the button event is sent directly to
  // show that the navigator stays open.
  wxCommandEvent enter(wxEVT_BUTTON, wxID_OK);
  navigator->ProcessWindowEvent(enter);
  EXPECT_TRUE(navigator->IsShown());
  // An unforced close only hides the panel: the frame must still hand out the same object
  // afterwards.
  navigator->Close();
  EXPECT_FALSE(navigator->IsShown());
  EXPECT_EQ(frame->navigator(), navigator);

  CloseFrame(frame);
}
