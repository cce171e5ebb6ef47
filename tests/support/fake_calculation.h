#pragma once
// The calculation trigger's surroundings for tests: grid builds and runs that count
// (a grid build can give the grid another line; a run takes the model's version as the
// real one does, unless the test has it refuse to start), an edit under way (a button
// held in the board view) and a touch contact as switches, the busy cursor (with the
// progress the runs report to) and the messages shown as records.
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "shell/calculation_trigger.h"

class FakeCalculation : public EditActivity, public BusyIndicator {
 public:
  CalculationSteps Steps() {
    CalculationSteps steps;
    steps.buildGrid = [this](Document& doc, Messages& said) {
      ++grids;
      if (addLine) doc.MeshX.push_back(doc.MeshX.empty() ? 0.0 : doc.MeshX.back() + 1.0);
      if (!gridSays.empty()) said.Warning(gridSays);
      return true;
    };
    steps.run = [this](Document& doc, const RunOptions& options) {
      ++runs;
      runsWhileBusy += busy > 0 ? 1 : 0;
      runsReportingToBusy += options.Progress == &busyProgress ? 1 : 0;
      RunOutcome outcome;
      if (refuses) return outcome;
      doc.CalculatedVersion = doc.Changes.Version();
      outcome.Status = RunStatus::Solved;
      if (!runSays.empty()) outcome.Said.Error(runSays);
      return outcome;
    };
    return steps;
  }
  // A trigger on `doc` with these fakes around it.
  std::unique_ptr<CalculationTrigger> MakeTrigger(Document& doc) {
    return std::make_unique<CalculationTrigger>(
        doc, *this, *this,
        [this](const Messages& said) {
          for (const std::string& text : said.Texts()) shown.push_back(text);
        },
        [] { return RunOptions(); }, Steps());
  }

  bool EditUnderWay() const override { return held; }
  bool TouchUnderWay() const override { return touch; }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
  const ImportProgress& BusyProgress() override { return busyProgress; }

  int grids = 0;
  int runs = 0;
  int runsWhileBusy = 0;
  int runsReportingToBusy = 0;  // runs whose stages went to the busy indicator's progress
  ImportProgress busyProgress;
  int busy = 0;          // the busy cursor's depth: 0 once every run has ended
  bool addLine = false;  // each grid build gives the grid another line
  bool held = false;     // a mouse button is held in the board view: an edit under way
  bool touch = false;    // a touch contact is down
  bool refuses = false;  // the run returns before it starts (no work folder)
  std::string gridSays, runSays;
  std::vector<std::string> shown;
};
