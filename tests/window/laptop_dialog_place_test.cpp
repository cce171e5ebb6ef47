// The dialogs of the button strip opened and closed again and again on a laptop's screen
// under a window manager, as a user does it (the button, then Escape): each comes up
// where it came up before, never a few more pixels lower or to the side at each opening.
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/widgets/image_button.h"
#include "forms/wiring_forms.h"
#include "tests/window/screen_clicks.h"
#include "shell/button_bar_logic.h"
#include "tests/window/laptop_session.h"
#include "tests/window/user_input.h"

using namespace std::chrono_literals;

namespace {

class LaptopDialogPlaces : public LaptopSession, public ::testing::WithParamInterface<int> {};

// Where the window manager has put a dialog once it has stopped moving it: on a loaded
// machine its frame and place may change for a second or more after the dialog shows.
wxRect SettledPlace(const wxTopLevelWindow& dialog) {
  wxRect place = dialog.GetScreenRect();
  int unchanged = 0;
  for (int tick = 0; tick < 100 && unchanged < 8; ++tick) {
    UserInput::Pause(100);
    const wxRect now = dialog.GetScreenRect();
    unchanged = now == place ? unchanged + 1 : 0;
    place = now;
  }
  return place;
}

}  // namespace

TEST_P(LaptopDialogPlaces, EachDialogOpensWhereItCameUpBefore) {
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
      {"parts", [&]() -> wxWindow& { return *bar.imageButton(kCmdParts); },
       [&]() -> wxTopLevelWindow& { return edits.partsNew(); }},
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
      places.push_back(SettledPlace(dialog));
      input_.Tap("Escape");
      ASSERT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }, 10s)) << "Escape left it open";
      UserInput::Pause(200);
    }
    // The first opening learns the window manager's frame; from the second on the
    // dialog comes back to the same pixel at the same size.
    for (std::size_t k = 2; k < places.size(); ++k) {
      EXPECT_EQ(places[k].GetPosition(), places[1].GetPosition())
          << "opening " << k + 1 << " at " << places[k].x << "," << places[k].y << ", the second at " << places[1].x
          << "," << places[1].y;
      EXPECT_EQ(places[k].GetSize(), places[1].GetSize()) << "opening " << k + 1;
    }
    // The first comes up no more than a couple of pixels away: it is placed before the
    // window manager has told the width of its frame.
    EXPECT_LE(std::abs(places[1].y - places[0].y), 2) << places[0].y << " then " << places[1].y;
    EXPECT_LE(std::abs(places[1].x - places[0].x), 2) << places[0].x << " then " << places[1].x;
  }
}

// Escape closes a dialog of the strip as soon as it has come up, before any click in
// it, also the two that draw on the board (their mouse mode ends with them).
TEST_P(LaptopDialogPlaces, EscapeClosesEachDialogAsItComesUp) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  EditDialogSet& edits = *frame.editDialogs();
  CDialogBtns& bar = *frame.buttonBar();
  const auto escapeCloses = [&](int command, const std::function<wxTopLevelWindow&()>& dialog) {
    SCOPED_TRACE(command);
    for (int opening = 0; opening < 2; ++opening) {
      ASSERT_TRUE(bar.imageButton(command)->buttonEnabled());
      ClickOn(*bar.imageButton(command));
      ASSERT_TRUE(PumpUntil([&] { return dialog().IsShownOnScreen(); }, 10s)) << "opening " << opening + 1;
      UserInput::Pause(300);
      input_.Tap("Escape");
      EXPECT_TRUE(PumpUntil([&] { return !dialog().IsShown(); }, 5s)) << "Escape left it open, opening " << opening + 1;
      EXPECT_EQ(frame.editState().OpeMode, mouse_modes::kSelect);
      dialog().Hide();
      UserInput::Pause(200);
    }
  };
  escapeCloses(kCmdCutPcb, [&]() -> wxTopLevelWindow& { return edits.cutoutNew(); });
  escapeCloses(kCmdParts, [&]() -> wxTopLevelWindow& { return edits.partsNew(); });
  escapeCloses(kCmdHeatSink, [&]() -> wxTopLevelWindow& { return edits.heatSink(); });
  escapeCloses(kCmdEnclosure, [&]() -> wxTopLevelWindow& { return edits.enclosure(); });
  ClickLayerSide(input_, frame, 0, 0);  // the first layer's wiring: Wiring and Thermal via open
  ASSERT_TRUE(PumpUntil([&] { return bar.imageButton(kCmdWiring)->buttonEnabled(); }, 5s));
  escapeCloses(kCmdWiring, [&]() -> wxTopLevelWindow& { return edits.wiringNew(); });
  escapeCloses(kCmdThermalVia, [&]() -> wxTopLevelWindow& { return edits.viaNew(); });
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopDialogPlaces, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
