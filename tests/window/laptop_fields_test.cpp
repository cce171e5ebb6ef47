// Fields a user types on a laptop's screen (1366 x 768) under a window manager, in
// English and in Japanese, every key and click through the display server: the via
// dialog refuses an outline it cannot build by the field's label and makes nothing, and
// the parts list cancels an edit with Escape and keeps the old value when it refuses
// the text typed over it.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "forms/field_checks.h"
#include "forms/via_forms.h"
#include "gui/app/button_bar.h"
#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/owner_drawn_list.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "shell/app_state.h"
#include "model/value_table.h"
#include "shell/button_bar_logic.h"
#include "shell/layer_controls.h"
#include "tests/gui/ui_script.h"
#include "tests/window/laptop_session.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class LaptopFields : public LaptopSession, public ::testing::WithParamInterface<int> {};

// A script step that strikes a key.
std::function<bool()> Strike(int key) {
  return [key] {
    wxUIActionSimulator().Char(key);
    return true;
  };
}

}  // namespace

// "-5" in the outline: a block beside the board, from its corner outward. The dialog
// says which field and what it takes, no block is made, and the next via block does not
// start from -5.
TEST_P(LaptopFields, TheViaDialogRefusesANegativeOutlineByItsLabelAndMakesNothing) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  const int objects = doc.Layers[0]->GetObjectCount();
  const double sizeX = doc.Settings.NewPartX;
  CDialogBeerNew& via = frame.editDialogs()->viaNew();
  // Via blocks are made while a copper side is the active layer.
  ClickLayerSide(input_, frame, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return doc.Layers[0]->UseHaisenOnly && !doc.Layers[0]->UsePartsOnly; }, 5s));
  std::string said;
  UiScript script;
  script.Then("via dialog shown", [&] { return via.IsShownOnScreen(); })
      .Type([&] { return via.FindWindow(via_ids::kSizeX); }, "-5")
      .Click([&] { return via.FindWindow(via_ids::kApply); })
      .ReadMessageBox(said)
      .AnswerMessageBox(true);
  script.Start();
  ClickOn(*frame.buttonBar()->imageButton(kCmdThermalVia));
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  const std::string label = ValueLabelText({"$OUTSIZE", "X"});
  EXPECT_EQ(said.rfind(label, 0), 0u) << said;
  EXPECT_EQ(said, TableRule(ObjectValueRows(tags::kViaBlock), &CPartObj::WidthX).Refusal().Text());
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), objects);
  EXPECT_EQ(doc.Settings.NewPartX, sizeX);
  EXPECT_EQ(static_cast<wxTextCtrl*>(via.FindWindow(via_ids::kSizeX))->GetValue(), "-5");  // left to correct
}

// A heat typed as "abc" and confirmed with Enter: the list says why by the column's
// title, and the cell shows the heat it had. A heat typed and then escaped: the cell
// keeps its heat and the list stays open. Nothing reaches the part.
TEST_P(LaptopFields, ThePartsListKeepsTheOldValueOfARefusedOrEscapedEdit) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  const CPartObj_Part* r1 = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->LongName == "R1") r1 = static_cast<const CPartObj_Part*>(object.get());
  ASSERT_NE(r1, nullptr);
  const double heatBefore = r1->ParameterHEAT;

  UiScript script;
  CDialogLIBDLG* dialog = nullptr;
  int row = -1, heat = -1;
  std::string before, said;
  const auto cell = [&] { return CellOnScreen(*dialog->list(), row, heat); };
  const auto editorHolds = [&](const char* text) { return [&, text] { return dialog->editor()->GetValue() == text; }; };
  script.WaitFor(dialog).Do([&] {
    const PartsListTable& table = dialog->table();
    heat = table.VisiblePosition("HEATVAL");
    const int name = table.VisiblePosition("PARTNAME");
    for (int r = 0; r < dialog->list()->GetItemCount(); ++r)
      if (dialog->list()->GetItemText(r, name) == "R1") row = r;
    ASSERT_GE(row, 0);
    before = dialog->list()->GetItemText(row, heat);
  });
  ClickPoint(script, cell);  // the first click selects the row
  script.Then("row selected", [&] { return dialog->list()->IsItemSelected(row); });
  ClickPoint(script, cell);  // the second edits its heat
  script.Then("editor open", [&] { return dialog->editor()->IsShown(); })
      .Then("type abc",
            [] {
              wxUIActionSimulator().Text("abc");
              return true;
            })
      .Then("typed", editorHolds("abc"))
      .Then("press Enter", Strike(WXK_RETURN))
      .ReadMessageBox(said)
      .AnswerMessageBox(true)
      .Then("the old heat shown",
            [&] { return !dialog->editor()->IsShown() && dialog->list()->GetItemText(row, heat) == before; });
  ClickPoint(script, cell);  // the row is still selected: the click edits again
  script.Then("editor open again", [&] { return dialog->editor()->IsShown(); })
      .Then("type 7",
            [] {
              wxUIActionSimulator().Text("7");
              return true;
            })
      .Then("typed", editorHolds("7"))
      .Then("press Escape", Strike(WXK_ESCAPE))
      .Then("edit cancelled", [&] { return !dialog->editor()->IsShown(); })
      .Then("a moment", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Do([&] {
        EXPECT_EQ(UiScript::Shown<CDialogLIBDLG>(), dialog) << "Escape closed the list";
        EXPECT_EQ(dialog->list()->GetItemText(row, heat), before);
      })
      .Click([&] { return dialog->FindWindow(wxID_OK); })
      .Then("closed", [] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
  script.Start();
  ClickOn(*frame.buttonBar()->textButton(kCmdPartsList));
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  // Named by the column's title, with the heats the list takes.
  std::string title;
  for (const PartsListColumn& column : frame.appState().PartsListColumns)
    if (column.key == "HEATVAL") title = column.caption;
  const std::string rule = FillPlaceholders(TranslateText("$ENTERHEAT"), ValueKindBounds(ValueKind::Heat));
  EXPECT_EQ(said, FillPlaceholders(TranslateText("$LABELLEDMSG"), {title, rule}));
  EXPECT_EQ(r1->ParameterHEAT, heatBefore);
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopFields, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
