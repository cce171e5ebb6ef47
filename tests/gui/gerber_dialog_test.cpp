// The "Gerber File" dialog in the running program: opened from the board size dialog
// as a user does, a real board's copper and drill files dropped on its pages, a line
// width edited in place, the offsets typed, Apply; the view then shows the copper and
// the analysis takes the reference copper fractions and the holes.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "gui/app/main_frame.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/dialogs/board_dialog.h"
#include "forms/gerber_files.h"
#include "gui/dialogs/gerber_dialog.h"
#include "import/obj_gerber.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/gui/ui_script.h"
#include "tests/support/test_board.h"

using namespace gerber_ids;
namespace fs = std::filesystem;

namespace {

class GerberDialogOnScreen : public MainFrameTest {
 protected:
  // Runs the script while the toolkit handles input (no modal dialog runs it here).
  static void Run(UiScript& script) {
    script.Start();
    while (!script.Done()) Settle(20);
    ASSERT_TRUE(script.Succeeded()) << script.Failure();
  }
  // A press on a cell of a page's list, with Ctrl held when asked.
  static void ClickCell(GerberPagePanel& page, int row, int column, bool ctrl = false) {
    CListCtrl2* list = page.list();
    const wxRect rect = list->GetItemRect(row);
    int x = rect.x;
    for (int c = 0; c < column; ++c) x += list->GetColumnWidth(c);
    ClickAt(list, {x + list->GetColumnWidth(column) / 2, rect.y + rect.height / 2}, ctrl);
  }
  static void Drop(GerberPagePanel& page, const std::vector<std::string>& paths) {
    wxArrayString names;
    for (const std::string& path : paths) names.Add(wxString::FromUTF8(path));
    static_cast<wxFileDropTarget*>(page.GetDropTarget())->OnDropFiles(10, 10, names);
    Settle();
  }
  // The board size dialog made a 16.5 x 40 mm board of two layers, then opened its
  // wiring data: the Gerber File dialog on its wiring page.
  void OpenForATwoLayerBoard() {
    UiScript board;
    CDialogGeometry* sizeDialog = nullptr;
    const auto in = [&](int id) { return [&sizeDialog, id] { return sizeDialog->FindWindow(id); }; };
    board.WaitFor(sizeDialog)
        .Type(in(board_ids::kSizeX), "16.5")
        .Type(in(board_ids::kSizeY), "40")
        .Choose(in(board_ids::kLayerCount), "2")
        .Click(in(board_ids::kWiringData));
    board.Start();
    CWndButtonPush* sizeButton = frame_->buttonBar()->imageButton(kCmdSizeAndConstitution);
    sizeButton->OnPress();
    sizeButton->OnRelease();
    ASSERT_TRUE(board.Succeeded()) << board.Failure();
    ASSERT_EQ(frame_->doc.LayerCount(), 2);
    Settle(100);
    ASSERT_TRUE(frame_->gerberDialog()->IsShown());
  }
  // The offsets typed and applied that bring the test boards' copper, whose origin
  // lies far off, onto the board.
  void MoveTheArtworkOntoTheBoard(CDialogEx_GBF1& wiring) {
    UiScript offsets;
    offsets.Type([&] { return wiring.FindWindow(kOffsetX); }, "-141.75")
        .Type([&] { return wiring.FindWindow(kOffsetY); }, "120")
        .Click([&] { return wiring.FindWindow(kApply); })
        .Then("applied", [&] { return frame_->doc.Settings.GerberAllOfsY == 120; });
    Run(offsets);
    EXPECT_EQ(frame_->doc.Settings.GerberAllOfsX, -141.75);
  }
};

TEST_F(GerberDialogOnScreen, RealBoardFilesGiveTheAnalysisItsCopperAndHoles) {
  Document& doc = frame_->doc;
  OpenForATwoLayerBoard();
  CDialogEx_GBF0& dialog = *frame_->gerberDialog();
  CDialogEx_GBF1& wiring = dialog.wiringPage();
  ASSERT_EQ(wiring.list()->GetItemCount(), 2);
  EXPECT_FALSE(wiring.FindWindow(kImport)->IsEnabled());  // no layer chosen yet

  // Layer 1's line width edited in place: a press selects the row, the next edits the
  // cell, a press on another row commits it.
  ClickCell(wiring, 0, kWiringFile);
  ClickCell(wiring, 0, kWiringLineWidth);
  ASSERT_TRUE(wiring.inPlaceEditor()->IsShown());
  wxComboBox* editor = wiring.inPlaceEditor();
  UiScript edit;
  edit.Then("the editor has the keys",
            [editor] {
              if (wxWindow::FindFocus() != editor) {
                editor->SetFocus();
                return false;
              }
              editor->SelectAll();
              return true;
            })
      .Then("type 4", [] { return wxUIActionSimulator().Text("4"); })
      .Then("see 4", [editor] { return editor->GetValue() == "4"; });
  Run(edit);
  ClickCell(wiring, 1, kWiringFile, true);
  const auto art = [&](int layer) -> CObjGerber& { return static_cast<CObjGerber&>(*doc.Layers[layer]->Artwork); };
  EXPECT_EQ(art(0).LineWidth, 4);
  EXPECT_FALSE(wiring.inPlaceEditor()->IsShown());
  EXPECT_TRUE(wiring.FindWindow(kImport)->IsEnabled());
  // The arrow keys select as clicks do: Up from the second row leaves the first alone.
  wxUIActionSimulator().Char(WXK_UP);
  Settle(60);
  EXPECT_EQ(wiring.logic().Selected(), (std::vector<bool>{true, false}));
  ClickCell(wiring, 1, kWiringFile, true);
  EXPECT_EQ(wiring.logic().Selected(), (std::vector<bool>{true, true}));

  // The artwork's origin moved onto the board (the files' origin lies far off it),
  // then both copper files dropped on the two selected layers, in order.
  MoveTheArtworkOntoTheBoard(wiring);
  const std::string data = std::string(KALVO_TESTDATA_DIR) + "/import/";
  Drop(wiring, {data + "StickHub-F_Cu.gbr", data + "StickHub-B_Cu.gbr"});
  EXPECT_EQ(wiring.list()->GetItemText(0, kWiringFile).rfind("StickHub-F_Cu.gbr (", 0), 0u);
  EXPECT_EQ(wiring.list()->GetItemText(1, kWiringFile).rfind("StickHub-B_Cu.gbr (", 0), 0u);
  EXPECT_TRUE(wiring.FindWindow(kDelete)->IsEnabled());
  ASSERT_FALSE(doc.MeshX.empty());
  const double reference[2] = {0.636973, 0.739933};  // gerbv, supersampled
  for (int layer = 0; layer < 2; ++layer) {
    ASSERT_EQ(doc.Layers[layer]->WiringRates.size(), doc.BoardCells.CellCount());
    EXPECT_NEAR(BoardCellMean(doc, doc.Layers[layer]->WiringRates), reference[layer], 0.025 * reference[layer])
        << layer;
  }

  // The copper in its surface colour in the board view.
  doc.Settings.CurLayer = 0;
  const int surface = art(0).SurfColor;
  const wxColour copper(surface & 0xFF, (surface >> 8) & 0xFF, (surface >> 16) & 0xFF);
  EXPECT_GT(ViewPixelsNear(copper, 20), 400 * 320 / 20);

  // The plated holes on the thermal via page: dropped with no row selected they make a
  // new row through every layer; Apply gives every layer its via rates.
  dialog.tabs()->SetSelection(1);
  Settle();
  CDialogEx_GBF2& drill = dialog.drillPage();
  Drop(drill, {data + "StickHub-PTH.drl"});
  ASSERT_EQ(drill.list()->GetItemCount(), 1);
  EXPECT_EQ(drill.list()->GetItemText(0, kDrillFilled), "OFF");
  UiScript apply;
  apply.Click([&] { return drill.FindWindow(kApply); });
  Run(apply);
  const CObjGerber* holes = DrillGerber(doc, 0);
  ASSERT_NE(holes, nullptr);
  EXPECT_EQ(std::count(holes->PrimKind.begin(), holes->PrimKind.end(), CObjGerber::kCircle), 87);
  for (int layer = 0; layer < 1; ++layer) {  // the layers the holes pass between
    ASSERT_EQ(doc.Layers[layer]->ViaRates.size(), doc.BoardCells.CellCount());
    EXPECT_GT(BoardCellMean(doc, doc.Layers[layer]->ViaRates), 0) << layer;
  }

  // The row's plating in micrometres, as the Thermal via dialog shows a via's: 25 typed
  // is 25 µm, more copper through the board than the 1 µm it had.
  const double thinPlating = BoardCellMean(doc, doc.Layers[0]->ViaRates);
  ClickCell(drill, 0, 2);
  Settle();
  EXPECT_EQ(static_cast<wxTextCtrl*>(drill.FindWindow(kPlating))->GetValue(), "1");
  UiScript thicker;
  thicker.Type([&] { return drill.FindWindow(kPlating); }, "25").Click([&] { return drill.FindWindow(kApply); });
  Run(thicker);
  EXPECT_DOUBLE_EQ(DrillGerber(doc, 0)->Plating, 0.025);
  EXPECT_GT(BoardCellMean(doc, doc.Layers[0]->ViaRates), thinPlating);
}

// The board size shows all its digits, so that Apply keeps it.
TEST_F(GerberDialogOnScreen, TheBoardSizeShowsAllItsDigits) {
  UiScript board;
  CDialogGeometry* sizeDialog = nullptr;
  board.WaitFor(sizeDialog)
      .Type([&] { return sizeDialog->FindWindow(board_ids::kSizeX); }, "312.039")
      .Type([&] { return sizeDialog->FindWindow(board_ids::kSizeY); }, "106.68")
      .Choose([&] { return sizeDialog->FindWindow(board_ids::kLayerCount); }, "2")
      .Click([&] { return sizeDialog->FindWindow(board_ids::kWiringData); });
  board.Start();
  CWndButtonPush* sizeButton = frame_->buttonBar()->imageButton(kCmdSizeAndConstitution);
  sizeButton->OnPress();
  sizeButton->OnRelease();
  ASSERT_TRUE(board.Succeeded()) << board.Failure();
  CDialogEx_GBF1& wiring = frame_->gerberDialog()->wiringPage();
  Settle(100);
  const auto text = [&](int id) { return static_cast<wxTextCtrl*>(wiring.FindWindow(id))->GetValue(); };
  EXPECT_EQ(text(kBoardX), "312.039");
  EXPECT_EQ(text(kBoardY), "106.68");
}

TEST_F(GerberDialogOnScreen, ALayerThatHoldsAFileTakesAnotherOnlyWhenTheUserSaysSo) {
  OpenForATwoLayerBoard();
  CDialogEx_GBF1& wiring = frame_->gerberDialog()->wiringPage();
  MoveTheArtworkOntoTheBoard(wiring);
  const std::string data = std::string(KALVO_TESTDATA_DIR) + "/import/";
  // A long name, as board files often have: its whole text shows in the file column.
  const fs::path longName = dir_ / "a-board-with-a-long-name-rev-C-2024-top-copper-layer.gbr";
  fs::copy_file(data + "StickHub-F_Cu.gbr", longName);
  ClickCell(wiring, 0, kWiringFile);
  Drop(wiring, {longName.string()});
  const std::string shown = wiring.list()->GetItemText(0, kWiringFile);
  ASSERT_EQ(shown.rfind(longName.filename().string(), 0), 0u) << shown;
  EXPECT_GE(wiring.list()->GetColumnWidth(kWiringFile),
            wiring.list()->rowsWindow()->GetTextExtent(wxString::FromUTF8(shown)).x);

  // Another file for the same layer: turned down, the layer keeps its file; agreed to,
  // it takes the new one.
  for (const bool yes : {false, true}) {
    UiScript answer;
    answer.AnswerMessageBox(yes);
    answer.Start();
    Drop(wiring, {data + "StickHub-B_Cu.gbr"});
    while (!answer.Done()) Settle(20);
    ASSERT_TRUE(answer.Succeeded()) << answer.Failure();
    const std::string now = wiring.list()->GetItemText(0, kWiringFile);
    EXPECT_EQ(now.rfind(yes ? "StickHub-B_Cu.gbr" : longName.filename().string(), 0), 0u) << now;
  }
}

}  // namespace
