// The program on a laptop's screen (1366 x 768) under a window manager, as a new user
// meets it there: the title and menu bars take room, windows are placed by the
// manager, and every key press and click comes through the display server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/headerctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/menu.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/part_forms.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "gui/app/button_bar.h"
#include "gui/app/close_question.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/control_strip.h"
#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "gui/app/model_tree_pane.h"
#include "gui/app/msg_pane.h"
#include "gui/app/property_window.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/dialogs/agreement_dialog.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/exit_dialog.h"
#include "gui/widgets/color_check_tree.h"
#include "gui/widgets/tab_rows_strip.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "model/host.h"
#include "run/run_driver.h"
#include "shell/button_bar_logic.h"
#include "shell/layer_controls.h"
#include "shell/env_settings.h"
#include "shell/manual_pages.h"
#include "shell/shell_paths.h"
#include "tests/gui/screen_pixels.h"
#include "tests/gui/ui_script.h"
#include "tests/support/project_files.h"
#include "tests/window/button_picture.h"
#include "tests/window/laptop_session.h"
#include "tests/window/screen_panel.h"
#include "tests/window/screen_clicks.h"
#include "tests/window/user_input.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_geometry.h"
#include "gui/view/view_input.h"
#include "model/number_format.h"
#include "tests/window/view_text_reader.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class LaptopScreen : public LaptopSession {
 protected:
  // The screen point showing model point (x, y) on the board's top.
  wxPoint OnBoard(double x, double y) const {
    CWndGL& view = *app_->mainFrame()->boardView();
    const ScreenPoint s = view.viewCamera().ModelToScreen(x, y, 0);
    return view.ClientToScreen(wxPoint(s.x, s.y));
  }

  // Clicks the four-layer example's regulator in the view and turns it a quarter with R;
  // `widthBefore` receives its width along x before the turn.
  void TurnTheRegulatorAQuarter(CMainFrame& frame, double* widthBefore = nullptr) {
    const CPartObj* reg = nullptr;
    for (const auto& object : frame.doc.Layers[0]->Objects) {
      if (object->LongName == "REG") reg = object.get();
    }
    ASSERT_NE(reg, nullptr);
    const double width = reg->WidthX;
    if (widthBefore) *widthBefore = width;
    input_.Click(OnBoard(reg->PositionX + reg->WidthX / 2, reg->PositionY + reg->WidthY / 2));
    input_.Tap("r");
    ASSERT_TRUE(PumpUntil([&] { return reg->WidthY == width; }, 5s));
  }
};

int ObjectsOnLayer(const Document& doc, int layer) { return doc.Layers[layer]->GetObjectCount(); }

}  // namespace

TEST_F(LaptopScreen, CtrlVPastesTheCopiedPartEveryTime) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Settings.CurLayer, 0);
  // The CPU with its heat sink on top, about (45, 40) on the first layer: a click
  // selects the sink, the object in front.
  input_.Click(OnBoard(45, 40));
  const auto selected = [&doc] {
    int count = 0;
    for (const auto& object : doc.Layers[0]->Objects) count += object->isSelect;
    return count;
  };
  ASSERT_TRUE(PumpUntil([&] { return selected() == 1; }, 5s));
  input_.Chord("Control_L", "c");

  const int before = ObjectsOnLayer(doc, 0);
  int pasted = 0;
  for (int i = 0; i < 10; ++i) {
    input_.MoveTo(OnBoard(15 + 7 * i, 70));
    input_.Chord("Control_L", "v");
    if (PumpUntil([&] { return ObjectsOnLayer(doc, 0) == before + pasted + 1; }, 5s)) ++pasted;
  }
  EXPECT_EQ(pasted, 10);
  EXPECT_EQ(ObjectsOnLayer(doc, 0), before + 10);
}

namespace {

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

// The menu bar and the image buttons, which no dialog may cover.
std::vector<wxRect> MenuAndButtonRects(CMainFrame& frame) {
  std::vector<wxRect> rects = {frame.GetMenuBar()->GetScreenRect()};
  for (const ImageButtonSlot& slot : kImageButtons)
    rects.push_back(frame.buttonBar()->imageButton(slot.command)->GetScreenRect());
  return rects;
}

// Every modeless edit dialog of the frame.
std::vector<wxWindow*> EditDialogs(const EditDialogSet& d) {
  return {&d.partsNew(),  &d.partsProp(),  &d.partsCopy(), &d.viaNew(),    &d.viaProp(),
          &d.wiringNew(), &d.wiringProp(), &d.cutoutNew(), &d.enclosure(), &d.heatSink()};
}

// The list's last column can be brought whole into sight by the user: the list's
// horizontal bar, in sight at its bottom, dragged to its right end shows the column's
// right edge inside the cells' window.
void ExpectLastColumnReachable(UserInput& input, wxGrid& grid) {
  const int last = grid.GetNumberCols() - 1;
  ASSERT_GE(last, 0);
  int columns = 0;
  for (int c = 0; c <= last; ++c) columns += grid.GetColSize(c);
  const int shown = grid.GetGridWindow()->GetClientSize().x;
  if (columns <= shown) return;  // all in sight as it stands
  const wxRect list = grid.GetScreenRect();
  const int bar = list.height - grid.GetClientSize().y;
  ASSERT_GT(bar, 0) << "no horizontal bar to scroll the columns with";
  const int y = list.GetBottom() - bar / 2;
  grid.Scroll(0, -1);  // from the left end, as the list opens
  wxYield();
  input.Drag(wxPoint(list.x + 8, y), wxPoint(list.GetRight() + 40, y));
  UserInput::Pause(200);
  wxYield();
  int unitX = 0, unitY = 0, startX = 0, startY = 0;
  grid.GetScrollPixelsPerUnit(&unitX, &unitY);
  grid.GetViewStart(&startX, &startY);
  EXPECT_LE(columns - startX * unitX, shown)
      << "columns " << columns << " px, scrolled " << startX * unitX << " px, cells' window " << shown << " px";
  grid.Scroll(0, -1);
}

}  // namespace

