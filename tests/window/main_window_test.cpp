// The main window as a user meets it: the real application object and main frame on
// the virtual display, with a fresh home folder whose agreement is accepted; example
// boards opened from the command line, the buttons clicked with synthesized mouse
// input, and what the board view shows read back from its pixels.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/app/model_tree_pane.h"
#include "gui/dialogs/idf_import_ui.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/undo_history.h"
#include "run/run_driver.h"
#include "tests/gui/ui_script.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"
#include "tests/window/view_text_reader.h"
#include "tests/support/startup_fixture.h"
#include "tests/window/event_pump.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_geometry.h"
#include "gui/view/view_input.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A left click in the middle of `window`, as the window system delivers it.
void Click(wxWindow& window) {
  wxUIActionSimulator mouse;
  const wxRect r = window.GetScreenRect();
  mouse.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
  PumpEvents(50ms);
  mouse.MouseClick();
  PumpEvents(50ms);
}

struct PartTemperature {
  std::string name;
  std::string tmax;  // as printed
};

class MainWindow : public StartupFixture {
 protected:
  void TearDown() override {
    if (app_ && app_->mainFrame()) {
      app_->mainFrame()->Close(true);
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }

  // Starts the program with a project on its command line and waits until the project
  // is open and the board view is on screen.
  CMainFrame& Start(const fs::path& project) {
    app_ = std::make_unique<KalvoApp>();
    EXPECT_TRUE(app_->InitInstance({"kalvo", "/nosplash", project.string()}, inputs_, config_));
    CMainFrame& frame = *app_->mainFrame();
    EXPECT_TRUE(PumpEventsUntil([&] { return !app_->host().batchMode() && frame.boardView()->HasContext(); }));
    return frame;
  }

  // What the headless calculation tool prints for the board.
  std::vector<PartTemperature> CalculatorTemperatures(const fs::path& project) {
    const fs::path out = dir_ / "calc.txt";
    const std::string command = std::string("'") + KALVO_CALC + "' '" + project.string() + "' '" +
                                (dir_ / "calc").string() + "' >'" + out.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<PartTemperature> parts;
    std::istringstream lines(TempDir::Read(out));
    bool table = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("component", 0) == 0) {
        table = true;
      } else if (table && line.rfind("result files", 0) != 0) {
        std::istringstream fields(line);
        PartTemperature part;
        std::string heat;
        fields >> part.name >> heat >> part.tmax;
        parts.push_back(part);
      }
    }
    return parts;
  }

  std::unique_ptr<KalvoApp> app_;
};

CPartObj* PartNamed(Document& doc, const std::string& name) {
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      if (object->HasTag(tags::kPart) && object->LongName == name) return object.get();
    }
  }
  return nullptr;
}

}  // namespace

class ExampleBoard : public MainWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleBoard, OpensAndShowsTheTemperaturesOfTheCalculation) {
  const std::string example = GetParam();
  const fs::path project = fs::path(KALVO_SOURCE_DIR) / "examples" / (example + ".kalvo");
  const std::vector<PartTemperature> expected = CalculatorTemperatures(project);
  ASSERT_FALSE(expected.empty());

