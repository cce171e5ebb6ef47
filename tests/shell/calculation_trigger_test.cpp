// When the board is calculated: the Result command, the grid that follows the model,
// the immediate run when the result shown would be drawn on the wrong cells, the one
// run after a burst of edits, nothing during a drag, nothing once the window closes.
#include "shell/calculation_trigger.h"

#include <gtest/gtest.h>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/project_file.h"
#include "tests/support/commit_log.h"
#include "tests/support/fake_calculation.h"
#include "tests/support/process_state.h"
#include "tests/support/temp_dir.h"

namespace {

class CalculationTriggerTest : public ::testing::Test {
 protected:
  // Result mode on a board with a grid whose result matches it.
  void ResultShownOnGrid() {
    doc.Settings.DrawResult = 1;
    doc.AutoRecalc = 1;
    doc.MeshX = doc.MeshY = {0, 10};
    doc.ResultCells.ResultLinesX = doc.ResultCells.ResultLinesY = 2;
    doc.CalculatedVersion = doc.Changes.Version();
  }

  Document doc;
  FakeCalculation calculation;
  std::unique_ptr<CalculationTrigger> trigger = calculation.MakeTrigger(doc);
};

}  // namespace

TEST_F(CalculationTriggerTest, ResultRunsOnceThenOnlyAfterChanges) {
  CommitLog log(doc);
  trigger->OnResult();
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);
  EXPECT_EQ(calculation.grids, 1);
  EXPECT_EQ(calculation.runs, 1);
  trigger->Tick();
  EXPECT_EQ(calculation.runs, 1);  // unchanged model: no run

  doc.Changes.Commit(Change::ObjectValues);  // two changes within one period
  doc.Changes.Commit(Change::ObjectValues);
  trigger->Tick();
  trigger->Tick();
  EXPECT_EQ(calculation.runs, 2);

  {
    CalculationTrigger::Suspend modal(doc);  // a modal dialog is up
    doc.Changes.Commit(Change::ObjectValues);
    trigger->Tick();
    EXPECT_EQ(calculation.runs, 2);
    EXPECT_EQ(doc.Settings.DrawResult, 0);
  }
  EXPECT_EQ(doc.AutoRecalc, 1);
  trigger->Tick();
  EXPECT_EQ(calculation.runs, 3);

  trigger->OnResult();  // off: no run, the switch committed
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(calculation.runs, 3);
  // Each run after edits is followed by the picture of its temperatures.
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"ResultMode", "ObjectValues", "ObjectValues", "Display",
                                                   "ObjectValues", "Display", "ResultMode"}));
  // Every run had the busy cursor, and none left it behind.
  EXPECT_EQ(calculation.runsWhileBusy, 3);
  // Each run showed its stages where the window shows that it is busy.
  EXPECT_EQ(calculation.runsReportingToBusy, 3);
  EXPECT_EQ(calculation.busy, 0);
}

