// A calculation the solver stops while the result display is on (an ambient below
// the solver cannot take, as a project file may hold): the message pane says the
// calculation stopped and never that it finished, no temperature of it is shown, and
// result mode stays on, so that putting the ambient right in the environment dialog
// calculates the board again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/button_bar.h"
#include "app/core/button_bar_logic.h"
#include "app/image_button.h"
#include "app/main_frame.h"
#include "app/msg_pane.h"
#include "dialogs/core/environment_form.h"
#include "dialogs/environment_dialog.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "run/run_driver.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/gui/ui_script.h"
#include "view/gl_view.h"

namespace {

class StoppedCalculationOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    GetRunState().Reset();
    app_.host().SetBatchMode(true);  // the stop's message box goes to the pane
    frame_->frameEnv.CALC_NUM = 1;
    frame_->ApplyFrameEnv();
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    GetRunState().Reset();
  }

  void Press(int command) {
    CWndButtonPush* button = frame_->buttonBar()->imageButton(command);
    ASSERT_TRUE(button->buttonEnabled()) << command;
    button->OnPress();
    button->OnRelease();
  }
  // What the message pane took since the last calculation started.
  std::string LastCalculationInPane() {
    const std::string text = frame_->messagePane()->edit()->GetValue().utf8_string();
    const std::size_t start = text.rfind("Starting the calculation of ");
    return start == std::string::npos ? std::string() : text.substr(start);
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
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) count += rgba[i] < 80 && (rgba[i + 1] > 150 || rgba[i + 2] > 150);
    return count;
  }
};

}  // namespace

TEST_F(StoppedCalculationOnScreen, AStopIsNotCalledFinishedAndTheNextEditCalculatesAgain) {
  LoadExample("one_part");
  Document& doc = frame_->doc;
  Press(kCmdResult);
  ASSERT_LT(U1().ResultTmax, 1000) << LastCalculationInPane();
  const int field = TemperaturePixels();
  EXPECT_GT(field, 40000);

  doc.Settings.AtmsTemp = 1e300;  // as a project file may hold it; the dialog refuses it
  doc.Services().Render(doc, kRenderModelChanged);
  frame_->buttonBar()->trigger().OnTimer();
  Settle();
  EXPECT_LT(TemperaturePixels(), 5000);  // no picture of an earlier calculation
  const std::string stopped = LastCalculationInPane();
  EXPECT_NE(stopped.find("Calculation stopped ("), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("//FE"), std::string::npos) << stopped;
  EXPECT_EQ(stopped.find("Calculation finished"), std::string::npos) << stopped;
  EXPECT_EQ(U1().ResultTmax, kNoResult);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);

  // The ambient put right: the dialog's OK is an edit like any other.
  CDialogEnv* env = nullptr;
  UiScript script;
  script.WaitFor(env)
      .Type([&] { return env->FindWindow(environment_ids::kAmbient); }, "20")
      .Click([&] { return env->FindWindow(wxID_OK); });
  script.Start();
  Press(kCmdEnvironment);  // runs the dialog; the script ends it
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(doc.Settings.AtmsTemp, 20);
  EXPECT_EQ(doc.ModelChanged, 1);
  frame_->buttonBar()->trigger().OnTimer();
  Settle();
  EXPECT_GT(TemperaturePixels(), field / 2);
  const std::string again = LastCalculationInPane();
  EXPECT_NE(again.find("Calculation finished"), std::string::npos) << again;
  EXPECT_GT(U1().ResultTmax, 20);
  EXPECT_LT(U1().ResultTmax, 1000);
}