// The edit dialogs open over the board view: the button strip, the layer panel, the
// tree and the settings pages beside the view stay free, and so does the hint line the
// view shows in its top left corner while the mouse draws. The heat-sink dialog keeps
// to that room with its plate-fin fields and its contact list open, every column of
// the list whole. Escape closes a dialog, and the 3-D view closes the one that draws
// in the flat view.
TEST_F(LaptopScreen, EditDialogsLeaveTheButtonStripTheLayerPanelTheTreeAndTheHintFree) {
  CMainFrame& frame = Start(kFourLayer);
  CDialogBtns& bar = *frame.buttonBar();
  std::vector<wxRect> keepFree;
  for (const ImageButtonSlot& slot : kImageButtons) keepFree.push_back(bar.imageButton(slot.command)->GetScreenRect());
  for (wxWindow* panel : {static_cast<wxWindow*>(frame.dockedLayerList()), static_cast<wxWindow*>(frame.controlStrip()),
                          static_cast<wxWindow*>(frame.modelTree()), static_cast<wxWindow*>(frame.propertyWindow())}) {
    if (panel->IsShownOnScreen()) keepFree.push_back(panel->GetScreenRect());
  }
  // The hint line: the label's height at the view's top, the width of a long hint.
  CWndGL& view = *frame.boardView();
  const int hintHeight = view.text(ViewText::Hints).GetLabelLineHeight("OPE2");
  ASSERT_GT(hintHeight, 0);
  const wxRect viewRect = view.GetScreenRect();
  keepFree.push_back(wxRect(viewRect.x, viewRect.y, viewRect.width, hintHeight));
  const std::vector<wxWindow*> dialogs = EditDialogs(*frame.editDialogs());
  const auto shownDialog = [&] {
    wxWindow* shown = nullptr;
    for (wxWindow* dialog : dialogs) {
      if (dialog->IsShownOnScreen()) shown = dialog;
    }
    return shown;
  };
  const auto expectFree = [&](wxWindow& dialog, const std::string& what) {
    SCOPED_TRACE(what);
    // The dialog with its title bar (the toolkit counts the window manager's frame in).
    const wxRect outer = dialog.GetScreenRect();
    EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(outer))
        << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
    for (const wxRect& free : keepFree) {
      EXPECT_FALSE(outer.Intersects(free))
          << "dialog " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height << " over " << free.x
          << "," << free.y << " " << free.width << "x" << free.height;
    }
  };
  const auto check = [&](int command) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(bar.imageButton(command)->buttonEnabled());
    input_.Click(Centre(bar.imageButton(command)->GetScreenRect()));
    wxWindow* shown = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (shown = shownDialog()) != nullptr; }, 5s));
    UserInput::Pause(300);  // placed by the window manager
    expectFree(*shown, "as opened");
  };
  for (int command : {kCmdParts, kCmdHeatSink, kCmdCutPcb, kCmdEnclosure}) check(command);
  ClickLayerSide(input_, frame, 0, 0);  // the first layer's wiring
  ASSERT_TRUE(PumpUntil([&] { return bar.imageButton(kCmdWiring)->buttonEnabled(); }, 5s));
  for (int command : {kCmdWiring, kCmdThermalVia}) check(command);

  // Escape closes the Cut PCB dialog, and the mouse draws no more cuts.
  EditDialogSet& edit = *frame.editDialogs();
  check(kCmdCutPcb);
  ASSERT_TRUE(edit.cutoutNew().IsShownOnScreen());
  input_.Click(Centre(edit.cutoutNew().FindWindow(wiring_ids::kRectangle)->GetScreenRect()));
  UserInput::Pause(200);
  input_.Tap("Escape");
  EXPECT_TRUE(PumpUntil([&] { return !edit.cutoutNew().IsShown(); }, 5s)) << "Escape left Cut PCB open";
  EXPECT_EQ(frame.editState().OpeMode, mouse_modes::kSelect);
  // The 3-D view closes it as well; back in the flat view the strip opens it again.
  check(kCmdCutPcb);
  input_.Click(Centre(bar.imageButton(kCmdPreview)->GetScreenRect()));
  EXPECT_TRUE(PumpUntil([&] { return !edit.cutoutNew().IsShown(); }, 5s)) << "Cut PCB open over the 3-D view";
  EXPECT_EQ(frame.editState().OpeMode, mouse_modes::kSelect);
  input_.Click(Centre(bar.imageButton(kCmdPreview)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return bar.imageButton(kCmdCutPcb)->buttonEnabled(); }, 10s));

  // The heat-sink dialog as a plate fin, then with its contact list.
  ClickLayerSide(input_, frame, 0, 1);  // the first layer's parts
  check(kCmdHeatSink);
  CDialogDDD& sink = edit.heatSink();
  input_.Click(Centre(sink.FindWindow(heat_sink_ids::kTypeFin)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return sink.FindWindow(heat_sink_ids::kFinCount)->IsShownOnScreen(); }, 5s));
  UserInput::Pause(300);
  expectFree(sink, "plate fin");
  // Made, the sink has its contacts: the board and the parts under it.
  input_.Click(Centre(sink.FindWindow(heat_sink_ids::kCreate)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return sink.CurrentSink() != nullptr; }, 5s));
  UserInput::Pause(300);
  input_.Click(Centre(sink.FindWindow(heat_sink_ids::kSetContact)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return sink.ContactListShown(); }, 5s));
  UserInput::Pause(300);
  expectFree(sink, "plate fin with its contact list");
  // The list in sight inside the dialog, every column as wide as its title.
  wxGrid& grid = sink.contactGrid();
  const wxRect inside(sink.ClientToScreen(wxPoint(0, 0)), sink.GetClientSize());
  EXPECT_TRUE(inside.Contains(grid.GetScreenRect()));
  EXPECT_GT(grid.GetNumberRows(), 0);
  for (int c = 0; c < grid.GetNumberCols(); ++c) {
    SCOPED_TRACE(grid.GetColLabelValue(c).utf8_string());
    EXPECT_GE(grid.GetColSize(c), grid.GetTextExtent(grid.GetColLabelValue(c)).x);
  }
  ExpectLastColumnReachable(input_, grid);
}

TEST_F(LaptopScreen, TheColourLegendLeavesTheScaleNumbersAndTheDragReadoutFree) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  CWndGL& view = *frame.boardView();
  input_.Click(Centre(frame.buttonBar()->imageButton(kCmdResult)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return doc.Settings.DrawResult == 1; }, 60s));
  ASSERT_EQ(doc.Settings.DrawColorBar, 1);

  // Every number of the scale under the board reads whole, in black, with the legend on.
  ViewFrame shown;
  ASSERT_TRUE(shown.Grab(view));
  const ViewCamera camera = view.viewCamera();
  const double step = ScaleStep(view.editState().GridPitch);
  ASSERT_GT(step, 0);
  const CObjLayer& current = *doc.CurrentLayer();
  for (double x = 0; x <= doc.Settings.Dialog_LayerDX; x += step) {
    const std::string text = FormatText("%.14g", x);
    const TextInk ink = InkOf(view.text(ViewText::GridScale), text);
    const ScreenPoint tick = camera.ModelToScreen(x, 0, current.PositionZmax + 0.001);
    EXPECT_TRUE(shown.ShowsText(ink, 0, 0, 0, tick.x - ink.width / 2, tick.y, 3)) << text;
  }

  // A part dragged in result mode: the red readout of its place keeps off the legend.
  // The CPU's heat sink at (45, 40) comes along with a press on it.
  const ScreenPoint grip = camera.ModelToScreen(45, 40, current.PositionZmax + 10);
  const wxPoint from = view.ClientToScreen(wxPoint(grip.x, grip.y));
  input_.MoveTo(from);
  input_.Press(1);
  input_.MoveTo(from + wxPoint(8, 0));
  input_.MoveTo(from + wxPoint(16, 0));
  ASSERT_GE(view.editState().DragObj, 0);
  ViewFrame withLegend, withoutLegend;
  ASSERT_TRUE(withLegend.Grab(view));
  doc.Settings.DrawColorBar = 0;
  ASSERT_TRUE(withoutLegend.Grab(view));
  doc.Settings.DrawColorBar = 1;
  input_.Release(1);

  // The legend is what differs between the two frames, apart from the readout (pure
  // red) that moves out of its way: no pixel of the legend touches the readout.
  const auto red = [](const unsigned char* p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; };
  const auto legendAt = [&](int x, int y) {
    const unsigned char* a = withLegend.At(x, y);
    const unsigned char* b = withoutLegend.At(x, y);
    return !red(a) && !red(b) && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]);
  };
  int readout = 0, covered = 0, legend = 0;
  for (int y = 0; y < withLegend.height(); ++y) {
    for (int x = 0; x < withLegend.width(); ++x) {
      legend += legendAt(x, y);
      if (!red(withLegend.At(x, y))) continue;
      ++readout;
      bool touched = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          touched |=
              legendAt(std::clamp(x + dx, 0, withLegend.width() - 1), std::clamp(y + dy, 0, withLegend.height() - 1));
        }
      }
      covered += touched;
    }
  }
  EXPECT_GT(legend, 1000) << "no legend in the frame";
  EXPECT_GT(readout, 20) << "no readout in the frame";
  EXPECT_EQ(covered, 0);
}

