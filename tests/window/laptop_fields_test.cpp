// Fields a user types on a laptop's screen (1366 x 768) under a window manager, in
// English and in Japanese, every key and click through the display server: the via
// dialog refuses an outline it cannot build by the field's label and makes nothing;
// the parts list cancels an edit with Escape and keeps the old value when it refuses
// the text typed over it; the board dialog makes the thickness it shows; bad rows of
// the CSV library make nothing; a wind beyond its bound and an enclosure that cannot
// hold the board are refused at OK; the enclosure dialog keeps its buttons on screen.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forms/board_form.h"
#include "forms/enclosure_form.h"
#include "forms/environment_form.h"
#include "forms/field_checks.h"
#include "forms/form_text.h"
#include "forms/via_forms.h"
#include "gui/app/button_bar.h"
#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/widgets/window_placement.h"
#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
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

namespace {

// The board's thickness as its layers make it.
double BoardThickness(const Document& doc) {
  const CObjLayer& last = *doc.Layers.back();
  return doc.Layers.front()->PositionZmax - (last.PositionZmax - last.WidthHaisenZ);
}

std::string FieldText(wxWindow* window, int id) {
  return static_cast<wxTextCtrl*>(window->FindWindow(id))->GetValue().utf8_string();
}

}  // namespace

// The board dialog's Thickness and its layers agree while the user types: a total typed
// is shared by the insulation and is the board made; an insulating layer typed thinner
// moves the total before OK, and OK makes the total shown; a total thinner than the
// wiring alone is refused by the Thickness label and nothing changes.
TEST_P(LaptopFields, TheBoardDialogMakesTheThicknessItShows) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  CWndButtonPush& sizeButton = *frame.buttonBar()->imageButton(kCmdSizeAndConstitution);
  const auto run = [&](UiScript& script) {
    script.Start();
    ClickOn(sizeButton);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  };

  CDialogGeometry* board = nullptr;
  UiScript typed;
  typed.WaitFor(board)
      .Type([&] { return board->FindWindow(board_ids::kThickness); }, "1.6")
      .Click([&] { return board->FindWindow(wxID_OK); })
      .Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
  run(typed);
  EXPECT_NEAR(BoardThickness(doc), 1.6, 1e-12);

  std::string shown;
  board = nullptr;
  UiScript insulation;
  insulation.WaitFor(board)
      .Type([&] { return board->FindWindow(board_ids::kThicknessEdit + 1); }, "0.2")
      .Then("the total follows", [&] { return FieldText(board, board_ids::kThickness) != "1.6"; })
      .Do([&] { shown = FieldText(board, board_ids::kThickness); })
      .Click([&] { return board->FindWindow(wxID_OK); })
      .Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
  run(insulation);
  EXPECT_EQ(shown, FormatNumber(BoardThickness(doc), kLengthStyle));
  EXPECT_NEAR(BoardThickness(doc), 1.6 - (1.6 - 4 * 0.035) / 3 + 0.2, 1e-9);

  const double before = BoardThickness(doc);
  std::string said;
  board = nullptr;
  UiScript thin;
  thin.WaitFor(board)
      .Type([&] { return board->FindWindow(board_ids::kThickness); }, "0.05")
      .Click([&] { return board->FindWindow(wxID_OK); })
      .ReadMessageBox(said)
      .AnswerMessageBox(true)
      .Click([&] { return board->FindWindow(wxID_CANCEL); })
      .Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
  run(thin);
  EXPECT_EQ(said.rfind(TranslateText("$THICK"), 0), 0u) << said;
  EXPECT_EQ(BoardThickness(doc), before);
}

