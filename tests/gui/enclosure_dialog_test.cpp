// The enclosure dialog in the running program: a new size changes the estimate shown
// and, after OK, the board's enclosure air temperature, which the next calculation's
// solver input gives the air inside; a size of 0 is refused; Preview then Cancel restores
// every value; the environment dialog's OK gives its ambient temperature to the board
// and estimates the enclosure again, and the dialog pictures the board's orientations.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "shell/button_bar_logic.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "forms/enclosure_form.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "forms/environment_form.h"
#include "model/document.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/gui/screen_pixels.h"
#include "tests/gui/ui_script.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/support/project_files.h"

using namespace enclosure_ids;

namespace {

class EnclosureDialogOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    app_.host().SetBatchMode(true);  // messages to the pane, nobody has to answer
    ASSERT_TRUE(LoadProjectFile(frame_->doc, std::string(KALVO_SOURCE_DIR) + "/examples/enclosure.kalvo"));
    frame_->buttonBar()->UpdateWorkflowButtons();
  }
  std::function<void()> PressEnclosure() {
    return [this] {
      CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdEnclosure);
      ASSERT_TRUE(button->buttonEnabled());
      button->OnPress();
      button->OnRelease();
    };
  }
  std::string PaneText() { return frame_->messagePane()->edit()->GetValue().utf8_string(); }
  std::string TextOf(int id) { return static_cast<wxTextCtrl*>(dialog().FindWindow(id))->GetValue().utf8_string(); }
  CDialogCCC& dialog() { return frame_->editDialogs()->enclosure(); }
  UiScript::Locate Field(int id) {
    return [this, id] { return dialog().FindWindow(id); };
  }
};

// The temperature of the air around the board's fixed-temperature node in a solver
// input: the number after "1.0E+10" in the source region; NaN when there is none.
double InsideAirOf(const std::string& sFile) {
  std::ifstream in(sFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    double temperature = 0;
    if (words >> first && first == "1.0E+10" && words >> temperature) return temperature;
  }
  return NAN;
}

}  // namespace

TEST_F(EnclosureDialogOnScreen, ANewSizeChangesTheEstimateAndPreviewThenCancelRestoresIt) {
  Document& doc = frame_->doc;
  const EnclosureValues untouched = EnclosureValuesOf(doc.Settings);
  double air = 0;
  std::string heat;
  UiScript script;
  script.Do(PressEnclosure())
      .Then("shown", [&] { return dialog().IsShown(); })
      .Do([&] {
        air = doc.CaseAirTemp;
        heat = TextOf(kTotalHeat);
        EXPECT_EQ(TextOf(kSizeX), "114");
        EXPECT_FALSE(dialog().FindWindow(kApply)->IsEnabled());
      })
      .Type(Field(kSizeX), "300")
      .Then("apply enabled", [&] { return dialog().FindWindow(kApply)->IsEnabled(); })
      .Do([&] { EXPECT_EQ(doc.Settings.Case_DX, 114); })
      .Click(Field(kPreview))
      .Then("previewed", [&] { return doc.Settings.Case_DX == 300; })
      .Do([&] { EXPECT_LT(doc.CaseAirTemp, air); })
      .Click(Field(1123))
      .Then("hidden", [&] { return !dialog().IsShown(); });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  // The enclosure settings as they were (the preview's camera flight is the view's own).
  EXPECT_EQ(EnclosureValuesOf(doc.Settings), untouched);
  EXPECT_EQ(doc.CaseAirTemp, air);
  EXPECT_EQ(doc.Settings.PreviewMode, 0);

  // An enclosure of no height is refused: the message, and the field to correct.
  UiScript ok;
  ok.Do(PressEnclosure())
      .Then("shown again", [&] { return dialog().IsShown(); })
      .Type(Field(kSizeZ), "0")
      .Click(Field(kOk))
      .Then("refused",
            [&] {
              return PaneText().find("Outline size Z: Enter a number greater than zero and at most 1e+6.") !=
                     std::string::npos;
            })
      .Do([&] {
        EXPECT_TRUE(dialog().IsShown());
        EXPECT_EQ(doc.Settings.Case_DZ, 30);
        EXPECT_EQ(static_cast<wxTextCtrl*>(dialog().FindWindow(kSizeZ))->GetStringSelection(), "0");
      })
      .Type(Field(kSizeZ), "30")
      .Type(Field(kSizeX), "300")
      .Click(Field(kOk))
      .Then("hidden after OK", [&] { return !dialog().IsShown(); });
  ASSERT_TRUE(ok.RunToEnd()) << ok.Failure();
  EXPECT_EQ(doc.Settings.Case_DX, 300);
  EXPECT_LT(doc.CaseAirTemp, air);  // a larger box: cooler air inside

  // Result: the solver input written for the calculation carries that air.
  frame_->frameEnv.CALC_NUM = 1;
  frame_->ApplyFrameEnv();
  wxCommandEvent result(wxEVT_BUTTON, kCmdResult);
  result.SetEventObject(frame_->buttonBar());
  frame_->buttonBar()->ProcessWindowEvent(result);
  const PassFiles files = PassFileNames(doc.WorkFolder, doc.Settings.Title, 1, 1);
  EXPECT_NEAR(InsideAirOf(files.s), doc.CaseAirTemp, 1e-9) << files.s;
  EXPECT_LT(InsideAirOf(files.s), air);
}