// In result mode with the copper side of the layer active, a drag on a part moves
// nothing; the message pane says why and what to click instead, the whole line in
// sight.
TEST_F(LaptopScreen, ADragOnAPartWhileTheCopperSideIsActiveSaysWhyNothingMoves) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ClickOn(*frame.buttonBar()->imageButton(kCmdResult));
  ASSERT_TRUE(PumpUntil([&] { return doc.Settings.DrawResult == 1 && !GetRunState().RunBusy; }, 120s));
  ClickLayerSide(input_, frame, 0, 0);  // the first layer's wiring
  ASSERT_TRUE(PumpUntil([&] { return doc.Layers[0]->UseHaisenOnly && !doc.Layers[0]->UsePartsOnly; }, 5s));
  // R1 has nothing of the copper side under it: the press picks nothing.
  const CPartObj* part = nullptr;
  std::vector<std::pair<double, double>> places;
  for (const auto& object : doc.Layers[0]->Objects) {
    if (object->LongName == "R1") part = object.get();
    places.emplace_back(object->PositionX, object->PositionY);
  }
  ASSERT_NE(part, nullptr);
  const wxPoint from = OnBoard(part->PositionX + part->WidthX / 2, part->PositionY + part->WidthY / 2);
  input_.Drag(from, from + wxPoint(60, 30));
  UserInput::Pause(300);
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(doc.Layers[0]->Objects[i]->PositionX, places[i].first) << doc.Layers[0]->Objects[i]->LongName;
    EXPECT_EQ(doc.Layers[0]->Objects[i]->PositionY, places[i].second) << doc.Layers[0]->Objects[i]->LongName;
  }

  CWndMsg& pane = *frame.messagePane();
  ASSERT_TRUE(pane.IsShownOnScreen());
  wxTextCtrl& text = *pane.edit();
  // Both ends of each line of the hint lie inside the pane's text area.
  const wxRect inside(wxPoint(0, 0), text.GetClientSize());
  for (const char* key : {"$PARTSIDEHINT", "$PARTSIDEHINT2"}) {
    const wxString hint = wxString::FromUTF8(TranslateText(key));
    const int at = text.GetValue().Find(hint);
    ASSERT_NE(at, wxNOT_FOUND) << key << " is not in the message pane";
    const wxPoint first = text.PositionToCoords(at), last = text.PositionToCoords(at + hint.length() - 1);
    EXPECT_TRUE(inside.Contains(first)) << key << " " << first.x << "," << first.y;
    EXPECT_TRUE(inside.Contains(last)) << key << " " << last.x << "," << last.y << " in " << inside.width << "x"
                                       << inside.height;
  }
  EXPECT_TRUE(wxRect(0, 0, 1366, 768).Contains(text.GetScreenRect()));
}

namespace {

// The middle of a tree row's open/close box, on the screen.
wxPoint BoxOf(CWndColorCheckTree_core& rows, const std::string& key) {
  const TreeRow* row = rows.RowOf(key);
  if (!row) return wxPoint(-1, -1);
  return rows.ClientToScreen(wxPoint((row->box.left + row->box.right) / 2, (row->box.top + row->box.bottom) / 2));
}

}  // namespace

TEST_F(LaptopScreen, ACollapsedFolderStaysCollapsedAfterAnEdit) {
  CMainFrame& frame = Start(kFourLayer);
  CWndColorCheckTree& tree = *frame.modelTree()->TreeCtrl;
  CCOLORMTREEDATA* wiring = tree.tree().root()->FindByText("Wiring");
  ASSERT_NE(wiring, nullptr);
  ASSERT_EQ(wiring->Expanded, 1);
  input_.Click(BoxOf(*tree.core(), "Wiring"));
  ASSERT_TRUE(PumpUntil([&] { return tree.tree().root()->FindByText("Wiring")->Expanded == 0; }, 5s));
  // An edit: a part turned a quarter with R after a click on it in the view.
  ASSERT_NO_FATAL_FAILURE(TurnTheRegulatorAQuarter(frame));
  EXPECT_EQ(tree.tree().root()->FindByText("Wiring")->Expanded, 0);
  EXPECT_EQ(tree.tree().root()->FindByText("Part")->Expanded, 1);
}

TEST_F(LaptopScreen, AFloatedFullTreeDocksBackWithADoubleClickOnItsBar) {
  CMainFrame& frame = Start(kFourLayer);
  CWndColorCheckTree& tree = *frame.modelTree()->TreeCtrl;
  CWndColorCheckTree_core& rows = *tree.core();
  // The board's rows fill the pane: there is no white space under them.
  ASSERT_GE(tree.tree().root()->Height, rows.GetClientSize().y);
  // Floated with a drag of the size grip.
  const wxRect control = tree.GetScreenRect();
  const wxPoint grip(control.GetRight() - 3, control.GetBottom() - 3);
  input_.Drag(grip, grip + wxPoint(60, 40));
  ASSERT_TRUE(PumpUntil([&] { return tree.IsFloating() && !tree.IsShown(); }, 5s));
  // The same drag sized the floating tree, once the window manager has shown it (later
  // on a loaded machine).
  const auto sizedByTheDrag = [&] {
    const wxSize size = tree.popup()->GetSize();
    return tree.popup()->IsShownOnScreen() && std::abs(size.x - (control.width + 60)) <= 4 &&
           std::abs(size.y - (control.height + 40)) <= 4;
  };
  PumpUntil(sizedByTheDrag, 5s);
  UserInput::Pause(300);
  EXPECT_NEAR(tree.popup()->GetSize().x, control.width + 60, 4);
  EXPECT_NEAR(tree.popup()->GetSize().y, control.height + 40, 4);
  // A double click on the bar above the rows (below the window manager's title bar)
  // docks it back.
  // On a loaded machine the display server can stamp the two clicks further apart than
  // the double-click time; a user who sees nothing happen double-clicks again.
  CWndColorCheckTree_popup& floating = *tree.popup();
  const wxPoint bar = floating.ClientToScreen(wxPoint(floating.GetClientSize().x / 2, tree.HeaderHeight / 2));
  bool docked = false;
  for (int attempt = 0; attempt < 3 && !docked; ++attempt) {
    input_.DoubleClick(bar);
    docked = PumpUntil([&] { return !tree.IsFloating(); }, 3s);
  }
  ASSERT_TRUE(docked);
  EXPECT_TRUE(tree.IsShownOnScreen());
  EXPECT_EQ(rows.GetParent(), &tree);
}

namespace {

// The text a label control shows, which may differ from its label: the toolkit's own
// label call, not the control's.
wxString ShownText(wxWindow& control) {
  if (auto* box = dynamic_cast<wxCheckBox*>(&control)) return box->wxCheckBox::GetLabel();
  if (auto* text = dynamic_cast<wxStaticText*>(&control)) return text->wxStaticText::GetLabel();
  if (auto* radio = dynamic_cast<wxRadioButton*>(&control)) return radio->wxRadioButton::GetLabel();
  return control.GetLabel();
}

// Pixels of an image that differ from its first pixel by more than a shade.
int PixelsUnlikeTheFirst(const wxImage& image) {
  const unsigned char* p = image.GetData();
  int count = 0;
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
    if (std::abs(p[3 * i] - p[0]) + std::abs(p[3 * i + 1] - p[1]) + std::abs(p[3 * i + 2] - p[2]) > 24) ++count;
  }
  return count;
}

// Whether `shown` is `whole` with no more than its spaces turned into line breaks.
bool ShowsEveryWordOf(wxString shown, wxString whole) {
  shown.Replace("\n", "");
  shown.Replace(" ", "");
  whole.Replace(" ", "");
  return shown == whole;
}

}  // namespace

