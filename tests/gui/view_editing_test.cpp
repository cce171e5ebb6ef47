// Editing in the board view of the running program with real input: mouse and keys
// synthesized through the X server (wxUIActionSimulator), the results read from the
// document and the project text, every step taken back by Undo.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "shell/button_bar_logic.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "model/obj_component.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "solver/solver_entry.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "gui/view/view_input.h"

namespace {

class ViewEditingOnScreen : public StartupFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    frame_ = app_.mainFrame();
    view_ = frame_->boardView();
    app_.host().SetBatchMode(true);  // messages to the pane, nobody has to answer
    frame_->SetPosition(wxPoint(0, 0));
    WaitFor([&] { return view_->IsShownOnScreen() && view_->viewCamera().numCX > 0 && view_->HasContext(); });
    Document& doc = frame_->doc;
    doc.Settings.Dialog_LayerDX = 100;
    doc.Settings.Dialog_LayerDY = 80;
    doc.Settings.GridSize1 = 1;
    AddLayerStack(doc, 2);
    doc.Layers[0]->UsePartsOnly = 1;
    doc.Layers[0]->UseHaisenOnly = 1;
    view_->SetStandardView(0, 0);
    Settle();
    // As the board dialog leaves a new board: layers stacked, grid built.
    Messages said;
    EXPECT_TRUE(BuildMeshGrid(doc, said));
    doc.Changes.Commit(Change::Objects);  // the first undo step: the empty board
    view_->SetFocus();
    Settle();
  }

  void TearDown() override {
    ViewEditing::SetMenuPresenter(nullptr);
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  template <class Condition>
  static bool WaitFor(Condition done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxTheApp->Yield(true);
      wxMilliSleep(2);
    }
    return done();
  }
  // Lets the X server's events arrive and be handled.
  static void Settle() {
    for (int i = 0; i < 15; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(3);
    }
  }

  wxPoint Screen(double x, double y) const {
    const ScreenPoint s = view_->viewCamera().ModelToScreen(x, y, 0);
    return view_->ClientToScreen(wxPoint(s.x, s.y));
  }
  void MoveTo(double x, double y) {
    sim_.MouseMove(Screen(x, y));
    Settle();
  }
  void Click(double x, double y) {
    MoveTo(x, y);
    sim_.MouseDown();
    Settle();
    sim_.MouseUp();
    Settle();
  }
  void Drag(double x0, double y0, double x1, double y1) {
    MoveTo(x0, y0);
    sim_.MouseDown();
    Settle();
    MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    MoveTo(x1, y1);
    sim_.MouseUp();
    Settle();
  }
  void Press(int command) {
    wxCommandEvent press(wxEVT_BUTTON, command);
    frame_->buttonBar()->ProcessWindowEvent(press);
    Settle();
  }
  CObjLayer& Layer(int i) const { return *frame_->doc.Layers[i]; }
  CPartObj& Last(int layer) const { return Layer(layer).Object(Layer(layer).GetObjectCount() - 1); }
  std::string Text() const { return ProjectText(frame_->doc); }
  // The project text without what loading a project (and so every undo) sets anew: the
  // first entry of the layer combo becomes the active layer side, which also clears the
  // selection.
  static std::string WithoutActiveSide(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      if (key == "CurLayer" || key == "UsePartsOnly" || key == "UseHaisenOnly" || key == "isSelect") continue;
      out += line + "\n";
    }
    return out;
  }

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
  CWndGL* view_ = nullptr;
  wxUIActionSimulator sim_;
};

}  // namespace

