// The import windows on a laptop's screen (1366 x 768) under a window manager: an IDF
// board loaded through the options dialog hands over to the board dialog, once, which shows
// the whole of itself and the board file's thickness, shared by the insulating layers
// in the digits the dialogs show lengths with, and the board then shows its parts; a
// long IDF import shows how far it has
// come, and a close of the main window during it ends the program at once; a tall real
// board is previewed whole and its report prints numbers as the dialogs show them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "forms/board_form.h"
#include "forms/idf_import.h"
#include "gui/app/button_bar.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/view/gl_view.h"
#include "import/idf_data.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/owner_drawn_list.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "shell/button_bar_logic.h"
#include "tests/gui/ui_script.h"
#include "tests/window/laptop_session.h"
#include "tests/window/user_input.h"

// Last: the display server's header defines names that others use.
// clang-format off
#include <X11/Xlib.h>
// clang-format on

using namespace std::chrono_literals;

namespace {

class LaptopImport : public LaptopSession {
 protected:
  // The program started without a project, on its empty board.
  void SetUp() override {
    LaptopSession::SetUp();
    if (!HasFatalFailure()) frame_ = &Start();
  }

  CMainFrame* frame_ = nullptr;
};

// A client window named `title` that the display server shows, below `window`; 0 when
// there is none.
Window FindShownWindow(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    const bool named = title == name;
    XFree(name);
    XWindowAttributes attributes;
    if (named && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindShownWindow(display, children[i], title);
  if (children) XFree(children);
  return found;
}

// What the window manager sends when the user clicks a window's close box.
void SendCloseBox(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// An IDF board whose outline is a circle of a million points, as a fine CAD export
// writes it.
void WriteDenseBoard(const std::string& path, int points) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(".HEADER\nBOARD_FILE 3.0 \"test\" 2020/01/01.00:00:00 1\n\"dense\" MM\n.END_HEADER\n", file);
  std::fputs(".BOARD_OUTLINE UNOWNED\n1.6\n", file);
  for (int i = 0; i <= points; ++i) {
    const double angle = 2 * 3.14159265358979323846 * (i % points) / points;
    std::fprintf(file, "0 %.6f %.6f 0\n", 100 + 100 * std::cos(angle), 100 + 100 * std::sin(angle));
  }
  std::fputs(".END_BOARD_OUTLINE\n", file);
  std::fclose(file);
}

}  // namespace

// The user drops an IDF board of a million outline points, sees the import's progress,
// and closes the main window while it runs: the import stops and the program ends
// within seconds, instead of the tens of seconds the whole import takes.
TEST_F(LaptopImport, ALongIdfImportShowsItsProgressAndACloseEndsTheProgram) {
  const std::string board = (dir_ / "dense.emn").string();
  WriteDenseBoard(board, 1000000);
  const std::string mainTitle = frame_->GetTitle().utf8_string();

  // A second hand on the display: it waits for the progress window and then clicks the
  // main window's close box, as the user would.
  std::atomic<bool> progressShown{false}, closeSent{false};
  std::atomic<std::int64_t> closeSentAt{0};
  std::thread user([&] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (FindShownWindow(display, DefaultRootWindow(display), "IDF import")) {
        progressShown = true;
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    if (progressShown) {
      std::this_thread::sleep_for(300ms);  // the user reads it
      if (const Window main = FindShownWindow(display, DefaultRootWindow(display), mainTitle)) {
        closeSentAt = std::chrono::steady_clock::now().time_since_epoch().count();
        SendCloseBox(display, main);
        closeSent = true;
      }
    }
    XCloseDisplay(display);
  });

  wxArrayString files;
  files.Add(wxString::FromUTF8(board));
  static_cast<wxFileDropTarget*>(frame_->boardView()->GetDropTarget())->OnDropFiles(10, 10, files);
  const bool ended = PumpUntil([] { return g_pMainFrame == nullptr; }, 60s);
  const auto endedAt = std::chrono::steady_clock::now().time_since_epoch().count();
  user.join();

  ASSERT_TRUE(progressShown) << "no window showed the import's progress";
  ASSERT_TRUE(closeSent) << "the main window was not found to close";
  ASSERT_TRUE(ended) << "the program did not end after its window was closed";
  const double seconds = static_cast<double>(endedAt - closeSentAt) * std::chrono::steady_clock::period::num /
                         std::chrono::steady_clock::period::den;
  EXPECT_LT(seconds, 5.0) << "the close took effect only after " << seconds << " s";
}

// Counts the board dialogs that open.
class BoardDialogsOpened : public wxEventFilter {
 public:
  BoardDialogsOpened() { wxEvtHandler::AddFilter(this); }
  ~BoardDialogsOpened() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_INIT_DIALOG && dynamic_cast<CDialogGeometry*>(event.GetEventObject())) ++count;
    return Event_Skip;
  }
  int count = 0;
};

