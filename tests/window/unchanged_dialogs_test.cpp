// Every dialog that edits the board, opened on a calculated board and closed with the
// pointer without a change, changes nothing: the project as it would be saved is the
// same byte for byte before the dialog opened and after it closed, with OK (or Apply,
// where a dialog's OK is called so) and with Cancel. The dialogs that create objects
// have nothing to press but Close without making one (Cut PCB and Wiring have no button
// at all: Escape closes them). The heat sink's dialog opens on the sink selected in the
// board view, with and without its contact list. On a small screen (800 x 600) and on a
// laptop's, under a window manager, every click through the display server.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "forms/board_form.h"
#include "forms/enclosure_form.h"
#include "forms/heat_sink_form.h"
#include "forms/part_forms.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/gerber_page_panel.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "shell/button_bar_logic.h"
#include "tests/gui/ui_script.h"
#include "tests/window/laptop_session.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"

using namespace std::chrono_literals;

namespace {

// The enclosure dialog's Cancel, which its form does not name.
constexpr int kEnclosureCancel = 1123;

wxPoint Middle(const wxWindow& window) {
  const wxRect r = window.GetScreenRect();
  return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// The lines of two project texts that differ, numbered, for a failure to show.
std::string DifferingLines(const std::string& before, const std::string& after) {
  std::istringstream a(before), b(after);
  std::string said, x, y;
  for (int line = 1; line < 100000; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, x)), moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) break;
    if (!moreA) x = "(none)";
    if (!moreB) y = "(none)";
    if (x != y) said += "\n  line " + std::to_string(line) + ": " + x + "  ->  " + y;
  }
  return said;
}

// Script steps.
using Locate = std::function<wxWindow*()>;

// A button of the strip: an image button, or one of the text buttons beside them.
void PressStrip(UiScript& script, CDialogBtns& bar, int command) {
  if (CWndButtonPush* image = bar.imageButton(command)) {
    script.Then("strip button enabled", [image] { return image->buttonEnabled(); });
    script.Click([image] { return image; });
  } else {
    script.Click([&bar, command] { return bar.textButton(command); });
  }
}

// A double-click at a screen point, as on an object of the board view.
void DoubleClickAt(UiScript& script, std::function<wxPoint()> at) {
  script.Then("move to the object", [at] { return wxUIActionSimulator().MouseMove(at()); }).Then("double-click", [] {
    return wxUIActionSimulator().MouseDblClick();
  });
}

// A click on the button `id` of `dialog` once it is shown: only where the user can
// reach it, inside the screen.
void PressButton(UiScript& script, std::function<wxWindow*()> dialog, int id, const std::string& name) {
  script.Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); });
  script.Then(name + " in reach", [dialog, id, name] {
    wxWindow* shown = dialog();
    wxWindow* button = shown ? shown->FindWindow(id) : nullptr;
    if (!button || !button->IsShownOnScreen()) return false;
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_TRUE(screen.Contains(Middle(*button)))
        << name << " lies at " << Middle(*button).x << "," << Middle(*button).y << ", beyond the screen";
    return true;
  });
  script.Click([dialog, id] { return dialog() ? dialog()->FindWindow(id) : nullptr; });
}

void WaitHidden(UiScript& script, std::function<wxWindow*()> dialog) {
  script.Then("closed", [dialog] {
    wxWindow* shown = dialog();
    return !shown || !shown->IsShown();
  });
}

template <typename T>
std::function<wxWindow*()> ShownDialog() {
  return [] { return static_cast<wxWindow*>(UiScript::Shown<T>()); };
}

template <typename T>
std::function<wxWindow*()> EditDialogOf(T& dialog) {
  return [&dialog] { return static_cast<wxWindow*>(&dialog); };
}

