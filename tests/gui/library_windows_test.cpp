// The parts library in the running program: parts of an example board registered as
// a library item through the library page's Register button and the register dialog,
// the item found in the page's tree, and placed on another board with a quarter turn
// chosen in the placement rotation dialog; the saved project holds the placed parts.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <map>

#include "gui/app/button_bar.h"
#include "shell/calculation_trigger.h"
#include "gui/widgets/color_check_tree.h"
#include "shell/button_bar_logic.h"
#include "shell/layer_controls.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/model_tree_pane.h"
#include "gui/app/property_window.h"
#include "forms/part_forms.h"
#include "gui/dialogs/part_dialogs.h"
#include "forms/library_register.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/widgets/owner_drawn_list.h"
#include "model/document.h"
#include "model/host.h"
#include "model/text_codec.h"
#include "model/object_commands.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "solver/solver_entry.h"
#include "tests/gui/ui_script.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/project_files.h"

namespace {

namespace ids = library_ids;

struct Box {
  double x, y, wx, wy;
};

// The boxes of the components by name.
std::map<std::string, Box> PartBoxes(const Document& doc) {
  std::map<std::string, Box> boxes;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart))
        boxes[object->GetLongName()] = {object->PositionX, object->PositionY, object->WidthX, object->WidthY};
  return boxes;
}