// An IDF board loaded through the windows, from the board dialog's Import: the board
// dialog opens once more, shows all of itself and the file's thickness, and once it is
// confirmed the board shows the parts the file placed, on both sides; choosing the first
// layer on the Gerber page to import its copper leaves them shown. Import again with the
// file chooser turned down leaves the board built from the file as it is.
TEST_F(LaptopImport, AnIdfBoardShowsItsBoardDialogWholeAndThenItsParts) {
  const std::string boardFile = std::string(KALVO_TESTDATA_DIR) + "/import/idf/video_idf.emn";
  CWndButtonPush& sizeButton = *frame_->buttonBar()->imageButton(kCmdSizeAndConstitution);
  CDialogEx_IDF& options = frame_->idfDialog();
  const BoardDialogsOpened opened;
  // The board dialog has been open once before, for its Import: the window manager then
  // frames it differently from the first time.
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(300ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(board_ids::kImport); })
        .AnswerFileDialog(boardFile)
        .Then("options shown", [&] { return options.IsShownOnScreen(); });
    script.Start();
    ClickOn(sizeButton);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  EXPECT_EQ(frame_->doc.Settings.IDFstate, 1);
  const int openedBeforeLoad = opened.count;
  UserInput::Pause(300);

  CDialogGeometry* board = nullptr;
  wxRect client, material;
  int materialNeeds = 0;
  std::string thickness, insulation;
  UiScript script;
  script
      .WaitFor(board)
      // A loaded machine may lay the dialog out late: wait for its material row to reach
      // its height, but not past the point where a squeezed dialog would have settled.
      .Then("placed",
            [&, pause = StepPause(500ms), patience = StepPause(10s)]() mutable {
              if (!pause.Over()) return false;
              wxWindow* row = board->FindWindow(board_ids::kMaterial);
              return patience.Over() || row->GetSize().y >= row->GetBestSize().y - 2;
            })
      .Do([&] {
        client = wxRect(board->ClientToScreen(wxPoint(0, 0)), board->GetClientSize());
        material = board->FindWindow(board_ids::kMaterial)->GetScreenRect();
        materialNeeds = board->FindWindow(board_ids::kMaterial)->GetBestSize().y;
        thickness = static_cast<wxTextCtrl*>(board->FindWindow(board_ids::kThickness))->GetValue().utf8_string();
        insulation =
            static_cast<wxTextCtrl*>(board->FindWindow(board_ids::kThicknessEdit + 1))->GetValue().utf8_string();
      })
      .Click([&] { return board->FindWindow(wxID_OK); })
      .Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
  script.Start();
  ClickOn(*options.FindWindow(wxID_OK));  // "Load file"
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_TRUE(client.Contains(material)) << "Material setting at " << material.y << " to " << material.GetBottom()
                                         << ", the dialog's inside to " << client.GetBottom();
  // Not squeezed to a sliver by the window manager's frame.
  EXPECT_GE(material.height, materialNeeds - 2) << "Material setting is cut";
  EXPECT_EQ(thickness, "1.6002");
  EXPECT_EQ(insulation, "0.486733");  // (1.6002 - 4 x 0.035) / 3

  // The parts the file placed, and every layer that holds one shows its parts.
  const Document& doc = frame_->doc;
  ASSERT_TRUE(PumpUntil([&] { return doc.Settings.IDFstate == 3; }, 30s));
  UserInput::Pause(500);  // time for a board dialog opened twice to show
  EXPECT_EQ(opened.count - openedBeforeLoad, 1) << "board dialogs opened after Load";
  EXPECT_EQ(UiScript::Shown<CDialogGeometry>(), nullptr);
  int parts = 0;
  for (const auto& layer : doc.Layers) {
    int held = 0;
    for (const auto& object : layer->Objects) held += object->HasTag(tags::kPart);
    parts += held;
    if (held > 0) {
      EXPECT_EQ(layer->isDrawParts, 1) << layer->LayerName << " hides the " << held << " parts it got";
    }
  }
  EXPECT_GT(parts, 10);

  CDialogEx_GBF0& gerber = *frame_->gerberDialog();
  gerber.Open();
  ASSERT_TRUE(PumpUntil([&] { return gerber.wiringPage().IsShownOnScreen(); }, 10s));
  UserInput::Pause(300);
  CListCtrl2& list = *gerber.wiringPage().list();
  const wxRect rows = list.rowsWindow()->GetScreenRect();
  input_.Click(wxPoint(rows.x + rows.width / 2, rows.y + list.RowHeight() / 2));  // the row of L1
  ASSERT_TRUE(PumpUntil([&] { return doc.Settings.CurLayer == 0 && doc.Layers[0]->UseHaisenOnly == 1; }, 5s));
  EXPECT_EQ(doc.Layers[0]->isDrawParts, 1) << "L1 Part hidden by the choice of its copper";
  gerber.Hide();

  UiScript again;
  board = nullptr;
  again.WaitFor(board)
      .Click([&] { return board->FindWindow(board_ids::kImport); })
      .AnswerFileDialog("")
      .Then("the file chooser gone", [pause = StepPause(500ms)]() mutable { return pause.Over(); });
  again.Start();
  ClickOn(sizeButton);
  ASSERT_TRUE(PumpUntil([&] { return again.Done(); }, 60s));
  ASSERT_TRUE(again.Succeeded()) << again.Failure();
  EXPECT_EQ(doc.Settings.IDFstate, 3) << "the board is no longer the IDF file's";
  EXPECT_FALSE(options.IsShown());
}

