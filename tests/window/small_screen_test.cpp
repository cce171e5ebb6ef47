// The program on a small screen (800 x 600) under a window manager, as a user of an old
// laptop or a projector meets it: every dialog keeps its OK and Cancel on the screen,
// where the pointer reaches them, and a click on OK closes it; Return presses OK.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/app/close_question.h"
#include "gui/view/gl_view.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/exit_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/gerber_page_panel.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/widgets/image_button.h"
#include "forms/board_form.h"
#include "forms/enclosure_form.h"
#include "forms/environment_form.h"
#include "forms/heat_sink_form.h"
#include "forms/part_forms.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"
#include "model/obj_wiring_area.h"
#include "model/object_creation.h"
#include "model/object_commands.h"
#include "shell/button_bar_logic.h"
#include "shell/env_settings.h"
#include "shell/shell_paths.h"
#include "tests/gui/ui_script.h"
#include "tests/support/project_files.h"
#include "tests/window/laptop_session.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"
#include "tests/window/view_text_reader.h"

using namespace std::chrono_literals;

namespace {

class SmallScreen : public LaptopSession, public ::testing::WithParamInterface<int> {
 protected:
  wxSize Screen() const override { return wxSize(800, 600); }

  void ClickButton(int command) {
    CDialogBtns& bar = *frame().buttonBar();
    if (wxWindow* image = bar.imageButton(command)) {
      ClickOn(*image);
    } else {
      ClickOn(*bar.textButton(command));
    }
  }
};

// The part of a control the user sees: cut by every window it lies in, up to its dialog.
wxRect VisiblePart(const wxWindow& window) {
  wxRect seen = window.GetScreenRect();
  for (const wxWindow* outer = window.GetParent(); outer; outer = outer->GetParent()) {
    seen.Intersect(wxRect(outer->ClientToScreen(wxPoint(0, 0)), outer->GetClientSize()));
    if (outer->IsTopLevel()) break;
  }
  return seen;
}

std::string RectText(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// The buttons `ids` of a dialog (or of a page of it) lie whole on the screen's work
// area, none of them in a part of the dialog cut off; the dialog's size is written for
// the record.
void ExpectButtonsInReach(const wxWindow& dialog, const std::vector<int>& ids, const std::string& name) {
  SCOPED_TRACE(name);
  const wxRect work = wxDisplay(0u).GetClientArea();
  const wxRect outer = wxGetTopLevelParent(const_cast<wxWindow*>(&dialog))->GetScreenRect();
  const wxSize inside = wxGetTopLevelParent(const_cast<wxWindow*>(&dialog))->GetClientSize();
  std::cout << "[ size at 800x600 ] " << name << ": " << outer.width << "x" << outer.height << " at " << outer.x << ","
            << outer.y << " (inside " << inside.x << "x" << inside.y << ")\n";
  EXPECT_TRUE(work.Contains(outer)) << RectText(outer) << " beyond the work area " << RectText(work);
  for (int id : ids) {
    const wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsShownOnScreen()) << button->GetLabel().utf8_string();
    const wxRect rect = button->GetScreenRect();
    EXPECT_TRUE(work.Contains(rect)) << button->GetLabel().utf8_string() << " at " << RectText(rect);
    EXPECT_EQ(VisiblePart(*button), rect) << button->GetLabel().utf8_string() << " is not wholly in sight";
  }
}

// Brings the keys to a field of a dialog as a user does: a click on it where it shows
// whole, else Tab from control to control (a field scrolled out of sight, or under the
// dialog's row of buttons, comes into sight as Tab reaches it). True once it has them;
// on a busy machine a click now and then comes before the field can take the focus.
class FieldFocus {
 public:
  bool Taken(wxWindow& field) {
    if (field.HasFocus()) return true;
    const wxRect r = field.GetScreenRect();
    wxUIActionSimulator input;
    if (VisiblePart(field) != r) {
      if (tab_.Due()) input.Char(WXK_TAB);
    } else if (click_.Due()) {
      input.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
      input.MouseClick();
    }
    return false;
  }

