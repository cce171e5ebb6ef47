// The import windows on a laptop's screen (1366 x 768) under a window manager: an IDF
// board loaded through the options dialog hands over to the board dialog, which shows
// the whole of itself and the board file's thickness, shared by the insulating layers
// in the digits the dialogs show lengths with.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>
#include <string>

#include "forms/board_form.h"
#include "gui/app/button_bar.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "shell/button_bar_logic.h"
#include "tests/gui/ui_script.h"
#include "tests/window/laptop_session.h"
#include "tests/window/user_input.h"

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

}  // namespace

TEST_F(LaptopImport, TheBoardDialogOfAnIdfBoardShowsAllOfItselfAndTheFilesThickness) {
  // The board dialog has been open once before: the window manager then frames it
  // differently from the first time.
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(300ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(wxID_CANCEL); })
        .Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
    script.Start();
    ClickOn(*frame_->buttonBar()->imageButton(kCmdSizeAndConstitution));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  wxArrayString files;
  files.Add(wxString::FromUTF8(std::string(KALVO_TESTDATA_DIR) + "/import/idf/video_idf.emn"));
  static_cast<wxFileDropTarget*>(frame_->boardView()->GetDropTarget())->OnDropFiles(10, 10, files);
  CDialogEx_IDF& options = frame_->idfDialog();
  ASSERT_TRUE(PumpUntil([&] { return options.IsShownOnScreen(); }, 30s));
  UserInput::Pause(300);

  CDialogGeometry* board = nullptr;
  wxRect client, material;
  int materialNeeds = 0;
  std::string thickness, insulation;
  UiScript script;
  script.WaitFor(board)
      .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Do([&] {
        client = wxRect(board->ClientToScreen(wxPoint(0, 0)), board->GetClientSize());
        material = board->FindWindow(board_ids::kMaterial)->GetScreenRect();
        materialNeeds = board->FindWindow(board_ids::kMaterial)->GetBestSize().y;
        thickness = static_cast<wxTextCtrl*>(board->FindWindow(board_ids::kThickness))->GetValue().utf8_string();
        insulation =
            static_cast<wxTextCtrl*>(board->FindWindow(board_ids::kThicknessEdit + 1))->GetValue().utf8_string();
      })
      .Click([&] { return board->FindWindow(wxID_CANCEL); })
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
}