// Rows of the CSV library that would make a part no Part dialog makes (a size of -2, of
// "abc", of 1e9 mm) are refused naming their line and column, and nothing is made; the
// library is read again when its file changed, at the dialog's opening.
TEST_P(LaptopFields, BadCsvRowsAreRefusedAndTheEditedFileIsReadAgain) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  const fs::path csv = dir_ / "parts.csv";
  const auto write = [&](const std::string& rows) {
    std::ofstream(csv, std::ios::binary) << "partname,reference,x,y,z\n" << rows;
  };
  write("BADX,Q,-2,3,1\nBADABC,R,abc,3,1\nBIG,S,1e9,3,1\n");
  // Chosen with the library page's CSV button.
  frame.appState().EnvSettings.CSVLIBPATH = csv.string();
  CDialogNEWLIB& library = frame.libraryWindows()->libraryDialog();
  ASSERT_TRUE(library.LoadCsvLibrary(csv.string()));
  const auto parts = [&] {
    int count = 0;
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects) count += object->HasTag(tags::kPart);
    return count;
  };
  const int before = parts();
  const auto list = [&](int id) { return static_cast<wxListCtrl*>(library.FindWindow(id)); };
  const auto clickRow = [&](int id, int row) {
    return [&, id, row] {
      wxRect rect;
      wxListCtrl* rows = list(id);
      if (!rows || row >= rows->GetItemCount() || !rows->GetItemRect(row, rect)) return false;
      input_.Click(rows->ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2)));
      return true;
    };
  };
  const std::string size = ValueKindSentence(ValueKind::Size);
  const std::string sizeX = ValueLabelText({"$OUTSIZE", "X"});
  const struct {
    int row, line;
    std::string why;
  } bad[] = {
      {0, 2, size},
      {1, 3, FillPlaceholders(TranslateText("$CSVNOTANUMBER"), {"abc"})},
      {2, 4, size},
  };
  UiScript script;
  script.Click([&] { return static_cast<wxWindow*>(frame.buttonBar()->textButton(kCmdLibrary)); })
      .Then("library shown",
            [&] { return library.IsShownOnScreen() && list(library_ids::kValueList)->GetItemCount() > 0; })
      .Then("all parts", clickRow(library_ids::kValueList, 0))
      .Then("three listed", [&] { return list(library_ids::kPartList)->GetItemCount() == 3; });
  std::vector<std::string> said(3);
  for (int k = 0; k < 3; ++k) {
    script.Then("part picked", clickRow(library_ids::kPartList, bad[k].row))
        .Then("picked alone",
              [&, k] {
                return list(library_ids::kPartList)->GetSelectedItemCount() == 1 &&
                       list(library_ids::kPartList)->GetItemState(bad[k].row, wxLIST_STATE_SELECTED);
              })
        .Click([&] { return library.FindWindow(library_ids::kCreate); })
        .ReadMessageBox(said[k])
        .AnswerMessageBox(true);
  }
  script.Do([&] { library.OnCancel(); })
      .Do([&] { write("GOOD,U,5,4,1\n"); })
      .Click([&] { return static_cast<wxWindow*>(frame.buttonBar()->textButton(kCmdLibrary)); })
      .Then("the edited file read", [&] { return library.IsShownOnScreen() && library.library().RowCount() == 1; });
  script.Start();
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  library.OnCancel();
  // Each named by its line, the column x and the Part dialog's label of the size.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(said[k],
              FillPlaceholders(TranslateText("$CSVROWREFUSED"), {std::to_string(bad[k].line), "x", sizeX, bad[k].why}));
  }
  EXPECT_EQ(parts(), before);
}