TEST_F(ViewEditingOnScreen, DrawPickMoveResizeAndDeleteEachUndoneExactly) {
  std::vector<std::string> steps{Text()};
  const int base = Layer(0).GetObjectCount();

  view_->editState().OpeMode = kModeWiringRect;
  Drag(10.2, 10.3, 30.4, 25.1);
  ASSERT_EQ(Layer(0).GetObjectCount(), base + 1);
  CPartObj* area = &Last(0);
  EXPECT_EQ(area->TypeTag, "HAISENBOX");
  EXPECT_DOUBLE_EQ(area->PositionX, 10);
  EXPECT_DOUBLE_EQ(area->PositionY, 10);
  EXPECT_DOUBLE_EQ(area->WidthX, 20);
  EXPECT_DOUBLE_EQ(area->WidthY, 15);
  steps.push_back(Text());

  view_->editState().OpeMode = kModeWiringPolygon;
  Click(60.1, 10.2);
  Click(80.3, 10.1);
  Click(80.2, 30.4);
  Click(60.1, 10.2);  // the first point again ends it
  ASSERT_EQ(Layer(0).GetObjectCount(), base + 2);
  EXPECT_EQ(Last(0).TypeTag, "POL");
  EXPECT_EQ(view_->editState().numPolMode, 0);
  steps.push_back(Text());

  view_->editState().OpeMode = kModeSelect;
  area = &Layer(0).Object(base);
  Click(20, 17);
  EXPECT_EQ(area->isSelect, 1);
  steps.push_back(Text());

  // (Pressed beside the click: a second press on the same spot is a double click.)
  Drag(22, 19, 27.3, 24.2);  // the whole area follows by whole grid steps
  EXPECT_DOUBLE_EQ(area->PositionX, 15);
  EXPECT_DOUBLE_EQ(area->PositionY, 15);
  steps.push_back(Text());

  // A straight drag, as the window system also reads as a pan gesture.
  const double rightEdge = area->PositionX + area->WidthX - 0.3;
  Drag(rightEdge, 22, rightEdge + 6.2, 22);
  EXPECT_DOUBLE_EQ(area->PositionX, 15);
  EXPECT_DOUBLE_EQ(area->WidthX, 26);
  EXPECT_DOUBLE_EQ(area->WidthY, 15);
  steps.push_back(Text());

  MoveTo(30, 20);
  sim_.Char(WXK_DELETE);
  Settle();
  ASSERT_EQ(Layer(0).GetObjectCount(), base + 1);
  EXPECT_EQ(Last(0).TypeTag, "POL");
  steps.push_back(Text());

  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    Press(kCmdUndo);
    // (Compared as a whole; printed only when they differ, by their first difference.)
    const std::string now = WithoutActiveSide(Text());
    const std::string before = WithoutActiveSide(steps[i - 1]);
    if (now != before) {
      std::size_t at = 0;
      while (at < now.size() && at < before.size() && now[at] == before[at]) ++at;
      ADD_FAILURE() << "undo of step " << i << " differs at: " << now.substr(at > 80 ? at - 80 : 0, 200);
    }
  }
}

TEST_F(ViewEditingOnScreen, RightClickOpensTheMenuOnReleaseAndARightDragZooms) {
  struct Shown {
    std::vector<MenuEntry> entries;
    int rightButtonHeld = -1;
  };
  std::vector<Shown> shown;
  ViewEditing::SetMenuPresenter([&](CWndGL& view, const std::vector<MenuEntry>& entries, wxPoint) {
    shown.push_back({entries, view.RightButtonHeld()});
    return static_cast<int>(wxID_NONE);
  });
  AddObject(frame_->doc, 0, "PART", "U1", 40, 40, 10, 10);

  MoveTo(45, 45);
  sim_.MouseDown(wxMOUSE_BTN_RIGHT);
  Settle();
  EXPECT_TRUE(shown.empty());  // not on the press
  sim_.MouseMove(Screen(45, 45) + wxPoint(2, 2));
  Settle();
  sim_.MouseUp(wxMOUSE_BTN_RIGHT);
  Settle();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rightButtonHeld, 0);
  EXPECT_EQ(shown[0].entries.front().text, "$PROPTHISPARTS");
  EXPECT_TRUE(shown[0].entries.front().enabled);  // the part dialog is there
  EXPECT_EQ(Last(0).isSelect, 1);
  EXPECT_EQ(view_->editState().MenuCommandDone, 0);  // dismissed: the next press is the user's

  // (Away from the click: a second press on the same spot is a double click.)
  const double eye = view_->Camera().eye[2];
  MoveTo(25, 25);
  sim_.MouseDown(wxMOUSE_BTN_RIGHT);
  Settle();
  sim_.MouseMove(Screen(25, 25) + wxPoint(40, 0));
  Settle();
  sim_.MouseUp(wxMOUSE_BTN_RIGHT);
  Settle();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_NE(view_->Camera().eye[2], eye);
}

TEST_F(ViewEditingOnScreen, MenuCommandsDeleteAndPasteAtTheCursor) {
  int answer = kMenuCopyToClipboard;
  ViewEditing::SetMenuPresenter([&](CWndGL&, const std::vector<MenuEntry>&, wxPoint) { return answer; });
  CPartObj& part = AddObject(frame_->doc, 0, "PART", "U1", 40, 40, 10, 10);
  part.ShortName = "U1";
  const std::string section = SectionOf(part);
  MoveTo(45, 45);
  sim_.MouseClick(wxMOUSE_BTN_RIGHT);
  Settle();
  {
    wxClipboardLocker lock;
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_NE(data.GetText().Find("[PART]\r\n"), wxNOT_FOUND);
  }
  answer = kMenuDeleteObject;
  MoveTo(47, 47);  // not a double click
  sim_.MouseClick(wxMOUSE_BTN_RIGHT);
  Settle();
  const int count = Layer(0).GetObjectCount();
  EXPECT_NE(Last(0).LongName, "U1");

  // Ctrl+V puts the copy under the cursor, named as it was.
  MoveTo(70.3, 20.2);
  sim_.Char('v', wxMOD_CONTROL);
  Settle();
  ASSERT_EQ(Layer(0).GetObjectCount(), count + 1);
  CPartObj& pasted = Last(0);
  EXPECT_EQ(pasted.LongName, "U1");
  EXPECT_NEAR(pasted.PositionX + 5, 70.3, 0.3);
  EXPECT_NEAR(pasted.PositionY + 5, 20.2, 0.3);
  pasted.PositionX = pasted.PositionY = 40;
  pasted.isSelect = 0;
  EXPECT_EQ(SectionOf(pasted), section);
}