 private:
  StepPause click_{1500ms};
  StepPause tab_{300ms};
};

// Types `text` over a field until the field shows it.
UiScript& TypeOver(UiScript& script, const UiScript::Locate& locate, const std::string& text) {
  return script.Then("type " + text, [locate, text, focus = FieldFocus(), retry = StepPause(1500ms)]() mutable {
    auto* field = dynamic_cast<wxTextCtrl*>(locate());
    if (!field) return false;
    if (field->GetValue().utf8_string() == text) return true;
    if (!focus.Taken(*field) || !retry.Due()) return false;
    field->SelectAll();
    wxUIActionSimulator().Text(text.c_str());
    return false;
  });
}

// Return struck in a field, once the field holds the focus.
UiScript& ReturnIn(UiScript& script, const UiScript::Locate& locate) {
  return script.Then("Return in the field", [locate, focus = FieldFocus()]() mutable {
    wxWindow* field = locate();
    return field && focus.Taken(*field) && wxUIActionSimulator().Char(WXK_RETURN);
  });
}

}  // namespace

// Each modal dialog, opened with the pointer, keeps OK and Cancel on the screen; a
// click on OK closes it. The board dialog leads to the material setting and the Gerber
// dialog, the parts list to its columns.
TEST_P(SmallScreen, EveryModalDialogKeepsOkAndCancelOnTheScreenAndOkClosesIt) {
  inputs_.systemLanguageId = GetParam();
  Start(kFourLayer);
  const auto okCloses = [&](int command, auto* type, const std::string& name) {
    using Dialog = std::remove_pointer_t<decltype(type)>;
    UiScript script;
    Dialog* dialog = nullptr;
    script.WaitFor(dialog)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Do([&] {
          ExpectButtonsInReach(*dialog, {wxID_OK, wxID_CANCEL}, name);
        })
        .Click([&] { return dialog->FindWindow(wxID_OK); })
        .Then("closed by OK", [] { return UiScript::Shown<Dialog>() == nullptr; });
    script.Start();
    ClickButton(command);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << name << ": " << script.Failure();
  };
  okCloses(kCmdEnvironment, static_cast<CDialogEnv*>(nullptr), "Environment");
  okCloses(kCmdSizeAndConstitution, static_cast<CDialogGeometry*>(nullptr), "Size and constitution");
  okCloses(kCmdPartsList, static_cast<CDialogLIBDLG*>(nullptr), "Parts list");

  // The material setting over the board dialog, the list's columns over the list: the
  // inner one's OK closes it, the outer one's Cancel then closes that.
  const auto innerOkCloses = [&](int command, auto* outerType, int innerButton, auto* innerType,
                                 const std::string& name) {
    using Outer = std::remove_pointer_t<decltype(outerType)>;
    using Inner = std::remove_pointer_t<decltype(innerType)>;
    UiScript script;
    Outer* outer = nullptr;
    Inner* inner = nullptr;
    script.WaitFor(outer)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Click([&] { return outer->FindWindow(innerButton); })
        .WaitFor(inner)
        .Then("inner placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Do([&] {
          ExpectButtonsInReach(*inner, {wxID_OK, wxID_CANCEL}, name);
        })
        .Click([&] { return inner->FindWindow(wxID_OK); })
        .Then("inner closed", [] { return UiScript::Shown<Inner>() == nullptr; })
        .Click([&] { return outer->FindWindow(wxID_CANCEL); })
        .Then("outer closed", [] { return UiScript::Shown<Outer>() == nullptr; });
    script.Start();
    ClickButton(command);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << name << ": " << script.Failure();
  };
  innerOkCloses(kCmdSizeAndConstitution, static_cast<CDialogGeometry*>(nullptr), board_ids::kMaterial,
                static_cast<CDialogMATE*>(nullptr), "Material setting");
  innerOkCloses(kCmdPartsList, static_cast<CDialogLIBDLG*>(nullptr), parts_list_ids::kColumnsButton,
                static_cast<CDialogLIBSEL*>(nullptr), "Parts list columns");

  // The Gerber dialog from the board dialog's wiring data: its Apply and Close on the
  // screen on both pages (the toolkit complains of nothing meanwhile, which the session
  // checks at its end); Close goes back to the board dialog.
  {
    CDialogEx_GBF0& gerber = *frame().gerberDialog();
    UiScript script;
    CDialogGeometry* board = nullptr;
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(board_ids::kWiringData); })
        .Then("Gerber dialog shown",
              [&] { return gerber.wiringPage().IsShownOnScreen() && !UiScript::Shown<CDialogGeometry>(); });
    script.Start();
    ClickButton(kCmdSizeAndConstitution);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
    UserInput::Pause(500);
    const GerberPagePanel* pages[] = {&gerber.wiringPage(), &gerber.drillPage()};
    for (int tab = 0; tab < 2; ++tab) {
      gerber.tabs()->SetSelection(tab);
      UserInput::Pause(300);
      ExpectButtonsInReach(*pages[tab], {gerber_ids::kApply, gerber_ids::kClose},
                           tab == 0 ? "Gerber file, wiring page" : "Gerber file, thermal via page");
    }
    gerber.Close();
    ASSERT_TRUE(PumpUntil([&] { return !gerber.IsShown(); }, 5s));
  }
}