class UnchangedDialogs : public LaptopSession {
 protected:
  CMainFrame& StartCalculated() {
    CMainFrame& started = Start(kFourLayer);
    // A wiring area drawn on the first layer's copper, for its settings dialog (the
    // layer's base area under the whole board is not picked in the view).
    EditDialogSet& edits = *started.editDialogs();
    ClickLayerSide(input_, started, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return Bar().imageButton(kCmdWiring)->buttonEnabled(); }, 5s));
    const int objects = started.doc.Layers[0]->GetObjectCount();
    ClickOn(*Bar().imageButton(kCmdWiring));
    EXPECT_TRUE(PumpUntil([&] { return edits.wiringNew().IsShownOnScreen(); }, 5s));
    UserInput::Pause(300);
    // Where the board shows beside the dialog on either screen.
    input_.Drag(OnBoard(80, 8), OnBoard(90, 18));
    EXPECT_TRUE(PumpUntil([&] { return started.doc.Layers[0]->GetObjectCount() == objects + 1; }, 5s));
    ClickOn(*edits.wiringNew().FindWindow(wiring_ids::kRectangle));  // the dialog takes the keys
    UserInput::Pause(200);
    input_.Tap("Escape");
    EXPECT_TRUE(PumpUntil([&] { return !edits.wiringNew().IsShown(); }, 5s));
    ClickLayerSide(input_, started, 0, 1);
    EXPECT_TRUE(PumpUntil([&] { return Bar().imageButton(kCmdParts)->buttonEnabled(); }, 5s));

    ClickOn(*Bar().imageButton(kCmdResult));
    EXPECT_TRUE(PumpUntil([&] { return started.doc.Settings.DrawResult == 1; }, 300s));
    EXPECT_TRUE(Settled());
    return started;
  }

  CDialogBtns& Bar() const { return *frame().buttonBar(); }
  EditDialogSet& Edits() const { return *frame().editDialogs(); }

  // The screen point showing model point (x, y) at height z (the board's top at 0).
  wxPoint OnBoard(double x, double y, double z = 0) const {
    CWndGL& view = *frame().boardView();
    const ScreenPoint s = view.viewCamera().ModelToScreen(x, y, z);
    return view.ClientToScreen(wxPoint(s.x, s.y));
  }

  // No calculation runs or waits to start, for longer than the trigger's timer takes.
  bool Settled() {
    auto quietSince = std::chrono::steady_clock::now();
    return PumpUntil(
        [&] {
          if (GetRunState().RunBusy || frame().doc.ModelChanged()) quietSince = std::chrono::steady_clock::now();
          return std::chrono::steady_clock::now() - quietSince > 600ms;
        },
        300s);
  }

  std::string Saved() const { return ProjectText(frame().doc); }

  // Runs `script` (which opens a dialog and closes it) and checks that the project is
  // as it was. `what` names the dialog and the button.
  void ExpectUnchanged(const std::string& what, UiScript& script) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(Settled());
    const std::string before = Saved();
    script.Start();
    const bool done = PumpUntil([&] { return script.Done(); }, 60s);
    EXPECT_TRUE(done && script.Succeeded()) << script.Failure();
    if (!script.Succeeded()) Edits().HideAll();
    ASSERT_TRUE(Settled());
    const std::string after = Saved();
    EXPECT_TRUE(after == before) << what << " changed the project:" << DifferingLines(before, after);
  }

  // Every dialog once with OK and once with Cancel.
  void EveryDialogRound();
};

class SmallScreenUnchangedDialogs : public UnchangedDialogs {
 protected:
  wxSize Screen() const override { return wxSize(800, 600); }
};

class LaptopUnchangedDialogs : public UnchangedDialogs {};

}  // namespace