class LibraryWindowsOnScreen : public StartupFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    frame_ = app_.mainFrame();
    app_.state().EnvSettings.LIBRARYFOLDER = (dir_ / "lib").string() + "/";
    frame_->propertyWindow()->tabs()->SetSelection(CWndProp::kLibraryPage);
    Load("four_layer");
  }
  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  void Load(const std::string& example) {
    ASSERT_TRUE(LoadProjectFile(frame_->doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + example + ".kalvo"));
    frame_->doc.Settings.CurLayer = 0;
    frame_->modelTree()->RebuildModelTree();
    page().Refresh();
  }
  CDialogPropLibrary& page() { return frame_->libraryWindows()->page(); }
  bool Enabled(int id) { return page().FindWindow(id)->IsEnabled(); }
  // The page's tree, for clicks on its rows.
  std::function<CWndColorCheckTree_core*()> Tree() {
    return [this] { return page().tree()->core(); };
  }

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(LibraryWindowsOnScreen, PartsRegisteredAsAnItemArePlacedTurnedOnAnotherBoard) {
  Document& doc = frame_->doc;
  EXPECT_FALSE(Enabled(ids::kRegister));
  EXPECT_FALSE(Enabled(ids::kPlace));
  const std::map<std::string, Box> original = PartBoxes(doc);
  ASSERT_EQ(original.count("CPU"), 1u);
  ASSERT_EQ(original.count("REG"), 1u);
  for (const auto& object : doc.Layers[0]->Objects) {
    object->SetSelect(object->GetLongName() == "CPU" || object->GetLongName() == "REG");
  }
  doc.Changes.Commit(Change::Selection);  // as the board view does after a pick
  EXPECT_TRUE(Enabled(ids::kRegister));

  CDialogPropRegist& registering = frame_->libraryWindows()->registerDialog();
  EXPECT_EQ(registering.GetTitle(), "Register");
  UiScript script;
  script.Click([&] { return page().FindWindow(ids::kRegister); })
      .Then("register dialog shown", [&] { return registering.IsShown(); })
      .Do([&] {
        EXPECT_EQ(registering.names(), (std::vector<std::string>{"CPU", "REG"}));
      })
      .Type([&] { return registering.FindWindow(ids::kEntryName); }, "Pair")
      .Click([&] { return registering.FindWindow(ids::kOk); })
      .Then("registered", [&] { return !registering.IsShown(); });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "lib" / "Pair.cab"));
  // The proposal moved on to the next free name.
  EXPECT_EQ(static_cast<wxTextCtrl*>(registering.FindWindow(ids::kEntryName))->GetValue(), "Pair2");

  Load("one_part");
  ASSERT_NE(page().tree()->core()->RowOf("Library\\Pair.cab"), nullptr);
  EXPECT_FALSE(Enabled(ids::kPlace));
  CDialogLocate* rotation = nullptr;
  UiScript place;
  place.ClickTreeRow(Tree(), "Library\\Pair.cab")
      .Then("item selected", [&] { return Enabled(ids::kPlace); })
      .Click([&] { return page().FindWindow(ids::kPlace); })
      .WaitFor(rotation)
      .Click([&] { return rotation->FindWindow(rotation_ids::kQuarter0 + 1); })
      .Click([&] { return rotation->FindWindow(wxID_OK); })
      .Then("placed", [&] { return PartBoxes(doc).count("CPU") == 1; });
  ASSERT_TRUE(place.RunToEnd()) << place.Failure();

  // Nothing was selected on this board: the pair keeps its place, turned a quarter
  // clockwise about the centre of the two boxes.
  const Box cpu = original.at("CPU"), reg = original.at("REG");
  const double cx = (std::min(cpu.x, reg.x) + std::max(cpu.x + cpu.wx, reg.x + reg.wx)) / 2;
  const double cy = (std::min(cpu.y, reg.y) + std::max(cpu.y + cpu.wy, reg.y + reg.wy)) / 2;
  const std::map<std::string, Box> placed = PartBoxes(doc);
  for (const auto& [name, before] : {std::pair{"CPU", cpu}, std::pair{"REG", reg}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(placed.count(name), 1u);
    const Box after = placed.at(name);
    EXPECT_NEAR(after.wx, before.wy, 1e-9);
    EXPECT_NEAR(after.wy, before.wx, 1e-9);
    const double dx = before.x + before.wx / 2 - cx, dy = before.y + before.wy / 2 - cy;
    EXPECT_NEAR(after.x + after.wx / 2, cx + dy, 1e-9);
    EXPECT_NEAR(after.y + after.wy / 2, cy - dx, 1e-9);
  }
  EXPECT_EQ(placed.count("U1"), 1u);  // the board's own part stays

  const std::string path = (dir_ / "placed.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  Document saved;
  ASSERT_TRUE(LoadProjectFile(saved, path));
  const std::map<std::string, Box> back = PartBoxes(saved);
  for (const char* name : {"CPU", "REG", "U1"}) {
    ASSERT_EQ(back.count(name), 1u) << name;
    EXPECT_NEAR(back.at(name).x, placed.at(name).x, 1e-9) << name;
    EXPECT_NEAR(back.at(name).wy, placed.at(name).wy, 1e-9) << name;
  }
}

// In result mode the placement is one edit: one calculation and one undo step, however
// many objects the item holds and however many steps the import takes.
TEST_F(LibraryWindowsOnScreen, AnItemPlacedInResultModeIsCalculatedOnceAndUndoneInOneStep) {
  Document& doc = frame_->doc;
  const auto selectOnly = [&](std::initializer_list<std::string> names) {
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects)
        object->SetSelect(std::find(names.begin(), names.end(), object->GetLongName()) != names.end());
    doc.Changes.Commit(Change::Selection);
  };
  selectOnly({"CPU", "REG"});
  Messages said;
  ASSERT_TRUE(frame_->calculationTrigger().GridNow());
  ASSERT_EQ(RegisterLibraryItem(doc, page().LibraryFolder(), "Pair", said), RegisterOutcome::Registered);
  page().Refresh();
  selectOnly({"R1"});  // the part the item takes the place of

  // Calculations are counted by their first passes: a board goes on until its passes
  // settle, so another board may take another number of them.
  int solves = 0;
  GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                             const std::string& pcb, const std::string& prop) {
    if (s.size() >= 5 && s.compare(s.size() - 5, 5, "_01.s") == 0) ++solves;
    return RunPcbSolver(s, lst, hpt, pcb, prop);
  };
  wxCommandEvent press(wxEVT_BUTTON, kCmdResult);
  press.SetEventObject(frame_->buttonBar());
  frame_->buttonBar()->ProcessWindowEvent(press);
  ASSERT_EQ(doc.Settings.DrawResult, 1);
  const int perCalculation = solves;
  ASSERT_GT(perCalculation, 0);
  const int steps = doc.Undo.Counter();
  const std::size_t parts = PartBoxes(doc).size();

  CDialogLocate* rotation = nullptr;
  UiScript place;
  place.ClickTreeRow(Tree(), "Library\\Pair.cab")
      .Then("item selected", [&] { return Enabled(ids::kPlace); })
      .Do([&] { solves = 0; })  // selecting an item of the library is no edit of the board
      .Click([&] { return page().FindWindow(ids::kPlace); })
      .WaitFor(rotation)
      .Click([&] { return rotation->FindWindow(wxID_OK); })
      .Then("placed", [&] { return PartBoxes(doc).size() == parts + 1; });
  ASSERT_TRUE(place.RunToEnd()) << place.Failure();
  // Time for the button bar's timer to run a calculation still due.
  for (int tick = 0; tick < 30; ++tick) {
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
  GetRunState().Solver = nullptr;
  EXPECT_EQ(solves, perCalculation);
  EXPECT_FALSE(doc.ModelChanged());
  EXPECT_EQ(doc.Undo.Counter(), steps + 1);
  EXPECT_EQ(PartBoxes(doc).count("R1"), 0u);
  EXPECT_EQ(PartBoxes(doc).count("CPU2"), 1u);
}

}  // namespace