// Each modeless dialog of the button strip keeps its buttons on the screen, the heat
// sink's also with its contact list open beside its fields; a click on OK (on Close
// where the dialog has no OK) hides it.
TEST_P(SmallScreen, EveryEditDialogKeepsItsButtonsOnTheScreenAndOkClosesIt) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& started = Start(kFourLayer);
  EditDialogSet& edits = *started.editDialogs();
  const auto opened = [&](int command, wxTopLevelWindow& dialog) {
    ClickButton(command);
    const bool shown = PumpUntil([&] { return dialog.IsShownOnScreen(); }, 10s);
    UserInput::Pause(500);  // placed by the window manager
    return shown;
  };
  const auto pressHides = [&](wxTopLevelWindow& dialog, int button) {
    ClickOn(*dialog.FindWindow(button));
    return PumpUntil([&] { return !dialog.IsShown(); }, 10s);
  };
  ASSERT_TRUE(opened(kCmdParts, edits.partsNew()));
  ExpectButtonsInReach(edits.partsNew(), {part_ids::kApply, part_ids::kClose}, "Parts");
  EXPECT_TRUE(pressHides(edits.partsNew(), part_ids::kClose));

  ASSERT_TRUE(opened(kCmdEnclosure, edits.enclosure()));
  ExpectButtonsInReach(edits.enclosure(), {enclosure_ids::kOk, enclosure_ids::kCancel}, "Enclosure");
  EXPECT_TRUE(pressHides(edits.enclosure(), enclosure_ids::kOk));

  CDialogDDD& sink = edits.heatSink();
  ASSERT_TRUE(opened(kCmdHeatSink, sink));
  ExpectButtonsInReach(sink, {heat_sink_ids::kOk, heat_sink_ids::kCancel}, "Heat sink");
  ClickOn(*sink.FindWindow(heat_sink_ids::kSetContact));
  ASSERT_TRUE(PumpUntil([&] { return sink.ContactListShown(); }, 10s));
  UserInput::Pause(500);
  ExpectButtonsInReach(sink, {heat_sink_ids::kOk, heat_sink_ids::kCancel}, "Heat sink with its contact list");
  // A new sink's OK takes its fields first (a sink with no part under it stays open on
  // the field that says so): Cancel closes it.
  EXPECT_TRUE(pressHides(sink, heat_sink_ids::kCancel));

  ClickLayerSide(input_, started, 0, 0);  // the first layer's wiring: Thermal via opens
  ASSERT_TRUE(PumpUntil([&] { return started.buttonBar()->imageButton(kCmdThermalVia)->buttonEnabled(); }, 10s));
  ASSERT_TRUE(opened(kCmdThermalVia, edits.viaNew()));
  ExpectButtonsInReach(edits.viaNew(), {via_ids::kApply, via_ids::kClose}, "Thermal via");
  EXPECT_TRUE(pressHides(edits.viaNew(), via_ids::kClose));
}