TEST_F(LaptopScreen, SettingsPagesShowEveryLabelWholeAndTheTemperatureRangeBehindAVisibleScrollBar) {
  CMainFrame& frame = Start(kFourLayer);
  CWndProp& properties = *frame.propertyWindow();
  ASSERT_EQ(properties.tabs()->GetSelection(), 0);

  // No label of any page is cut: each shows all its words, inside the page's width.
  for (std::size_t tab = 0; tab < properties.tabs()->GetPageCount(); ++tab) {
    properties.tabs()->SetSelection(tab);
    UserInput::Pause(200);
    wxWindow& page = *properties.page(static_cast<int>(tab));
    const int width = page.GetClientSize().x;
    for (wxWindow* child : page.GetChildren()) {
      if (!child->IsShown() || !(dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxStaticText*>(child) ||
                                 dynamic_cast<wxRadioButton*>(child)))
        continue;
      const std::string label = child->GetLabel().utf8_string();
      EXPECT_TRUE(ShowsEveryWordOf(ShownText(*child), child->GetLabel())) << tab << " " << label;
      EXPECT_LE(child->GetBestSize().x, child->GetSize().x) << tab << " " << label;
      EXPECT_LE(child->GetRect().GetRight(), width) << tab << " " << label;
    }
  }
  properties.tabs()->SetSelection(0);
  UserInput::Pause(200);

  // The Display page's highest temperature is below the window's bottom, behind a
  // scroll bar that takes its own room at the page's right, pointer or not.
  wxWindow& page = *properties.page(0);
  wxWindow* maximum = page.FindWindow(1504);
  ASSERT_NE(maximum, nullptr);
  const wxRect shown = page.GetScreenRect().Intersect(wxRect(0, 0, 1366, 768));
  const auto inSight = [&] { return shown.Contains(maximum->GetScreenRect()); };
  input_.MoveTo(frame.boardView()->GetScreenRect().GetPosition() + wxPoint(100, 100));
  UserInput::Pause(500);
  if (inSight()) return;
  const int bar = 8;
  const wxImage strip = ScreenPixels(wxRect(shown.GetRight() - bar + 1, shown.y, bar, shown.height));
  ASSERT_TRUE(strip.IsOk());
  EXPECT_GT(PixelsUnlikeTheFirst(strip), strip.GetHeight() / 2) << "no scroll bar in sight";
  // Clicked near its lower end, the bar brings the field into sight.
  const wxPoint lowerEnd(shown.GetRight() - bar / 2, shown.GetBottom() - 12);
  for (int click = 0; click < 20 && !inSight(); ++click) {
    input_.Click(lowerEnd);
    UserInput::Pause(100);
  }
  EXPECT_TRUE(inSight());
}

// The Environment page turned with the wheel while its tuning switches are hidden, while
// they are shown (the page opened with Shift held), and when they go again with the page
// turned down: the page moves every control it holds, and the session fails on any
// complaint of the toolkit meanwhile.
TEST_F(LaptopScreen, TheEnvironmentPageScrollsWithItsTuningSwitchesHiddenOrShown) {
  CMainFrame& frame = Start(kFourLayer);
  CWndProp& properties = *frame.propertyWindow();
  const TabRowsStrip& tabs = *properties.tabStrip();
  const auto clickTab = [&](int page) {
    const TabPlace& tab = tabs.places().at(page);
    input_.Click(tabs.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    return PumpUntil([&] { return properties.tabs()->GetSelection() == page; }, 5s);
  };
  const int environment = CWndProp::kEnvironmentPage;
  wxWindow& fast = *properties.page(environment)->FindWindow(CWndProp::kFastCalcFirstId);
  wxScrolledWindow* page = nullptr;
  for (wxWindow* w = &fast; w && !page; w = w->GetParent()) page = dynamic_cast<wxScrolledWindow*>(w);
  ASSERT_NE(page, nullptr);
  const auto turn = [&](int notches) {
    input_.MoveTo(Centre(page->GetScreenRect()));
    for (int n = 0; n < std::abs(notches); ++n) {
      input_.Wheel(notches > 0 ? 1 : -1);
      UserInput::Pause(50);
    }
    UserInput::Pause(200);
    return page->GetViewStart().y;
  };

  ASSERT_TRUE(clickTab(environment));
  EXPECT_FALSE(fast.IsShown());
  EXPECT_GT(turn(5), 0) << "the page does not scroll on this screen: the test shows nothing";
  EXPECT_EQ(turn(-5), 0);

  ASSERT_TRUE(clickTab(kDisplayTab));
  input_.KeyDown("Shift_L");
  ASSERT_TRUE(clickTab(environment));
  input_.KeyUp("Shift_L");
  ASSERT_TRUE(PumpUntil([&] { return fast.IsShownOnScreen(); }, 5s));
  EXPECT_GT(turn(5), 0);

  // Without Shift the switches go, from a page turned to its end.
  ASSERT_TRUE(clickTab(kDisplayTab));
  ASSERT_TRUE(clickTab(environment));
  UserInput::Pause(200);
  EXPECT_FALSE(fast.IsShown());
  turn(5);
  EXPECT_EQ(turn(-5), 0);
}

TEST_F(LaptopScreen, AProjectNamedOnTheCommandLineOpensTheWindowWhereTheWindowManagerPlacesIt) {
  CMainFrame& frame = Start(kFourLayer);
  const wxRect window = frame.GetScreenRect();
  // The window as the start-up sizes it: the 1150-pixel width and the screen's height,
  // wholly on the screen where the window manager put it (the program centred it
  // before it showed; a manager may place a main window by rules of its own).
  EXPECT_EQ(window.width, 1150);
  EXPECT_GT(window.height, 600);
  EXPECT_TRUE(wxRect(0, 0, 1366, 768).Contains(window));
}

// A laptop's desktop keeps a panel at the bottom: the window, decorations and all,
// starts inside the work area above it instead of running under it.
TEST_F(LaptopScreen, TheWholeWindowStartsInsideTheWorkAreaAboveAPanel) {
  ScreenPanel panel(40);
  ASSERT_TRUE(panel.ok()) << "the window manager did not take the panel's rows in";
  const wxRect work = wxDisplay(0u).GetClientArea();
  ASSERT_EQ(work.GetBottom(), 768 - 40 - 1);
  CMainFrame& frame = Start(kFourLayer);
  UserInput::Pause(300);
  const wxRect window = frame.GetScreenRect();
  EXPECT_GT(window.height, frame.GetClientSize().y) << "the decorations are not counted";
  EXPECT_TRUE(work.Contains(window)) << window.x << "," << window.y << " " << window.width << "x" << window.height;
}

namespace {

// The part of `window` the user sees: its own rectangle cut by every window it lies in
// (a scrolled panel shows only what is inside its view).
wxRect SeenPart(wxWindow& window) {
  wxRect seen = window.GetScreenRect();
  for (wxWindow* outer = window.GetParent(); outer; outer = outer->GetParent()) {
    seen.Intersect(wxRect(outer->ClientToScreen(wxPoint(0, 0)), outer->GetClientSize()));
    if (outer->IsTopLevel()) break;
  }
  return seen;
}

void CollectShown(wxWindow& parent, std::vector<wxWindow*>& into) {
  for (wxWindow* child : parent.GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    into.push_back(child);
    CollectShown(*child, into);
  }
}

// A dialog as the user meets it on the laptop's screen: all of it inside the work area,
// off the windows named in `keepFree`, every button of it in sight and wide enough for
// its label, and its scrolled panels as wide as their controls, beside their bar.
void ExpectWholeOnScreen(wxTopLevelWindow& dialog, const std::vector<wxRect>& keepFree, const std::string& name) {
  SCOPED_TRACE(name);
  const wxRect work = wxDisplay(0u).GetClientArea();
  const wxRect outer = dialog.GetScreenRect();
  EXPECT_TRUE(work.Contains(outer)) << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
  for (const wxRect& free : keepFree) {
    EXPECT_FALSE(outer.Intersects(free)) << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height
                                         << " over " << free.x << "," << free.y << " " << free.width << "x"
                                         << free.height;
  }
  std::vector<wxWindow*> shown;
  CollectShown(dialog, shown);
  int buttons = 0;
  for (wxWindow* window : shown) {
    if (auto* button = dynamic_cast<wxButton*>(window)) {
      ++buttons;
      const std::string label = button->GetLabel().utf8_string();
      EXPECT_FALSE(label.empty());
      EXPECT_EQ(label.find('$'), std::string::npos) << label;  // a key left untranslated
      EXPECT_EQ(SeenPart(*button), button->GetScreenRect()) << label << " is not wholly in sight";
      EXPECT_GE(button->GetSize().x, button->GetBestSize().x - 2) << label << " is cut";
      EXPECT_GE(button->GetSize().x, button->GetTextExtent(wxStripMenuCodes(button->GetLabel())).x)
          << label << " is narrower than its label";
      EXPECT_GE(button->GetSize().y, button->GetBestSize().y - 2) << label << " is cut";
    }
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(window); scrolled && scrolled->GetSizer()) {
      EXPECT_GE(scrolled->GetClientSize().x, scrolled->GetSizer()->GetMinSize().x) << "the scroll bar covers controls";
    }
  }
  EXPECT_GT(buttons, 0);
}

}  // namespace

// Every dialog of the button strip on the laptop's screen, in English and in Japanese.
class LaptopDialogs : public LaptopScreen, public ::testing::WithParamInterface<int> {};

