// An IDF board dropped on the board view of the running program: the options dialog
// over the preview, its check boxes and buttons clicked with synthesized input,
// Cancel leaving the board as it was, Load building the new board.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "import/obj_gerber.h"
#include "draw/obj_gerber_draw.h"
#include "forms/idf_import.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "tests/gui/ui_script.h"
#include "tests/support/startup_fixture.h"
#include "gui/view/gl_view.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kIdfData = std::string(KALVO_TESTDATA_DIR) + "/import/idf/";

class IdfImportOnScreen : public StartupFixture {
 protected:
  void SetUp() override {
    // Artwork as the program makes and draws it.
    InstallArtworkObjects();
    InstallArtworkDrawing();
    ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    frame_ = app_.mainFrame();
    view_ = frame_->boardView();
    app_.host().SetBatchMode(true);  // messages to the pane, nobody to click them away
    for (int i = 0; i < 50 && (view_->viewCamera().numCX <= 0 || !view_->HasContext()); ++i) Pump();
  }

  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    SetDisplayListRelease(nullptr);
    SetArtworkDrawer(nullptr);
    SetArtworkFactory(nullptr);
  }

  static void Pump() {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }

  void Drop(const std::vector<std::string>& files) {
    wxArrayString names;
    for (const std::string& f : files) names.Add(wxString::FromUTF8(f));
    auto* target = dynamic_cast<wxFileDropTarget*>(view_->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->OnDropFiles(10, 10, names));
  }

  // A click on a control of the options dialog, as the user's mouse makes it. The
  // suite runs alone on the display ("OnScreen"), so no window of another test lies
  // under the pointer; the dialog is waited for until the display shows it.
  void Click(int id) {
    wxWindow* control = frame_->idfDialog().FindWindow(id);
    ASSERT_NE(control, nullptr);
    for (int i = 0; i < 200 && !control->IsShownOnScreen(); ++i) Pump();
    ASSERT_TRUE(control->IsShownOnScreen() && control->IsEnabled());
    const wxRect r = control->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(r.GetLeft() + std::min(8, r.GetWidth() / 2), r.GetTop() + r.GetHeight() / 2);
    Pump();
    mouse.MouseClick();
    RunEvents(200);
  }

  // The program's own event loop, as it runs for the user (what a click posts runs
  // from it, not from inside a yield, so modal dialogs it opens run as they do for
  // the user), for `ms` milliseconds or until `done`.
  static void RunEvents(int ms, const std::function<bool()>& done = {}) {
    wxEventLoop loop;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    wxTimer tick;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      // Not while a modal dialog's loop runs inside this one.
      if (wxEventLoopBase::GetActive() != &loop) return;
      if ((done && done()) || std::chrono::steady_clock::now() >= end) loop.Exit();
    });
    tick.Start(10);
    loop.Run();
  }

  // Pixels of the board view in a colour, read back from a frame drawn off screen.
  int PixelsOf(int r, int g, int b) {
    std::vector<unsigned char> rgba;
    EXPECT_TRUE(view_->RenderOffscreen(400, 300, rgba));
    int count = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      count += std::abs(rgba[i] - r) < 12 && std::abs(rgba[i + 1] - g) < 12 && std::abs(rgba[i + 2] - b) < 12;
    }
    return count;
  }

  void LoadArtworkExample() {
    // The example names its Gerber and drill files relative to its folder.
    const fs::path here = fs::current_path();
    fs::current_path(KALVO_SOURCE_DIR "/examples");
    ASSERT_TRUE(LoadProjectFile(frame_->doc, "imported_copper.kalvo"));
    fs::current_path(here);
  }

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
  CWndGL* view_ = nullptr;
};

}  // namespace

TEST_F(IdfImportOnScreen, CancelLeavesTheBoardAndItsDrillArtworkUntouched) {
  LoadArtworkExample();
  ASSERT_FALSE(frame_->doc.BoardArtworks.empty());
  ASSERT_TRUE(frame_->doc.BoardArtworks[0]->HasData());
  const std::string before = ProjectText(frame_->doc);

  Drop({kIdfData + "video_idf.emn", kIdfData + "video_idf.emp"});
  CDialogEx_IDF& options = frame_->idfDialog();
  ASSERT_TRUE(options.IsShown());
  EXPECT_EQ(frame_->doc.Settings.IDFstate, 1);
  EXPECT_EQ(frame_->idf.PlacementCount(), 189);
  // The preview: the outline filled in light green, the part outlines in blue.
  EXPECT_GT(PixelsOf(127, 204, 127), 400 * 300 / 20);
  EXPECT_GT(PixelsOf(0, 127, 255), 100);

  // Unticking "Load dimensions and positions of components" takes the parts out of
  // the preview.
  Click(idf_ids::kLoadParts);
  EXPECT_EQ(frame_->idf.IdfLoadParts, 0);
  EXPECT_EQ(PixelsOf(0, 127, 255), 0);

  Click(wxID_CANCEL);
  EXPECT_FALSE(options.IsShown());
  EXPECT_EQ(frame_->doc.Settings.IDFstate, 0);
  ASSERT_FALSE(frame_->doc.BoardArtworks.empty());
  EXPECT_TRUE(frame_->doc.BoardArtworks[0]->HasData());
  EXPECT_EQ(ProjectText(frame_->doc), before);  // the view's camera included
  EXPECT_EQ(PixelsOf(127, 204, 127), 0);        // no preview any more
}

TEST_F(IdfImportOnScreen, LoadBuildsTheBoardFromTheDroppedFiles) {
  LoadArtworkExample();
  ASSERT_EQ(frame_->doc.BoardArtworks.size(), 1u);
  // A board file dropped alone brings the library file beside it.
  Drop({kIdfData + "StickHub_idf.emn"});
  ASSERT_TRUE(frame_->idfDialog().IsShown());
  EXPECT_EQ(frame_->idf.IdfLibraryPath, kIdfData + "StickHub_idf.emp");
  // Load empties the board and opens the board dialog, whose OK builds the new board.
  UiScript script;
  CDialogGeometry* board = nullptr;
  script.WaitFor(board)
      .Do([&] {
        EXPECT_EQ(frame_->doc.Settings.IDFstate, 2);
        EXPECT_EQ(frame_->doc.LayerCount(), 0);
      })
      .Click([&] { return board->FindWindow(wxID_OK); });
  script.Start();
  Click(wxID_OK);
  RunEvents(20000, [&] { return script.Done() && frame_->doc.Settings.IDFstate == 3; });
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  ASSERT_EQ(frame_->doc.Settings.IDFstate, 3);
  const Document& doc = frame_->doc;
  ASSERT_GE(doc.LayerCount(), 2);
  int parts = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) parts += object->HasTag(tags::kPart);
  }
  EXPECT_EQ(parts, 90);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDX, 16.5, 1e-9);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDY, 40, 1e-9);
  // The old board's drill artwork went with it; the IDF file has no holes.
  ASSERT_EQ(doc.BoardArtworks.size(), 1u);
  EXPECT_EQ(doc.BoardArtworks[0]->OrgPath, kIdfArtworkPath);
}
