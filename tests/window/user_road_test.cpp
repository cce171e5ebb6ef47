// One engineer's road through the whole program, on a virtual display of its own:
// the real application object with a home folder nobody has used, driven only by
// synthesized mouse and keyboard input. The agreement is accepted, a four-layer board
// of the size of a real KiCad board is made in the board dialog, that board's IDF
// files bring its outline, cut-outs and parts, its Gerber and drill files its copper
// and vias, four parts get their heat in the part dialog and the hottest a heat sink,
// forced air and an enclosure are set, Result calculates, a part dragged with the
// mouse is calculated again, two parts become a library item that is placed
// elsewhere and calculated again, the parts list is written as CSV, Output keeps the
// project and its report, the program ends, starts again on the kept project, gives
// the same temperatures, and the report opens in a browser with all its pictures.
//
// The test only reads the program's state to check it and to find where things are
// on the screen; every change is made through a window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "gui/dialogs/agreement_dialog.h"
#include "gui/app/button_bar.h"
#include "gui/widgets/color_check_tree.h"
#include "shell/layer_controls.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/app/property_window.h"
#include "gui/widgets/tab_rows_strip.h"
#include "gui/app/msg_pane.h"
#include "gui/dialogs/board_dialog.h"
#include "forms/board_form.h"
#include "forms/part_forms.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "forms/idf_import.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "run/run_driver.h"
#include "tests/gui/ui_script.h"
#include "tests/support/browser_check.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/test_board.h"
#include "tests/support/temp_dir.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kIdf = fs::path(KALVO_TESTDATA_DIR) / "import" / "idf";
const fs::path kVideoFolder = fs::path(KALVO_TESTDATA_DIR) / "import" / "kicad_video";

// The parts the engineer powers, with their heat in watts (the IDF import names a part
// by its library outline and its reference).
const char kU10[] = "PQFP-160_28x28mm_P0.65mm.U10";
const char kU24[] = "PQFP-160_28x28mm_P0.65mm.U24";
const char kU8[] = "PLCC84.U8";
const char kResistor[] = "R_1206_3216Metric_Pad1.24x1.80mm_HandSolder.R";
const std::string kR4 = kResistor + std::string("4");
const std::map<std::string, std::string> kHeat = {{kU10, "3"}, {kU24, "2"}, {kU8, "1.5"}, {kR4, "0.25"}};
// The part moved with the mouse in result mode.
const char* const kMoved = kU24;
// Two small parts kept as a library item (one of them powered), and the part the item
// replaces elsewhere on the board.
const std::string kPair[2] = {kR4, kResistor + std::string("45")};
const std::string kPlacedOn = kResistor + std::string("22");

// Runs the program's own event loop (what a click posts runs from it, so modal dialogs
// run their loops as they do for a user) until `done` or the limit.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  wxEventLoop loop;
  wxTimer tick;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (wxEventLoopBase::GetActive() != &loop) return;  // a modal dialog's loop runs inside
    if (done() || std::chrono::steady_clock::now() >= end) loop.Exit();
  });
  tick.Start(10);
  loop.Run();
  return done();
}