TEST_F(ViewEditingOnScreen, CtrlCCopiesAlsoWhenCtrlIsLetGoFirstAndEveryKeyIsTraced) {
  CPartObj& part = AddObject(frame_->doc, 0, "PART", "U1", 40, 40, 10, 10);
  const int count = Layer(0).GetObjectCount();
  Click(45, 45);
  ASSERT_EQ(part.isSelect, 1);
  {
    wxClipboardLocker lock;
    wxTheClipboard->Clear();
  }
  // Ctrl is taken from the last key press, so C released after Ctrl still copies.
  sim_.KeyDown(WXK_CONTROL);
  Settle();
  sim_.KeyDown('c');
  Settle();
  sim_.KeyUp(WXK_CONTROL);
  Settle();
  sim_.KeyUp('c');
  Settle();
  {
    wxClipboardLocker lock;
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_NE(data.GetText().Find("[PART]\r\n"), wxNOT_FOUND);
  }
  // Delete is traced by its code on the other system, as the character of that code.
  sim_.Char(WXK_DELETE);
  Settle();
  EXPECT_EQ(Layer(0).GetObjectCount(), count - 1);
  // The keys are in the run log file; the message pane keeps what the user acts on.
  const std::string runLog = TempDir::Read(app_.host().runLog().path());
  for (const char* line : {"key=C", "COPY", "key=.", "key=#17"}) {
    EXPECT_NE(runLog.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(frame_->messagePane()->edit()->GetValue().Find("key="), wxNOT_FOUND);
}

TEST_F(ViewEditingOnScreen, TheSystemMenuTakesAChoiceFromTheKeyboard) {
  AddObject(frame_->doc, 0, "PART", "U1", 40, 40, 10, 10);
  const int count = Layer(0).GetObjectCount();
  // While the menu is up, the keys go to it: the second entry, after the part
  // dialog's, is Delete. They are sent once the menu has opened (it holds the keyboard
  // from then on), however long opening takes; a menu the keys did not close is closed
  // after a while, so that the test fails instead of waiting for ever.
  bool menuOpen = false;
  view_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    menuOpen = true;
    event.Skip();
  });
  int ticksSinceKeys = -1;
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!menuOpen) return;
    if (ticksSinceKeys < 0) {
      sim_.Char(WXK_DOWN);
      sim_.Char(WXK_DOWN);
      sim_.Char(WXK_RETURN);
    } else if (ticksSinceKeys == 200) {
      sim_.Char(WXK_ESCAPE);
    }
    ++ticksSinceKeys;
  });
  keys.Start(50);
  MoveTo(45, 45);
  sim_.MouseClick(wxMOUSE_BTN_RIGHT);
  WaitFor([&] { return Layer(0).GetObjectCount() < count; }, 15000);
  keys.Stop();
  EXPECT_TRUE(menuOpen);
  EXPECT_EQ(Layer(0).GetObjectCount(), count - 1);
  EXPECT_EQ(view_->editState().MenuCommandDone, 0);
}

// A click changes what is selected, never what is calculated: result mode calculates
// nothing for it, also when the button bar's timer runs between press and release.
TEST_F(ViewEditingOnScreen, AClickInResultModeCalculatesNothing) {
  CPartObj& part = AddObject(frame_->doc, 0, "PART", "U1", 40, 40, 10, 10);
  part.ParameterUSEHEAT = 1;
  static_cast<CPartObj_Part&>(part).ParameterCAP = 5;  // a body the calculation can take
  frame_->doc.Changes.Commit(Change::Objects);
  int solves = 0;
  GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                             const std::string& pcb, const std::string& prop) {
    ++solves;
    return RunPcbSolver(s, lst, hpt, pcb, prop);
  };
  Press(kCmdResult);
  ASSERT_GT(solves, 0);
  // Held long enough for the button bar's timer to run between press and release.
  const auto slowClick = [&](double x, double y) {
    MoveTo(x, y);
    sim_.MouseDown();
    WaitFor([] { return false; }, 250);
    sim_.MouseUp();
    WaitFor([] { return false; }, 250);
  };
  struct Case {
    double x, y;
    int selected;
  };
  const Case cases[] = {
      {45, 45, 1},  // the part becomes the selection
      {47, 44, 1},  // the part again: nothing changes
      {15, 70, 0},  // off the part: nothing is selected
  };
  for (const Case& c : cases) {
    solves = 0;
    const int steps = frame_->doc.Undo.Counter();
    slowClick(c.x, c.y);
    EXPECT_EQ(part.isSelect, c.selected) << c.x;
    EXPECT_EQ(solves, 0) << c.x;
    EXPECT_LE(frame_->doc.Undo.Counter(), steps + 1) << c.x;
  }
}
