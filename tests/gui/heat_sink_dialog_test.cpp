// The heat-sink dialog in the running program: a sink added at the hottest component of
// the four-layer example and sized over it through the dialog cools that component in
// the next calculation; the Heat sink button's dialog creates a sink, edits its contacts
// in the grid, reads an emissivity only on Apply, and is left without a sink when undo
// or a load takes its sink away.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "gui/app/button_bar.h"
#include "shell/button_bar_logic.h"
#include "edit/context_menu.h"
#include "shell/layer_controls.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "forms/heat_sink_form.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/object_commands.h"
#include "model/project_file.h"
#include "tests/gui/ui_script.h"
#include "tests/gui/main_frame_fixture.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "gui/view/view_input.h"
#include "tests/support/project_files.h"

using namespace heat_sink_ids;

namespace {

const std::string kFourLayer = std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo";

class HeatSinkDialogOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    app_.host().SetBatchMode(true);  // messages to the pane, nobody has to answer
    frame_->frameEnv.CALC_NUM = 1;   // one pass shows the effect
    frame_->ApplyFrameEnv();
    ASSERT_TRUE(LoadProjectFile(frame_->doc, kFourLayer));
    frame_->doc.Settings.CurLayer = 0;
    SetActiveLayerSide(frame_->doc, 0, 1);  // the components' side of the first layer
    frame_->buttonBar()->UpdateWorkflowButtons();
  }
  void PressCommand(int command) {
    wxCommandEvent press(wxEVT_BUTTON, command);
    press.SetEventObject(frame_->buttonBar());
    frame_->buttonBar()->ProcessWindowEvent(press);
  }
  CDialogDDD& dialog() { return frame_->editDialogs()->heatSink(); }
  // The strip's Heat sink button pressed and let go, and the dialog it opens.
  UiScript& PressHeatSinkButton(UiScript& script) {
    CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdHeatSink);
    return script
        .Do([button] {
          button->OnPress();
          button->OnRelease();
        })
        .Then("shown", [this] { return dialog().IsShown(); });
  }
  UiScript::Locate Field(int id) {
    return [this, id] { return dialog().FindWindow(id); };
  }
  bool Enabled(int id) { return dialog().FindWindow(id)->IsEnabled(); }
  std::string PaneText() { return frame_->messagePane()->edit()->GetValue().utf8_string(); }
  // The selected text of a field (a refused field is handed back selected).
  std::string SelectedText(int id) {
    return static_cast<wxTextCtrl*>(dialog().FindWindow(id))->GetStringSelection().utf8_string();
  }
  // Types `text` into a cell of the contact grid as its editor does (`column` counts
  // the entry number, which the grid keeps as row data) and ends the edit.
  void EditCell(int row, int column, const std::string& text) {
    wxGrid& grid = dialog().contactGrid();
    const int shown = column - kContactName;
    grid.SetGridCursor(row, shown);
    grid.EnableCellEditControl();
    ASSERT_TRUE(grid.IsCellEditControlShown());
    wxGridCellEditor* cell = grid.GetCellEditor(row, shown);
    // A text field, or the TIM's Yes/No box.
    auto* editor = dynamic_cast<wxTextEntry*>(cell->GetControl());
    cell->DecRef();
    ASSERT_NE(editor, nullptr);
    editor->SetValue(wxString::FromUTF8(text));
    grid.DisableCellEditControl();  // the edit ends: the cell changed
    wxTheApp->Yield(true);          // the list is written again after the edit
  }
  // The contact row of the entry named `name`, -1 when there is none.
  int RowOf(const std::string& name) {
    const std::vector<ContactRow>& rows = dialog().form().Rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].cells[kContactName] == name) return static_cast<int>(r);
    return -1;
  }

  // The powered component of an outer layer with the highest temperature.
  CPartObj* HottestPart() {
    CPartObj* hottest = nullptr;
    for (const auto& layer : frame_->doc.Layers) {
      if (layer->LayerIndex != 0 && layer->LayerIndex != frame_->doc.LayerCount() - 1) continue;
      for (const auto& object : layer->Objects) {
        if (!object->HasTag(tags::kPart) || !object->ParameterUSEHEAT || !std::isfinite(object->ResultTmax)) continue;
        if (!hottest || object->ResultTmax > hottest->ResultTmax) hottest = object.get();
      }
    }
    return hottest;
  }
};

}  // namespace