// The one rule, commit by commit: at once when the grid lines change or the result
// shown was solved on other lines, or another project was read; otherwise once the
// burst ends (the tick); never while a drag is under way.
TEST_F(CalculationTriggerTest, WhenAnEditIsCalculated) {
  struct Case {
    const char* name;
    ChangeSet changes;
    bool otherLines;       // the grid build gives another line
    bool resultElsewhere;  // the result shown was solved on other lines
    bool touch;
    int atOnce;      // runs right after the commit
    int afterTicks;  // runs after two ticks
  };
  const Case cases[] = {
      {"grid lines changed", Change::ObjectValues, true, false, false, 1, 1},
      {"result of other lines", Change::Settings, false, true, false, 1, 1},
      {"same lines", Change::ObjectValues, false, false, false, 0, 1},
      {"layers, same lines", Change::Layers, false, false, false, 0, 1},
      {"another project", Change::Project, false, false, false, 1, 1},
      {"touch down", Change::ObjectValues, false, false, true, 1, 1},
      {"selection only", Change::Selection, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultShownOnGrid();
    if (c.resultElsewhere) doc.ResultCells.ResultLinesX = 3;
    calculation.addLine = c.otherLines;
    calculation.touch = c.touch;
    calculation.runs = 0;

    doc.Changes.Commit(c.changes);
    EXPECT_EQ(calculation.runs, c.atOnce);
    trigger->Tick();
    trigger->Tick();
    EXPECT_EQ(calculation.runs, c.afterTicks);
    EXPECT_FALSE(doc.ModelChanged());
  }
}

// A drag commits every step while the editor holds it; it is calculated once, when
// it is released, also when its steps gave the grid other lines.
TEST_F(CalculationTriggerTest, ADragIsCalculatedOnceItEnds) {
  for (const bool otherLines : {false, true}) {
    SCOPED_TRACE(otherLines ? "the drag changes the grid lines" : "the same lines");
    ResultShownOnGrid();
    calculation.runs = 0;
    calculation.held = true;
    calculation.addLine = otherLines;
    for (int step = 0; step < 5; ++step) {
      doc.Changes.Commit(Change::ObjectValues);
      trigger->Tick();
    }
    EXPECT_EQ(calculation.runs, 0);

    calculation.held = false;
    calculation.addLine = false;
    doc.Changes.Commit(Change::ObjectValues);  // the release
    EXPECT_EQ(calculation.runs, otherLines ? 1 : 0);
    trigger->Tick();
    trigger->Tick();
    EXPECT_EQ(calculation.runs, 1);
  }
}

// The grid follows the model, so the delayed run does not build it again; a board
// without a grid gets one first. A run that could not start is not tried at every tick.
TEST_F(CalculationTriggerTest, DelayedRunBuildsOnlyAMissingGridAndTriesOnce) {
  CommitLog log{doc};
  doc.AutoRecalc = 1;
  doc.Changes.Commit(Change::ObjectValues);
  trigger->Tick();
  EXPECT_EQ(calculation.grids, 1);
  EXPECT_EQ(calculation.runs, 1);

  doc.MeshX = doc.MeshY = {0, 10};
  doc.Changes.Commit(Change::ObjectValues);  // followed by the grid
  trigger->Tick();
  EXPECT_EQ(calculation.grids, 2);
  EXPECT_EQ(calculation.runs, 2);

  calculation.refuses = true;
  doc.Changes.Commit(Change::ObjectValues);
  for (int tick = 0; tick < 3; ++tick) trigger->Tick();
  EXPECT_EQ(calculation.runs, 3);
  EXPECT_EQ(log.Count(Change::Display), 3);  // new temperatures: a new picture
}

TEST_F(CalculationTriggerTest, WhatTheGridAndTheRunSayIsShown) {
  calculation.gridSays = "the grid is coarse";
  calculation.runSays = "the part is too hot";
  trigger->OnResult();
  EXPECT_EQ(calculation.shown, (std::vector<std::string>{"the grid is coarse", "the part is too hot"}));
}

// What a calculation says is told once the board view drew the board it speaks of: a
// refusal over the last result's figures would seem to speak of them. Both roads: the
// run at once within an edit's commit, and the one of the tick after a burst of edits.
TEST_F(CalculationTriggerTest, WhatACalculationSaysIsToldOnceTheViewDrewItsBoard) {
  ResultShownOnGrid();
  calculation.runSays = "the enclosure cannot hold the part";
  std::vector<std::size_t> toldWhenDrawn;
  ChangeSubscription view =
      doc.Changes.Listen("board view", AllChanges(), ListenerStage::Drawing,
                         [&](const ModelCommit&) { toldWhenDrawn.push_back(calculation.shown.size()); });
  calculation.addLine = true;  // the part moved over a grid line: calculated at once
  doc.Changes.Commit(Change::ObjectValues);
  EXPECT_EQ(calculation.runs, 1);
  EXPECT_EQ(toldWhenDrawn, std::vector<std::size_t>{0});
  EXPECT_EQ(calculation.shown, std::vector<std::string>{calculation.runSays});

  calculation.addLine = false;  // on the lines of the result: calculated at the tick
  doc.ResultCells.ResultLinesX = static_cast<int>(doc.MeshX.size());
  calculation.shown.clear();
  toldWhenDrawn.clear();
  doc.Changes.Commit(Change::ObjectValues);
  trigger->Tick();
  EXPECT_EQ(calculation.runs, 2);
  EXPECT_EQ(toldWhenDrawn, (std::vector<std::size_t>{0, 0}));  // the edit, then the result's picture
  EXPECT_EQ(calculation.shown, std::vector<std::string>{calculation.runSays});
}

// Closing the window: no commit, tick or Result command calculates any more.
TEST_F(CalculationTriggerTest, AStoppedTriggerCalculatesNothing) {
  ResultShownOnGrid();
  calculation.addLine = true;
  trigger->Stop();
  doc.Changes.Commit(Change::ObjectValues);
  trigger->Tick();
  doc.Settings.DrawResult = 0;
  trigger->OnResult();
  EXPECT_EQ(calculation.grids, 0);
  EXPECT_EQ(calculation.runs, 0);
}

// The Result command on the run layer itself, in a work folder a file took the place
// of: the calculation says why it cannot run at the moment it is asked for, once, and
// again when asked again after an edit.
class CalculationTriggerOnTheRunLayer : public ProcessStateTest {};

TEST_F(CalculationTriggerOnTheRunLayer, AWorkFolderThatCannotBeWrittenIsToldWhenAskedFor) {
  TempDir dir;
  Document doc;
  Messages loaded;
  ASSERT_TRUE(LoadProject(doc, KALVO_SOURCE_DIR "/examples/one_part.kalvo", loaded));
  doc.WorkFolder = dir.Write("work", "a file where the work folder was").string() + "/";
  FakeCalculation window;  // the editor's drag and the busy cursor
  std::vector<std::string> shown;
  CalculationTrigger trigger(
      doc, window, window, [&](const Messages& said) { shown = said.Texts(); },
      [] {
        RunOptions options;
        options.Passes = 1;
        return options;
      },
      CalculationSteps::OfRunLayer());
  const std::string why = "its files cannot be written into the work folder " + doc.WorkFolder + " (Not a directory)";
  trigger.OnResult();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(why), std::string::npos) << shown[0];
  EXPECT_EQ(window.busy, 0);

  shown.clear();
  doc.Changes.Commit(Change::ObjectValues);
  trigger.Tick();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(why), std::string::npos) << shown[0];
}

