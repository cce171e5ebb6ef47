// The object edit dialogs in the running program: a part made through the Parts
// button's dialog, edited, copied three times and turned; a refused field of the part
// dialogs handed back to correct; Close and Cancel change nothing; a modify dialog
// whose object goes away while it is open has none; a via block that cannot be is
// refused on the field to correct.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "shell/layer_controls.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "forms/dialog_services.h"
#include "forms/part_forms.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/object_commands.h"
#include "model/project_file.h"
#include "tests/forms/refused_field.h"
#include "tests/gui/ui_script.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/project_files.h"

namespace {

// "layer:name" of every component, sorted.
std::vector<std::string> PartNames(const Document& doc) {
  std::vector<std::string> names;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart)) names.push_back(layer->LayerName + ":" + object->GetLongName());
  // Sorting makes two lists comparable whatever the order of the objects. Duplicates stay in, so
  // the size of the list is the number of parts.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the first match in layer order, or null. The tag test is what justifies the cast. The
// document keeps ownership, so the pointer is good only as long as the object stays in its layer.
CPartObj_Part* FindPart(const Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->GetLongName() == name)
        return static_cast<CPartObj_Part*>(object.get());
  return nullptr;
}

// The control is looked up when the step runs, not when the script is written. The dialog is held
// by reference and has to outlive the script.
UiScript::Locate In(wxWindow& dialog, int id) {
  return [&dialog, id] { return dialog.FindWindow(id); };
}

// The cast is unchecked: `id` must belong to a text control that exists in the dialog.
std::string TextOf(wxWindow& dialog, int id) {
  return static_cast<wxTextCtrl*>(dialog.FindWindow(id))->GetValue().utf8_string();
}