namespace {

// The Library button's dialog over a CSV library: a maker picked in the value list, its
// part picked, previewed (selected, drawn without fill) and taken back with Escape;
// then made for good with Create.
TEST_F(LibraryWindowsOnScreen, CsvPartsArePreviewedCancelledAndCreated) {
  Document& doc = frame_->doc;
  TempDir files;
  const std::string csv =
      files.Write("parts.csv", "partname,reference,x,y,z,maker\nIC1,U,5,4,1,A\nIC2,Q,3,3,1,B\n").string();
  CDialogNEWLIB& library = frame_->libraryWindows()->libraryDialog();
  ASSERT_TRUE(library.LoadCsvLibrary(csv));
  const std::size_t before = PartBoxes(doc).size();
  wxListCtrl* values = nullptr;
  wxListCtrl* parts = nullptr;
  const auto clickRow = [](wxListCtrl*& list, int row) {
    return [&list, row] {
      wxRect rect;
      if (!list || row >= list->GetItemCount() || !list->GetItemRect(row, rect)) return false;
      wxUIActionSimulator mouse;
      mouse.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2)));
      mouse.MouseClick();
      return true;
    };
  };
  UiScript script;
  script.Click([&] { return static_cast<wxWindow*>(frame_->buttonBar()->textButton(kCmdLibrary)); })
      .Then("library shown", [&] { return library.IsShown(); })
      .Do([&] {
        values = static_cast<wxListCtrl*>(library.FindWindow(ids::kValueList));
        parts = static_cast<wxListCtrl*>(library.FindWindow(ids::kPartList));
        ASSERT_EQ(values->GetItemCount(), 3);  // All, A, B
        EXPECT_EQ(values->GetItemText(1), "A");
      })
      .Then("maker A picked", clickRow(values, 1))
      .Then("A's part listed", [&] { return parts->GetItemCount() == 1 && parts->GetItemText(0) == "IC1"; })
      .Then("part picked", clickRow(parts, 0))
      .Then("reference proposed",
            [&] { return static_cast<wxTextCtrl*>(library.FindWindow(ids::kReference))->GetValue() == "U"; })
      .Click([&] { return library.FindWindow(ids::kPreview); })
      .Then("previewed", [&] { return PartBoxes(doc).count("U") == 1; })
      .Do([&] {
        const CPartObj* made = nullptr;
        for (const auto& object : doc.Layers[0]->Objects)
          if (object->GetLongName() == "U") made = object.get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->IsPreview, 1);
        EXPECT_EQ(made->isSelect, 1);
        EXPECT_EQ(made->GetProductId(), "IC1");
      })
      .Click([&] { return library.FindWindow(ids::kSearchText); })
      .Do([] {
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
      })
      .Then("cancelled", [&] { return !library.IsShown() && PartBoxes(doc).size() == before; })
      .Do([&] { library.Show(); })
      .Then("shown again", [&] { return library.IsShown(); })
      .Click([&] { return library.FindWindow(ids::kCreate); })
      .Then("created", [&] { return PartBoxes(doc).count("U") == 1; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  const Box made = PartBoxes(doc).at("U");
  EXPECT_EQ(made.x, 0);
  EXPECT_EQ(made.wx, 5);
  EXPECT_EQ(made.wy, 4);
  EXPECT_TRUE(library.preview().Empty());
}

// A CSV library read while the program runs (what the page's CSV button does with the
// file chosen), in the code page of the program's Japanese files, fills the library
// dialog's lists at once; one that cannot be read empties them.
TEST_F(LibraryWindowsOnScreen, ACsvLibraryChosenWhileTheProgramRunsFillsTheListsAtOnce) {
  TempDir files;
  const std::string csv =
      files
          .Write("parts_cp932.csv",
                 Utf8ToCp932("partname,reference,x,y,z,メーカ\nIC1,U,5,4,1,東芝\nIC2,Q,3,3,1,日立\n"))
          .string();
  CDialogNEWLIB& library = frame_->libraryWindows()->libraryDialog();
  EXPECT_FALSE(library.LoadCsvLibrary((files.path() / "missing.csv").string()));
  const auto list = [&](int id) { return static_cast<wxListCtrl*>(library.FindWindow(id)); };
  ASSERT_EQ(list(ids::kPartList)->GetItemCount(), 0);
  ASSERT_TRUE(library.LoadCsvLibrary(csv));
  ASSERT_EQ(list(ids::kValueList)->GetItemCount(), 3);  // All and the two makers, read as Japanese
  EXPECT_EQ(list(ids::kValueList)->GetItemText(1).utf8_string(), "日立");
  EXPECT_EQ(list(ids::kValueList)->GetItemText(2).utf8_string(), "東芝");
  EXPECT_EQ(list(ids::kValueList)->GetItemText(0, 1), "2");  // All holds both parts
  EXPECT_FALSE(library.LoadCsvLibrary((files.path() / "missing.csv").string()));
  EXPECT_LT(list(ids::kValueList)->GetItemCount(), 3);
}

// Parts selected in the parts list may be registered at once: the Register button
// follows the selection the list gives the board.
TEST_F(LibraryWindowsOnScreen, PartsSelectedInThePartsListMayBeRegisteredAtOnce) {
  EXPECT_FALSE(Enabled(ids::kRegister));
  CDialogLIBDLG* parts = nullptr;
  bool enabled = false;
  UiScript script;
  script.Click([&] { return static_cast<wxWindow*>(frame_->buttonBar()->textButton(kCmdPartsList)); })
      .WaitFor(parts)
      .Then("point at the first row",
            [&] {
              CListCtrl2* rows = parts->list();
              if (!rows->IsShownOnScreen() || rows->GetItemCount() == 0) return false;
              const wxRect rect = rows->GetItemRect(0);
              wxUIActionSimulator().MouseMove(rows->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2)));
              return true;
            })
      .Then("press", [] { return wxUIActionSimulator().MouseClick(); })
      .Then("register enabled", [&] { return enabled = Enabled(ids::kRegister); })
      .Click([&] { return parts->FindWindow(wxID_OK); })
      .Then("closed", [] { return UiScript::Shown<CDialogLIBDLG>() == nullptr; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(Enabled(ids::kRegister));
}

}  // namespace