  CMainFrame& frame = Start(project);
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Settings.Title, example);
  // Artwork files named beside the project are found there, without a question.
  EXPECT_EQ(frame.messagePane()->edit()->GetValue().Find("moved"), wxNOT_FOUND);
  // The examples keep no camera: they open in the top view of their board.
  EXPECT_EQ(frame.boardView()->viewCamera().pose,
            StandardTopPose(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY));

  // Every image button lies whole inside the part of the bar the window shows.
  CDialogBtns& bar = *frame.buttonBar();
  wxRect visible = bar.GetScreenRect().Intersect(bar.GetParent()->GetScreenRect());
  visible.Intersect(wxRect(frame.GetClientAreaOrigin() + frame.GetScreenPosition(), frame.GetClientSize()));
  for (const ImageButtonSlot& slot : kImageButtons) {
    CWndButtonPush* button = bar.imageButton(slot.command);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsShownOnScreen()) << slot.command;
    EXPECT_TRUE(visible.Contains(button->GetScreenRect())) << slot.command;
    EXPECT_GE(button->GetSize().x, 40) << slot.command;
  }
  CWndButtonPush& result = *bar.imageButton(kCmdResult);
  ASSERT_TRUE(result.buttonEnabled());

  Click(result);
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Settings.DrawResult == 1; }));
  CWndGL& view = *frame.boardView();
  ViewFrame shown;
  ASSERT_TRUE(shown.Grab(view));
  const ViewCamera camera = view.viewCamera();
  for (const PartTemperature& part : expected) {
    SCOPED_TRACE(part.name);
    const CPartObj* object = PartNamed(doc, part.name);
    ASSERT_NE(object, nullptr);
    ScreenPoint centre =
        camera.ModelToScreen(object->PositionX + object->WidthX / 2, object->PositionY + object->WidthY / 2,
                             object->PositionZ + object->WidthZ / 2);
    // A part smaller than its label has it beside it: the text is sought about the
    // label's own place (the boxes count from the view's bottom).
    const int rows = view.GetClientSize().y;
    for (const LabelCandidate& box : view.partLabelBoxes()) {
      const double y = rows - centre.y;
      if (centre.x >= box.part.left && centre.x <= box.part.right && y >= box.part.bottom && y <= box.part.top) {
        centre.x = static_cast<int>((box.left + box.right) / 2);
        centre.y = static_cast<int>(rows - (box.bottom + box.top) / 2);
      }
    }
    // The label: the maximum temperature in the display's digits, white on black.
    const int digits = doc.Display.DigitTemp;
    const double printed = std::stod(part.tmax);
    const std::string label = FormatText("%.*f", digits, printed) + "\u00b0C";
    EXPECT_TRUE(shown.ShowsText(InkOf(view.text(ViewText::PartLabel), label), 255, 255, 255, centre.x, centre.y, 40))
        << label << " (the program's result is " << object->ResultTmax << ")";
    // One step off in the last digit is not what the view shows.
    const std::string other = FormatText("%.*f", digits, printed + std::pow(10.0, -digits)) + "\u00b0C";
    EXPECT_FALSE(shown.ShowsText(InkOf(view.text(ViewText::PartLabel), other), 255, 255, 255, centre.x, centre.y, 40))
        << other;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleBoard,
                         ::testing::Values("one_part", "four_layer", "enclosure", "imported_copper"),
                         [](const auto& info) { return std::string(info.param); });

// A real four-layer board (IDF components, Gerber copper and drilled holes, saved before
// its objects were placed in height) calculated with the Result button and by
// kalvo_calc from the same project file: the same grid and the same solver input, byte
// for byte, in every pass.
TEST_F(MainWindow, ARealBoardIsCalculatedAsTheHeadlessToolCalculatesIt) {
  const fs::path project = fs::path(KALVO_TESTDATA_DIR) / "run" / "kicad_video.kalvo";
  const std::string command =
      std::string("'") + KALVO_CALC + "' '" + project.string() + "' '" + (dir_ / "calc").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  CMainFrame& frame = Start(project);
  Click(*frame.buttonBar()->imageButton(kCmdResult));
  ASSERT_TRUE(PumpEventsUntil([&] { return frame.doc.Settings.DrawResult == 1 && GetRunState().RunBusy == 0; }, 300s));
  for (const char* file : {"video_01.s", "video_02.s", "video.prop"}) {
    const std::string window = TempDir::Read(fs::path(frame.doc.WorkFolder) / file);
    ASSERT_FALSE(window.empty()) << file;
    EXPECT_TRUE(window == TempDir::Read(dir_ / "calc" / file)) << file << " differs";
  }
}