// Return typed in a field presses the dialog's default button. The modal dialogs' OK:
// the environment dialog takes the ambient temperature typed, the material setting the
// wiring's conductivity, the board dialog closes. The dialogs that make and edit objects
// press Create or Apply, the heat sink's OK. Closing then, the question whether to save
// the edits saves them on Return and the question about the work folder exits keeping it.
TEST_P(SmallScreen, ReturnInAFieldPressesTheDefaultButton) {
  inputs_.systemLanguageId = GetParam();
  const std::filesystem::path project = dir_ / "board.kalvo";
  std::filesystem::copy_file(kFourLayer, project);
  // The exit asks about the work folder.
  const std::string home = GetHomeFolder(config_, inputs_.configFolder, ProductKey("kalvo"));
  std::filesystem::create_directories(home);
  std::ofstream(EnvFilePath(home), std::ios::binary) << "        DELETE_NOVERIFY2     =  1 \r\n";
  CMainFrame& started = Start(project);
  Document& doc = started.doc;
  {
    UiScript script;
    CDialogEnv* environment = nullptr;
    const UiScript::Locate ambient = [&] { return environment->FindWindow(environment_ids::kAmbient); };
    script.WaitFor(environment).Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); });
    TypeOver(script, ambient, "31.5");
    ReturnIn(script, ambient).Then("closed", [] { return UiScript::Shown<CDialogEnv>() == nullptr; });
    script.Start();
    ClickButton(kCmdEnvironment);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
    EXPECT_DOUBLE_EQ(doc.Settings.AtmsTemp, 31.5);
  }
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    CDialogMATE* material = nullptr;
    const UiScript::Locate conductivity = [&] { return material->FindWindow(material_ids::kWiringConductivity); };
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(board_ids::kMaterial); })
        .WaitFor(material)
        .Then("material placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); });
    TypeOver(script, conductivity, "333");
    ReturnIn(script, conductivity).Then("material closed", [] { return UiScript::Shown<CDialogMATE>() == nullptr; });
    ReturnIn(script, [&] { return board->FindWindow(board_ids::kSizeX); }).Then("board closed", [] {
      return UiScript::Shown<CDialogGeometry>() == nullptr;
    });
    script.Start();
    ClickButton(kCmdSizeAndConstitution);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
    EXPECT_DOUBLE_EQ(doc.Settings.HAISEN_R, 333);
  }

  // The dialogs that make and edit objects of the first layer, each opened as a user
  // does (the strip, or the object's own dialog as its double-click opens it).
  EditDialogSet& edits = *started.editDialogs();
  CObjLayer& layer = *doc.Layers[0];
  const auto named = [&layer](const std::string& name) -> CPartObj* {
    for (const auto& object : layer.Objects)
      if (object->LongName == name) return object.get();
    return nullptr;
  };
  CPartObj* reg = named("REG");
  CPartObj* via = named("VIA1");
  auto* sink = static_cast<CPartObj_Cool*>(named("SINK"));
  // A wiring area of the user's (the layer's base area takes its ratio from the board
  // dialog), as drawing one makes it.
  doc.Settings.CurLayer = 0;
  CPartObj_HaisenBox* area = CreateWiringArea(doc).object;
  ASSERT_TRUE(reg && via && sink && area);
  area->PositionX = 80;
  area->PositionY = 8;
  doc.Changes.Commit(Change::Objects);
  int objects = 0;  // on the layer as the dialog opened
  struct ReturnCase {
    const char* dialog;
    int side;  // of the first layer: 0 its wiring, 1 its parts
    std::function<void()> open;
    wxWindow& window;
    int field;
    const char* typed;  // nullptr: the field as it shows
    std::function<bool()> pressed;
  };
  const std::vector<ReturnCase> cases = {
      {"Parts (Create)", 1, [&] { ClickButton(kCmdParts); }, edits.partsNew(), part_ids::kName, nullptr,
       [&] { return layer.GetObjectCount() == objects + 1; }},
      {"Part settings (Apply)", 1, [&] { edits.Open(ObjectDialog::PartSettings, reg); }, edits.partsProp(),
       part_ids::kSizeX, "9", [&] { return reg->WidthX == 9; }},
      {"Heat sink (OK)", 1,
       [&] {
         ClearAllSelections(doc);
         sink->isSelect = 1;
         ClickButton(kCmdHeatSink);
       },
       edits.heatSink(), heat_sink_ids::kConductivity, "180",
       [&] { return sink->CoolCap == 180 && !edits.heatSink().IsShown(); }},
      {"Thermal via (Create)", 0, [&] { ClickButton(kCmdThermalVia); }, edits.viaNew(), via_ids::kDiameter, nullptr,
       [&] { return layer.GetObjectCount() == objects + 1; }},
      {"Thermal via settings (Apply)", 0, [&] { edits.Open(ObjectDialog::ViaSettings, via); }, edits.viaProp(),
       via_ids::kSizeX, "9", [&] { return via->WidthX == 9; }},
      {"Wiring area settings (Apply)", 0, [&] { edits.Open(ObjectDialog::WiringSettings, area); }, edits.wiringProp(),
       wiring_ids::kRate, "45", [&] { return area->valRate == 45; }},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.dialog);
    ClickLayerSide(input_, started, 0, c.side);
    UiScript script;
    const UiScript::Locate field = [&c] { return c.window.FindWindow(c.field); };
    script.Then("shown", [&c] { return c.window.IsShownOnScreen(); })
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); });
    if (c.typed) TypeOver(script, field, c.typed);
    ReturnIn(script, field).Then("pressed", c.pressed);
    script.Start();
    objects = layer.GetObjectCount();
    c.open();
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
    edits.HideAll();
  }

  // Closing the program with these edits unsaved.
  const std::string workFolder = doc.WorkFolder;
  UiScript script;
  CloseQuestion* question = nullptr;
  CDialogEnd* exit = nullptr;
  script.WaitFor(question)
      .Then("question placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Then("Return", [] { return wxUIActionSimulator().Char(WXK_RETURN); })
      .WaitFor(exit)
      .Then("exit placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Then("Return", [] { return wxUIActionSimulator().Char(WXK_RETURN); });
  script.Start();
  started.Close();
  EXPECT_TRUE(PumpUntil([&] { return script.Done() && g_pMainFrame == nullptr; }, 30s)) << script.Failure();
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  if (g_pMainFrame) {  // a question left unanswered: the session closes the program
    for (wxDialog* asked : {static_cast<wxDialog*>(UiScript::Shown<CloseQuestion>()),
                            static_cast<wxDialog*>(UiScript::Shown<CDialogEnd>())})
      if (asked) asked->EndModal(wxID_CANCEL);
    return;
  }
  app_.reset();
  Document saved;
  ASSERT_TRUE(LoadProjectFile(saved, project.string()));
  EXPECT_DOUBLE_EQ(saved.Settings.AtmsTemp, 31.5) << "the edits were not saved";
  EXPECT_TRUE(std::filesystem::is_directory(workFolder)) << workFolder;
}

// The same in the enclosure dialog, which stays open: Return in a field applies it and
// hides it as OK does.
TEST_P(SmallScreen, ReturnInAnEnclosureFieldPressesOk) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& started = Start(std::filesystem::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  CDialogCCC& enclosure = started.editDialogs()->enclosure();
  ClickButton(kCmdEnclosure);
  ASSERT_TRUE(PumpUntil([&] { return enclosure.IsShownOnScreen(); }, 10s));
  UserInput::Pause(500);
  wxWindow& field = *enclosure.FindWindow(enclosure_ids::kSizeX);
  ASSERT_TRUE(field.IsEnabled());
  for (int attempt = 0; attempt < 3 && !field.HasFocus(); ++attempt) {
    ClickOn(field);
    PumpUntil([&] { return field.HasFocus(); }, 2s);
  }
  ASSERT_TRUE(field.HasFocus());
  input_.Tap("Return");
  EXPECT_TRUE(PumpUntil([&] { return !enclosure.IsShown(); }, 10s)) << "Return left the enclosure dialog open";
}

// In the 3-D view of a board in an enclosure the mode's hint runs along the view's top
// left and the ambient temperatures hang from its top right: in the narrow view of the
// small screen the hint breaks into lines within the view, they do not meet, and the
// outside temperature reads whole from the view's pixels.
TEST_P(SmallScreen, TheHintAndTheAmbientTemperaturesDoNotMeet) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& started = Start(std::filesystem::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  ClickButton(kCmdPreview);
  ASSERT_TRUE(PumpUntil([&] { return started.doc.Settings.PreviewMode != 0; }, 10s));
  UserInput::Pause(500);
  CWndGL& view = *started.boardView();
  ViewFrame shown;
  ASSERT_TRUE(shown.Grab(view));
  const std::optional<LabelBox> hint = view.HintBox();
  ASSERT_TRUE(hint.has_value());
  const std::vector<LabelBox> ambient = view.AmbientBoxes();
  ASSERT_EQ(ambient.size(), 2u);
  std::cout << "[ view at 800x600 ] " << shown.width() << "x" << shown.height() << ", hint " << hint->right - hint->left
            << " wide, ambient " << ambient[0].right - ambient[0].left << " wide\n";
  // The hint takes as many lines as keep it inside the view.
  EXPECT_LE(hint->right, shown.width()) << "the hint is cut at the view's right edge";
  const auto apart = [](const LabelBox& a, const LabelBox& b) {
    return a.right <= b.left || a.left >= b.right || a.top <= b.bottom || a.bottom >= b.top;
  };
  const auto text = [](const LabelBox& b) {
    return std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.bottom) + ".." +
           std::to_string(b.top);
  };
  for (const LabelBox& box : ambient) {
    EXPECT_TRUE(apart(box, *hint)) << "a temperature at " << text(box) << " over the hint at " << text(*hint);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.bottom, 0);
  }
  EXPECT_TRUE(apart(ambient[0], ambient[1])) << text(ambient[0]) << " over " << text(ambient[1]);
  // Read back from the view: the temperature's black letters where its box is, and none
  // in the rows of the grey hint beside it.
  const auto darkPixels = [&](const LabelBox& box) {
    int dark = 0;
    for (int y = std::max(shown.height() - static_cast<int>(box.top), 0);
         y < std::min(shown.height() - static_cast<int>(box.bottom), shown.height()); ++y) {
      for (int x = std::max(static_cast<int>(box.left), 0); x < std::min(static_cast<int>(box.right), shown.width());
           ++x) {
        const unsigned char* p = shown.At(x, y);
        dark += p[0] < 100 && p[1] < 100 && p[2] < 100;
      }
    }
    return dark;
  };
  EXPECT_GT(darkPixels(ambient[0]), 20) << "no temperature drawn at " << text(ambient[0]);
  const LabelBox besideHint{ambient[0].left, hint->bottom, static_cast<double>(shown.width()), hint->top};
  EXPECT_EQ(darkPixels(besideHint), 0) << "black letters in the hint's rows";
}

INSTANTIATE_TEST_SUITE_P(SmallScreenInEachLanguage, SmallScreen, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });
