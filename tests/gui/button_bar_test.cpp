/*
 * Exercises the button bar over a real document and a fake calculation that counts its runs. The
 * tests press buttons or hand events straight to the bar, then read the outcome from the ids
 * gathered in commands_, the document or the run count. On an empty document Result and Preview
 * are disabled, so a test that needs them calls MakeBoard first.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "tests/support/commit_log.h"
#include "tests/support/fake_calculation.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "model/messages.h"

namespace {

class ButtonBarTest : public ::testing::Test {
 protected:
  ButtonBarTest() : frame_(nullptr, wxID_ANY, "bar") {
    bar_ = new CDialogBtns(&frame_, doc_, *trigger_, 1, 1.0);
    // Skip lets the event travel on to the bar's own handling; without it a press would be
    // recorded here but never carried out.
    bar_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      commands_.push_back(e.GetId());
      e.Skip();
    });
  }
  ~ButtonBarTest() override { frame_.Destroy(); }

  // A board of two layers, as the board size dialog leaves it.
  void MakeBoard() {
    for (int i = 0; i < 2; ++i) doc_.Layers.push_back(std::make_unique<CObjLayer>());
    doc_.Settings.Dialog_LayerNum = 2;
    doc_.Settings.isDoneInit = 1;
    doc_.Settings.CurLayer = 0;
    bar_->UpdateWorkflowButtons();
  }

  RecordingHost host_;
  Document doc_;
  FakeCalculation calculation_;
  // Members are initialised in declaration order, so doc_ and calculation_ must stay above this
  // line; the constructor body then dereferences the finished trigger.
  std::unique_ptr<CalculationTrigger> trigger_ = calculation_.MakeTrigger(doc_);
  wxFrame frame_;
  CDialogBtns* bar_;
  std::vector<int> commands_;
};

}  // namespace

TEST_F(ButtonBarTest, ReleaseSendsOneCommandAndOnlyWhenEnabled) {
  // A fresh board: nothing to calculate or preview yet.
  for (int command : {kCmdResult, kCmdPreview}) {
    CWndButtonPush* button = bar_->imageButton(command);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->buttonEnabled()) << command;
    // A press on a disabled button must not push it in, and the release after it must send no
    // command.
    button->OnPress();
    EXPECT_FALSE(button->pushed());
    button->OnRelease();
  }
  EXPECT_TRUE(commands_.empty());
  EXPECT_FALSE(bar_->textButton(kCmdPartsList)->IsEnabled());
  EXPECT_FALSE(bar_->textButton(kCmdUndo)->IsEnabled());

  // The board size dialog is the first step.
  CWndButtonPush* size = bar_->imageButton(kCmdSizeAndConstitution);
  ASSERT_TRUE(size->buttonEnabled());
  const wxPoint rest = size->PicturePosition();
  size->OnPress();
  EXPECT_TRUE(size->pushed());
  EXPECT_EQ(size->PicturePosition(), rest + wxPoint(2, 2));  // pushed in
  size->OnRelease();                                         // wherever the release happens
  EXPECT_EQ(commands_, std::vector<int>{kCmdSizeAndConstitution});
  EXPECT_EQ(size->PicturePosition(), rest);

  MakeBoard();
  EXPECT_TRUE(bar_->imageButton(kCmdPreview)->buttonEnabled());
  EXPECT_TRUE(bar_->imageButton(kCmdResult)->buttonEnabled());
}

TEST_F(ButtonBarTest, ResultButtonRunsTheAnalysisAndTheTimerRepeatsIt) {
  MakeBoard();
  CWndButtonPush* result = bar_->imageButton(kCmdResult);
  ASSERT_TRUE(result->buttonEnabled());

  // Created just before the press, so the one expected name comes from the press alone.
  CommitLog log(doc_);
  result->OnPress();
  result->OnRelease();
  EXPECT_EQ(calculation_.runs, 1);
  EXPECT_EQ(doc_.Settings.DrawResult, 1);
  EXPECT_EQ(log.Names(), std::vector<std::string>{"ResultMode"});  // the pages refill on it

  // After a change of values, a tick handed to the bar without starting the timer takes the run
  // count from 1 to 2.
  doc_.Changes.Commit(Change::ObjectValues);
  wxTimer timer;
  wxTimerEvent tick(timer);
  bar_->ProcessWindowEvent(tick);
  EXPECT_EQ(calculation_.runs, 2);
}

TEST_F(ButtonBarTest, UndoAndRedoLoadTheSnapshots) {
  TempDir dir;
  doc_.WorkFolder = dir.path().string() + "/";
  doc_.ProjectName = "board";
  Messages said;
  for (const char* title : {"first", "second"}) {
    doc_.Settings.Title = title;
    doc_.Undo.TakeSnapshot(doc_, said);
  }
  // Goes to the bar directly, whatever the enabled state of the button with that id.
  const auto press = [this](int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    bar_->ProcessWindowEvent(event);
  };
  press(kCmdUndo);
  EXPECT_EQ(doc_.Settings.Title, "first");
  EXPECT_TRUE(bar_->textButton(kCmdRedo)->IsEnabled());
  press(kCmdRedo);
  EXPECT_EQ(doc_.Settings.Title, "second");
  EXPECT_FALSE(bar_->textButton(kCmdRedo)->IsEnabled());
}