TEST_F(HeatSinkDialogOnScreen, ASinkAddedOverTheHottestPartCoolsItInTheNextCalculation) {
  Document& doc = frame_->doc;
  PressCommand(kCmdResult);
  CPartObj* hot = HottestPart();
  ASSERT_NE(hot, nullptr);
  const double before = hot->ResultTmax;
  ASSERT_GT(before, doc.Settings.AtmsTemp);
  const std::string name = hot->LongName;
  doc.Settings.CurLayer = hot->OwnerLayerIndex();
  SetActiveLayerSide(doc, doc.Settings.CurLayer, 1);

  // "Add a cooling part here" just below and left of the component's corner: the
  // sink's corner lands on the grid point, the component's corner.
  CWndGL& view = *frame_->boardView();
  const ViewCamera camera = view.viewCamera();
  const ScreenPoint at = camera.ModelToScreen(hot->PositionX - 0.3, hot->PositionY - 0.3, 0);
  std::vector<MenuEntry> entries;
  BoardEditor& editor = frame_->viewEditing().editor();
  ASSERT_TRUE(editor.RequestContextMenu(camera, at.x, at.y, {at.x, at.y}, entries));
  ASSERT_TRUE(std::any_of(entries.begin(), entries.end(), [](const MenuEntry& e) { return e.id == kMenuAddCoolHere; }));
  editor.RunMenuCommand(kMenuAddCoolHere, camera, {at.x, at.y});
  ASSERT_TRUE(dialog().IsShown());
  auto* sink = static_cast<CPartObj_Cool*>(dialog().CurrentSink());
  ASSERT_NE(sink, nullptr);
  EXPECT_DOUBLE_EQ(sink->PositionX, hot->PositionX);
  EXPECT_DOUBLE_EQ(sink->PositionY, hot->PositionY);

  // A plate fin of 20 x 20 mm resting on the component, with a thin contact to it.
  UiScript script;
  script.Click(Field(kTypeFin))
      .Then("fin fields", [&] { return dialog().FindWindow(kFinCount)->IsShown(); })
      .Type(Field(kSizeX), "20")
      .Type(Field(kSizeY), "20")
      .Click(Field(kApply))
      .Then("applied", [&] { return sink->WidthX == 20; })
      .Click(Field(kSetContact))
      .Then("contact list", [&] { return dialog().ContactListShown(); })
      .Do([&] {
        const int row = RowOf(name);
        ASSERT_GE(row, 1);
        EXPECT_EQ(dialog().form().Rows()[row].cells[kContactState], TranslateText("$0069"));
        EditCell(row, kContactResistance, "0.1");
        EXPECT_DOUBLE_EQ(sink->objR[dialog().form().Rows()[row].entry], 0.1);
      })
      .Click(Field(kOk))
      .Then("hidden after OK", [&] { return !dialog().IsShown(); });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_EQ(sink->CoolType, 2);
  EXPECT_DOUBLE_EQ(sink->PositionZ, hot->PositionZ + hot->WidthZ);

  // The calculation that follows the edits (at once, or on the timer's next tick).
  frame_->buttonBar()->trigger().Tick();
  EXPECT_FALSE(doc.ModelChanged());
  CPartObj* cooled = nullptr;
  for (const auto& object : doc.Layers[doc.Settings.CurLayer]->Objects)
    if (object->LongName == name) cooled = object.get();
  ASSERT_NE(cooled, nullptr);
  EXPECT_LT(cooled->ResultTmax, before - 0.5) << name << " " << before << " -> " << cooled->ResultTmax;
}