TEST_P(LaptopDialogs, EveryDialogComesUpWholeInsideTheWorkAreaWithItsButtonsLabelled) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogBtns& bar = *frame.buttonBar();
  const std::vector<wxRect> strip = MenuAndButtonRects(frame);
  const EditDialogSet& edit = *frame.editDialogs();
  const auto press = [&](int command) { input_.Click(Centre(bar.imageButton(command)->GetScreenRect())); };

  // The part dialog and the heat-sink dialog (taller than the room under the strip),
  // then the heat sink's contact list opened beside its fields.
  press(kCmdParts);
  ASSERT_TRUE(PumpUntil([&] { return edit.partsNew().IsShownOnScreen(); }, 5s));
  UserInput::Pause(300);
  ExpectWholeOnScreen(edit.partsNew(), strip, "parts");
  press(kCmdHeatSink);
  CDialogDDD& sink = edit.heatSink();
  ASSERT_TRUE(PumpUntil([&] { return sink.IsShownOnScreen(); }, 5s));
  UserInput::Pause(300);
  ExpectWholeOnScreen(sink, strip, "heat sink");
  input_.Click(Centre(sink.FindWindow(heat_sink_ids::kSetContact)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return sink.ContactListShown(); }, 5s));
  UserInput::Pause(300);
  // Beside the tree and the layer panel, over the view, every column of the list whole.
  ExpectWholeOnScreen(sink, {frame.modelTree()->GetScreenRect(), frame.dockedLayerList()->GetScreenRect()},
                      "heat sink with its contact list");
  wxGrid& grid = sink.contactGrid();
  for (int c = 0; c < grid.GetNumberCols(); ++c) {
    SCOPED_TRACE(grid.GetColLabelValue(c).utf8_string());
    EXPECT_GE(grid.GetColSize(c), grid.GetTextExtent(grid.GetColLabelValue(c)).x);
  }
  EXPECT_TRUE(wxRect(sink.ClientToScreen(wxPoint(0, 0)), sink.GetClientSize()).Contains(grid.GetScreenRect()));
  ExpectLastColumnReachable(input_, grid);
  sink.Hide();

  // The modal dialogs, each checked while it is up and then cancelled: the environment
  // dialog at its first opening, the board dialog at its first and its second.
  const auto modal = [&](int command, auto* type, const std::string& name, bool textButton = false) {
    using Dialog = std::remove_pointer_t<decltype(type)>;
    UiScript script;
    Dialog* dialog = nullptr;
    script.WaitFor(dialog)
        .Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Do([&] { ExpectWholeOnScreen(*dialog, strip, name); })
        .Click([&] { return dialog->FindWindow(wxID_CANCEL); });
    script.Start();
    if (textButton) {
      input_.Click(Centre(bar.textButton(command)->GetScreenRect()));
    } else {
      press(command);
    }
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  };
  modal(kCmdEnvironment, static_cast<CDialogEnv*>(nullptr), "environment");
  modal(kCmdSizeAndConstitution, static_cast<CDialogGeometry*>(nullptr), "board");
  modal(kCmdSizeAndConstitution, static_cast<CDialogGeometry*>(nullptr), "board again");
  modal(kCmdPartsList, static_cast<CDialogLIBDLG*>(nullptr), "parts list", true);
}

// The dialogs the other sessions leave: the library, the board's material setting and
// the Help menu's version information and terms of use, each opened and closed again
// (the session fails on any complaint of the toolkit meanwhile).
TEST_P(LaptopDialogs, TheLibraryTheMaterialSettingAndTheHelpMenuOpenAndClose) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogBtns& bar = *frame.buttonBar();
  input_.Click(Centre(bar.textButton(kCmdLibrary)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([] { return UiScript::Shown<CDialogNEWLIB>() != nullptr; }, 10s));
  UserInput::Pause(400);
  UiScript::Shown<CDialogNEWLIB>()->Close();
  ASSERT_TRUE(PumpUntil([] { return UiScript::Shown<CDialogNEWLIB>() == nullptr; }, 10s));

  {
    UiScript script;
    CDialogGeometry* board = nullptr;
    CDialogMATE* material = nullptr;
    script.WaitFor(board)
        .Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Click([&] { return board->FindWindow(board_ids::kMaterial); })
        .WaitFor(material)
        .Then("material placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Click([&] { return material->FindWindow(wxID_CANCEL); })
        .Then("material closed", [] { return UiScript::Shown<CDialogMATE>() == nullptr; })
        .Click([&] { return board->FindWindow(wxID_CANCEL); })
        .Then("board closed", [] { return UiScript::Shown<CDialogGeometry>() == nullptr; });
    script.Start();
    input_.Click(Centre(bar.imageButton(kCmdSizeAndConstitution)->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }
  {
    UiScript script;
    script.AnswerMessageBox(true);
    script.Start();
    frame.GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, CMainFrame::kAboutId));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }
  {
    UiScript script;
    EndUserAgreementDialog* terms = nullptr;
    script.WaitFor(terms)
        .Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Click([&] { return terms->FindWindow(wxID_OK); })
        .Then("closed", [] { return UiScript::Shown<EndUserAgreementDialog>() == nullptr; });
    script.Start();
    frame.GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, CMainFrame::kTermsId));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }
}

namespace {

// A click on a tab of a notebook through the display server; true once its page shows.
bool ClickTab(UserInput& input, wxNotebook& tabs, int page) {
  for (int x = 0; x < tabs.GetClientSize().x; x += 4) {
    if (tabs.HitTest(wxPoint(x, 12)) != page) continue;
    input.Click(tabs.ClientToScreen(wxPoint(x + 8, 12)));
    return PumpUntil([&] { return tabs.GetSelection() == page; }, 5s);
  }
  return false;
}

// The column headers of a list as the user reads them: every column shown is at least
// as wide as the toolkit needs for its title, and the title's ink on the screen is as
// wide as the whole title (an ellipsized "Su..." is narrower).
void ExpectHeadersWhole(CListCtrl2& list) {
  wxHeaderCtrl* header = nullptr;
  for (wxWindow* child : list.GetChildren()) {
    if (auto* found = dynamic_cast<wxHeaderCtrl*>(child)) header = found;
  }
  ASSERT_NE(header, nullptr);
  const wxImage shown = ScreenPixels(header->GetScreenRect());
  ASSERT_TRUE(shown.IsOk());
  const auto ink = [&](int x, int y) {
    const unsigned char* p = shown.GetData() + 3 * (y * shown.GetWidth() + x);
    return p[0] + p[1] + p[2] < 3 * 110;
  };
  int left = 0;
  for (int column = 0; column < list.GetColumnCount(); ++column) {
    const int width = list.GetColumnWidth(column);
    const std::string title = list.GetColumnHeader(column);
    SCOPED_TRACE(title);
    if (width > 2) {
      EXPECT_GE(width, header->GetColumnTitleWidth(column));
      int first = -1, last = -1;
      for (int x = left + 2; x < std::min(left + width - 2, shown.GetWidth()); ++x) {
        for (int y = 2; y < shown.GetHeight() - 2; ++y) {
          if (!ink(x, y)) continue;
          if (first < 0) first = x;
          last = x;
        }
      }
      // The faint edges of the glyphs are not counted as ink.
      EXPECT_GE(last - first + 5, header->GetTextExtent(wxString::FromUTF8(title)).x) << "drawn cut";
    }
    left += width;
  }
}

}  // namespace