void Pause(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// Runs a script of steps to its end.
bool Drive(UiScript& script, std::chrono::milliseconds limit = 60s) {
  script.Start();
  RunUntil([&] { return script.Done(); }, limit);
  return script.Succeeded();
}

// A click in the middle of a window, as the window system delivers it.
void ClickOn(wxWindow& window) {
  const wxRect r = window.GetScreenRect();
  wxUIActionSimulator mouse;
  mouse.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
  Pause(40ms);
  mouse.MouseClick();
  Pause(40ms);
}

// The fields of a CSV text, line by line (the parts list quotes no field here).
std::vector<std::vector<std::string>> CsvFields(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

CPartObj_Part* ComponentNamed(const Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->GetLongName() == name)
        return static_cast<CPartObj_Part*>(object.get());
  return nullptr;
}

// A temperature the calculation gave, or NaN for none.
double Temperature(const CPartObj_Part* part) {
  if (!part || !std::isfinite(part->ResultTmax) || std::fabs(part->ResultTmax) >= 1e19) return NAN;
  return part->ResultTmax;
}

class UserRoad : public StartupFixture {
 protected:
  UserRoad() {
    // A user who has never run the program: no agreement accepted yet.
    fs::remove(config_.file());
    // File dialogs open in the current folder: the user's own.
    fs::current_path(dir_.path());
    // The report opens with the desktop's opener: a stand-in notes what it was given.
    opener_ = dir_.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    fs::permissions(opener_, fs::perms::owner_all);
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((dir_ / "bin").string() + ":" + savedPath_).c_str(), 1);
  }
  ~UserRoad() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::current_path(startFolder_);
  }

  void TearDown() override {
    if (!g_pMainFrame) return;
    g_pMainFrame->Close(true);
    RunUntil([] { return g_pMainFrame == nullptr; }, 10s);
  }

  CMainFrame& frame() const { return *app_->mainFrame(); }
  Document& doc() const { return frame().doc; }
  CWndGL& view() const { return *frame().boardView(); }

  // Starts the program as the user does; the agreement is answered when it is asked.
  void Start(std::vector<std::string> args) {
    app_.reset();
    app_ = std::make_unique<KalvoApp>();
    args.insert(args.begin(), {"kalvo", "/nosplash"});
    UiScript agreement;
    EndUserAgreementDialog* asked = nullptr;
    agreement.WaitFor(asked)
        .Click([&] { return asked->acceptBox(); })
        .Then("OK enabled", [&] { return asked->okButton()->IsEnabled(); })
        .Click([&] { return asked->okButton(); });
    const bool first = !ReadEulaAccepted(config_, "kalvo");
    if (first) agreement.Start();
    ASSERT_TRUE(app_->InitInstance(args, inputs_, config_));
    if (first) {
      EXPECT_TRUE(agreement.Succeeded()) << agreement.Failure();
      EXPECT_TRUE(ReadEulaAccepted(config_, "kalvo"));
    }
    frame().SetPosition(wxPoint(0, 0));
    ASSERT_TRUE(RunUntil(
        [&] { return view().IsShownOnScreen() && view().HasContext() && view().viewCamera().numCX > 0; }, 20s));
  }

  CWndButtonPush& Button(int command) const { return *frame().buttonBar()->imageButton(command); }

  // The screen point showing model point (x, y, z) in the board view.
  wxPoint Screen(double x, double y, double z) const {
    const ScreenPoint s = view().viewCamera().ModelToScreen(x, y, z);
    return view().ClientToScreen(wxPoint(s.x, s.y));
  }
  wxPoint TopOf(const CPartObj_Part& part) const {
    return Screen(part.PositionX + part.WidthX / 2, part.PositionY + part.WidthY / 2, part.PositionZ + part.WidthZ);
  }

  // Gives a part its heat in its dialog, opened by a double click on the part.
  void SetHeat(const std::string& name, const std::string& watts) {
    SCOPED_TRACE(name);
    CPartObj_Part* part = ComponentNamed(doc(), name);
    ASSERT_NE(part, nullptr);
    CDialogPartsProp& dialog = frame().editDialogs()->partsProp();
    const auto in = [&dialog](int id) { return [&dialog, id] { return dialog.FindWindow(id); }; };
    UiScript script;
    script
        .Then("double click the part",
              [&] {
                wxUIActionSimulator mouse;
                mouse.MouseMove(TopOf(*part));
                return true;
              })
        .Then("pointer settled", [n = 0]() mutable { return ++n > 3; })
        .Then("double click", [] { return wxUIActionSimulator().MouseDblClick(); })
        .Then("dialog of the part",
              [&] {
                return dialog.IsShown() &&
                       static_cast<wxTextCtrl*>(dialog.FindWindow(part_ids::kName))->GetValue() == name;
              })
        .TickBox(in(part_ids::kUseHeat))
        .Type(in(part_ids::kHeat), watts)
        .Click(in(part_ids::kApply))
        .Then("applied", [&] { return part->ParameterUSEHEAT == 1 && part->ParameterHEAT == std::stod(watts); })
        .Click(in(part_ids::kClose))
        .Then("closed", [&] { return !dialog.IsShown(); });
    EXPECT_TRUE(Drive(script)) << script.Failure();
  }

  // Opens the parts list, writes it as CSV through its right-click menu and closes it
  // with Cancel; returns the file's text.
  std::string WritePartsListCsv(const std::string& name) {
    CDialogLIBDLG* list = nullptr;
    UiScript script;
    script.Click([&] { return frame().buttonBar()->textButton(kCmdPartsList); })
        .WaitFor(list)
        .Then("move to the rows",
              [&] {
                wxWindow* rows = list->list()->rowsWindow();
                if (!rows->IsShownOnScreen()) return false;
                const wxRect r = rows->GetScreenRect();
                wxUIActionSimulator().MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
                return true;
              })
        .Then("right click", [] { return wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT); })
        .Then("wait for the menu", [pause = StepPause(300ms)]() mutable { return pause.Over(); })
        .Then("choose CSV output", [] {
          wxUIActionSimulator keys;
          keys.Char(WXK_DOWN);
          keys.Char(WXK_RETURN);
          return true;
        });
    script.AnswerFileDialog(name);
    script.Then("written", [&] { return fs::exists(dir_ / name); })
        .Click([&] { return list->FindWindow(wxID_CANCEL); })
        .Then("closed", [&] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
    EXPECT_TRUE(Drive(script)) << script.Failure();
    return fs::exists(dir_ / name) ? TempDir::Read(dir_ / name) : std::string();
  }

  // The board's copper and drill files through the "Gerber File" dialog, reached from
  // the board dialog: the four layers chosen in the wiring page's list, the copper
  // files dropped on the page; the drill file opened with the via page's Import;
  // Close, and the board dialog's OK. The files share the IDF files' origin, which the
  // IDF import has moved onto the board already.
  void ImportWiringData() {
    using namespace gerber_ids;
    CDialogEx_GBF0& gerber = *frame().gerberDialog();
    CDialogEx_GBF1& wiring = gerber.wiringPage();
    CDialogEx_GBF2& drill = gerber.drillPage();
    const auto in = [](GerberPagePanel& page, int id) { return [&page, id] { return page.FindWindow(id); }; };
    CDialogGeometry* board = nullptr;
    UiScript script;
    script.Click([&] { return &Button(kCmdSizeAndConstitution); })
        .WaitFor(board)
        .Click([&board] { return board->FindWindow(board_ids::kWiringData); })
        .Then("Gerber file dialog shown",
              [&] { return wiring.IsShownOnScreen() && !UiScript::Shown<CDialogGeometry>(); })
        .Do([&] { EXPECT_FALSE(static_cast<wxCheckBox*>(wiring.FindWindow(kAutomatic))->GetValue()); });
    PressListRow(script, wiring, 0, 0);
    PressListRow(script, wiring, 3, WXK_SHIFT);
    script.Then("four layers chosen", [&] { return wiring.logic().Selected() == std::vector<bool>(4, true); })
        .Do([&] {
          wxArrayString files;
          for (const char* layer : {"F_Cu", "In1_Cu", "In2_Cu", "B_Cu"})
            files.Add(wxString::FromUTF8((kVideoFolder / ("video-" + std::string(layer) + ".gbr")).string()));
          static_cast<wxFileDropTarget*>(wiring.GetDropTarget())->OnDropFiles(10, 10, files);
        })
        .Then("copper read", [&] { return doc().Layers[3]->Artwork && doc().Layers[3]->Artwork->HasData(); });
    ClickTab(script, *gerber.tabs(), 1);
    script.Click(in(drill, kImport));
    script.AnswerFileDialog((kVideoFolder / "video-PTH.drl").string());
    script
        .Then("drill file read",
              [&] {
                // A row of its own, beside the row of the IDF file's holes.
                CListCtrl2* rows = drill.list();
                for (int row = 0; row < rows->GetItemCount(); ++row)
                  if (rows->GetItemText(row, kDrillFile).rfind("video-PTH.drl", 0) == 0) return true;
                return false;
              })
        .Click(in(drill, kApply))
        .Then("vias applied", [&] { return !doc().Layers[0]->ViaRates.empty(); })
        .ClickUntil("Close", in(drill, kClose), [&] { return !gerber.IsShown(); })
        .WaitFor(board)
        .Click([&board] { return board->FindWindow(wxID_OK); })
        .Then("board dialog closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
    EXPECT_TRUE(Drive(script, 180s)) << script.Failure();
  }

  // A heat sink over a part: "add a cooling part here" from the view's right-click menu
  // on free board beside the part's lower-left corner, in the heat-sink dialog a size
  // over the part, Apply, OK.
  void AddHeatSinkOn(const std::string& name) {
    SCOPED_TRACE(name);
    const CPartObj_Part* part = ComponentNamed(doc(), name);
    ASSERT_NE(part, nullptr);
    const int layerIndex = part->OwnerLayerIndex();
    const CObjLayer& layer = *doc().Layers[layerIndex];
    // The nearest point beside the corner that no part of the layer covers.
    double margin = 0;
    for (double d = 0.5; d <= 5 && margin == 0; d += 0.5) {
      const double x = part->PositionX - d, y = part->PositionY - d;
      const auto covers = [x, y](const std::unique_ptr<CPartObj>& o) {
        return o->HasTag(tags::kPart) && x >= o->PositionX - 0.5 && x <= o->PositionX + o->WidthX + 0.5 &&
               y >= o->PositionY - 0.5 && y <= o->PositionY + o->WidthY + 0.5;
      };
      if (std::none_of(layer.Objects.begin(), layer.Objects.end(), covers)) margin = d;
    }
    ASSERT_GT(margin, 0);
    const std::string size = FormatText("%g", std::ceil(std::max(part->WidthX, part->WidthY) + 2 * margin));
    CDialogDDD& dialog = frame().editDialogs()->heatSink();
    const auto in = [&dialog](int id) { return [&dialog, id] { return dialog.FindWindow(id); }; };
    CPartObj_Cool* sink = nullptr;
    UiScript script;
    ChoosePartsSide(script, layerIndex);
    script
        .Then("point beside the part",
              [&] {
                wxUIActionSimulator().MouseMove(
                    Screen(part->PositionX - margin, part->PositionY - margin, part->PositionZ));
                return true;
              })
        .Then("pointer settled", [n = 0]() mutable { return ++n > 3; })
        .Then("right click", [] { return wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT); })
        .Then("wait for the menu", [pause = StepPause(300ms)]() mutable { return pause.Over(); })
        .Then("add a cooling part here",
              [&] {
                // The entries before it: adding a part (parts side), adding wiring (wiring side).
                const int before =
                    (layer.isDrawParts && layer.UsePartsOnly) + (layer.isDrawOthers && layer.UseHaisenOnly);
                wxUIActionSimulator keys;
                for (int i = 0; i <= before; ++i) keys.Char(WXK_DOWN);
                keys.Char(WXK_RETURN);
                return true;
              })
        .Then("heat-sink dialog with the new sink", [&] { return dialog.IsShown() && (sink = dialog.CurrentSink()); })
        .Type(in(heat_sink_ids::kSizeX), size)
        .Type(in(heat_sink_ids::kSizeY), size)
        .Click(in(heat_sink_ids::kApply))
        .Then("sized", [&] { return sink->WidthX == std::stod(size); })
        .Click(in(heat_sink_ids::kOk))
        .Then("closed", [&] { return !dialog.IsShown(); });
    ASSERT_TRUE(Drive(script)) << script.Failure();
    // Over the part, resting on it (or on a taller neighbour): the dialog's automatic
    // contact puts it on what lies below.
    EXPECT_LE(sink->PositionX, part->PositionX);
    EXPECT_GE(sink->PositionX + sink->WidthX, part->PositionX + part->WidthX);
    EXPECT_LE(sink->PositionY, part->PositionY);
    EXPECT_GE(sink->PositionY + sink->WidthY, part->PositionY + part->WidthY);
    EXPECT_GE(sink->PositionZ, part->PositionZ + part->WidthZ - 1e-9);
  }

  // Two parts registered as a library item on the library page of the property window,
  // then the item placed in place of a third part: the parts chosen by clicks in the
  // view (Ctrl adds), the item by a click in the page's tree. The placed copies are
  // left selected; their names are the board's next free ones, so the third part's name
  // may come back.
  void RegisterAndPlace(const std::string& first, const std::string& second, const std::string& target) {
    const std::size_t partsBefore = Parts().size();
    LibraryWindows& library = *frame().libraryWindows();
    CDialogPropLibrary& page = library.page();
    CDialogPropRegist& registering = library.registerDialog();
    const auto onPage = [&page](int id) { return [&page, id] { return page.FindWindow(id); }; };
    CDialogLocate* rotation = nullptr;
    const std::string key = "Library\\Pair.cab";
    UiScript script;
    ClickPropertyTab(script, *frame().propertyWindow(), CWndProp::kLibraryPage);
    ClickPart(script, first, false);
    ClickPart(script, second, true);
    script.Then("register enabled", [&] { return page.FindWindow(library_ids::kRegister)->IsEnabled(); })
        .Click(onPage(library_ids::kRegister))
        .Then("register dialog shown", [&] { return registering.IsShown(); })
        .Do([&] {
          std::vector<std::string> names = registering.names();
          std::sort(names.begin(), names.end());
          EXPECT_EQ(names, (std::vector<std::string>{std::min(first, second), std::max(first, second)}));
        })
        .Type([&] { return registering.FindWindow(library_ids::kEntryName); }, "Pair")
        .Click([&] { return registering.FindWindow(library_ids::kOk); })
        .Then("registered", [&] { return !registering.IsShown() && page.tree()->core()->RowOf(key); });
    ClickPart(script, target, false);
    script.ClickTreeRow([&page] { return page.tree()->core(); }, key)
        .Then("place enabled", [&] { return page.FindWindow(library_ids::kPlace)->IsEnabled(); })
        .Click(onPage(library_ids::kPlace))
        .WaitFor(rotation)
        .Click([&] { return rotation->FindWindow(wxID_OK); })
        .Then("placed", [&] { return Parts().size() == partsBefore + 1 && SelectedParts().size() == 2; });
    ASSERT_TRUE(Drive(script, 180s)) << script.Failure();
  }

  // The parts of a layer shown (the display icon of its parts band in the docked layer
  // panel) and their side made the active one (a click on the band), so that the view
  // picks the layer's parts.
  void ChoosePartsSide(UiScript& script, int layer) {
    CWndLayers* panel = frame().dockedLayerList();
    // A point on the band of the layer's parts side, `x` pixels from the panel's left
    // edge (from its right edge when negative).
    const auto onBand = [this, panel, layer](int x) {
      return [this, panel, layer, x] {
        if (!panel->IsShownOnScreen()) return false;
        const wxSize client = panel->GetClientSize();
        const int n = doc().LayerCount();
        for (const StackBand& band :
             LayerPanelBands(n, LayerPanelHeaderHeight(1.0), client.x, LayerPanelStackHeight(n, 1.0, client.y), 13)) {
          if (band.layer != layer || band.side != 1) continue;
          const wxPoint at(x < 0 ? client.x + x : x, (band.top + band.bottom) / 2);
          wxUIActionSimulator().MouseMove(panel->ClientToScreen(at));
          return true;
        }
        return false;
      };
    };
    const auto shown = [this, layer] { return doc().Layers[layer]->isDrawParts == 1; };
    script.Then("point at the parts' display icon", onBand(16))
        .Then("click it when they are hidden", [shown] { return shown() || wxUIActionSimulator().MouseClick(); })
        .Then("parts shown", shown)
        .Then("point at the parts side", onBand(-20))
        .Then("click", [] { return wxUIActionSimulator().MouseClick(); })
        .Then("parts side active",
              [this, layer] { return doc().Settings.CurLayer == layer && doc().Layers[layer]->UsePartsOnly; });
  }

  // A click on a part in the view, with Ctrl held to add it to the selection.
  void ClickPart(UiScript& script, const std::string& name, bool ctrl) {
    script
        .Then("point at " + name,
              [this, name] {
                const CPartObj_Part* part = ComponentNamed(doc(), name);
                if (!part) return false;
                wxUIActionSimulator().MouseMove(TopOf(*part));
                return true;
              })
        .Then("pointer settled", [n = 0]() mutable { return ++n > 3; })
        .Then("hold Ctrl", [ctrl] { return !ctrl || wxUIActionSimulator().KeyDown(WXK_CONTROL); })
        .Then("click", [] { return wxUIActionSimulator().MouseClick(); })
        .Then("let Ctrl go", [ctrl] { return !ctrl || wxUIActionSimulator().KeyUp(WXK_CONTROL); })
        .Then(name + " selected", [this, name] {
          const CPartObj_Part* part = ComponentNamed(doc(), name);
          return part && part->isSelect;
        });
  }

  // A click on the tab of a notebook's page; when the strip has no room for that tab,
  // clicks on the strip's forward arrow (at its right end) bring the pages after the
  // shown one up one by one.
  static void ClickTab(UiScript& script, wxNotebook& tabs, int page) {
    script.Then("page shown", [&tabs, page, retry = StepPause(300ms)]() mutable {
      if (tabs.GetSelection() == page) return true;
      if (!tabs.IsShownOnScreen() || !retry.Due()) return false;
      const int width = tabs.GetClientSize().x;
      wxPoint at(width - 8, 12);
      for (int x = 0; x < width; x += 8) {
        if (tabs.HitTest(wxPoint(x, 12)) != page) continue;
        at.x = x + 8;
        break;
      }
      wxUIActionSimulator mouse;
      mouse.MouseMove(tabs.ClientToScreen(at));
      mouse.MouseClick();
      return false;
    });
  }

  // A click on the tab of a page of the property window (its tabs wrap onto rows, all in
  // sight).
  static void ClickPropertyTab(UiScript& script, CWndProp& window, int page) {
    script.Then("property page shown", [&window, page, retry = StepPause(300ms)]() mutable {
      if (window.tabs()->GetSelection() == page) return true;
      const TabRowsStrip& strip = *window.tabStrip();
      if (!strip.IsShownOnScreen() || page >= static_cast<int>(strip.places().size()) || !retry.Due()) return false;
      const TabPlace& tab = strip.places()[page];
      wxUIActionSimulator mouse;
      mouse.MouseMove(strip.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
      mouse.MouseClick();
      return false;
    });
  }

  // Presses on the file column of a row of a Gerber page's list, `key` held when not 0.
  static void PressListRow(UiScript& script, GerberPagePanel& page, int row, int key) {
    script
        .Then("point at row " + std::to_string(row),
              [&page, row] {
                CListCtrl2* list = page.list();
                if (!list->IsShownOnScreen() || row >= list->GetItemCount()) return false;
                const wxRect rect = list->GetItemRect(row);
                int x = rect.x;
                for (int c = 0; c < kWiringFile; ++c) x += list->GetColumnWidth(c);
                wxUIActionSimulator().MouseMove(
                    list->ClientToScreen(wxPoint(x + list->GetColumnWidth(kWiringFile) / 2, rect.y + rect.height / 2)));
                return true;
              })
        .Then("hold a key", [key] { return key == 0 || wxUIActionSimulator().KeyDown(key); })
        .Then("press", [] { return wxUIActionSimulator().MouseClick(); })
        .Then("let the key go", [key] { return key == 0 || wxUIActionSimulator().KeyUp(key); });
  }

  std::vector<const CPartObj_Part*> Parts() const {
    std::vector<const CPartObj_Part*> parts;
    for (const auto& layer : doc().Layers)
      for (const auto& object : layer->Objects)
        if (object->HasTag(tags::kPart)) parts.push_back(static_cast<const CPartObj_Part*>(object.get()));
    return parts;
  }
  std::vector<const CPartObj_Part*> SelectedParts() const {
    std::vector<const CPartObj_Part*> parts = Parts();
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const CPartObj_Part* p) { return !p->isSelect; }),
                parts.end());
    return parts;
  }

  // The time a stretch of the road took, in the test's log.
  void Lap(const char* stretch) {
    const auto now = std::chrono::steady_clock::now();
    std::printf("user road: %-32s %6.1f s\n", stretch, std::chrono::duration<double>(now - lap_).count());
    std::fflush(stdout);
    lap_ = now;
  }

  const fs::path startFolder_ = fs::current_path();
  std::chrono::steady_clock::time_point lap_ = std::chrono::steady_clock::now();
  fs::path opener_;
  std::string savedPath_;
  std::unique_ptr<KalvoApp> app_;
};

}  // namespace