// The tall StickHub board (16.5 x 40 mm) read from its IDF files: the view shows the
// whole outline while the options are open, and its report prints every number with at
// most the six significant digits the dialogs show (no floating-point noise of the
// exact values a project holds), in tables that fit the page.
TEST_F(LaptopImport, ARealBoardsReportPrintsNumbersAsTheDialogsShowThem) {
  const std::string boardFile = std::string(KALVO_TESTDATA_DIR) + "/import/idf/StickHub_idf.emn";
  // The report opens with the desktop's opener: a stand-in takes it.
  const std::filesystem::path opener = dir_.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", ((dir_ / "bin").string() + ":" + path).c_str(), 1);
  CDialogEx_IDF& options = frame_->idfDialog();
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    script.WaitFor(board)
        .Click([&] { return board->FindWindow(board_ids::kImport); })
        .AnswerFileDialog(boardFile)
        .Then("options shown", [&] { return options.IsShownOnScreen(); });
    script.Start();
    ClickOn(*frame_->buttonBar()->imageButton(kCmdSizeAndConstitution));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  UserInput::Pause(300);
  // Both ends of the tall outline are inside the view.
  CWndGL& view = *frame_->boardView();
  const IdfData& idf = frame_->idfRoad().data();
  const wxSize client = view.GetClientSize();
  for (const double y : {0.0, idf.IDFsizeEY - idf.IDFsizeSY}) {
    const ScreenPoint at = view.viewCamera().ModelToScreen((idf.IDFsizeEX - idf.IDFsizeSX) / 2, y, 0);
    EXPECT_TRUE(at.y >= 0 && at.y <= client.y) << "y " << y << " at pixel " << at.y << " of " << client.y;
  }
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    script.WaitFor(board).Click([&] { return board->FindWindow(wxID_OK); }).Then("closed", [] {
      return UiScript::Shown<CDialogGeometry>() == nullptr;
    });
    script.Start();
    ClickOn(*options.FindWindow(wxID_OK));  // "Load file"
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  ASSERT_TRUE(PumpUntil([&] { return frame_->doc.Settings.IDFstate == 3; }, 30s));
  const std::filesystem::path kept = dir_ / "stickhub.kalvo";
  {
    UiScript script;
    script.AnswerFileDialog(kept.string()).Then("report written", [&] {
      return std::filesystem::exists(dir_ / "stickhub.html");
    });
    script.Start();
    ClickOn(*frame_->buttonBar()->imageButton(kCmdOutput));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 300s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(dir_ / "stickhub.html", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every number of the tables and the text: digits with at most one point.
  const std::regex number(R"([0-9]+(\.[0-9]+)?)");
  int numbers = 0;
  // The program's build number is a name, not a figure.
  const std::string build = std::to_string(BoardSettings::kBuildNum);
  for (auto it = std::sregex_iterator(report.begin(), report.end(), number); it != std::sregex_iterator(); ++it) {
    if (it->str() == build) continue;
    std::string digits = it->str();
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    ++numbers;
    EXPECT_LE(digits.size(), 6u) << it->str() << " at " << it->position();
  }
  EXPECT_GT(numbers, 100);
  EXPECT_NE(report.find("table-layout: fixed"), std::string::npos);
}

namespace {

// A Gerber file of `flashes` round pads, and a drill file of as many holes, on a 0.5 mm
// grid: files that take seconds to read, as a fine board's do.
void WriteArtwork(const std::string& path, bool drill, int count) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(drill ? "M48\nMETRIC,TZ\nT1C0.300\n%\nT1\n" : "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n", file);
  for (int i = 0; i < count; ++i) {
    const int x = i % 200, y = i / 200 % 200;
    if (drill) std::fprintf(file, "X%.1fY%.1f\n", x * 0.5, y * 0.5);
    else std::fprintf(file, "X%dY%dD03*\n", x * 500000, y * 500000);
  }
  std::fputs(drill ? "M30\n" : "M02*\n", file);
  std::fclose(file);
}

// A second hand on the display: waits for the window titled `progressTitle` and then
// clicks the close box of the window titled `closeTitle`, as the user would.
class CloseDuringRead {
 public:
  CloseDuringRead(std::string progressTitle, std::string closeTitle)
      : thread_([this, progressTitle, closeTitle] {
          Display* display = XOpenDisplay(nullptr);
          if (!display) return;
          const auto deadline = std::chrono::steady_clock::now() + 120s;
          while (std::chrono::steady_clock::now() < deadline && !shown) {
            shown = FindShownWindow(display, DefaultRootWindow(display), progressTitle) != 0;
            if (!shown) std::this_thread::sleep_for(20ms);
          }
          if (shown) {
            std::this_thread::sleep_for(300ms);  // the user reads it
            if (const Window target = FindShownWindow(display, DefaultRootWindow(display), closeTitle)) {
              sentAt = std::chrono::steady_clock::now();
              SendCloseBox(display, target);
              sent = true;
            }
          }
          XCloseDisplay(display);
        }) {}
  ~CloseDuringRead() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  std::atomic<bool> shown{false}, sent{false};
  std::chrono::steady_clock::time_point sentAt;

 private:
  std::thread thread_;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The Gerber file goes to the first layer (chosen on the wiring page), the drill file
// to a new drill row.
void ReadThroughGerberPage(CMainFrame& frame, UserInput& input, const std::string& path, bool drill) {
  CDialogEx_GBF0& gerber = *frame.gerberDialog();
  gerber.Open();
  ASSERT_TRUE(PumpUntil([&] { return gerber.wiringPage().IsShownOnScreen(); }, 10s));
  UserInput::Pause(300);
  if (!drill) {
    CListCtrl2& list = *gerber.wiringPage().list();
    const wxRect rows = list.rowsWindow()->GetScreenRect();
    input.Click(wxPoint(rows.x + rows.width / 2, rows.y + list.RowHeight() / 2));  // the row of L1
    ASSERT_TRUE(PumpUntil([&] { return frame.doc.Settings.CurLayer == 0; }, 5s));
  }
  if (drill) gerber.drillPage().ImportFiles({path}, true);
  else gerber.wiringPage().ImportFiles({path}, true);
}

bool HoldsArtwork(const Document& doc) {
  for (const auto& layer : doc.Layers)
    if (layer->Artwork && layer->Artwork->HasData()) return true;
  return !doc.BoardArtworks.empty();
}

// Objects enough that the read lasts well beyond the progress window's showing and the
// user's pause: a read that ended before the close would answer with its findings, and
// the test would wait on that box.
constexpr int kLongReadObjects = 400000;

// The program started on a project with copper layers and no artwork.
class LaptopLongRead : public LaptopSession, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    LaptopSession::SetUp();
    if (!HasFatalFailure()) frame_ = &Start(std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo");
  }

  CMainFrame* frame_ = nullptr;
};

}  // namespace

// The user gives the Gerber page a Gerber or drill file that takes seconds to read, sees
// the read's progress, and closes the main window while it runs: the read stops, takes
// nothing, and the program ends at once instead of after the whole read.
TEST_P(LaptopLongRead, ACloseOfTheMainWindowStopsTheReadAndEndsTheProgram) {
  const bool drill = GetParam();
  const std::string path = (dir_ / (drill ? "fine.drl" : "fine.gtl")).string();
  WriteArtwork(path, drill, kLongReadObjects);
  CloseDuringRead user(TranslateText("$ARTWORKREADTITLE"), frame_->GetTitle().utf8_string());
  const auto start = std::chrono::steady_clock::now();
  ReadThroughGerberPage(*frame_, input_, path, drill);
  const auto readEnded = std::chrono::steady_clock::now();
  // Nothing of the file was taken.
  EXPECT_FALSE(HoldsArtwork(frame_->doc));
  // The program ends without a question (picking the layer's row was no edit); a box
  // shown instead fails the script, which cancels it.
  UiScript script;
  script.Then("the program ends", [] { return g_pMainFrame == nullptr; });
  script.Start();
  const bool ended = PumpUntil([&] { return g_pMainFrame == nullptr || script.Done(); }, 60s) && !g_pMainFrame;
  EXPECT_EQ(script.Failure(), "");
  const auto endedAt = std::chrono::steady_clock::now();
  user.Join();
  ASSERT_TRUE(user.shown) << "no window showed the read's progress";
  ASSERT_TRUE(user.sent) << "the main window was not found to close";
  ASSERT_TRUE(ended) << "the program did not end after its window was closed";
  const double readStopped = Seconds(readEnded - user.sentAt), closed = Seconds(endedAt - user.sentAt);
  std::printf(
      "%s read: %.2f s until the progress window, stopped %.2f s and the program ended %.2f s after the close\n",
      drill ? "drill" : "Gerber", Seconds(user.sentAt - start) - 0.3, readStopped, closed);
  EXPECT_LT(closed, 5.0) << "the close took effect only after " << closed << " s";
}

// Closing the progress window cancels the read: the board stays as it was, the user is
// told, and the program goes on.
TEST_P(LaptopLongRead, ClosingTheProgressWindowCancelsTheReadAndSaysSo) {
  const bool drill = GetParam();
  const std::string path = (dir_ / (drill ? "fine.drl" : "fine.gtl")).string();
  WriteArtwork(path, drill, kLongReadObjects);
  const std::string title = TranslateText("$ARTWORKREADTITLE");
  CloseDuringRead user(title, title);
  std::string said;
  UiScript script;
  script.ReadMessageBox(said).AnswerMessageBox(true);
  script.Start();
  ReadThroughGerberPage(*frame_, input_, path, drill);
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  user.Join();
  ASSERT_TRUE(user.sent) << "the progress window was not found to close";
  EXPECT_EQ(said, FillPlaceholders(TranslateText("$READCANCELLED"), {drill ? "fine.drl" : "fine.gtl"}));
  EXPECT_FALSE(HoldsArtwork(frame_->doc));
  EXPECT_NE(g_pMainFrame, nullptr);
}

INSTANTIATE_TEST_SUITE_P(LaptopGerberAndDrill, LaptopLongRead, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Drill" : "Gerber"; });
