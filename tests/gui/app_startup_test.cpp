#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>

#include <filesystem>

#include "app/core/shell_paths.h"
#include "app/kalvo_app.h"
#include "app/main_frame.h"
#include "app/msg_pane.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AppStartup : public ::testing::Test {
 protected:
  AppStartup() : config_(dir_ / "config" / "Brenic" / "registry.conf") {
    WriteEulaAccepted(config_, "kalvo", "");
    inputs_.exePath = dir_ / "bin" / "kalvo";
    inputs_.configFolder = dir_ / "config";
    inputs_.tempFolder = dir_.path();
    inputs_.userName = "tester";
    inputs_.systemLanguageId = 1033;
  }

  std::string Home() const { return (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/"; }

  // Closes the frame as the user would and lets the window system finish.
  static void CloseFrame(CMainFrame* frame) {
    frame->Close();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  TempDir dir_;
  ConfigStore config_;
  StartupInputs inputs_;
};

}  // namespace

TEST_F(AppStartup, StartsShowsTheFrameAndRemovesTheWorkFolderAtExit) {
  CVTPCBApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), "KALVO Version2 - Build 20191108");
  const wxRect screen = wxDisplay(0u).GetGeometry();
  EXPECT_EQ(frame->GetSize().x, std::min(screen.width, 1150));
  EXPECT_EQ(frame->GetSize().y, std::min(screen.height, 800));
  EXPECT_TRUE(frame->IsShown());

  const std::string work = frame->workFolder();
  EXPECT_EQ(work.rfind(Home(), 0), 0u) << work;
  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_NE(frame->messagePane()->edit()->GetValue().Find("BRENIC_PSEUDO_DEBUGGEE"), wxNOT_FOUND);
  // The panes are laid out in the frame's client area.
  EXPECT_TRUE(frame->pane(CMainFrame::kBoardViewId)->IsShown());
  EXPECT_FALSE(frame->pane(CMainFrame::kControlStripId)->IsShown());

  CloseFrame(frame);
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(Home() + "kalvo.env"));
}

TEST_F(AppStartup, KeepsTheWorkFolderWhenTheSettingsSaySo) {
  fs::create_directories(Home());
  dir_.Write("config/Brenic/KALVO2/kalvo/kalvo.env", "DELETE_AT_END2 = 0\r\nCALC_NUM = 5\r\n");
  CVTPCBApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame* frame = app.mainFrame();
  EXPECT_EQ(frame->frameEnv.CALC_NUM, 5);  // a frame setting read after the frame exists
  const std::string work = frame->workFolder();
  CloseFrame(frame);
  EXPECT_TRUE(fs::is_directory(work));
  const std::string env = TempDir::Read(Home() + "kalvo.env");
  EXPECT_NE(env.find("        DELETE_AT_END2       =  0 \r\n"), std::string::npos);
  EXPECT_NE(env.find("        CALC_NUM             =  5 \r\n"), std::string::npos);
}
