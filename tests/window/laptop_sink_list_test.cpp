// The heat sink's contact list on a laptop's screen, in each language, with the main
// window as started and made 800 x 600: the sink selected in the board view is the one
// the Heat sink button opens, its list shows every column title whole and every column
// inside the list without a bar to scroll it sideways (in the narrow room beside the
// board view of 800 x 600 the titles take more lines), and the toolkit complains of
// nothing meanwhile (the session fails on any complaint).
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/grid.h>

#include <chrono>
#include <iostream>
#include <string>

#include "forms/heat_sink_form.h"
#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "model/obj_cooling.h"
#include "model/object_commands.h"
#include "shell/button_bar_logic.h"
#include "tests/window/laptop_session.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"

using namespace std::chrono_literals;

namespace {

class LaptopSinkList : public LaptopSession, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LaptopSinkList, TheSelectedSinkOpensWithItsWholeContactListAsStartedAndAt800x600) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  CPartObj_Cool* sink = nullptr;
  for (int i = 0; i < doc.Layers[0]->GetObjectCount(); ++i) {
    if (doc.Layers[0]->Object(i).LongName != "SINK") continue;
    sink = static_cast<CPartObj_Cool*>(&doc.Layers[0]->Object(i));
    SelectOnly(doc, 0, i);
  }
  ASSERT_NE(sink, nullptr);
  ClickLayerSide(input_, frame, 0, 1);  // the first layer's parts
  CDialogDDD& dialog = frame.editDialogs()->heatSink();
  for (const wxSize size : {wxSize(), wxSize(800, 600)}) {
    SCOPED_TRACE(size.x ? "800 x 600" : "as started");
    if (size.x) {
      dialog.Hide();
      if (frame.IsMaximized()) frame.Maximize(false);
      frame.SetSize(frame.GetPosition().x, frame.GetPosition().y, size.x, size.y);
      ASSERT_TRUE(PumpUntil([&] { return frame.GetSize() == size; }, 10s));
      UserInput::Pause(500);
    }
    ClickOn(*frame.buttonBar()->imageButton(kCmdHeatSink));
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }, 10s));
    EXPECT_EQ(dialog.CurrentSink(), sink);
    if (!dialog.ContactListShown()) {
      ClickOn(*dialog.FindWindow(heat_sink_ids::kSetContact));
      ASSERT_TRUE(PumpUntil([&] { return dialog.ContactListShown(); }, 10s));
    }
    UserInput::Pause(500);
    wxGrid& grid = dialog.contactGrid();
    ASSERT_GE(grid.GetNumberRows(), 2);  // the board and the CPU
    wxClientDC dc(grid.GetGridColLabelWindow());
    dc.SetFont(grid.GetLabelFont());
    int columns = 0;
    for (int c = 0; c < grid.GetNumberCols(); ++c) {
      SCOPED_TRACE(grid.GetColLabelValue(c).utf8_string());
      wxCoord width = 0, height = 0;
      dc.GetMultiLineTextExtent(grid.GetColLabelValue(c), &width, &height);
      EXPECT_GT(grid.GetColSize(c), width);
      EXPECT_GE(grid.GetColLabelSize(), height);
      columns += grid.GetColSize(c);
    }
    const int room = grid.GetGridWindow()->GetClientSize().x;
    std::cout << "[ contact list ] columns " << columns << " px in " << room << " px\n";
    EXPECT_LE(columns, room) << "the list scrolls its columns sideways";
    const wxRect inside(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
    EXPECT_TRUE(inside.Contains(grid.GetScreenRect()));
  }
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopSinkList, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