// The Gerber File dialog, opened from the board dialog: both pages whole on the screen,
// every column title of their lists whole, and no button named by a code ("c1", "c2")
// instead of what it does.
TEST_P(LaptopDialogs, TheGerberPagesShowTheirColumnTitlesWholeAndNameEveryButton) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogEx_GBF0& gerber = *frame.gerberDialog();
  CDialogGeometry* board = nullptr;
  UiScript script;
  script.Click([&] { return frame.buttonBar()->imageButton(kCmdSizeAndConstitution); })
      .WaitFor(board)
      .Click([&] { return board->FindWindow(board_ids::kWiringData); })
      .Then("Gerber File dialog shown",
            [&] { return gerber.wiringPage().IsShownOnScreen() && !UiScript::Shown<CDialogGeometry>(); });
  script.Start();
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  UserInput::Pause(300);

  GerberPagePanel* const pages[] = {&gerber.wiringPage(), &gerber.drillPage()};
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab == 0 ? "wiring page" : "thermal via page");
    ASSERT_TRUE(ClickTab(input_, *gerber.tabs(), tab));
    UserInput::Pause(300);
    ExpectWholeOnScreen(gerber, {}, "Gerber File");
    ExpectHeadersWhole(*pages[tab]->list());
    std::vector<wxWindow*> shown;
    CollectShown(*pages[tab], shown);
    for (wxWindow* window : shown) {
      if (!dynamic_cast<wxButton*>(window)) continue;
      const std::string label = window->GetLabel().utf8_string();
      EXPECT_NE(label, "c1");
      EXPECT_NE(label, "c2");
    }
    // The two colour buttons say what they choose, in the user's language.
    EXPECT_EQ(pages[tab]->FindWindow(gerber_ids::kSurfaceColor)->GetLabel().utf8_string(),
              TranslateText("$SURFCOLORSEL"));
    EXPECT_EQ(pages[tab]->FindWindow(gerber_ids::kLineColor)->GetLabel().utf8_string(), TranslateText("$LINECOLORSEL"));
  }
}

