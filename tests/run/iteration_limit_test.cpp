// The iteration limit of the solver input and what the message pane says of a solve
// that reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "model/document.h"
#include "model/project_file.h"
#include "model/text_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "run/solve_summary.h"
#include "solver/solver_entry.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/calculation.h"

namespace {

// The limit written for a grid, and the iterations real boards need: the KiCad video
// board solved 1,427 iterations at 4.76 million cells.
TEST(IterationLimit, GrowsWithTheGridAndLeavesRealBoardsRoom) {
  EXPECT_EQ(SolverIterationLimit(0), 1000);
  EXPECT_EQ(SolverIterationLimit(282e3), 1000);
  EXPECT_EQ(SolverIterationLimit(1.30e6), 1300);
  EXPECT_GE(SolverIterationLimit(4.76e6), 3 * 1427);
  EXPECT_LT(SolverIterationLimit(1e15), 1e9);  // still an int of the input
}

class IterationLimitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GetRunState().Reset();
    options.Passes = 1;
    Messages said;
    ASSERT_TRUE(LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo", said));
    doc.WorkFolder = dir.path().string() + "/";
    ASSERT_TRUE(GridBuilt(doc));
  }
  void TearDown() override {
    GetRunState().Solver = nullptr;
    GetRunState().Reset();
  }

  int PaneLinesWith(const std::string& part) const { return LinesWith(host.logLines, part); }
  static int LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  RunOptions options;
};

// The solver as the run calls it, with the iteration limit of its input cut to `limit`.
SolverEntry SolverWithLimit(int limit) {
  return [limit](const std::string& s, const std::string& lst, const std::string& hpt, const std::string& pcb,
                 const std::string& prop) {
    std::string text;
    EXPECT_TRUE(ReadWholeTextFile(text, s));
    const std::size_t solv = text.find("\r\nSOLV\r\n  5 15    ");
    EXPECT_NE(solv, std::string::npos);
    if (solv == std::string::npos) return -1;
    const std::size_t number = solv + 16, end = text.find(' ', number);
    text.replace(number, end - number, std::to_string(limit));
    std::FILE* file = std::fopen(s.c_str(), "wb");
    std::fputs("\xEF\xBB\xBF", file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return RunPcbSolver(s, lst, hpt, pcb, prop);
  };
}

// A solve cut off at its limit keeps the last iterate as its result, and the run says
// which pass it was, after how many iterations and how far it got; the pane never calls
// it finished. (Cut off much earlier, the solver stops on the heat balance of that
// iterate, and the run says both.)
TEST_F(IterationLimitRun, ASolveStoppedAtItsLimitIsToldAsNotConverged) {
  const double criterion = doc.Settings.Syuusoku;
  doc.Settings.Syuusoku = 1e-14;
  GetRunState().Solver = SolverWithLimit(36);
  RunOutcome outcome = RunAnalysis(doc, options);
  EXPECT_TRUE(Solved(outcome));
  const PassFiles files = PassFileNames(doc.WorkFolder, doc.Settings.Title, 1, 1);
  const SolveSummary summary = ReadSolveSummary(files.lst);
  EXPECT_FALSE(summary.converged);
  EXPECT_EQ(summary.iterations, "36");
  EXPECT_EQ(LinesWith(outcome.Said.Texts(MessageKind::Note),
                      "Pass 1 did not converge: stopped at 36 iterations with a residual of " + summary.error +
                          " (criterion 1.000000e-014)"),
            1);
  EXPECT_EQ(PaneLinesWith("Calculation ended without converging ("), 1);
  EXPECT_EQ(PaneLinesWith("Calculation finished"), 0);
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (object->HasTag(tags::kPart)) {
        EXPECT_LT(object->ResultTmax, kNoResult) << object->LongName;
      }
    }
  }

  GetRunState().Solver = SolverWithLimit(5);
  host.logLines.clear();
  outcome = RunAnalysis(doc, options);
  EXPECT_FALSE(outcome.Solved());
  EXPECT_EQ(LinesWith(outcome.Said.Texts(), "Pass 1 did not converge: stopped at 5 iterations"), 1);
  EXPECT_EQ(PaneLinesWith("Calculation stopped"), 1);
  EXPECT_EQ(PaneLinesWith("Calculation ended"), 0);

  // With its own limit and criterion the same board converges, and the pane says it
  // finished.
  GetRunState().Solver = nullptr;
  doc.Settings.Syuusoku = criterion;
  host.logLines.clear();
  outcome = RunAnalysis(doc, options);
  EXPECT_TRUE(outcome.Solved());
  EXPECT_EQ(LinesWith(outcome.Said.Texts(), "did not converge"), 0);
  EXPECT_EQ(PaneLinesWith("Calculation finished"), 1);
  EXPECT_TRUE(ReadSolveSummary(files.lst).converged);
}

}  // namespace
