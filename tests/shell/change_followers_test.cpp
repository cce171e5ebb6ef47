// What follows a committed change before the windows, as the frame registers it: the
// calculation trigger (the model version it compares, the grid, the immediate re-run
// in result mode) and the undo step.
#include "shell/change_followers.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "tests/support/fake_calculation.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace {

class ChangeFollowersTest : public ::testing::Test {
 protected:
  ChangeFollowersTest() {
    doc.WorkFolder = dir.path().string() + "/";
    doc.ProjectName = "board";
    AddLayers(doc, 2);
  }

  RecordingHost host;
  TempDir dir;
  FakeCalculation calculation;
  Document doc;
  std::vector<std::string> shown;
  std::unique_ptr<CalculationTrigger> trigger = calculation.MakeTrigger(doc);
  ChangeFollowers followers = FollowModelChanges(doc, calculation, [this](const Messages& said) {
    for (const std::string& text : said.Texts()) shown.push_back(text);
  });
};

struct FollowCase {
  const char* name;
  ChangeSet changes;
  bool hasGrid;  // the grid has been built before
  int drawResult;
  bool gridChanges;      // the rebuild gives the grid another line count
  bool resultElsewhere;  // the result shown was solved on other lines
  bool touch;
  bool held;
  int animeCur;
  // Expected:
  int grids, runs, changed;
  bool snapshot;
};

const FollowCase kCases[] = {
    // name                       changes               grid   res lines  other  touch  held   anime grids runs chg snap
    {"no grid yet", Change::ObjectValues, false, 1, true, false, false, false, -1, 0, 0, 1, true},
    {"first object, no grid yet", Change::Objects, false, 0, true, false, false, false, -1, 1, 0, 1, true},
    {"model display", Change::Objects, true, 0, true, false, false, false, -1, 1, 0, 1, true},
    {"result, same lines", Change::Settings, true, 1, false, false, false, false, -1, 1, 0, 1, true},
    {"result, other lines", Change::Layers, true, 1, true, false, false, false, -1, 1, 1, 0, true},
    {"result of other lines", Change::ObjectValues, true, 1, false, true, false, false, -1, 1, 1, 0, true},
    {"result, touch down", Change::ObjectValues, true, 1, false, false, true, false, -1, 1, 1, 0, true},
    {"selection", Change::Selection, true, 1, true, false, false, false, -1, 0, 0, 0, true},
    {"button held", Change::ObjectValues, true, 0, false, false, false, true, -1, 1, 0, 1, false},
    {"result, held, other lines", Change::ObjectValues, true, 1, true, false, false, true, -1, 1, 0, 1, false},
    {"camera flying", Change::ObjectValues, true, 0, false, false, false, false, 4, 1, 0, 1, false},
    {"camera came to rest", Change::Camera, true, 1, true, false, false, false, 4, 0, 0, 0, true},
    {"camera drag not released", Change::Camera, true, 1, true, false, false, true, -1, 0, 0, 0, false},
    {"project read", Change::Project, true, 1, true, false, false, false, -1, 1, 1, 0, true},
    {"project read, no result", Change::Project, false, 0, true, false, false, false, -1, 1, 0, 1, true},
    {"active layer side", Change::ActiveLayer, true, 1, true, false, false, false, -1, 0, 0, 0, false},
    {"plain redraw", Change::Display, true, 1, true, false, true, false, -1, 0, 0, 0, false},
};

}  // namespace

TEST_F(ChangeFollowersTest, FollowWhatTheCommitNames) {
  for (const FollowCase& c : kCases) {
    SCOPED_TRACE(c.name);
    calculation.grids = calculation.runs = 0;
    calculation.addLine = c.gridChanges;
    doc.MeshX = c.hasGrid ? std::vector<double>{0, 10} : std::vector<double>{};
    doc.MeshY = doc.MeshX;
    doc.ResultCells.ResultLinesX = c.resultElsewhere ? 3 : static_cast<int>(doc.MeshX.size());
    doc.ResultCells.ResultLinesY = static_cast<int>(doc.MeshY.size());
    doc.CalculatedVersion = doc.Changes.Version();
    doc.Settings.DrawResult = c.drawResult;
    doc.Settings.AnimeCur = c.animeCur;
    doc.Settings.Title = c.name;  // every case saves other text
    calculation.touch = c.touch;
    calculation.held = c.held;
    const int before = doc.Undo.Counter();

    doc.Changes.Commit(c.changes);

    EXPECT_EQ(calculation.grids, c.grids);
    EXPECT_EQ(calculation.runs, c.runs);
    EXPECT_EQ(doc.ModelChanged(), c.changed != 0);
    EXPECT_EQ(doc.Undo.Counter() - before, c.snapshot ? 1 : 0);
  }
}

TEST_F(ChangeFollowersTest, UndoStepOnlyWhenTheSavedTextDiffers) {
  doc.Changes.Commit(Change::ObjectValues);
  EXPECT_EQ(doc.Undo.Counter(), 1);
  doc.Changes.Commit(Change::ObjectValues);  // nothing changed in between
  doc.Changes.Commit(Change::Camera);
  EXPECT_EQ(doc.Undo.Counter(), 1);
  EXPECT_FALSE(doc.Undo.CanUndo(doc));
  doc.Settings.Title = "moved";
  doc.Changes.Commit(Change::Settings);
  EXPECT_EQ(doc.Undo.Counter(), 2);
  EXPECT_TRUE(doc.Undo.CanUndo(doc));
  EXPECT_FALSE(doc.Undo.CanRedo(doc));
}

TEST_F(ChangeFollowersTest, GoneFollowersFollowNothing) {
  followers = ChangeFollowers{};
  trigger->Stop();
  doc.MeshX = doc.MeshY = {0, 10};
  doc.Changes.Commit(Change::Objects);
  EXPECT_EQ(calculation.grids, 0);
  EXPECT_EQ(doc.Undo.Counter(), 0);
}

// Undo and Redo restore the board, not the window's mode: in result mode the board
// restored is calculated at once, also when its step was saved in setting mode; in
// setting mode nothing is calculated, also when its step was saved in result mode.
TEST_F(ChangeFollowersTest, UndoAndRedoKeepTheModeAndCalculateTheBoardInResultMode) {
  doc.MeshX = doc.MeshY = {0, 10};
  const auto edit = [this](const char* title) {
    doc.Settings.Title = title;
    doc.Changes.Commit(Change::Settings);
  };
  edit("a");
  edit("b");  // both steps saved in setting mode
  trigger->OnResult();
  edit("c");  // saved in result mode
  ASSERT_EQ(doc.Undo.Counter(), 3);
  calculation.runs = 0;

  struct Step {
    bool back;
    const char* title;
    int runs;  // calculations so far
  };
  for (const Step& step : {Step{true, "b", 1}, Step{true, "a", 2}, Step{false, "b", 3}}) {
    SCOPED_TRACE(step.title);
    if (step.back) trigger->Undo();
    else trigger->Redo();
    EXPECT_EQ(doc.Settings.Title, step.title);
    EXPECT_EQ(doc.Settings.DrawResult, 1);
    EXPECT_EQ(doc.AutoRecalc, 1);
    EXPECT_EQ(calculation.runs, step.runs);
    EXPECT_FALSE(doc.ModelChanged());  // nothing left for the timer
  }
  EXPECT_TRUE(doc.Undo.CanRedo(doc));  // the calculation made no new step

  trigger->OnResult();  // setting mode
  trigger->Redo();
  EXPECT_EQ(doc.Settings.Title, "c");
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(calculation.runs, 3);
}