TEST_F(MainWindow, GridScaleDigitsAreWholeAndDistinct) {
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo");
  CWndGL& view = *frame.boardView();
  std::vector<TextInk> digits;
  for (char d = '0'; d <= '9'; ++d) {
    digits.push_back(InkOf(view.text(ViewText::GridScale), std::string(1, d)));
    ASSERT_GT(digits.back().width, 0) << d;
    for (std::size_t k = 0; k + 1 < digits.size(); ++k) {
      EXPECT_NE(digits[k].ink, digits.back().ink) << digits.back().width << " " << d << " looks like " << k;
    }
  }
  // No stroke is lost: the ring of a zero and both rings of an eight are closed.
  EXPECT_EQ(HolesOf(digits[0]), 1);
  EXPECT_EQ(HolesOf(digits[8]), 2);

  // The scale under the board shows every number in exactly these glyphs, in black.
  ViewFrame shown;
  ASSERT_TRUE(shown.Grab(view));
  const ViewCamera camera = view.viewCamera();
  const double step = ScaleStep(view.editState().GridPitch);
  ASSERT_GT(step, 0);
  int numbers = 0;
  for (double x = 0; x <= frame.doc.Settings.Dialog_LayerDX; x += step, ++numbers) {
    const std::string text = FormatText("%.14g", x);
    const TextInk ink = InkOf(view.text(ViewText::GridScale), text);
    const ScreenPoint tick = camera.ModelToScreen(x, 0, 0);
    EXPECT_TRUE(shown.ShowsText(ink, 0, 0, 0, tick.x - ink.width / 2, tick.y, 3)) << text;
  }
  EXPECT_GE(numbers, 5);
}

TEST_F(MainWindow, AProjectOpensWithItsCameraAndUndoBringsACameraBack) {
  // The one-part board with a camera of its own: 120 mm above (20, 15).
  std::string text = TempDir::Read(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo");
  const std::pair<const char*, const char*> pose[] = {{"vpFX", "20"}, {"vpFY", "15"}, {"vpFZ", "120"},
                                                      {"vpTX", "20"}, {"vpTY", "15"}, {"vpRY", "1"}};
  for (const auto& [key, value] : pose) {
    const std::string zero = FormatText("        %-20s =  0 ", key);
    const std::size_t at = text.find(zero);
    ASSERT_NE(at, std::string::npos) << key;
    text.replace(at, zero.size(), FormatText("        %-20s =  %s ", key, value));
  }
  const fs::path project = dir_.Write("camera.kalvo", text);

  CMainFrame& frame = Start(project);
  CWndGL& view = *frame.boardView();
  EXPECT_EQ(view.Camera().eye[2], 120);
  EXPECT_EQ(view.Camera().target[0], 20);
  EXPECT_EQ(view.Camera().target[1], 15);
  // The snapshot the load took holds the loaded camera.
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Undo.Counter(), 1);
  EXPECT_NE(TempDir::Read(UndoHistory::SnapshotPath(doc, 1)).find("        vpFZ                 =  120 \r\n"),
            std::string::npos);

  // Two zooms with the right button, each a step of its own.
  const auto zoom = [&view](int dx) {
    const auto send = [&view](wxEventType type, int x) {
      wxMouseEvent event(type);
      event.SetPosition(wxPoint(x, 100));
      event.SetEventObject(&view);
      view.ProcessWindowEvent(event);
    };
    send(wxEVT_RIGHT_DOWN, 100);
    send(wxEVT_MOTION, 100 + dx);
    send(wxEVT_RIGHT_UP, 100 + dx);
  };
  zoom(60);
  const double zoomedOnce = view.Camera().eye[2];
  EXPECT_LT(zoomedOnce, 120);
  zoom(60);
  ASSERT_EQ(doc.Undo.Counter(), 3);
  EXPECT_LT(view.Camera().eye[2], zoomedOnce);

  CDialogBtns& bar = *frame.buttonBar();
  ASSERT_TRUE(bar.textButton(kCmdUndo)->IsEnabled());
  Click(*bar.textButton(kCmdUndo));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Undo.Counter() == 2; }));
  EXPECT_NEAR(view.Camera().eye[2], zoomedOnce, 1e-9 * zoomedOnce);
  EXPECT_TRUE(bar.textButton(kCmdUndo)->IsEnabled());  // snapshot 1 is there
  EXPECT_TRUE(bar.textButton(kCmdRedo)->IsEnabled());
  EXPECT_TRUE(bar.imageButton(kCmdResult)->buttonEnabled());

  Click(*bar.textButton(kCmdUndo));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Undo.Counter() == 1; }));
  EXPECT_EQ(view.Camera().eye[2], 120);
  EXPECT_FALSE(bar.textButton(kCmdUndo)->IsEnabled());
  EXPECT_TRUE(bar.imageButton(kCmdResult)->buttonEnabled());
}