// Each test gets its own application with the four-layer example open and the first layer current.
// Tests queue their steps in a UiScript, run it, and then compare the document with what they
// noted before.
class ObjectDialogsOnScreen : public StartupFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    frame_ = app_.mainFrame();
    ASSERT_TRUE(LoadProjectFile(frame_->doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo"));
    frame_->doc.Settings.CurLayer = 0;
    // The buttons' enabled states are brought up to date by hand after the load and the choice of
    // layer. The check below makes sure a script can begin with the Parts button.
    frame_->buttonBar()->UpdateWorkflowButtons();
    ASSERT_TRUE(frame_->buttonBar()->imageButton(kCmdParts)->buttonEnabled());
  }
  // The active side of the first layer: 1 parts (Parts), 0 wiring (Wiring, Thermal via).
  void ActivateSide(int side) {
    SetActiveLayerSide(frame_->doc, 0, side);
    // Press fails on a disabled button, so the states must match the new side before the next step
    // presses one.
    frame_->buttonBar()->UpdateWorkflowButtons();
  }
  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  // What the message pane shows (messages go there in batch mode).
  std::string PaneText() const { return frame_->messagePane()->edit()->GetValue().utf8_string(); }
  // Presses and releases a button of the button bar, as a click does.
  std::function<void()> Press(int command) {
    // Only builds the step. The button is found and its state tested when the script gets there,
    // after earlier steps have had their effect. A disabled button fails the test with its command
    // number and is not pressed.
    return [this, command] {
      CWndButtonPush* button = frame_->buttonBar()->imageButton(command);
      ASSERT_TRUE(button->buttonEnabled()) << command;
      button->OnPress();
      button->OnRelease();
    };
  }

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(ObjectDialogsOnScreen, CloseAndCancelChangeNothing) {
  Document& doc = frame_->doc;
  EditDialogSet& dialogs = *frame_->editDialogs();
  // The whole project as text, taken before a dialog opens, so that a change to anything it
  // contains shows up at the end.
  const std::string untouched = ProjectText(doc);
  // These make conditions for Then, which are asked again until they hold; they refer to the
  // dialog itself and so see its current state.
  const auto hidden = [](wxWindow& dialog) { return [&dialog] { return !dialog.IsShown(); }; };
  const auto shown = [](wxWindow& dialog) { return [&dialog] { return dialog.IsShown(); }; };
  CDialogPartsNew& parts = dialogs.partsNew();
  CDialogBeerNew& via = dialogs.viaNew();
  CDialogHaisenBoxNew& wiring = dialogs.wiringNew();
  CDialogPartsCopy& copy = dialogs.partsCopy();

  // The chain only queues steps; RunToEnd carries them out. The lambdas refer to locals of the
  // test, which therefore have to live until the script has ended.
  UiScript script;
  script.Do(Press(kCmdParts))
      .Then("parts shown", shown(parts))
      .Type(In(parts, part_ids::kSizeX), "42")
      .Click(In(parts, part_ids::kClose))
      .Then("parts hidden", hidden(parts))
      .Do([&] { ActivateSide(0); })
      .Do(Press(kCmdThermalVia))
      .Then("via shown", shown(via))
      .Do([&] { EXPECT_EQ(dialogs.services().MouseMode(), mouse_modes::kViaBlock); })
      .Type(In(via, via_ids::kSizeX), "42")
      .Click(In(via, via_ids::kClose))
      .Then("via hidden", hidden(via))
      .Do([&] { EXPECT_EQ(dialogs.services().MouseMode(), mouse_modes::kSelect); })
      .Do(Press(kCmdWiring))
      .Then("wiring shown", shown(wiring))
      .Do([&] { EXPECT_EQ(dialogs.services().MouseMode(), mouse_modes::kWiringRectangle); })
      .Do([&] { wiring.Close(); })  // the close box
      .Then("wiring hidden", hidden(wiring))
      .Do([&] {
        // The close box must give the mouse back to selecting, just as the Close button did for
        // the via dialog.
        EXPECT_EQ(dialogs.services().MouseMode(), mouse_modes::kSelect);
        // The copy dialog works on the selection, so an object is selected before it opens.
        doc.Layers[0]->Objects.back()->SetSelect(1);
        dialogs.OpenCopy();
      })
      .Then("copy shown", shown(copy))
      .Type(In(copy, copy_ids::kDistanceX), "5")
      .Click(In(copy, copy_ids::kClose))
      .Then("copy hidden", hidden(copy));
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  // The script left side 0 active. Going back to side 1 keeps the test's own switch out of the
  // comparison.
  ActivateSide(1);
  EXPECT_EQ(ProjectText(doc), untouched);
  // A distance was typed before the copy dialog was closed; no preview of the copies may remain.
  EXPECT_EQ(doc.CopyPreview, 0);
}

TEST_F(ObjectDialogsOnScreen, APartIsMadeEditedCopiedAndTurned) {
  Document& doc = frame_->doc;
  EditDialogSet& dialogs = *frame_->editDialogs();
  CDialogPartsNew& create = dialogs.partsNew();
  CDialogPartsProp& modify = dialogs.partsProp();
  CDialogPartsCopy& copy = dialogs.partsCopy();
  // Starts as the parts of the example. The four names the test adds are appended at the end, and
  // the list is compared with the saved project.
  std::vector<std::string> expected = PartNames(doc);
  // Counted before Q1 exists. The script later waits for before + 4: the part made plus its three
  // copies.
  const std::size_t before = expected.size();
  // Set by the "made" condition once the part is found, and used from there to the end. This
  // relies on the modify dialog changing the object in place, since a replaced object would leave
  // the pointer dangling.
  CPartObj_Part* part = nullptr;

  UiScript script;
  script.Do(Press(kCmdParts))
      .Then("create shown", [&] { return create.IsShown(); })
      .Type(In(create, part_ids::kName), "Q1")
      .Type(In(create, part_ids::kHeat), "3")
      .Click(In(create, part_ids::kApply))
      .Then("made", [&] { return (part = FindPart(doc, "Q1")) != nullptr; })
      .Do([&] {
        EXPECT_EQ(TextOf(create, part_ids::kName), "Q2");  // the next name
        EXPECT_EQ(part->ParameterHEAT, 3);
        // Opening the modify dialog has to hide the create dialog, which is checked straight after
        // the call.
        dialogs.OpenModify(*part);
        EXPECT_FALSE(create.IsShown());
      })
      .Then("modify shown", [&] { return modify.IsShown(); })
      .Do([&] { EXPECT_EQ(TextOf(modify, part_ids::kName), "Q1"); })
      .Type(In(modify, part_ids::kName), "Q9")
      .Type(In(modify, part_ids::kSizeX), "6")
      .Click(In(modify, part_ids::kApply))
      .Then("applied", [&] { return part->GetLongName() == "Q9"; })
      .Do([&] {
        EXPECT_EQ(part->WidthX, 6);
        // Only the selection is copied. Another object left selected would add copies of its own
        // and upset the expected count.
        ClearAllSelections(doc);
        part->SetSelect(1);
        dialogs.OpenCopy();
      })
      .Then("copy shown", [&] { return copy.IsShown(); })
      .Type(In(copy, copy_ids::kDistanceX), "8")
      .Type(In(copy, copy_ids::kCount), "3")
      .Click(In(copy, copy_ids::kOk))
      .Then("copied", [&] { return PartNames(doc).size() == before + 4; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_FALSE(copy.IsShown());

  // A quarter turn chosen in the placement rotation turns the four parts.
  for (const auto& object : doc.Layers[0]->Objects) object->SetSelect(object->GetLongName().rfind("Q9", 0) == 0);
  // Run does not return until the dialog is answered, so this script must be started before it.
  // `locate` is null until WaitFor finds the dialog, which is why the buttons are looked up inside
  // lambdas.
  UiScript turn;
  CDialogLocate* locate = nullptr;
  turn.WaitFor(locate).Click([&] { return locate->FindWindow(rotation_ids::kQuarter0 + 1); }).Click([&] {
    return locate->FindWindow(wxID_OK);
  });
  turn.Start();
  CDialogLocate dialog(frame_, 0);
  const std::optional<int> turns = dialog.Run();
  ASSERT_TRUE(turn.Succeeded()) << turn.Failure();
  // The button clicked is one after kQuarter0, hence one quarter turn. An empty result would fail
  // here too, so `turns` can be dereferenced below.
  ASSERT_EQ(turns, 1);
  // The prefix "Q9" selected the part and its copies Q9[1] to Q9[3], so a turn has to change 4
  // objects.
  for (int k = 0; k < *turns; ++k) EXPECT_EQ(RotateSelected90(doc).changed, 4);
  // A quarter turn swaps the widths: the 6 typed for X is now in Y, and the 10 that was in Y is
  // now in X.
  EXPECT_EQ(part->WidthX, 10);
  EXPECT_EQ(part->WidthY, 6);

  // The saved project holds exactly those objects.
  const std::string path = (dir_ / "made.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  // Loading into a second document makes sure the comparison sees what the file holds and not what
  // is still in memory.
  Document saved;
  ASSERT_TRUE(LoadProjectFile(saved, path));
  for (const char* name : {"L1:Q9", "L1:Q9[1]", "L1:Q9[2]", "L1:Q9[3]"}) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(PartNames(saved), expected);
  // The last copy stands for the others: it has the size from the modify dialog, turned, and the
  // heat entered when Q1 was made.
  const CPartObj_Part* third = FindPart(saved, "Q9[3]");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->WidthY, 6);
  EXPECT_EQ(third->ParameterHEAT, 3);
}

TEST_F(ObjectDialogsOnScreen, ARefusedFieldOfAPartDialogHasTheCursorAndItsTextSelected) {
  Document& doc = frame_->doc;
  EditDialogSet& dialogs = *frame_->editDialogs();
  CDialogPartsNew& create = dialogs.partsNew();
  CDialogPartsProp& modify = dialogs.partsProp();
  app_.host().SetBatchMode(true);  // messages to the pane, nobody has to answer
  // With the refused text selected in the focused field, the next typing replaces it. Comparing
  // the selection with the whole typed text also catches a partial selection.
  const auto handedBack = [&](wxWindow& dialog, const RefusedField& c) {
    auto* field = static_cast<wxTextCtrl*>(dialog.FindWindow(c.field));
    EXPECT_EQ(wxWindow::FindFocus(), field) << c.text;
    EXPECT_EQ(field->GetStringSelection().utf8_string(), c.text);
  };
  // Each refusal, typed and applied, then the field set right again.
  const auto refuse = [&](UiScript& script, wxWindow& dialog, const RefusedField& c, const char* valid) {
    // The pane keeps earlier messages, so the search starts at the length it had before this
    // click. The number is shared because one step writes it and a later step reads it, both after
    // `refuse` has returned.
    auto shown = std::make_shared<std::size_t>(0);  // the pane's text before the click
    // `c` refers to a temporary that is gone when the call to `refuse` ends. The steps that run
    // later therefore hold copies of it, while the dialog itself lives on.
    script.Do([=] { *shown = PaneText().size(); })
        .Type(In(dialog, c.field), c.text)
        .Click(In(dialog, part_ids::kApply))
        .Then(c.message, [=] { return PaneText().find(c.message, *shown) != std::string::npos; })
        .Do([&, c] { handedBack(dialog, c); })
        .Type(In(dialog, c.field), valid);
  };
  // A refused part must not be added, so this count has to hold after the create dialog's refusals
  // and again at the end.
  const std::size_t parts = PartNames(doc).size();
  UiScript script;
  script.Do(Press(kCmdParts)).Then("create shown", [&] { return create.IsShown(); });
  refuse(script, create,
         {part_ids::kSizeX, "abc", "Outline size X: Enter a number greater than zero and at most 1e+4."}, "10");
  refuse(script, create,
         {part_ids::kConductivity, "abc", "Thermal conductivity: Enter a number greater than zero and at most 2e+5."},
         "5");
  // The same field refuses "abc" and "0" with different messages: the first is no number at all,
  // the second is a number outside the range.
  refuse(script, create, {part_ids::kConductivity, "0", "Thermal conductivity: zero is invalid"}, "5");
  refuse(script, create, {part_ids::kName, "Q 1", "Part name: A name may hold no space: Q 1 could be Q_1."}, "Q1");
  // The count is taken as a step, before the modify dialog opens, so that it covers the create
  // dialog's refusals alone.
  script.Do([&] { EXPECT_EQ(PartNames(doc).size(), parts); })
      .Do([&] { dialogs.OpenModify(*FindPart(doc, "CPU")); })
      .Then("modify shown", [&] { return modify.IsShown(); });
  refuse(script, modify, {part_ids::kEmissivity, "-1", "Emissivity: Enter a number from 0 to 1."}, "0.9");
  // REG is another part's name. "CPU" is typed back afterwards but not applied, so the part found
  // under that name below has kept it through the refusal.
  refuse(script, modify, {part_ids::kName, "REG", "Part name: REG is already used"}, "CPU");
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_EQ(PartNames(doc).size(), parts);
  EXPECT_NE(FindPart(doc, "CPU"), nullptr);
}

TEST_F(ObjectDialogsOnScreen, AModifyDialogWhosePartIsDeletedHasNoPart) {
  Document& doc = frame_->doc;
  EditDialogSet& dialogs = *frame_->editDialogs();
  CDialogPartsProp& modify = dialogs.partsProp();
  // The loop stops at the first part of the layer. The dialog needs the object, the selection
  // needs its index.
  CPartObj* part = nullptr;
  int index = -1;
  for (int i = 0; i < doc.Layers[0]->GetObjectCount() && !part; ++i)
    if (doc.Layers[0]->Object(i).HasTag(tags::kPart)) part = &doc.Layers[0]->Object(i), index = i;
  ASSERT_NE(part, nullptr);
  dialogs.OpenModify(*part);
  ASSERT_TRUE(modify.IsShown());
  // After the deletion below `part` no longer points to an object of the layer and must not be
  // used.
  SelectOnly(doc, 0, index);
  ASSERT_EQ(DeleteSelectedObjects(doc).changed, 1);
  doc.Changes.Commit(Change::Objects);  // the edit dialogs follow the objects made and removed
  // The empty name shows that the dialog has let go of the part, and with Apply disabled no click
  // can write to an object that is gone.
  EXPECT_EQ(TextOf(modify, part_ids::kName), "");
  EXPECT_FALSE(modify.FindWindow(part_ids::kApply)->IsEnabled());
  // Undo makes new objects: the dialog still has none.
  wxCommandEvent undo(wxEVT_BUTTON, kCmdUndo);
  // The undo command goes through the button bar as a click would. ProcessWindowEvent handles it
  // before returning, so the restored objects are there when the dialog is refreshed.
  undo.SetEventObject(frame_->buttonBar());
  frame_->buttonBar()->ProcessWindowEvent(undo);
  dialogs.RefreshShown();
  EXPECT_EQ(TextOf(modify, part_ids::kName), "");
}

// Vias plated past their centre are refused: the message, no block, and the plating
// field to correct, its text selected.
TEST_F(ObjectDialogsOnScreen, AViaBlockPlatedPastItsCentreIsRefusedOnThePlating) {
  app_.host().SetBatchMode(true);  // the message goes to the pane, nobody has to answer
  Document& doc = frame_->doc;
  CDialogBeerNew& via = frame_->editDialogs()->viaNew();
  // The count must be the same after the refusal and exactly one higher after the corrected
  // plating is applied.
  const int objects = doc.Layers[0]->GetObjectCount();
  ActivateSide(0);
  UiScript script;
  // A diameter of 5 has a radius of 2.5, which the message gives as 2500 in the unit of the
  // plating. 3000 is more than that and is refused; 25 is accepted.
  script.Do(Press(kCmdThermalVia))
      .Then("via shown", [&] { return via.IsShown(); })
      .Type(In(via, via_ids::kDiameter), "5")
      .Type(In(via, via_ids::kPlating), "3000")
      .Click(In(via, via_ids::kApply))
      .Then("refused", [&] { return PaneText().find("thinner than the via's radius (2500") != std::string::npos; })
      .Then("plating focused", [&] { return wxWindow::FindFocus() == via.FindWindow(via_ids::kPlating); })
      .Do([&] {
        // The focus is waited for in a step of its own because it may arrive later than the
        // message; only then are the selection and the object count checked.
        EXPECT_EQ(doc.Layers[0]->GetObjectCount(), objects);
        EXPECT_EQ(static_cast<wxTextCtrl*>(via.FindWindow(via_ids::kPlating))->GetStringSelection(), "3000");
      })
      .Type(In(via, via_ids::kPlating), "25")
      .Click(In(via, via_ids::kApply))
      .Then("made", [&] { return doc.Layers[0]->GetObjectCount() == objects + 1; })
      .Click(In(via, via_ids::kClose));
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  ActivateSide(1);
}

namespace {

// The texts of the labels of `window` and its children.
std::vector<std::string> LabelTexts(wxWindow& window) {
  std::vector<std::string> texts;
  for (wxWindow* child : window.GetChildren()) {
    // Takes static texts only, so the label of a button or check box is not mistaken for a field's
    // label.
    if (dynamic_cast<wxStaticText*>(child)) texts.push_back(child->GetLabel().utf8_string());
    // Dialogs nest their controls in panels, so the search goes down through each child; a child's
    // own text comes before those inside it.
    const std::vector<std::string> inner = LabelTexts(*child);
    texts.insert(texts.end(), inner.begin(), inner.end());
  }
  return texts;
}

}  // namespace

// A part's emissivity is labelled as the part's, not the board's; a wiring area's name
// is shown whole.
TEST_F(ObjectDialogsOnScreen, ThePartsEmissivityIsLabelledAsItsOwnAndAWiringNameIsShownWhole) {
  Document& doc = frame_->doc;
  EditDialogSet& dialogs = *frame_->editDialogs();
  UiScript script;
  script.Do(Press(kCmdParts)).Then("create shown", [&] { return dialogs.partsNew().IsShown(); });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  const std::vector<std::string> labels = LabelTexts(dialogs.partsNew());
  // Whole strings are compared, so "PCB Emissivity" does not count as "Emissivity" and needs the
  // check of its own.
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Emissivity"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "PCB Emissivity"), 0);

  // The loop does not stop at a match: with several wiring areas in the layer, the last one is
  // used.
  CPartObj* area = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->HasTag(tags::kWiringArea)) area = object.get();
  ASSERT_NE(area, nullptr);
  dialogs.OpenModify(*area);
  // The width below is only meaningful once the dialog has been laid out, so the script waits
  // until it is really on the screen.
  UiScript modify;
  modify.Then("modify shown", [&] { return dialogs.wiringProp().IsShownOnScreen(); });
  ASSERT_TRUE(modify.RunToEnd()) << modify.Failure();
  auto* name = static_cast<wxTextCtrl*>(dialogs.wiringProp().FindWindow(wiring_ids::kName));
  // A short name would fit any field. More than 30 characters makes the width check below tell
  // something.
  ASSERT_GT(name->GetValue().length(), 30u);
  // The width of the text alone is not enough: GetSizeFromTextSize adds the control's borders and
  // margins, and the field must be at least that wide.
  EXPECT_GE(name->GetSize().x, name->GetSizeFromTextSize(name->GetTextExtent(name->GetValue()).x).x);
}