TEST_F(EnclosureDialogOnScreen, TheEnvironmentDialogsOkSetsTheAmbientAndTheInsideAir) {
  Document& doc = frame_->doc;
  const double rise = doc.CaseAirTemp - doc.Settings.AtmsTemp;
  CDialogEnv* env = nullptr;
  UiScript script;
  script.WaitFor(env).Type([&] { return env->FindWindow(environment_ids::kAmbient); }, "41.5").Click([&] {
    return env->FindWindow(wxID_OK);
  });
  script.Start();
  CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdEnvironment);
  ASSERT_TRUE(button->buttonEnabled());
  button->OnPress();
  button->OnRelease();  // runs the dialog; the script ends it
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(doc.Settings.AtmsTemp, 41.5);
  EXPECT_EQ(doc.Settings.isAtmsSet, 1);
  EXPECT_GT(doc.CaseAirTemp, 41.5);
  EXPECT_NEAR(doc.CaseAirTemp - 41.5, rise, 0.5 * rise);  // about the same rise, warmer air
}

// The vent area is in square metres, as the project file keeps it and the estimate takes
// it, and its field says so: a vent of 0.0001 m2 with air through it at 1 m/s leaves the
// enclosure example's inner air at the rise at which the heat leaving the box (radiation,
// convection and the vent, as the estimate's balance counts them) equals the 2.8 W of its
// components.
TEST_F(EnclosureDialogOnScreen, TheVentAreaIsInSquareMetresAsTheEstimateTakesIt) {
  Document& doc = frame_->doc;
  UiScript script;
  script.Do(PressEnclosure())
      .Then("shown", [&] { return dialog().IsShown(); })
      .Do([&] {
        EXPECT_EQ(dialog().FindWindow(1146)->GetLabel().utf8_string(), "m\u00b2");
        EXPECT_EQ(app_.state().LanguageTable.Translate("$M2", 0), "m\u00b2");  // the Japanese text
      })
      .Type(Field(kVentArea), "0.0001")
      .Type(Field(kVentVelocity), "1")
      .Click(Field(kOk))
      .Then("hidden", [&] { return !dialog().IsShown(); });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  const BoardSettings& s = doc.Settings;
  ASSERT_EQ(s.Case_HA, 0.0001);
  ASSERT_EQ(s.PositionType, 0);  // lying flat: top and bottom are the 114 x 94 mm faces
  const double sx = 0.094 * 0.030, sy = 0.030 * 0.114, sz = 0.114 * 0.094;
  const double side = 2 * sx + 2 * sy;
  const double radiation = 0.9 * 2.268e-7 * (side + 2 * sz);
  const double convection = 2.2 * side + 2.8 * sz + 1.5 * sz;
  const double vent = 0.0001 * 1150 * 1;
  const double rise = doc.CaseAirTemp - s.AtmsTemp;
  const double m = rise / 2, t = m + s.AtmsTemp + 273.15;
  EXPECT_NEAR(radiation * t * t * t * m + convection * std::pow(m, 1.25) + vent * rise, 2.8, 1e-3) << rise;
  EXPECT_NEAR(rise, 10.65, 0.01);  // 17.65 K without the vent
}

namespace {

struct PictureCounts {
  int board = 0;  // the board's green
  int key = 0;    // the transparent key's blue
};

PictureCounts CountPicture(const wxImage& image) {
  PictureCounts counts;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      counts.board += g > r + 60 && g > b + 60;
      counts.key += r == 0 && g == 0 && b == 255;
    }
  }
  return counts;
}

bool ShowsABoard(const wxImage& image) { return CountPicture(image).board > image.GetWidth() * image.GetHeight() / 10; }

}  // namespace

// The board's two orientations are pictured beside their radios: a board lying flat
// and one standing, drawn on the dialog's face (no blue of the transparent key left).
TEST_F(EnclosureDialogOnScreen, TheEnvironmentDialogPicturesBothOrientationsOfTheBoard) {
  CDialogEnv* env = nullptr;
  std::vector<wxImage> shown;
  UiScript script;
  script.WaitFor(env)
      .Then("painted",
            [&] {
              // The screen may lag the dialog's first paint: read it again until both
              // pictures have reached it (the step times out if never).
              env->Update();
              shown.clear();
              for (int id : {environment_ids::kHorizontalPicture, environment_ids::kVerticalPicture}) {
                wxWindow* picture = env->FindWindow(id);
                if (!picture || !picture->IsShownOnScreen()) return false;
                shown.push_back(ScreenPixels(picture->GetScreenRect()));
                if (!ShowsABoard(shown.back())) return false;
              }
              return true;
            })
      .Click([&] { return env->FindWindow(wxID_CANCEL); });
  script.Start();
  CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdEnvironment);
  button->OnPress();
  button->OnRelease();
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  ASSERT_EQ(shown.size(), 2u);
  for (const wxImage& image : shown) {
    EXPECT_TRUE(ShowsABoard(image));
    EXPECT_EQ(CountPicture(image).key, 0);
  }
}