TEST_F(MainWindow, PartsListShowsTheCalculatedTemperaturesAndAnEditedHeatIsCalculated) {
  const fs::path project = fs::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo";
  const std::vector<PartTemperature> expected = CalculatorTemperatures(project);
  ASSERT_EQ(expected.size(), 4u);
  CMainFrame& frame = Start(project);
  Document& doc = frame.doc;
  CDialogBtns& bar = *frame.buttonBar();
  Click(*bar.imageButton(kCmdResult));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Settings.DrawResult == 1; }));
  auto* r1 = static_cast<CPartObj_Part*>(PartNamed(doc, "R1"));
  auto* cpu = static_cast<CPartObj_Part*>(PartNamed(doc, "CPU"));
  ASSERT_TRUE(r1 && cpu);
  const double r1Hottest = r1->ResultTmax;
  const double cpuHeat = cpu->ParameterHEAT;
  ASSERT_TRUE(bar.textButton(kCmdPartsList)->IsEnabled());

  UiScript script;
  CDialogLIBDLG* dialog = nullptr;
  int row = -1, heat = -1;
  const auto cell = [&] { return CellOnScreen(*dialog->list(), row, heat); };
  script.WaitFor(dialog).Do([&] {
    const CListCtrl2& list = *dialog->list();
    const PartsListTable& table = dialog->table();
    ASSERT_EQ(list.GetItemCount(), 4);
    const int name = table.VisiblePosition("PARTNAME"), hottest = table.VisiblePosition("NEW7");
    heat = table.VisiblePosition("HEATVAL");
    for (const PartTemperature& part : expected) {
      int r = 0;
      while (r < 4 && list.GetItemText(r, name) != part.name) ++r;
      ASSERT_LT(r, 4) << part.name;
      EXPECT_EQ(list.GetItemText(r, hottest), FormatText("%.*f", doc.Display.DigitTemp, std::stod(part.tmax)))
          << part.name;
      if (part.name == "R1") row = r;
    }
    EXPECT_NE(dialog->summary()->GetLabel().Find("parts:4 "), wxNOT_FOUND);
  });
  // The model number hidden in the column dialog (after Default brought it back once):
  // it leaves the list and the CSV file.
  CDialogLIBSEL* columns = nullptr;
  const auto modelNumber = [&] { return columns->FindWindow(parts_list_ids::kFirstCheck + 3); };
  const auto checked = [&](bool on) {
    return [&, on] { return static_cast<wxCheckBox*>(modelNumber())->GetValue() == on; };
  };
  script.Click([&] { return dialog->FindWindow(parts_list_ids::kColumnsButton); })
      .WaitFor(columns)
      .Click(modelNumber)
      .Then("model number off", checked(false))
      .Click([&] { return columns->FindWindow(parts_list_ids::kDefault); })
      .Then("model number on again", checked(true))
      .Click(modelNumber)
      .Then("model number off", checked(false))
      .Click([&] { return columns->FindWindow(wxID_OK); })
      .Then("columns rebuilt", [&] { return dialog->list()->GetColumnCount() == 25; })
      .Do([&] {
        const CListCtrl2& list = *dialog->list();
        for (int c = 0; c < list.GetColumnCount(); ++c) EXPECT_NE(list.GetColumnHeader(c), "Model number");
        heat = dialog->table().VisiblePosition("HEATVAL");
        const fs::path csv = dir_ / "parts.csv";
        ASSERT_TRUE(dialog->WriteCsv(csv.string()));
        const std::string text = TempDir::Read(csv);
        EXPECT_EQ(text.find("Model number"), std::string::npos);
        EXPECT_EQ(text.rfind("Part number,Part name,Size X,", 0), 0u) << text.substr(0, text.find('\n'));
      });
  ClickPoint(script, cell);  // the first click selects the row (and the part)
  script.Then("row selected", [&] { return dialog->list()->IsItemSelected(row) && r1->isSelect == 1; });
  ClickPoint(script, cell);  // the second one edits its heat
  script.Then("editor open", [&] { return dialog->editor()->IsShown(); })
      .Then("type a heat",
            [&] {
              wxUIActionSimulator().Text("0.75");
              return true;
            })
      .Then("typed", [&] { return dialog->editor()->GetValue() == "0.75"; })
      .Then("press Enter",  // stores the cell; the list stays
            [&] {
              wxUIActionSimulator().Char(WXK_RETURN);
              return true;
            })
      .Then("stored", [&] { return !dialog->editor()->IsShown() && dialog->list()->GetItemText(row, heat) == "0.75"; })
      .Do([&] { EXPECT_EQ(r1->ParameterHEAT, 0.2); })  // nothing reaches the part before OK
      .Click([&] { return dialog->FindWindow(wxID_OK); });
  script.Start();
  Click(*bar.textButton(kCmdPartsList));
  ASSERT_TRUE(PumpEventsUntil([&] { return script.Done(); }));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(r1->ParameterHEAT, 0.75);
  EXPECT_EQ(cpu->ParameterHEAT, cpuHeat);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);
  // Result mode calculates the board again with the new heat.
  EXPECT_TRUE(PumpEventsUntil([&] { return r1->ResultTmax > r1Hottest + 1; })) << r1Hottest << " -> " << r1->ResultTmax;
}

