// Calculations that cannot end while the result display is on: an ambient temperature
// no calculation can take (a project file may hold one) is named before the solver
// runs, and a solver that stops is said to have stopped, never to have finished. Either
// way no picture of an earlier calculation stays, result mode stays on, and putting the
// ambient right in the environment dialog calculates the board again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "shell/button_bar_logic.h"
#include "gui/widgets/image_button.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "forms/environment_form.h"
#include "gui/dialogs/environment_dialog.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "run/run_driver.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/gui/ui_script.h"
#include "gui/view/gl_view.h"

namespace {

class StoppedCalculationOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    app_.host().SetBatchMode(true);  // the stop's message box goes to the pane
    frame_->frameEnv.CALC_NUM = 1;
    frame_->ApplyFrameEnv();
  }

  void Press(int command) {
    CWndButtonPush* button = frame_->buttonBar()->imageButton(command);
    ASSERT_TRUE(button->buttonEnabled()) << command;
    button->OnPress();
    button->OnRelease();
  }
  std::string Pane() { return frame_->messagePane()->edit()->GetValue().utf8_string(); }
  // The timer's calculation of an edit made; what the message pane took meanwhile.
  std::string CalculateEdit() {
    const std::size_t before = Pane().size();
    frame_->doc.Changes.Commit(Change::ObjectValues);
    frame_->buttonBar()->trigger().Tick();
    Settle();
    return Pane().substr(before);
  }
  const CPartObj& U1() {
    for (const auto& layer : frame_->doc.Layers)
      for (const auto& object : layer->Objects)
        if (object->LongName == "U1") return *object;
    ADD_FAILURE() << "no U1";
    return *frame_->doc.Layers[0]->Objects[0];
  }
  // Pixels of a 400 x 320 frame of the board view in the blue to green of a temperature
  // field; the colour legend alone has a few thousand.
  int TemperaturePixels() {
    std::vector<unsigned char> rgba;
    EXPECT_TRUE(frame_->boardView()->RenderOffscreen(400, 320, rgba));
    int count = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      count += rgba[i] < 80 && (rgba[i + 1] > 150 || rgba[i + 2] > 150);
    return count;
  }
};

}  // namespace

TEST_F(StoppedCalculationOnScreen, NoStopIsCalledFinishedAndTheNextEditCalculatesAgain) {
  LoadExample("one_part");
  Document& doc = frame_->doc;
  Press(kCmdResult);
  ASSERT_LT(U1().ResultTmax, 1000) << Pane();
  const int field = TemperaturePixels();
  EXPECT_GT(field, 40000);
  const auto noResultShown = [&] {
    EXPECT_LT(TemperaturePixels(), 5000);  // no picture of an earlier calculation
    EXPECT_EQ(U1().ResultTmax, kNoResult);
    EXPECT_EQ(doc.Settings.DrawResult, 1);
    EXPECT_EQ(doc.AutoRecalc, 1);
  };

  doc.Settings.AtmsTemp = 1e300;  // as a project file may hold it; the dialog refuses it
  const std::string refused = CalculateEdit();
  EXPECT_NE(refused.find("Board, Ambient temperature = 1e+300."), std::string::npos) << refused;
  EXPECT_EQ(refused.find("Calculation finished"), std::string::npos) << refused;
  noResultShown();

  // The ambient put right: the dialog's OK is an edit like any other.
  CDialogEnv* env = nullptr;
  UiScript script;
  script.WaitFor(env).Type([&] { return env->FindWindow(environment_ids::kAmbient); }, "20").Click([&] {
    return env->FindWindow(wxID_OK);
  });
  script.Start();
  Press(kCmdEnvironment);  // runs the dialog; the script ends it
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(doc.Settings.AtmsTemp, 20);
  EXPECT_TRUE(doc.ModelChanged());
  const std::size_t before = Pane().size();
  frame_->buttonBar()->trigger().Tick();
  Settle();
  EXPECT_GT(TemperaturePixels(), field / 2);
  EXPECT_NE(Pane().substr(before).find("Calculation finished"), std::string::npos) << Pane().substr(before);
  EXPECT_GT(U1().ResultTmax, 20);
  EXPECT_LT(U1().ResultTmax, 1000);

  // A solver that stops on what it is given.
  GetRunState().Solver = [](const std::string&, const std::string& list, const std::string&, const std::string&,
                            const std::string&) {
    std::ofstream(list) << " //FE458//.. INVALID INPUT DATA FOR(AENT_REGION) COMMAND\r\n";
    return 458;
  };
  const std::string stopped = CalculateEdit();
  EXPECT_NE(stopped.find("Calculation stopped ("), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("//FE458"), std::string::npos) << stopped;
  EXPECT_EQ(stopped.find("Calculation finished"), std::string::npos) << stopped;
  noResultShown();
}

// Closing the window in result mode with an edit not calculated yet: the window goes
// when the toolkit next has time, and its timer no longer calculates in the meantime
// (in a work folder the close may just have removed).
TEST_F(StoppedCalculationOnScreen, ClosingTheWindowEndsTheCalculationsOfItsTimer) {
  LoadExample("one_part");
  Press(kCmdResult);
  ASSERT_LT(U1().ResultTmax, 1000) << Pane();
  frame_->doc.Changes.Commit(Change::ObjectValues);
  ASSERT_TRUE(frame_->doc.ModelChanged());
  CDialogBtns* bar = frame_->buttonBar();
  ASSERT_TRUE(bar->CalculationsScheduled());
  frame_->Close(true);
  EXPECT_FALSE(bar->CalculationsScheduled());
  frame_ = nullptr;
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// A file took the place of the work folder while the program ran (tests run as the
// superuser, who writes into any folder): Result says why it cannot calculate, naming
// the folder, at the moment it is pressed.
TEST_F(StoppedCalculationOnScreen, ResultSaysWhyTheWorkFolderCannotBeWritten) {
  LoadExample("one_part");
  std::string folder = frame_->doc.WorkFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "a file where the work folder was";
  const std::size_t before = Pane().size();
  Press(kCmdResult);
  Settle();
  const std::string said = Pane().substr(before);
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  EXPECT_NE(said.find("its files cannot be written into the work folder " + folder + "/ (Not a directory)"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("Calculation finished"), std::string::npos) << said;
  EXPECT_EQ(U1().ResultTmax, kNoResult);
}