void UnchangedDialogs::EveryDialogRound() {
  CDialogBtns& bar = Bar();
  EditDialogSet& edits = Edits();
  Document& doc = frame().doc;
  const auto expect = [this](const std::string& what, UiScript& script) { ExpectUnchanged(what, script); };
  const auto boardDialog = ShownDialog<CDialogGeometry>();
  // The board dialog left where another one led back to it.
  const auto leaveBoardDialog = [&](UiScript& script) {
    PressButton(script, boardDialog, wxID_CANCEL, "Size and constitution Cancel");
    script.Then("board dialog closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
  };

  for (const bool ok : {true, false}) {
    const std::string button = ok ? "OK" : "Cancel";
    const int id = ok ? wxID_OK : wxID_CANCEL;
    {
      UiScript script;
      PressStrip(script, bar, kCmdSizeAndConstitution);
      PressButton(script, boardDialog, id, "Size and constitution " + button);
      script.Then("closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
      expect("Size and constitution, " + button, script);
    }
    {
      UiScript script;
      PressStrip(script, bar, kCmdSizeAndConstitution);
      PressButton(script, boardDialog, board_ids::kMaterial, "Material setting");
      PressButton(script, ShownDialog<CDialogMATE>(), id, "Material " + button);
      script.Then("material closed", [] { return UiScript::Shown<CDialogMATE>() == nullptr; });
      leaveBoardDialog(script);
      expect("Material setting, " + button, script);
    }
    {
      // Settings of wiring data: the board dialog ends, the Gerber File dialog opens.
      // OK round: each page's Apply without a change, then Close, which applies as well
      // and leads back to the board dialog. Cancel round: Escape, which only hides it.
      CDialogEx_GBF0& gerber = *frame().gerberDialog();
      UiScript script;
      PressStrip(script, bar, kCmdSizeAndConstitution);
      PressButton(script, boardDialog, board_ids::kWiringData, "Settings of wiring data");
      script.Then("Gerber File dialog", [&] { return gerber.IsShownOnScreen(); });
      const auto page = [&gerber] { return static_cast<wxWindow*>(gerber.tabs()->GetCurrentPage()); };
      // The tab of `index` as the pointer reaches it.
      const auto clickTab = [&gerber](int index) {
        return [&gerber, index, pause = StepPause(400ms)]() mutable {
          wxNotebook& tabs = *gerber.tabs();
          if (tabs.GetSelection() == index && pause.Over()) return true;
          if (!pause.Due()) return false;
          for (int x = 0; x < tabs.GetClientSize().x; x += 4) {
            if (tabs.HitTest(wxPoint(x, 12)) != index) continue;
            wxUIActionSimulator pointer;
            pointer.MouseMove(tabs.ClientToScreen(wxPoint(x + 8, 12)));
            pointer.MouseClick();
            break;
          }
          return false;
        };
      };
      if (ok) {
        PressButton(script, page, gerber_ids::kApply, "Gerber wiring page Apply");
        script.Then("thermal via page", clickTab(1));
        PressButton(script, page, gerber_ids::kApply, "Gerber thermal via page Apply");
        PressButton(script, page, gerber_ids::kClose, "Gerber Close");
        script.Then("Gerber File closed", [&gerber] { return !gerber.IsShown(); });
        script.Then("board dialog again", [] { return UiScript::Shown<CDialogGeometry>() != nullptr; });
        leaveBoardDialog(script);
      } else {
        script.Then("wiring page", clickTab(0));  // the dialog takes the keys
        script.Then("Escape", [] { return wxUIActionSimulator().Char(WXK_ESCAPE); });
        script.Then("Gerber File closed", [&gerber] { return !gerber.IsShown(); });
      }
      expect(std::string("Settings of wiring data, Gerber File ") + (ok ? "Apply and Close" : "Escape"), script);
    }
    {
      UiScript script;
      PressStrip(script, bar, kCmdEnvironment);
      PressButton(script, ShownDialog<CDialogEnv>(), id, "Environment " + button);
      script.Then("closed", [] { return UiScript::Shown<CDialogEnv>() == nullptr; });
      expect("Environment, " + button, script);
    }
    {
      UiScript script;
      PressStrip(script, bar, kCmdPartsList);
      PressButton(script, ShownDialog<CDialogLIBDLG>(), id, "Parts list " + button);
      script.Then("closed", [] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
      expect("Parts list, " + button, script);
    }
    {
      UiScript script;
      PressStrip(script, bar, kCmdEnclosure);
      PressButton(script, EditDialogOf(edits.enclosure()), ok ? int{enclosure_ids::kOk} : kEnclosureCancel,
                  "Enclosure " + button);
      WaitHidden(script, EditDialogOf(edits.enclosure()));
      expect("Enclosure, " + button, script);
    }
  }

  // The parts side of the first layer: the part dialogs and the heat sink's.
  const auto partNamed = [&doc](const std::string& name) -> CPartObj* {
    for (const auto& object : doc.Layers[0]->Objects)
      if (object->LongName == name) return object.get();
    return nullptr;
  };
  CPartObj* reg = partNamed("REG");
  ASSERT_NE(reg, nullptr);
  // The middle of an object's top face.
  const auto middleOf = [this](const CPartObj* part) {
    return [this, part] {
      return OnBoard(part->PositionX + part->WidthX / 2, part->PositionY + part->WidthY / 2,
                     std::max(0.0, part->PositionZ + part->WidthZ));
    };
  };
  {
    UiScript script;
    PressStrip(script, bar, kCmdParts);
    PressButton(script, EditDialogOf(edits.partsNew()), part_ids::kClose, "Parts Close");
    WaitHidden(script, EditDialogOf(edits.partsNew()));
    expect("Parts (create), Close", script);
  }
  // A click selects the part first: the selection is saved with the project.
  input_.Click(middleOf(reg)());
  ASSERT_TRUE(PumpUntil([&] { return reg->isSelect == 1; }, 5s));
  for (const bool ok : {true, false}) {
    UiScript script;
    DoubleClickAt(script, middleOf(reg));
    if (ok) PressButton(script, EditDialogOf(edits.partsProp()), part_ids::kApply, "Part Apply");
    PressButton(script, EditDialogOf(edits.partsProp()), part_ids::kClose, "Part Close");
    WaitHidden(script, EditDialogOf(edits.partsProp()));
    expect(ok ? "Part settings, Apply and Close" : "Part settings, Close", script);
  }
  for (const bool ok : {true, false}) {
    // Opened from the part's context menu. As it opens it would copy the part onto
    // itself: OK says so, and the dialog stays for Cancel.
    CDialogPartsCopy& copy = edits.partsCopy();
    std::string said;
    UiScript script;
    script.Then("move to the part", [at = middleOf(reg)] { return wxUIActionSimulator().MouseMove(at()); })
        .Then("right click", [] { return wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT); })
        .Then("menu open", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Then("translate/copy", [] {
          wxUIActionSimulator keys;
          for (int i = 0; i < 3; ++i) keys.Char(WXK_DOWN);
          return keys.Char(WXK_RETURN);
        });
    if (ok) {
      PressButton(script, EditDialogOf(copy), copy_ids::kOk, "Translate/copy OK");
      script.ReadMessageBox(said).AnswerMessageBox(true);
    }
    PressButton(script, EditDialogOf(copy), copy_ids::kClose, "Translate/copy Cancel");
    WaitHidden(script, EditDialogOf(copy));
    expect(ok ? "Translate/copy, OK then Cancel" : "Translate/copy, Cancel", script);
    if (ok) {
      EXPECT_NE(said.find(TranslateText("$COPYONITSELF")), std::string::npos) << said;
    }
  }
  // The heat sink selected in the board view is the one its strip button opens; its
  // OK and Cancel, with the contact list folded and open.
  auto* sink = static_cast<CPartObj_Cool*>(partNamed("SINK"));
  ASSERT_NE(sink, nullptr);
  // On its rim, beside the CPU it rests on (a click over the CPU picks the CPU).
  input_.Click(OnBoard(sink->PositionX + 1, sink->PositionY + sink->WidthY / 2));
  ASSERT_TRUE(PumpUntil([&] { return sink->isSelect == 1 && reg->isSelect == 0; }, 5s));
  CDialogDDD& heatSink = edits.heatSink();
  for (const bool withList : {false, true}) {
    for (const bool ok : {true, false}) {
      UiScript script;
      PressStrip(script, bar, kCmdHeatSink);
      script.Then("the selected sink shown", [&] { return heatSink.IsShownOnScreen(); }).Do([&] {
        EXPECT_EQ(heatSink.CurrentSink(), sink);
      });
      script.Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); });
      script.ClickUntil(
          withList ? "contact list open" : "contact list folded",
          [&heatSink] { return heatSink.FindWindow(heat_sink_ids::kSetContact); },
          [&heatSink, withList] { return heatSink.ContactListShown() == withList; });
      PressButton(script, EditDialogOf(heatSink), ok ? int{heat_sink_ids::kOk} : int{heat_sink_ids::kCancel},
                  std::string("Heat sink ") + (ok ? "OK" : "Cancel"));
      WaitHidden(script, EditDialogOf(heatSink));
      expect(std::string("Heat sink") + (withList ? " with its contact list, " : ", ") + (ok ? "OK" : "Cancel"),
             script);
    }
  }
  {
    // Cut PCB has no button of its own: Escape closes it.
    UiScript script;
    PressStrip(script, bar, kCmdCutPcb);
    script.Then("shown", [&] { return edits.cutoutNew().IsShownOnScreen(); });
    script.Click([&]() -> wxWindow* { return edits.cutoutNew().FindWindow(wiring_ids::kRectangle); });
    script.Then("Escape", [] { return wxUIActionSimulator().Char(WXK_ESCAPE); });
    WaitHidden(script, EditDialogOf(edits.cutoutNew()));
    expect("Cut PCB, Escape", script);
  }

  // The wiring side of the first layer: the via and wiring dialogs.
  ClickLayerSide(input_, frame(), 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return bar.imageButton(kCmdWiring)->buttonEnabled(); }, 5s));
  {
    UiScript script;
    PressStrip(script, bar, kCmdThermalVia);
    PressButton(script, EditDialogOf(edits.viaNew()), via_ids::kClose, "Thermal via Close");
    WaitHidden(script, EditDialogOf(edits.viaNew()));
    expect("Thermal via (create), Close", script);
  }
  {
    UiScript script;
    PressStrip(script, bar, kCmdWiring);
    script.Then("shown", [&] { return edits.wiringNew().IsShownOnScreen(); });
    script.Click([&]() -> wxWindow* { return edits.wiringNew().FindWindow(wiring_ids::kRectangle); });
    script.Then("Escape", [] { return wxUIActionSimulator().Char(WXK_ESCAPE); });
    WaitHidden(script, EditDialogOf(edits.wiringNew()));
    expect("Wiring (create), Escape", script);
  }
  CPartObj* via = partNamed("VIA1");
  ASSERT_NE(via, nullptr);
  CPartObj* area = doc.Layers[0]->Objects.back().get();
  for (CPartObj* object : {via, area}) {
    input_.Click(middleOf(object)());
    ASSERT_TRUE(PumpUntil([&] { return object->isSelect == 1; }, 5s));
    const bool isVia = object == via;
    wxWindow& dialog = isVia ? static_cast<wxWindow&>(edits.viaProp()) : edits.wiringProp();
    const std::string name = isVia ? "Thermal via settings" : "Wiring area settings";
    for (const bool ok : {true, false}) {
      UiScript script;
      DoubleClickAt(script, middleOf(object));
      if (ok)
        PressButton(script, EditDialogOf(dialog), isVia ? int{via_ids::kApply} : int{wiring_ids::kApply},
                    name + " Apply");
      PressButton(script, EditDialogOf(dialog), isVia ? int{via_ids::kClose} : int{wiring_ids::kClose},
                  name + " Close");
      WaitHidden(script, EditDialogOf(dialog));
      expect(name + (ok ? ", Apply and Close" : ", Close"), script);
    }
  }
}

TEST_F(SmallScreenUnchangedDialogs, EveryDialogClosedUnchangedLeavesTheProjectAsItWas) {
  StartCalculated();
  EveryDialogRound();
}

TEST_F(LaptopUnchangedDialogs, EveryDialogClosedUnchangedLeavesTheProjectAsItWas) {
  StartCalculated();
  EveryDialogRound();
}