// The settings of a part, a via block and a wiring area, each opened by a double-click on
// it in the board view, then the manual and the export for the CFD program: each comes
// up whole and goes again (the session fails on any complaint of the toolkit meanwhile).
// The manual opens its page in the user's language in the desktop's browser; the export
// writes its archives into the folder the user chose and says so.
TEST_P(LaptopDialogs, TheSettingsOfAPartAViaAndAWiringAreaTheManualAndTheCfdExportOpenAndClose) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogBtns& bar = *frame.buttonBar();
  const std::vector<wxRect> strip = MenuAndButtonRects(frame);
  const EditDialogSet& edit = *frame.editDialogs();
  // `fieldId` shows `shown` for the object double-clicked (-1: not checked).
  const auto settings = [&](wxTopLevelWindow& dialog, const wxPoint& object, const std::string& name, int fieldId,
                            const std::string& shown, int closeId) {
    SCOPED_TRACE(name);
    // Again, as a user does, when a busy program took the first for two clicks.
    for (int attempt = 0; attempt < 3 && !dialog.IsShownOnScreen(); ++attempt) {
      input_.DoubleClick(object);
      PumpUntil([&] { return dialog.IsShownOnScreen(); }, 5s);
    }
    ASSERT_TRUE(dialog.IsShownOnScreen());
    UserInput::Pause(300);  // placed by the window manager
    ExpectWholeOnScreen(dialog, strip, name);
    if (fieldId >= 0) {
      EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(fieldId))->GetValue().utf8_string(), shown);
    }
    ClickOn(*dialog.FindWindow(closeId));
    EXPECT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }, 5s));
  };
  // REG on the first layer's parts, the side active at the start; the via block under it
  // on the first layer's copper, and a wiring area drawn there with the Wiring dialog
  // (the layer's base area under the whole board is not picked in the view).
  settings(edit.partsProp(), OnBoard(79, 58), "part", part_ids::kName, "REG", part_ids::kClose);
  ClickLayerSide(input_, frame, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return frame.doc.Layers[0]->UseHaisenOnly == 1; }, 5s));
  settings(edit.viaProp(), OnBoard(79, 58), "via block", via_ids::kSizeX, "8", via_ids::kClose);
  const int objects = frame.doc.Layers[0]->GetObjectCount();
  input_.Click(Centre(bar.imageButton(kCmdWiring)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return edit.wiringNew().IsShownOnScreen(); }, 5s));
  UserInput::Pause(300);
  input_.Drag(OnBoard(10, 60), OnBoard(20, 70));
  ASSERT_TRUE(PumpUntil([&] { return frame.doc.Layers[0]->GetObjectCount() == objects + 1; }, 5s));
  ClickOn(*edit.wiringNew().FindWindow(wiring_ids::kRectangle));  // the dialog takes the keys
  UserInput::Pause(200);
  input_.Tap("Escape");
  ASSERT_TRUE(PumpUntil([&] { return !edit.wiringNew().IsShown(); }, 5s));
  settings(edit.wiringProp(), OnBoard(15, 65), "wiring area", -1, "", wiring_ids::kClose);

  const char* opened = std::getenv("KALVO_TEST_OPENED");
  ASSERT_NE(opened, nullptr);
  const std::string page = ManualPagePath(frame.appState().HomeFolderPath, frame.appState().UILanguage);
  ASSERT_TRUE(fs::exists(page)) << page;
  input_.Click(Centre(bar.imageButton(kCmdManual)->GetScreenRect()));
  EXPECT_TRUE(
      PumpUntil([&] { return fs::exists(opened) && TempDir::Read(opened).find(page) != std::string::npos; }, 10s))
      << page << " was not opened";

  const fs::path folder = dir_ / "cfd";
  fs::create_directories(folder);
  std::string said;
  UiScript script;
  script.AnswerFileDialog(folder.string()).ReadMessageBox(said).AnswerMessageBox(true);
  script.Start();
  input_.Click(Centre(bar.imageButton(kCmdToCfd)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
  EXPECT_FALSE(fs::is_empty(folder));
}

// The dialogs a user opens elsewhere than from the button strip, each operated a little
// and closed: translate/copy from a part's context menu, register and place (with its
// rotation) on the library page, the parts list's column chooser, and the question about
// the work folder that an exit asks when the settings say so (the session fails on any
// complaint of the toolkit meanwhile).
TEST_P(LaptopDialogs, TranslateCopyRegisterPlaceTheListColumnsAndTheExitQuestionOpenAndClose) {
  inputs_.systemLanguageId = GetParam();
  const std::string home = GetHomeFolder(config_, inputs_.configFolder, ProductKey("kalvo"));
  fs::create_directories(home);
  std::ofstream(EnvFilePath(home), std::ios::binary) << "        DELETE_NOVERIFY2     =  1 \r\n";
  CMainFrame& frame = Start(kFourLayer);
  // A test stopped half way leaves the program to the session, whose close asks nothing.
  const std::shared_ptr<void> unasked(nullptr, [this](void*) {
    if (g_pMainFrame) app_->state().EnvSettings.DELETE_NOVERIFY2 = 0;
  });
  Document& doc = frame.doc;
  const std::vector<wxRect> strip = MenuAndButtonRects(frame);
  const std::string workFolder = doc.WorkFolder;
  ASSERT_TRUE(fs::is_directory(workFolder)) << workFolder;
  const auto partNamed = [&](const std::string& name) -> CPartObj* {
    for (const auto& object : doc.Layers[0]->Objects) {
      if (object->LongName == name) return object.get();
    }
    return nullptr;
  };
  const auto middleOf = [this](const CPartObj& part) {
    return OnBoard(part.PositionX + part.WidthX / 2, part.PositionY + part.WidthY / 2);
  };
  const auto typeInto = [this](wxWindow& field, const std::string& text) {
    ClickOn(field);
    input_.Chord("Control_L", "a");
    for (const char c : text) input_.Tap(std::string(1, c));
  };
  CPartObj* reg = partNamed("REG");
  ASSERT_NE(reg, nullptr);
  const double regX = reg->PositionX, regWidth = reg->WidthX, regDepth = reg->WidthY;

  // REG copied 10 mm to the right from its context menu: settings, delete, then
  // translate/copy.
  {
    const int objects = ObjectsOnLayer(doc, 0);
    input_.Click(middleOf(*reg));
    ASSERT_TRUE(PumpUntil([&] { return reg->isSelect == 1; }, 5s));
    CDialogPartsCopy& copy = frame.editDialogs()->partsCopy();
    UiScript menu;
    menu.Then("right click", [] { return wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT); })
        .Then("menu open", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Then("translate/copy",
              [] {
                wxUIActionSimulator keys;
                for (int i = 0; i < 3; ++i) keys.Char(WXK_DOWN);
                return keys.Char(WXK_RETURN);
              })
        .Then("translate/copy shown", [&] { return copy.IsShownOnScreen(); });
    ASSERT_TRUE(menu.RunToEnd()) << menu.Failure();
    UserInput::Pause(300);
    ExpectWholeOnScreen(copy, strip, "translate/copy");
    typeInto(*copy.FindWindow(copy_ids::kDistanceX), "10");
    typeInto(*copy.FindWindow(copy_ids::kCount), "1");
    ClickOn(*copy.FindWindow(copy_ids::kOk));
    ASSERT_TRUE(PumpUntil([&] { return !copy.IsShown() && ObjectsOnLayer(doc, 0) == objects + 1; }, 5s));
    const CPartObj& made = *doc.Layers[0]->Objects.back();
    EXPECT_DOUBLE_EQ(made.PositionX, regX + 10);
  }

  // REG registered as a library item under a name typed on the library page, then placed
  // in its own stead, turned a quarter.
  LibraryWindows& library = *frame.libraryWindows();
  CDialogPropLibrary& page = library.page();
  CDialogPropRegist& registering = library.registerDialog();
  {
    const TabRowsStrip& tabs = *frame.propertyWindow()->tabStrip();
    const TabPlace& tab = tabs.places().at(CWndProp::kLibraryPage);
    input_.Click(tabs.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    ASSERT_TRUE(PumpUntil([&] { return page.IsShownOnScreen(); }, 5s));
    input_.Click(middleOf(*reg));
    wxWindow& button = *page.FindWindow(library_ids::kRegister);
    ASSERT_TRUE(
        PumpUntil([&] { return button.IsEnabled() && registering.names() == std::vector<std::string>{"REG"}; }, 5s));
    // Escape closes it as Cancel does; opened again, it registers.
    ClickOn(button);
    ASSERT_TRUE(PumpUntil([&] { return registering.IsShownOnScreen(); }, 5s));
    UserInput::Pause(300);
    input_.Tap("Escape");
    ASSERT_TRUE(PumpUntil([&] { return !registering.IsShown(); }, 5s)) << "Escape left the register dialog open";
    ClickOn(button);
    ASSERT_TRUE(PumpUntil([&] { return registering.IsShownOnScreen(); }, 5s));
    UserInput::Pause(300);
    ExpectWholeOnScreen(registering, {}, "register");
    typeInto(*registering.FindWindow(library_ids::kEntryName), "reg");
    ClickOn(*registering.FindWindow(library_ids::kOk));
    ASSERT_TRUE(PumpUntil(
        [&] {
          return !registering.IsShown() && std::any_of(page.nodes().begin(), page.nodes().end(),
                                                       [](const auto& node) { return node.kind == kLibraryItemNode; });
        },
        10s));
  }
  {
    std::string key;
    for (const LibraryNode& node : page.nodes()) {
      if (node.kind == kLibraryItemNode) key = node.key;
    }
    CWndColorCheckTree_core& tree = *page.tree()->core();
    ASSERT_TRUE(PumpUntil([&] { return tree.RowOf(key) != nullptr; }, 5s)) << key;
    const TreeRect label = tree.RowOf(key)->label;
    input_.Click(tree.ClientToScreen(wxPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2)));
    wxWindow& place = *page.FindWindow(library_ids::kPlace);
    ASSERT_TRUE(PumpUntil([&] { return place.IsEnabled(); }, 5s));
    UiScript script;
    CDialogLocate* rotation = nullptr;
    script.WaitFor(rotation)
        .Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Do([&] { ExpectWholeOnScreen(*rotation, {}, "placement rotation"); })
        .Click([&] { return rotation->FindWindow(rotation_ids::kQuarter0 + 1); })
        .Then(
            "a quarter chosen",
            [&] { return static_cast<wxRadioButton*>(rotation->FindWindow(rotation_ids::kQuarter0 + 1))->GetValue(); })
        .Click([&] { return rotation->FindWindow(wxID_OK); })
        .Then("closed", [] { return UiScript::Shown<CDialogLocate>() == nullptr; });
    script.Start();
    ClickOn(place);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
    const CPartObj* placed = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
          for (const auto& object : doc.Layers[0]->Objects) {
            if (object->isSelect == 1) placed = object.get();
          }
          return placed != nullptr && partNamed("REG") != reg;
        },
        5s));
    EXPECT_DOUBLE_EQ(placed->WidthX, regDepth);
    EXPECT_DOUBLE_EQ(placed->WidthY, regWidth);
  }

  // The column chooser of the parts list: a column unticked, then Cancel leaves the list's
  // columns as they were.
  {
    UiScript script;
    CDialogLIBDLG* list = nullptr;
    CDialogLIBSEL* columns = nullptr;
    int shownColumns = 0;
    const auto modelNumber = [&] {
      return static_cast<wxCheckBox*>(columns->FindWindow(parts_list_ids::kFirstCheck + 3));
    };
    bool ticked = false;
    script.WaitFor(list)
        .Then("list placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Do([&] { shownColumns = list->list()->GetColumnCount(); })
        .Click([&] { return list->FindWindow(parts_list_ids::kColumnsButton); })
        .WaitFor(columns)
        .Then("columns placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Do([&] {
          ExpectWholeOnScreen(*columns, {}, "parts list columns");
          ticked = modelNumber()->GetValue();
        })
        .Click(modelNumber)
        .Then("model number ticked over", [&] { return modelNumber()->GetValue() != ticked; })
        .Click([&] { return columns->FindWindow(wxID_CANCEL); })
        .Then("columns closed", [] { return UiScript::Shown<CDialogLIBSEL>() == nullptr; })
        .Do([&] { EXPECT_EQ(list->list()->GetColumnCount(), shownColumns); })
        .Click([&] { return list->FindWindow(wxID_CANCEL); })
        .Then("list closed", [] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
    script.Start();
    input_.Click(Centre(frame.buttonBar()->textButton(kCmdPartsList)->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }

  // Alt+F4 asks about the edits, then about the work folder: Cancel and Escape keep the
  // program and its folder, an exit with "Delete" removes the folder.
  constexpr int kEscape = -1;
  const auto exitAnswering = [&](int answer) {
    UiScript script;
    CloseQuestion* question = nullptr;
    CDialogEnd* end = nullptr;
    // Sent from the script: a key still held while the question comes up would repeat,
    // and the window manager would close the question with it.
    script
        .Then("Alt+F4",
              [] {
                wxUIActionSimulator keys;
                return keys.KeyDown(WXK_F4, wxMOD_ALT) && keys.KeyUp(WXK_F4, wxMOD_ALT);
              })
        .WaitFor(question)
        .Then("question placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Click([&] { return question->FindWindow(CloseQuestion::kDontSaveId); })
        .WaitFor(end)
        .Then("placed", [pause = StepPause(400ms)]() mutable { return pause.Over(); })
        .Do([&] { ExpectWholeOnScreen(*end, {}, "exit"); });
    if (answer == kEscape) {
      script.Then("Escape", [] { return wxUIActionSimulator().Char(WXK_ESCAPE); });
    } else {
      script.Click([&] { return end->FindWindow(answer); });
    }
    script.Then("closed", [] { return UiScript::Shown<CDialogEnd>() == nullptr; });
    script.Start();
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 30s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  };
  for (const int answer : {static_cast<int>(CDialogEnd::kCancelId), kEscape}) {
    exitAnswering(answer);
    UserInput::Pause(300);
    ASSERT_NE(g_pMainFrame, nullptr) << answer;
    EXPECT_TRUE(fs::is_directory(workFolder)) << answer;
  }
  exitAnswering(CDialogEnd::kDeleteId);
  EXPECT_TRUE(PumpUntil([] { return g_pMainFrame == nullptr; }, 10s));
  EXPECT_FALSE(fs::exists(workFolder));
}

// The main window made 800 x 600 on the laptop's screen: every button of the strip is
// whole in sight and the one under the pointer at its middle, each shows its picture
// whole (as at the size the window started with), the property pages are shown beside
// the tree, the layer panel's edge is dragged wider, and a button that a wider window
// shows over the layer panel's column takes its click.
TEST_P(LaptopDialogs, AtEightHundredBySixHundredEveryCommandIsInReach) {
  inputs_.systemLanguageId = GetParam();
  CMainFrame& frame = Start(kFourLayer);
  CDialogBtns& bar = *frame.buttonBar();
  const auto picturesWhole = [&](const std::string& size) {
    input_.MoveTo(Centre(frame.boardView()->GetScreenRect()));  // no button under the pointer
    UserInput::Pause(300);
    for (const ImageButtonSlot& slot : kImageButtons) {
      const CWndButtonPush& button = *bar.imageButton(slot.command);
      const int picture = slot.pictureId + (app_->state().UILanguage == 0 ? 0 : 100) + (button.buttonEnabled() ? 1 : 2);
      EXPECT_EQ(PictureNotWhole(button, "buttons/" + std::to_string(picture) + ".png"), "")
          << size << ", button " << slot.command;
    }
  };
  picturesWhole("as started");
  if (frame.IsMaximized()) frame.Maximize(false);
  frame.SetSize(frame.GetPosition().x, frame.GetPosition().y, 800, 600);
  ASSERT_TRUE(PumpUntil([&] { return frame.GetSize() == wxSize(800, 600); }, 10s));
  UserInput::Pause(500);
  const wxRect strip = bar.GetParent()->GetScreenRect();
  const wxRect layers = frame.dockedLayerList()->GetScreenRect();
  const auto inReach = [&](wxWindow* button, const std::string& name) {
    const wxRect rect = button->GetScreenRect();
    EXPECT_TRUE(button->IsShownOnScreen()) << name;
    EXPECT_TRUE(strip.Contains(rect)) << name << " leaves the strip";
    EXPECT_FALSE(rect.Intersects(layers)) << name << " lies under the layer panel";
    EXPECT_EQ(wxFindWindowAtPoint(Centre(rect)), button) << name << " is covered";
  };
  for (const ImageButtonSlot& slot : kImageButtons)
    inReach(bar.imageButton(slot.command), "button " + std::to_string(slot.command));
  for (int command : {kCmdUndo, kCmdRedo, kCmdPartsList, kCmdLibrary})
    inReach(bar.textButton(command), "text button " + std::to_string(command));
  picturesWhole("800 x 600");
  CWndProp& pages = *frame.propertyWindow();
  EXPECT_TRUE(pages.IsShownOnScreen()) << "the property pages are hidden";
  EXPECT_FALSE(pages.GetScreenRect().Intersects(layers));

  // The 3-D view, the second of the buttons a wider strip hides: a click switches it.
  const int preview = frame.doc.Settings.PreviewMode;
  input_.Click(Centre(bar.imageButton(kCmdPreview)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return frame.doc.Settings.PreviewMode != preview; }, 10s));
  input_.Click(Centre(bar.imageButton(kCmdPreview)->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return frame.doc.Settings.PreviewMode == preview; }, 10s));

  // The layer panel's edge, below the strip, dragged 80 pixels to the left.
  const int width = layers.width;
  const wxPoint edge(layers.GetLeft() - frame.layout().g, layers.y + layers.height / 2);
  input_.Drag(edge, edge - wxPoint(80, 0));
  ASSERT_TRUE(PumpUntil([&] { return frame.dockedLayerList()->GetScreenRect().width > width + 40; }, 5s));
}

INSTANTIATE_TEST_SUITE_P(LaptopInEachLanguage, LaptopDialogs, ::testing::Values(1033, 1041),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1041 ? std::string("Japanese") : std::string("English");
                         });