// A wind of 1e9 m/s is refused by the Environment dialog and the vent's by the
// Enclosure dialog, each by its label with the bound the surface coefficients hold to;
// an enclosure that cannot hold the board (50 mm wide for a board of 80, or its ceiling
// 5 mm below the board) is refused at OK by the field that moves that side.
TEST_P(LaptopFields, WindAndEnclosureFieldsAreRefusedAtOkByTheirLabels) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  Document& doc = frame.doc;
  const BoardSettings settings = doc.Settings;

  std::string wind;
  {
    UiScript script;
    CDialogEnv* environment = nullptr;
    script.WaitFor(environment)
        .Click([&] { return environment->FindWindow(environment_ids::kForced); })
        .Type([&] { return environment->FindWindow(environment_ids::kWindVelocity); }, "1e9")
        .Click([&] { return environment->FindWindow(wxID_OK); })
        .ReadMessageBox(wind)
        .AnswerMessageBox(true)
        .Click([&] { return environment->FindWindow(wxID_CANCEL); })
        .Then("closed", [] { return UiScript::Shown<CDialogEnv>() == nullptr; });
    script.Start();
    ClickOn(*frame.buttonBar()->imageButton(kCmdEnvironment));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  EXPECT_EQ(wind, TableRule(BoardValueRows(), &BoardSettings::CoolingTemp).Refusal().Text());
  EXPECT_NE(wind.find("30"), std::string::npos) << wind;
  EXPECT_EQ(doc.Settings.CoolingTemp, settings.CoolingTemp);

  CDialogCCC& enclosure = frame.editDialogs()->enclosure();
  std::vector<std::string> said(3);
  UiScript script;
  const auto field = [&](int id) { return [&, id] { return enclosure.FindWindow(id); }; };
  const auto refuse = [&](int id, const char* typed, const char* back, std::string& text) {
    script.Type(field(id), typed)
        .Click(field(enclosure_ids::kOk))
        .ReadMessageBox(text)
        .AnswerMessageBox(true)
        .Then("still open", [&] { return enclosure.IsShownOnScreen(); })
        .Type(field(id), back);
  };
  script.Then("enclosure shown", [&] { return enclosure.IsShownOnScreen(); });
  refuse(enclosure_ids::kSizeX, "50", "114", said[0]);
  refuse(enclosure_ids::kOffsetZ, "-5", "15", said[1]);
  refuse(enclosure_ids::kVentVelocity, "1e9", "0", said[2]);
  script.Click(field(1123)).Then("closed", [&] { return !enclosure.IsShown(); });
  script.Start();
  ClickOn(*frame.buttonBar()->imageButton(kCmdEnclosure));
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(said[0].rfind(ValueLabelText({"$OUTSIZE", "X"}), 0), 0u) << said[0];
  EXPECT_EQ(said[1].rfind(ValueLabelText({"$0120", "$0004"}), 0), 0u) << said[1];
  EXPECT_EQ(said[2], TableRule(BoardValueRows(), &BoardSettings::Case_VL).Refusal().Text());
  EXPECT_EQ(doc.Settings.Case_DX, settings.Case_DX);
  EXPECT_EQ(doc.Settings.Case_OZ, settings.Case_OZ);
  EXPECT_EQ(doc.Settings.Case_VL, settings.Case_VL);
}

// The enclosure dialog of a board without an enclosure: ticked, it keeps its buttons
// inside the screen's work area, and it opens again where it was.
TEST_P(LaptopFields, TheEnclosureDialogKeepsItsButtonsOnScreenAndItsPlace) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogCCC& enclosure = frame.editDialogs()->enclosure();
  const wxRect work = WorkAreaOf(frame);
  wxPoint first;
  UiScript script;
  script.Then("enclosure shown", [&] { return enclosure.IsShownOnScreen(); })
      .TickBox([&] { return enclosure.FindWindow(enclosure_ids::kUse); })
      .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Do([&] {
        for (const int id :
             std::vector<int>{enclosure_ids::kPreview, enclosure_ids::kApply, enclosure_ids::kOk, 1123}) {
          const wxRect button = enclosure.FindWindow(id)->GetScreenRect();
          EXPECT_TRUE(work.Contains(button))
              << id << " at " << button.y << ".." << button.GetBottom() << ", the work area to " << work.GetBottom();
        }
        first = enclosure.GetScreenPosition();
      })
      .Click([&] { return enclosure.FindWindow(1123); })
      .Then("closed", [&] { return !enclosure.IsShown(); });
  script.Start();
  ClickOn(*frame.buttonBar()->imageButton(kCmdEnclosure));
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  for (int again = 0; again < 2; ++again) {
    ClickOn(*frame.buttonBar()->imageButton(kCmdEnclosure));
    ASSERT_TRUE(PumpUntil([&] { return enclosure.IsShownOnScreen(); }, 10s));
    UserInput::Pause(500);
    EXPECT_EQ(enclosure.GetScreenPosition(), first) << "opening " << again + 2;
    enclosure.CloseAsUser();
    ASSERT_TRUE(PumpUntil([&] { return !enclosure.IsShown(); }, 10s));
  }
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopFields, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