TEST_F(HeatSinkDialogOnScreen, CreateEditContactsAndLoseTheSinkToUndoAndALoad) {
  Document& doc = frame_->doc;
  doc.Changes.Commit(Change::ObjectValues);  // the loaded board is the first undo step
  ASSERT_TRUE(frame_->buttonBar()->imageButton(kCmdHeatSink)->buttonEnabled());
  CPartObj_Cool* sink = nullptr;
  UiScript script;
  PressHeatSinkButton(script)
      .Do([&] {
        EXPECT_TRUE(Enabled(kCreate));
        EXPECT_FALSE(Enabled(kApply));
        // The plate fin's own fields are labelled in words, not with the language table's keys.
        for (int id : {kFinParameterLabel, kFinCountLabel, kWindLabel, kNatural, kSpecifyR, kInletUser})
          EXPECT_EQ(dialog().FindWindow(id)->GetLabel().Find('$'), wxNOT_FOUND) << id;
      })
      // A size that is no number makes no sink: the message, and the field to correct.
      .Type(Field(kSizeX), "abc")
      .Click(Field(kCreate))
      .Then("refused",
            [&] {
              return PaneText().find("Size X: Enter a number greater than zero and at most 1e+4.") != std::string::npos;
            })
      .Do([&] {
        EXPECT_EQ(dialog().CurrentSink(), nullptr);
        EXPECT_TRUE(dialog().IsShown());
        EXPECT_EQ(SelectedText(kSizeX), "abc");
        EXPECT_NE(doc.Settings.NewCoolX, 0);
      })
      .Type(Field(kSizeX), "60")
      .Type(Field(kSizeY), "60")
      .Click(Field(kCreate))
      .Then("created", [&] { return (sink = static_cast<CPartObj_Cool*>(dialog().CurrentSink())) != nullptr; })
      .Do([&] {
        EXPECT_FALSE(Enabled(kCreate));
        EXPECT_TRUE(Enabled(kApply));
        EXPECT_DOUBLE_EQ(sink->WidthX, 60);
        EXPECT_FALSE(dialog().ContactListShown());
      })
      .Click(Field(kSetContact))
      .Then("contact list", [&] { return dialog().ContactListShown(); })
      .Type(Field(kEmissivity), "0.5")
      .Do([&] { EXPECT_DOUBLE_EQ(sink->Radiation, 0.9); })  // read by the buttons only
      .Click(Field(kApply))
      .Then("applied", [&] { return sink->Radiation == 0.5; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();

  // The board and the components under the 60 mm plate. Resting on components, the plate
  // meets the board through none of the board's values; each component's row offers
  // what its contact uses: the resistance where the plate rests on it, the TIM where a
  // gap lies between them.
  wxGrid& grid = dialog().contactGrid();
  const std::vector<ContactRow>& rows = dialog().form().Rows();
  ASSERT_GE(rows.size(), 2u);
  ASSERT_EQ(grid.GetNumberRows(), static_cast<int>(rows.size()));
  int resting = -1;
  for (int r = 0; r < grid.GetNumberRows(); ++r) {
    for (int c = kContactName; c < kContactColumns; ++c) {
      EXPECT_EQ(grid.IsReadOnly(r, c - kContactName), !rows[r].editable[c]) << r << " " << c;
      if (r == 0) {
        EXPECT_FALSE(rows[r].editable[c]) << c;
      }
    }
    if (r > 0 && resting < 0 && rows[r].editable[kContactResistance]) resting = r;
  }
  ASSERT_GT(resting, 0);
  const int column = kContactResistance - kContactName;
  const int entry = rows[resting].entry;
  EXPECT_EQ(grid.GetCellValue(resting, 0).utf8_string(), sink->objName[entry]);
  EditCell(resting, kContactResistance, "2.25");
  EXPECT_DOUBLE_EQ(sink->objR[entry], 2.25);
  EXPECT_EQ(grid.GetCellValue(resting, column), "2.25");

  // Undo makes new objects: the dialog has no sink and offers Create again.
  PressCommand(kCmdUndo);
  EXPECT_EQ(dialog().CurrentSink(), nullptr);
  EXPECT_TRUE(Enabled(kCreate));
  EXPECT_FALSE(Enabled(kApply));
  EXPECT_EQ(grid.GetNumberRows(), 0);

  // The same with a sink replaced by loading a project while the dialog shows it.
  UiScript again;
  again.Click(Field(kCreate)).Then("created again", [&] { return dialog().CurrentSink() != nullptr; });
  ASSERT_TRUE(again.RunToEnd()) << again.Failure();
  ASSERT_TRUE(LoadProjectFile(doc, kFourLayer));
  EXPECT_EQ(dialog().CurrentSink(), nullptr);
  EXPECT_FALSE(Enabled(kApply));
  UiScript after;
  after.Click(Field(kTypeFin))
      .Then("fin fields", [&] { return dialog().FindWindow(kFinCount)->IsShown(); })
      .Type(Field(kFinCount), "7")
      .Click(Field(kCancel))
      .Then("hidden", [&] { return !dialog().IsShown(); });
  ASSERT_TRUE(after.RunToEnd()) << after.Failure();
  EXPECT_EQ(doc.Settings.NewCoolFinN, 7);  // without a sink the values are the next one's
}

TEST_F(HeatSinkDialogOnScreen, PickPartPutsTheSinkOnThePartTheViewPicksNext) {
  Document& doc = frame_->doc;
  CPartObj* cpu = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->LongName == "CPU") cpu = object.get();
  ASSERT_NE(cpu, nullptr);
  CPartObj_Cool* sink = nullptr;
  UiScript script;
  script.Do([&] { PressCommand(kCmdHeatSink); })
      .Then("shown", [&] { return dialog().IsShown(); })
      .Click(Field(kAutoContact))
      .Then("auto-contact off", [&] { return !doc.Settings.NewCoolAutoTIM; })
      .Click(Field(kCreate))
      .Then("created", [&] { return (sink = static_cast<CPartObj_Cool*>(dialog().CurrentSink())) != nullptr; })
      .Then("pick enabled", [&] { return Enabled(kPickPart); })
      .Click(Field(kPickPart))
      .Then("waits for a part", [&] { return doc.SinkPickMode == 1; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  ASSERT_EQ(sink->AutoTIM, 0);

  // A press on the component in the board view (the sink itself is not picked now).
  CWndGL& view = *frame_->boardView();
  const ViewCamera camera = view.viewCamera();
  const ScreenPoint at = camera.ModelToScreen(cpu->PositionX + cpu->WidthX / 2, cpu->PositionY + cpu->WidthY / 2, 0);
  BoardEditor& editor = frame_->viewEditing().editor();
  editor.MouseMove(camera, {at.x, at.y});
  editor.LeftDown(camera, {at.x, at.y}, true);
  editor.LeftUp(camera, {at.x, at.y}, true);
  EXPECT_EQ(doc.SinkPickMode, 0);
  EXPECT_DOUBLE_EQ(sink->PositionZ, cpu->PositionZ + cpu->WidthZ);
  EXPECT_EQ(static_cast<wxTextCtrl*>(dialog().FindWindow(kDistance))->GetValue(),
            wxString::Format("%g", cpu->PositionZ + cpu->WidthZ));
}

// With the sink selected, the Heat sink button opens it (it once made a new one), and its
// contact list takes a TIM where the user raised the sink off the CPU: resting on the
// CPU no TIM has room and the cell says so; 0.5 mm above it the Yes/No box gives the gap
// a TIM and its conductivity can be typed. The titles show whole, the units under them,
// and the list is as wide as its columns.
TEST_F(HeatSinkDialogOnScreen, TheButtonOpensTheSelectedSinkWhoseListTakesATimInTheGap) {
  Document& doc = frame_->doc;
  CPartObj_Cool* sink = nullptr;
  CPartObj* cpu = nullptr;
  for (int i = 0; i < doc.Layers[0]->GetObjectCount(); ++i) {
    CPartObj& object = doc.Layers[0]->Object(i);
    if (object.LongName == "CPU") cpu = &object;
    if (object.LongName != "SINK") continue;
    sink = static_cast<CPartObj_Cool*>(&object);
    SelectOnly(doc, 0, i);
  }
  ASSERT_TRUE(sink && cpu);
  const std::size_t objects = doc.Layers[0]->Objects.size();
  const double top = cpu->PositionZ + cpu->WidthZ;
  wxGrid& grid = dialog().contactGrid();
  int row = -1;
  UiScript script;
  PressHeatSinkButton(script)
      .Do([&] {
        EXPECT_EQ(dialog().CurrentSink(), sink);
        EXPECT_FALSE(Enabled(kCreate));
        EXPECT_TRUE(Enabled(kApply));
      })
      .Click(Field(kSetContact))
      .Then("contact list", [&] { return dialog().ContactListShown(); })
      .Do([&] {
        row = RowOf("CPU");
        ASSERT_GE(row, 0);
        const int tim = kContactTim - kContactName;
        EXPECT_EQ(grid.GetCellValue(row, kContactState - kContactName).utf8_string(), TranslateText("$0069"));
        EXPECT_EQ(grid.GetCellValue(row, tim).utf8_string(), TranslateText("$TIMNOGAP"));
        EXPECT_TRUE(grid.IsReadOnly(row, tim));
      })
      .Click(Field(kAutoContact))
      .Then("auto-contact off", [&] { return !sink->AutoTIM; })
      .Type(Field(kDistance), wxString::Format("%g", top + 0.5).utf8_string())
      .Click(Field(kApply))
      .Then("raised", [&] { return sink->PositionZ == top + 0.5; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_EQ(doc.Layers[0]->Objects.size(), objects);  // opened, not made anew

  row = RowOf("CPU");
  ASSERT_GE(row, 0);
  const int entry = dialog().form().Rows()[row].entry;
  EXPECT_EQ(grid.GetCellValue(row, kContactState - kContactName).utf8_string(), TranslateText("$0101"));
  ASSERT_FALSE(grid.IsReadOnly(row, kContactTim - kContactName));
  EXPECT_TRUE(grid.IsReadOnly(row, kContactTimConductivity - kContactName));  // no TIM yet
  EditCell(row, kContactTim, TranslateText("$0010"));
  EXPECT_EQ(sink->objTIM[entry], 1);
  ASSERT_FALSE(grid.IsReadOnly(row, kContactTimConductivity - kContactName));
  EditCell(row, kContactTimConductivity, "3");
  EXPECT_DOUBLE_EQ(sink->objCap[entry], 3);
  EXPECT_EQ(grid.GetCellValue(row, kContactTimConductivity - kContactName), "3");

  // Every title whole in the label font, its unit on a line of its own, and every
  // column inside the list as it shows.
  wxClientDC dc(grid.GetGridColLabelWindow());
  dc.SetFont(grid.GetLabelFont());
  int columns = 0;
  for (int c = 0; c < grid.GetNumberCols(); ++c) {
    const wxString title = grid.GetColLabelValue(c);
    SCOPED_TRACE(title.utf8_string());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(title, &width, &height);
    EXPECT_GT(grid.GetColSize(c), width);
    EXPECT_GE(grid.GetColLabelSize(), height);
    columns += grid.GetColSize(c);
  }
  EXPECT_NE(grid.GetColLabelValue(kContactResistance - kContactName).Find('\n'), wxNOT_FOUND);
  EXPECT_LE(columns, grid.GetGridWindow()->GetClientSize().x);
}