// The window a user (or a script) moves, maximises or sizes as soon as it shows stays
// so while the program goes on reading the project and making its view: the program
// placed it once, before it showed, and moves it no more.
TEST_F(LaptopScreen, TheWindowStaysWhereItWasPutRightAfterTheStart) {
  const wxRect work = wxDisplay(0u).GetClientArea();
  struct Case {
    const char* what;
    std::function<void(CMainFrame&)> put;
  };
  const Case cases[] = {
      {"moved to the top left corner", [](CMainFrame& frame) { frame.Move(0, 0); }},
      {"moved", [](CMainFrame& frame) { frame.Move(200, 0); }},
      {"maximised", [](CMainFrame& frame) { frame.Maximize(); }},
      {"sized to the work area", [work](CMainFrame& frame) { frame.SetSize(work); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_ = std::make_unique<KalvoApp>();
    ASSERT_TRUE(app_->InitInstance({"kalvo", "/nosplash", kFourLayer.string()}, inputs_, config_));
    CMainFrame& frame = *app_->mainFrame();
    ASSERT_TRUE(PumpUntil([&] { return frame.IsShownOnScreen(); }));
    c.put(frame);           // at once, while the window manager may still be showing it
    UserInput::Pause(500);  // the manager has done what was asked
    const wxRect put = frame.GetScreenRect();
    if (std::string(c.what) == "moved to the top left corner") {
      EXPECT_EQ(put.GetPosition(), work.GetPosition()) << put.x << "," << put.y;
    }
    ASSERT_TRUE(PumpUntil([&] { return !app_->host().batchMode() && frame.boardView()->HasContext(); }));
    UserInput::Pause(2000);
    const wxRect now = frame.GetScreenRect();
    EXPECT_EQ(now, put) << now.x << "," << now.y << " " << now.width << "x" << now.height << " was " << put.x << ","
                        << put.y << " " << put.width << "x" << put.height;
    // A maximised window's border may lie just outside the screen.
    if (frame.IsMaximized()) EXPECT_EQ(std::string(c.what), "maximised");
    else EXPECT_TRUE(work.Contains(now)) << now.x << "," << now.y << " " << now.width << "x" << now.height;
    frame.Close(true);
    ASSERT_TRUE(PumpUntil([] { return g_pMainFrame == nullptr; }, 10s));
    app_.reset();
  }
}

// Closing with an edit that the project file does not hold asks whether to save it:
// Cancel keeps the program open with the edit, Save writes it into the project's file
// and closes; without an edit nothing is asked.
TEST_F(LaptopScreen, ClosingWithUnsavedEditsAsksWhetherToSaveThem) {
  const fs::path project = dir_ / "board.kalvo";
  fs::copy_file(kFourLayer, project);
  {
    CMainFrame& frame = Start(project);
    UiScript untouched;
    CloseQuestion* question = nullptr;
    untouched.WaitFor(question).Click([&] { return question->FindWindow(CloseQuestion::kDontSaveId); });
    untouched.Start();
    frame.Close();
    ASSERT_TRUE(PumpUntil([] { return g_pMainFrame == nullptr; }, 10s));
    app_.reset();
    EXPECT_EQ(question, nullptr) << "asked with nothing to save";
  }
  const std::string original = TempDir::Read(project);
  CMainFrame& frame = Start(project);
  // An edit: the regulator turned a quarter with R after a click on it.
  double width = 0;
  ASSERT_NO_FATAL_FAILURE(TurnTheRegulatorAQuarter(frame, &width));

  const auto answer = [&](int button) {
    UiScript script;
    CloseQuestion* question = nullptr;
    script.WaitFor(question).Do([&] { ExpectWholeOnScreen(*question, {}, "the question"); }).Click([&] {
      return question->FindWindow(button);
    });
    script.Start();
    frame.Close();
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 10s));
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  };
  answer(CloseQuestion::kCancelId);
  UserInput::Pause(200);
  ASSERT_EQ(g_pMainFrame, &frame);
  EXPECT_TRUE(frame.IsShown());
  EXPECT_EQ(TempDir::Read(project), original);
  answer(CloseQuestion::kSaveId);
  ASSERT_TRUE(PumpUntil([] { return g_pMainFrame == nullptr; }, 10s));
  app_.reset();
  Document saved;
  ASSERT_TRUE(LoadProjectFile(saved, project.string()));
  bool turned = false;
  for (const auto& object : saved.Layers[0]->Objects) {
    if (object->LongName == "REG") turned = object->WidthY == width;
  }
  EXPECT_TRUE(turned) << "the turn was not saved";
}
