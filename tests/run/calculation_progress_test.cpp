// A calculation of many objects tells how far each of its long stages has come, on the
// road long reads take: the checks and grid before the cells, the cells and the solver
// input, the project copy beside it, the solve with its iterations and residual, and the
// results read. The lines printed of it (kalvo_calc, a batch run) come at most once a
// second, however often the stages report.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/host.h"
#include "model/import_progress.h"
#include "model/model_state.h"
#include "model/obj_component.h"
#include "run/board_setup.h"
#include "run/run_driver.h"
#include "shell/progress_lines.h"
#include "tests/support/calculation.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = ProgressLines::Clock;
using namespace std::chrono_literals;

// A board of one layer holding `count` heated components in rows of a hundred, none on
// another, made as the program makes new objects.
void AddComponents(Document& doc, int count) {
  GetModelState().BulkCreation = true;
  CObjLayer& layer = *doc.Layers[0];
  for (int i = 0; i < count; ++i) {
    auto& part = static_cast<CPartObj_Part&>(*CObjLayer::CreateObject(doc, layer, "PART"));
    part.LongName = "PART" + std::to_string(i);
    part.PositionX = 1 + (i % 100) * 0.6;
    part.PositionY = 1 + (i / 100) * 0.6;
    part.WidthX = part.WidthY = 0.5;
    part.ParameterCAP = 10;
    part.ParameterUSEHEAT = 1;
    part.ParameterHEAT = 0.001;
  }
  GetModelState().BulkCreation = false;
}

// The line a step's reports are told in, without a figure: the language table's text up
// to its first placeholder.
std::string StepWords(ImportStep step) {
  const std::string text = TranslateText(ProgressTextKey(step));
  return text.substr(0, text.find('%'));
}

class CalculationProgressTest : public ProcessStateTest {
 protected:
  RecordingHost host;
  TempDir dir;
  Document doc;
};

}  // namespace

TEST_F(CalculationProgressTest, EveryLongStageReportsInOrderAndItsLinesComeOnceASecond) {
  NewBoard(doc, 1, "");
  doc.Layers[0]->WidthHaisenZ = 0.035;
  doc.Layers[0]->WidthZetuenZ = 1.6;
  AddComponents(doc, 9000);
  doc.WorkFolder = dir.path().string() + "/";

  // Every report kept, and the lines a printer makes of them on a clock that moves 20 ms
  // a report: a line every fifty reports at most.
  std::vector<ProgressReport> told;
  Clock::time_point now{};
  std::vector<std::string> lines;
  ProgressLines printer([&lines](const std::string& line) { lines.push_back(line); }, [&now] { return now; });
  const ImportProgress progress(ImportProgress::ReportCallback([&](const ProgressReport& report) {
    told.push_back(report);
    now += 20ms;
    return printer.Report(report);
  }));
  RunOptions options;
  options.Passes = 1;
  options.Progress = &progress;
  ASSERT_TRUE(Solved(CalculateProject(doc, options)));

  const ImportStep order[] = {ImportStep::Grid, ImportStep::Cells, ImportStep::Saving, ImportStep::Solving,
                              ImportStep::Results};
  std::size_t previousFirst = 0;
  for (const ImportStep step : order) {
    SCOPED_TRACE(ProgressTextKey(step));
    std::vector<ProgressReport> of;
    std::size_t first = told.size();
    for (std::size_t i = 0; i < told.size(); ++i) {
      if (told[i].step != step) continue;
      of.push_back(told[i]);
      first = std::min(first, i);
    }
    ASSERT_FALSE(of.empty());
    // The stages begin in the calculation's order.
    EXPECT_GE(first, previousFirst);
    previousFirst = first;
    for (const ProgressReport& report : of) {
      EXPECT_GE(report.done, 0.0);
      EXPECT_LE(report.done, 1.0);
    }
    EXPECT_EQ(of.back().done, 1.0);
    // Its line is the language table's, not the key.
    const std::string words = StepWords(step);
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(ProgressText(of.front()).find('$'), std::string::npos) << ProgressText(of.front());
  }

  // The solve tells each iteration, one after the other, with its residual coming down.
  std::vector<ProgressReport> iterations;
  for (const ProgressReport& report : told)
    if (report.step == ImportStep::Solving && report.iteration > 0) iterations.push_back(report);
  ASSERT_GE(iterations.size(), 2u);
  for (std::size_t i = 0; i < iterations.size(); ++i) EXPECT_EQ(iterations[i].iteration, static_cast<int>(i) + 1);
  EXPECT_LT(iterations.back().residual, iterations.front().residual);
  const std::string iterationLine = ProgressText(iterations.back());
  EXPECT_NE(iterationLine.find(std::to_string(iterations.back().iteration)), std::string::npos) << iterationLine;

  // At most a line a second of the clock, and never in the first second.
  const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() / 1000;
  ASSERT_GE(seconds, 2) << told.size() << " reports";
  EXPECT_LE(lines.size(), static_cast<std::size_t>(seconds));
  EXPECT_GE(lines.size(), static_cast<std::size_t>(seconds) - 1);
  // Each names its stage as the language table says it.
  for (const std::string& line : lines) {
    bool named = false;
    for (const ImportStep step : order) {
      named = named || line.rfind(StepWords(step), 0) == 0;
    }
    EXPECT_TRUE(named) << line;
  }
}

// The printer's limit holds across stages: a new stage within the second waits too, and
// a report after a quiet second is printed at once.
TEST(ProgressLinesTest, ALineASecondWhateverStageReports) {
  Clock::time_point now{};
  std::vector<std::string> lines;
  ProgressLines printer([&lines](const std::string& line) { lines.push_back(line); }, [&now] { return now; });
  const struct {
    std::chrono::milliseconds after;
    ImportStep step;
    double done;
    bool printed;
  } reports[] = {
      {300ms, ImportStep::Grid, 0.5, false},   {800ms, ImportStep::Cells, 0.1, true},
      {100ms, ImportStep::Saving, 0.2, false}, {899ms, ImportStep::Saving, 0.4, false},
      {1ms, ImportStep::Results, 0.5, true},   {5s, ImportStep::Solving, 0.0, true},
  };
  std::size_t expected = 0;
  for (const auto& r : reports) {
    now += r.after;
    EXPECT_TRUE(printer.Report(ProgressReport{r.step, r.done}));
    if (r.printed) ++expected;
    ASSERT_EQ(lines.size(), expected) << ProgressTextKey(r.step);
    if (r.printed) {
      EXPECT_EQ(lines.back(), ProgressText(ProgressReport{r.step, r.done}));
    }
  }
}