TEST_F(MainWindow, TheMessagePaneKeepsWhatTheUserActsOnAndTheRunLogTheTrace) {
  // A fresh home folder (no parts library yet) and a board with Gerber artwork.
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "imported_copper.kalvo");
  UserInput input;
  ASSERT_TRUE(input.ok());
  // A click in the view and a key, a folder of the model tree closed and opened again.
  const wxRect view = frame.boardView()->GetScreenRect();
  input.Click(view.GetPosition() + wxPoint(20, 20));
  input.Chord("Control_L", "c");
  CWndColorCheckTree_core& rows = *frame.modelTree()->TreeCtrl->core();
  const TreeRow* folder = rows.RowOf("Part");
  ASSERT_NE(folder, nullptr);
  const wxPoint box = rows.ClientToScreen(
      wxPoint((folder->box.left + folder->box.right) / 2, (folder->box.top + folder->box.bottom) / 2));
  input.Click(box);
  input.Click(box);
  // An IDF board read for import.
  ASSERT_TRUE(
      OpenIdfImport(frame, frame.idfDialog(), std::string(KALVO_TESTDATA_DIR) + "/import/idf/StickHub_idf.emn").read);
  frame.idfDialog().OnCancel();
  PumpEvents(200ms);

  const std::string pane = frame.messagePane()->edit()->GetValue().utf8_string();
  for (const char* trace : {"OnLBtn", "key=", "COPY", "OPN ", "StartKey", "LAYR ID", " err"}) {
    EXPECT_EQ(pane.find(trace), std::string::npos) << trace << " in\n" << pane;
  }
  // No line ends in the separator of a desktop that has no name.
  std::istringstream lines(pane);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    EXPECT_NE(line.empty() ? ' ' : line.back(), '\\') << line;
  }
  EXPECT_NE(pane.find("Current Desktop: "), std::string::npos);
  const std::string runLog = TempDir::Read(app_->host().runLog().path());
  for (const char* trace : {"OnLBtnDwn", "key=C", "COPY", "OPN ", "StartKey = .HEADER", "LAYR ID"}) {
    EXPECT_NE(runLog.find(trace), std::string::npos) << trace;
  }
}

