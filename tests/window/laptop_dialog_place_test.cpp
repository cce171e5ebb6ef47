// The dialogs of the button strip opened and closed again and again on a laptop's screen
// under a window manager, as a user does it (the button, then Escape): each comes up
// where it came up the first time, never a few pixels lower or to the side.
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/widgets/image_button.h"
#include "shell/button_bar_logic.h"
#include "tests/window/laptop_session.h"
#include "tests/window/user_input.h"

using namespace std::chrono_literals;

namespace {

class LaptopDialogPlaces : public LaptopSession, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LaptopDialogPlaces, EachDialogOpensWhereItFirstCameUp) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  EditDialogSet& edits = *frame.editDialogs();
  CDialogBtns& bar = *frame.buttonBar();
  struct Case {
    const char* name;
    std::function<wxWindow&()> button;
    std::function<wxTopLevelWindow&()> dialog;
  };
  const Case cases[] = {
      {"parts", [&]() -> wxWindow& { return *bar.imageButton(kCmdParts); }, [&]() -> wxTopLevelWindow& { return edits.partsNew(); }},
      {"via block", [&]() -> wxWindow& { return *bar.imageButton(kCmdThermalVia); },
       [&]() -> wxTopLevelWindow& { return edits.viaNew(); }},
      {"wiring area", [&]() -> wxWindow& { return *bar.imageButton(kCmdWiring); },
       [&]() -> wxTopLevelWindow& { return edits.wiringNew(); }},
      {"enclosure", [&]() -> wxWindow& { return *bar.imageButton(kCmdEnclosure); },
       [&]() -> wxTopLevelWindow& { return edits.enclosure(); }},
      {"library", [&]() -> wxWindow& { return *bar.textButton(kCmdLibrary); },
       [&]() -> wxTopLevelWindow& { return frame.libraryWindows()->libraryDialog(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<wxRect> places;
    for (int opening = 0; opening < 4; ++opening) {
      ClickOn(c.button());
      wxTopLevelWindow& dialog = c.dialog();
      ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }, 10s)) << "opening " << opening + 1;
      UserInput::Pause(600);  // the window manager has placed it
      places.push_back(dialog.GetScreenRect());
      input_.Tap("Escape");
      ASSERT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }, 10s)) << "Escape left it open";
      UserInput::Pause(200);
    }
    for (std::size_t k = 1; k < places.size(); ++k) {
      EXPECT_EQ(places[k].GetPosition(), places[0].GetPosition())
          << "opening " << k + 1 << " at " << places[k].x << "," << places[k].y << ", the first at " << places[0].x
          << "," << places[0].y;
      EXPECT_EQ(places[k].GetSize(), places[0].GetSize()) << "opening " << k + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopDialogPlaces, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