// A project read brings the result display it was saved with, and the recalculation
// goes with it; in result display the board read is calculated at once.
TEST_F(CalculationTriggerTest, AProjectReadBringsItsResultModeAndRecalculation) {
  doc.AutoRecalc = 1;  // result mode was on before the read
  doc.Settings.DrawResult = 0;
  doc.Changes.Commit(Change::Project);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(calculation.runs, 0);

  doc.Settings.DrawResult = 1;
  doc.Changes.Commit(Change::Project);
  EXPECT_EQ(doc.AutoRecalc, 1);
  EXPECT_EQ(calculation.runs, 1);
}

// The first grid of a board: from a project read, the first object, or artwork on its
// layers (whose coverage the grid turns into copper rates); other edits of a board
// without objects build none.
TEST_F(CalculationTriggerTest, TheFirstGridComesWithObjectsOrArtwork) {
  doc.Changes.Commit(Change::Layers | Change::Settings);
  EXPECT_EQ(calculation.grids, 0);
  doc.BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  doc.Changes.Commit(Change::Layers | Change::Settings);
  EXPECT_EQ(calculation.grids, 1);
  doc.BoardArtworks.clear();
  doc.Changes.Commit(Change::Objects);
  EXPECT_EQ(calculation.grids, 2);
}

// Leaving result mode, showing a still result for pictures and suspending it around a
// modal dialog set both switches together.
TEST_F(CalculationTriggerTest, ResultModeSwitchesGoTogether) {
  ResultShownOnGrid();
  CalculationTrigger::LeaveResultMode(doc);
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  CalculationTrigger::ShowStillResult(doc);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 0);
  doc.Settings.DrawResult = 3, doc.AutoRecalc = 1;  // with the heat-flux arrows
  {
    const CalculationTrigger::Suspend modal(doc);
    EXPECT_EQ(doc.Settings.DrawResult, 0);
    EXPECT_EQ(doc.AutoRecalc, 0);
  }
  EXPECT_EQ(doc.Settings.DrawResult, 3);
  EXPECT_EQ(doc.AutoRecalc, 1);
}