// Undo and Redo in result mode: each calculates the board it restores and shows its
// temperatures, also when the step restored was kept before the result was shown. The
// part is selected in setting mode, the result shown, and the part dragged: the drag is
// the first step kept in result mode, and Undo goes back to one kept in setting mode.
TEST_F(MainWindow, UndoAndRedoInResultModeShowTheRestoredBoardsTemperatures) {
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo");
  Document& doc = frame.doc;
  CWndGL& view = *frame.boardView();
  CDialogBtns& bar = *frame.buttonBar();
  CPartObj* cpu = PartNamed(doc, "CPU");
  ASSERT_NE(cpu, nullptr);
  const auto centreOnScreen = [&view](const CPartObj& part) {
    const ScreenPoint s = view.viewCamera().ModelToScreen(
        part.PositionX + part.WidthX / 2, part.PositionY + part.WidthY / 2, part.PositionZ + part.WidthZ);
    return view.ClientToScreen(wxPoint(s.x, s.y));
  };
  // No calculation runs and none waits to start.
  const auto settled = [&] {
    const bool calculated = PumpEventsUntil([&] { return GetRunState().RunBusy == 0 && !doc.ModelChanged(); }, 60s);
    PumpEvents(300ms);
    return calculated;
  };
  // The label the view draws on the part, and whether the view shows it there.
  const auto label = [&doc](double t) { return FormatText("%.*f", doc.Display.DigitTemp, t) + "\u00b0C"; };
  const auto shows = [&](const CPartObj& part, const std::string& text) {
    ViewFrame shown;
    if (!shown.Grab(view)) return false;
    const ScreenPoint c = view.viewCamera().ModelToScreen(
        part.PositionX + part.WidthX / 2, part.PositionY + part.WidthY / 2, part.PositionZ + part.WidthZ / 2);
    return shown.ShowsText(InkOf(view.text(ViewText::PartLabel), text), 255, 255, 255, c.x, c.y, 40);
  };

  // Selected in setting mode: a step kept with the model shown.
  wxUIActionSimulator mouse;
  mouse.MouseMove(centreOnScreen(*cpu));
  PumpEvents(100ms);
  mouse.MouseClick();
  ASSERT_TRUE(PumpEventsUntil([&] { return cpu->isSelect == 1; }));
  PumpEvents(200ms);
  const int keptInSettingMode = doc.Undo.Counter();

  Click(*bar.imageButton(kCmdResult));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Settings.DrawResult == 1; }, 120s));
  ASSERT_TRUE(settled());
  const double x0 = cpu->PositionX;
  const double before = cpu->ResultTmax;
  ASSERT_LT(before, 1e19);

  // A drag by ten snap steps, released: one step, calculated.
  const wxPoint from = centreOnScreen(*cpu);
  const ScreenPoint far = view.viewCamera().ModelToScreen(
      cpu->PositionX + cpu->WidthX / 2 + 30, cpu->PositionY + cpu->WidthY / 2, cpu->PositionZ + cpu->WidthZ);
  const wxPoint to = view.ClientToScreen(wxPoint(far.x, far.y));
  mouse.MouseMove(from);
  PumpEvents(100ms);
  mouse.MouseDown();
  for (int k = 1; k <= 8; ++k) {
    mouse.MouseMove(from + (to - from) * k / 8);
    PumpEvents(20ms);
  }
  mouse.MouseUp();
  ASSERT_TRUE(settled());
  ASSERT_GT(cpu->PositionX, x0 + 20);
  ASSERT_EQ(doc.Undo.Counter(), keptInSettingMode + 1);
  const double moved = cpu->ResultTmax;
  ASSERT_LT(moved, 1e19);

  Click(*bar.textButton(kCmdUndo));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Undo.Counter() == keptInSettingMode; }));
  ASSERT_TRUE(settled());
  cpu = PartNamed(doc, "CPU");  // the load made the objects again
  ASSERT_NE(cpu, nullptr);
  EXPECT_EQ(cpu->PositionX, x0);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);
  // Calculated: the part has a temperature again, that of the board before the drag
  // (a calculation may start from the last field, so not to the last digit).
  ASSERT_LT(cpu->ResultTmax, 1e19);
  EXPECT_NEAR(cpu->ResultTmax, before, 0.5);
  EXPECT_TRUE(shows(*cpu, label(cpu->ResultTmax))) << label(cpu->ResultTmax);
  EXPECT_TRUE(bar.textButton(kCmdRedo)->IsEnabled());

  Click(*bar.textButton(kCmdRedo));
  ASSERT_TRUE(PumpEventsUntil([&] { return doc.Undo.Counter() == keptInSettingMode + 1; }));
  ASSERT_TRUE(settled());
  cpu = PartNamed(doc, "CPU");
  ASSERT_NE(cpu, nullptr);
  EXPECT_GT(cpu->PositionX, x0 + 20);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  ASSERT_LT(cpu->ResultTmax, 1e19);
  EXPECT_NEAR(cpu->ResultTmax, moved, 0.5);
  EXPECT_TRUE(shows(*cpu, label(cpu->ResultTmax))) << label(cpu->ResultTmax);
}