TEST_F(UserRoad, FromAnEmptyBoardToTheSameTemperaturesAfterARestart) {
  // 1. The agreement, then a four-layer board of the KiCad board's size.
  Start({});
  ASSERT_TRUE(Button(kCmdSizeAndConstitution).buttonEnabled());
  ASSERT_FALSE(Button(kCmdResult).buttonEnabled());  // no board yet
  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    const auto in = [&board](int id) { return [&board, id] { return board->FindWindow(id); }; };
    script.Click([&] { return &Button(kCmdSizeAndConstitution); })
        .WaitFor(board)
        .Type(in(board_ids::kSizeX), "312.039")
        .Type(in(board_ids::kSizeY), "106.68")
        .Choose(in(board_ids::kLayerCount), "4")
        .Click(in(wxID_OK));
    ASSERT_TRUE(Drive(script)) << script.Failure();
  }
  ASSERT_TRUE(RunUntil([&] { return doc().LayerCount() == 4 && doc().Settings.isDoneInit; }, 10s));
  EXPECT_NEAR(doc().Settings.Dialog_LayerDX, 312.039, 1e-9);
  EXPECT_NEAR(doc().Settings.Dialog_LayerDY, 106.68, 1e-9);
  EXPECT_TRUE(Button(kCmdResult).buttonEnabled());

  Lap("start, agreement, board");

  // 2. The board's IDF files dropped on the view: the options dialog's Load, then the
  // board dialog again, which builds the board from them.
  {
    wxArrayString files;
    files.Add(wxString::FromUTF8((kIdf / "video_idf.emn").string()));
    files.Add(wxString::FromUTF8((kIdf / "video_idf.emp").string()));
    auto* target = dynamic_cast<wxFileDropTarget*>(view().GetDropTarget());
    ASSERT_NE(target, nullptr);
    UiScript script;
    CDialogGeometry* board = nullptr;
    CDialogEx_IDF& options = frame().idfDialog();
    script.Do([&] { EXPECT_TRUE(target->OnDropFiles(20, 20, files)); })
        .Then("options shown", [&] { return options.IsShown(); })
        .Click([&] { return options.FindWindow(wxID_OK); })
        .WaitFor(board)
        .Choose([&board] { return board->FindWindow(board_ids::kLayerCount); }, "4")
        .Type([&board] { return board->FindWindow(board_ids::kMeshSize); }, "6")
        .Click([&board] { return board->FindWindow(wxID_OK); });
    ASSERT_TRUE(Drive(script)) << script.Failure();
  }
  ASSERT_TRUE(RunUntil([&] { return doc().Settings.IDFstate == 3; }, 30s));
  ASSERT_EQ(doc().LayerCount(), 4);
  int parts = 0;
  for (const auto& layer : doc().Layers)
    for (const auto& object : layer->Objects) parts += object->HasTag(tags::kPart);
  EXPECT_EQ(parts, 189);
  for (const auto& [name, watts] : kHeat) ASSERT_NE(ComponentNamed(doc(), name), nullptr) << name;

  Lap("IDF files");

  // The board's copper and holes through the Gerber file dialog: each layer's cells get
  // the copper fraction of its file (the reference figures are a fine rendering's), and
  // the plated holes give the layers between them vias.
  ImportWiringData();
  const double copper[4] = {0.146833, 0.699903, 0.649641, 0.195389};
  for (int layer = 0; layer < 4; ++layer) {
    const CObjLayer& l = *doc().Layers[layer];
    ASSERT_TRUE(l.Artwork && l.Artwork->HasData()) << layer;
    ASSERT_EQ(l.WiringRates.size(), doc().BoardCells.CellCount()) << layer;
    EXPECT_NEAR(BoardCellMean(doc(), l.WiringRates), copper[layer], 0.05 * copper[layer]) << layer;
  }
  for (int layer = 0; layer < 3; ++layer) EXPECT_GT(BoardCellMean(doc(), doc().Layers[layer]->ViaRates), 0) << layer;
  EXPECT_EQ(doc().LayerCount(), 4);
  EXPECT_NEAR(doc().Settings.Dialog_LayerDX, 312.039, 1e-6);
  EXPECT_EQ(doc().Settings.GerberAllOfsX, 0);

  Lap("Gerber and drill files");

  // 3. The parts of the first layer shown and their side made active again (the
  // Gerber file dialog shows the wiring side of the layer it chose, without parts),
  // and three parts get their heat in the part dialog.
  {
    UiScript script;
    ChoosePartsSide(script, 0);
    ASSERT_TRUE(Drive(script)) << script.Failure();
  }
  for (const auto& [name, watts] : kHeat) SetHeat(name, watts);
  Lap("heats");
  // Forced air of 1 m/s in the environment dialog.
  {
    UiScript script;
    CDialogEnv* environment = nullptr;
    const auto in = [&environment](int id) { return [&environment, id] { return environment->FindWindow(id); }; };
    script.Click([&] { return &Button(kCmdEnvironment); })
        .WaitFor(environment)
        .Click(in(environment_ids::kForced))
        .Then("wind enabled", [&] { return environment->FindWindow(environment_ids::kWindVelocity)->IsEnabled(); })
        .Type(in(environment_ids::kWindVelocity), "1")
        .Click(in(wxID_OK));
    ASSERT_TRUE(Drive(script)) << script.Failure();
  }
  ASSERT_TRUE(RunUntil([&] { return UiScript::Shown<CDialogEnv>() == nullptr; }, 10s));
  EXPECT_EQ(doc().Settings.CoolingType, 1);
  EXPECT_EQ(doc().Settings.CoolingTemp, 1);
  // An enclosure of 350 x 150 x 60 mm around the board, in the enclosure dialog.
  {
    CDialogCCC& enclosure = frame().editDialogs()->enclosure();
    const auto in = [&enclosure](int id) { return [&enclosure, id] { return enclosure.FindWindow(id); }; };
    UiScript script;
    script.Click([&] { return &Button(kCmdEnclosure); })
        .Then("enclosure shown", [&] { return enclosure.IsShown(); })
        .TickBox(in(enclosure_ids::kUse))
        .Type(in(enclosure_ids::kSizeX), "350")
        .Type(in(enclosure_ids::kSizeY), "150")
        .Type(in(enclosure_ids::kSizeZ), "60")
        .Click(in(enclosure_ids::kOk))
        .Then("enclosure closed", [&] { return !enclosure.IsShown(); });
    ASSERT_TRUE(Drive(script)) << script.Failure();
  }
  EXPECT_EQ(doc().Settings.Case_Use, 1);
  EXPECT_EQ(doc().Settings.Case_DX, 350);
  EXPECT_EQ(doc().Settings.Case_DZ, 60);
  // A heat sink on the part with the most heat.
  Lap("forced air, enclosure");
  AddHeatSinkOn(kU10);
  Lap("heat sink");

  // Two small parts registered as a library item and placed in place of a third part
  // elsewhere on the board.
  const CPartObj_Part* target = ComponentNamed(doc(), kPlacedOn);
  ASSERT_NE(target, nullptr);
  const double targetX = target->PositionX + target->WidthX / 2, targetY = target->PositionY + target->WidthY / 2;
  // What the item keeps of a part: its size and its heat.
  const auto keptOf = [](const CPartObj_Part& p) {
    return std::array<double, 4>{p.WidthX, p.WidthY, p.WidthZ, p.ParameterUSEHEAT ? p.ParameterHEAT : 0.0};
  };
  std::vector<std::array<double, 4>> registered;
  for (const std::string& name : kPair) registered.push_back(keptOf(*ComponentNamed(doc(), name)));
  ASSERT_NO_FATAL_FAILURE(RegisterAndPlace(kPair[0], kPair[1], kPlacedOn));
  EXPECT_TRUE(fs::is_regular_file(frame().libraryWindows()->page().LibraryFolder() / "Pair.cab"));
  const std::vector<const CPartObj_Part*> copies = SelectedParts();
  ASSERT_EQ(copies.size(), 2u);
  {
    // Centred together where the third part was, each with the size and heat of the
    // part it copies, under a name no other part has.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    std::vector<std::array<double, 4>> carried;
    for (const CPartObj_Part* copy : copies) {
      minX = std::min(minX, copy->PositionX);
      maxX = std::max(maxX, copy->PositionX + copy->WidthX);
      minY = std::min(minY, copy->PositionY);
      maxY = std::max(maxY, copy->PositionY + copy->WidthY);
      carried.push_back(keptOf(*copy));
      const std::string name = copy->GetLongName();
      EXPECT_EQ(name.rfind(kResistor, 0), 0u) << name;
      const std::vector<const CPartObj_Part*> all = Parts();
      EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const CPartObj_Part* p) { return p->GetLongName() == name; }),
                1)
          << name;
    }
    EXPECT_NEAR((minX + maxX) / 2, targetX, 1);
    EXPECT_NEAR((minY + maxY) / 2, targetY, 1);
    std::sort(carried.begin(), carried.end());
    std::sort(registered.begin(), registered.end());
    for (std::size_t i = 0; i < 2; ++i)
      for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(carried[i][k], registered[i][k], 1e-9) << i << " " << k;
  }
  const CPartObj_Part* powered = copies[0]->ParameterHEAT > copies[1]->ParameterHEAT ? copies[0] : copies[1];
  // The powered parts whose temperatures are followed: the copy is one of them.
  std::vector<std::string> poweredParts = {powered->GetLongName()};
  for (const auto& [name, watts] : kHeat) poweredParts.push_back(name);
  const auto temperatures = [&] {
    std::map<std::string, double> t;
    for (const std::string& name : poweredParts) t[name] = Temperature(ComponentNamed(doc(), name));
    return t;
  };
  Lap("library item");

  // 4. Result, and a part dragged in result mode is calculated again.
  ClickOn(Button(kCmdResult));
  ASSERT_TRUE(RunUntil([&] { return doc().Settings.DrawResult == 1 && GetRunState().RunBusy == 0; }, 120s));
  const std::map<std::string, double> first = temperatures();
  for (const auto& [name, t] : first) {
    EXPECT_GT(t, doc().Settings.AtmsTemp) << name;
    EXPECT_LT(t, 500) << name;
  }
  EXPECT_GT(first.at(kU10), first.at(kU8));  // 3 W against 1.5 W
  // A part has a temperature of its own, or the message pane says it is left out
  // (narrower than the grid lines allow): by name, or counted after the first ten.
  const wxString messages = frame().messagePane()->edit()->GetValue();
  int leftOutUnnamed = 0;
  for (const auto& layer : doc().Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      const double t = Temperature(static_cast<const CPartObj_Part*>(object.get()));
      if (std::isnan(t)) {
        if (messages.Find(wxString::FromUTF8(object->GetLongName() + ": no cell of the analysis grid")) == wxNOT_FOUND)
          ++leftOutUnnamed;
      } else {
        EXPECT_GE(t, doc().Settings.AtmsTemp - 0.01) << object->GetLongName();
        EXPECT_LT(t, 500) << object->GetLongName();
      }
    }
  }
  if (leftOutUnnamed > 0) {
    // The count of the "... and N more." line covers them.
    const int more = messages.Find(" more.");
    ASSERT_NE(more, wxNOT_FOUND) << leftOutUnnamed << " parts left out without a word";
    long counted = 0;
    messages.Mid(0, more).AfterLast(' ').ToLong(&counted);
    EXPECT_GE(counted, leftOutUnnamed);
  }

  Lap("Result");

  CPartObj_Part* moved = ComponentNamed(doc(), kMoved);
  ASSERT_NE(moved, nullptr);
  const double fromX = moved->PositionX, fromY = moved->PositionY;
  {
    const wxPoint start = TopOf(*moved);
    const wxPoint end = Screen(moved->PositionX + moved->WidthX / 2 + 40, moved->PositionY + moved->WidthY / 2,
                               moved->PositionZ + moved->WidthZ);
    wxUIActionSimulator mouse;
    mouse.MouseMove(start);
    Pause(60ms);
    mouse.MouseDown();
    Pause(60ms);
    mouse.MouseMove(end);
    Pause(40ms);
    mouse.MouseUp();
  }
  ASSERT_TRUE(RunUntil(
      [&] {
        return moved->PositionX != fromX && !doc().ModelChanged() && GetRunState().RunBusy == 0 &&
               Temperature(moved) != first.at(kMoved);
      },
      120s));
  EXPECT_NEAR(moved->PositionX - fromX, 40, 3);  // on the grid pitch
  EXPECT_NEAR(moved->PositionY, fromY, 1);

  const std::map<std::string, double> afterMove = temperatures();
  Lap("drag, calculated again");

  // The parts list written as CSV holds the temperatures the view shows.
  const std::string csv = WritePartsListCsv("parts.csv");
  const auto shown = [&](double t) { return FormatText("%.*f", doc().Display.DigitTemp, t); };
  for (const auto& [name, t] : afterMove) {
    const std::size_t row = csv.find("," + name + ",");
    ASSERT_NE(row, std::string::npos) << name;
    EXPECT_NE(csv.substr(row, csv.find('\n', row) - row).find("," + shown(t) + ","), std::string::npos) << name;
  }

  Lap("parts list CSV");

  // Output keeps the project under the name typed in its save dialog and writes the
  // report beside it (handed to a stand-in of the desktop's opener).
  const fs::path kept = dir_ / "video.kalvo";
  {
    UiScript script;
    script.Click([&] { return &Button(kCmdOutput); });
    script.AnswerFileDialog("video.kalvo");
    script.Then("report written", [&] { return fs::exists(dir_ / "video.html"); });
    ASSERT_TRUE(Drive(script, 120s)) << script.Failure();
  }
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_TRUE(RunUntil([&] { return fs::exists(opener_.string() + ".args"); }, 10s));
  EXPECT_EQ(doc().Settings.Title, "video");

  Lap("Output");

  // 6. The program ends (the window's close box) and its work folder goes with it.
  // The exit question is asked only when the user chose so in the settings.
  const fs::path workFolder = doc().WorkFolder;
  const double movedX = moved->PositionX;
  frame().Close();
  // Under a full parallel run the exit can take a while.
  ASSERT_TRUE(RunUntil([&] { return g_pMainFrame == nullptr; }, 60s));
  EXPECT_FALSE(fs::exists(workFolder));

  Lap("exit");

  // 7. Started again on the kept project, Result gives the temperatures after the move.
  Start({kept.string()});
  ASSERT_TRUE(RunUntil([&] { return ComponentNamed(doc(), kMoved) != nullptr && GetRunState().RunBusy == 0; }, 60s));
  EXPECT_EQ(ComponentNamed(doc(), kMoved)->PositionX, movedX);
  ASSERT_EQ(doc().Settings.DrawResult, 0);  // Output keeps a project for editing
  ClickOn(Button(kCmdResult));
  ASSERT_TRUE(RunUntil([&] { return doc().Settings.DrawResult == 1 && GetRunState().RunBusy == 0; }, 120s));
  Lap("restart, Result");

  // The same digits as the view shows them (the run after the move started from the field
  // before it, this one from nothing: they stop within the solver's criterion),
  // and the same parts list.
  for (const auto& [name, t] : afterMove) EXPECT_EQ(shown(Temperature(ComponentNamed(doc(), name))), shown(t)) << name;
  // The part number is the part's running number in this run of the program. A number
  // may round the other way in its last digit: temperatures because this calculation
  // started from nothing and the one after the move from the field before it, and
  // positions because the project keeps sixteen significant digits.
  const auto before = CsvFields(csv);
  const auto after = CsvFields(WritePartsListCsv("parts_again.csv"));
  ASSERT_EQ(after.size(), before.size());
  ASSERT_FALSE(before.empty());
  const std::vector<std::string>& header = before[0];
  for (std::size_t row = 1; row < before.size(); ++row) {
    ASSERT_EQ(after[row].size(), header.size()) << "row " << row;
    for (std::size_t column = 1; column < header.size(); ++column) {
      const std::string& was = before[row][column];
      const std::string& is = after[row][column];
      char* end = nullptr;
      const double value = std::strtod(was.c_str(), &end);
      const std::size_t point = was.find('.');
      if (!was.empty() && *end == '\0' && !is.empty()) {
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(was.size() - point - 1);
        EXPECT_LE(std::fabs(std::stod(is) - value), std::pow(10.0, -decimals) * 1.001)
            << header[column] << " of " << before[row][1] << ": " << was << " then " << is;
      } else {
        EXPECT_EQ(is, was) << header[column] << " of " << before[row][1];
      }
    }
  }

  Lap("parts list CSV again");

  // The report Output wrote opens in a real browser with every picture.
  std::string failure;
  const std::vector<ReportInBrowser> seen = OpenReportsInBrowser(dir_.path(), {"video.html"}, "", failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_TRUE(seen[0].loaded);
  EXPECT_GT(seen[0].images, 0);
  EXPECT_EQ(seen[0].broken, 0);
  Lap("report in a browser");
}
