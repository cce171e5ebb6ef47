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
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/view/gl_view.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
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
#include "shell/button_bar_logic.h"
#include "tests/gui/ui_script.h"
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

// Types `text` over a field of a modal dialog until the field shows it: on a busy
// machine a key now and then comes before the field has taken the focus.
UiScript& TypeOver(UiScript& script, const UiScript::Locate& locate, const std::string& text) {
  return script.Then("type " + text, [locate, text, retry = StepPause(1500ms)]() mutable {
    auto* field = dynamic_cast<wxTextCtrl*>(locate());
    if (!field) return false;
    if (field->GetValue().utf8_string() == text) return true;
    if (!retry.Due()) return false;
    wxUIActionSimulator input;
    if (!field->HasFocus()) {
      const wxRect r = field->GetScreenRect();
      input.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
      input.MouseClick();
      return false;
    }
    field->SelectAll();
    input.Text(text.c_str());
    return false;
  });
}

// Return struck in a field of a modal dialog, once the field holds the focus.
UiScript& ReturnIn(UiScript& script, const UiScript::Locate& locate) {
  return script.Then("Return in the field", [locate, retry = StepPause(1500ms)]() mutable {
    wxWindow* field = locate();
    if (!field) return false;
    wxUIActionSimulator input;
    if (field->HasFocus()) return input.Char(WXK_RETURN);
    if (retry.Due()) {
      const wxRect r = field->GetScreenRect();
      input.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
      input.MouseClick();
    }
    return false;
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

  // The material setting over the board dialog, the list's columns over the list.
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    CDialogMATE* material = nullptr;
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(board_ids::kMaterial); })
        .WaitFor(material)
        .Then("material placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Do([&] {
          ExpectButtonsInReach(*material, {wxID_OK, wxID_CANCEL}, "Material setting");
        })
        .Click([&] { return material->FindWindow(wxID_OK); })
        .Then("material closed", [] { return UiScript::Shown<CDialogMATE>() == nullptr; })
        .Click([&] { return board->FindWindow(wxID_CANCEL); })
        .Then("board closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
    script.Start();
    ClickButton(kCmdSizeAndConstitution);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }
  {
    UiScript script;
    CDialogLIBDLG* list = nullptr;
    CDialogLIBSEL* columns = nullptr;
    script.WaitFor(list)
        .Then("placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Click([&] { return list->FindWindow(parts_list_ids::kColumnsButton); })
        .WaitFor(columns)
        .Then("columns placed", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
        .Do([&] {
          ExpectButtonsInReach(*columns, {wxID_OK, wxID_CANCEL}, "Parts list columns");
        })
        .Click([&] { return columns->FindWindow(wxID_OK); })
        .Then("columns closed", [] { return UiScript::Shown<CDialogLIBSEL>() == nullptr; })
        .Click([&] { return list->FindWindow(wxID_CANCEL); })
        .Then("list closed", [] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
    script.Start();
    ClickButton(kCmdPartsList);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }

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

// Return typed in a field presses the dialog's OK: the environment dialog takes the
// ambient temperature typed, the material setting the wiring's conductivity, the board
// dialog and the enclosure dialog close as with OK.
TEST_P(SmallScreen, ReturnInAFieldPressesOk) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& started = Start(kFourLayer);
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
    EXPECT_DOUBLE_EQ(started.doc.Settings.AtmsTemp, 31.5);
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
    EXPECT_DOUBLE_EQ(started.doc.Settings.HAISEN_R, 333);
  }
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
// small screen they do not meet, and the outside temperature reads whole from the
// view's pixels.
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
            << " wide\n";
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
