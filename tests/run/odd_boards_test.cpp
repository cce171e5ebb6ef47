// Boards a user can describe that do not fit the grid or the calculation as expected
// (the table of tests/support/odd_boards.h): each calculates with all of its heat, or ends
// with a message that names the cause and a status that is not success, in the program
// and in kalvo_calc alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_wiring_area.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/odd_boards.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int Said(const std::vector<std::string>& lines, const std::string& text) {
  int said = 0;
  for (const std::string& line : lines) said += line.find(text) != std::string::npos;
  return said;
}

// The heat the components were given, and the heat the solver put into them.
double GivenHeat(const Document& doc) {
  double heat = 0;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (GivesHeat(*object)) heat += static_cast<const CPartObj_Part&>(*object).ParameterHEAT;
  return heat;
}
double SolvedHeat(const Document& doc) {
  double heat = 0;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->ResultHeatSource != kNoResult) heat += object->ResultHeatSource;
  return heat;
}

// kalvo_calc on a project: its exit status, standard output and standard error.
struct CalcToolRun {
  int status = -1;
  std::string out, err;
};
CalcToolRun Calculate(const TempDir& dir, const std::string& project) {
  const fs::path out = dir / "calc.out", err = dir / "calc.err";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    const std::string work = (dir / "calc").string();
    execl(KALVO_CALC, KALVO_CALC, project.c_str(), work.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out), TempDir::Read(err)};
}

class OddBoards : public ProcessStateTest {};

// The table in four slices, each its own suite, so that they run side by side.
class OddBoardSlice : public ProcessStateTest, public ::testing::WithParamInterface<int> {};
constexpr int kOddBoardSlices = 4;

}  // namespace

TEST_P(OddBoardSlice, CalculateWithAllTheirHeatOrEndWithTheirMessage) {
  const std::vector<OddBoard>& table = OddBoardTable();
  const std::size_t slice = static_cast<std::size_t>(GetParam());
  const std::size_t first = table.size() * slice / kOddBoardSlices, last = table.size() * (slice + 1) / kOddBoardSlices;
  for (std::size_t index = first; index < last; ++index) {
    const OddBoard& board = table[index];
    SCOPED_TRACE(board.what);
    ResetProcessState();
    RecordingHost host;
    TempDir dir;
    // The board as a project file, so that the program and kalvo_calc read the same.
    const std::string project = (dir / "odd.kalvo").string();
    ASSERT_TRUE(WriteOddBoard(board, project));
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, project));
    doc.WorkFolder = dir.path().string() + "/";
    host.messages.clear();
    const RunOutcome outcome = CalculateProject(doc, RunOptions());
    const std::vector<std::string> said = outcome.Said.Texts();
    EXPECT_TRUE(host.messages.empty()) << "the caller shows what the run said";
    EXPECT_EQ(outcome.Solved(), board.calculates) << ConsoleText(outcome.Said);
    if (board.calculates) {
      EXPECT_FALSE(outcome.Said.Has(MessageKind::Error)) << ConsoleText(outcome.Said);
      EXPECT_FALSE(outcome.Said.Has(MessageKind::Warning)) << ConsoleText(outcome.Said);
      // Said by the run, once per calculation, not once per pass, and not behind the
      // caller's back in the pane.
      if (*board.says) {
        EXPECT_EQ(Said(said, board.says), 1) << ConsoleText(outcome.Said);
        EXPECT_EQ(Said(host.logLines, board.says), 0);
      }
      const double given = GivenHeat(doc);
      EXPECT_NEAR(SolvedHeat(doc), given, 1e-3 * std::fabs(given));
    } else {
      EXPECT_TRUE(Contains(said, board.says)) << ConsoleText(outcome.Said);
      if (*board.also) {
        EXPECT_TRUE(Contains(said, board.also));
      }
    }
    if (*board.left) {
      const CPartObj& part = ObjectNamed(doc, board.left);
      EXPECT_EQ(part.ResultTmax, kNoResult);
      EXPECT_EQ(part.ResultTave, kNoResult);
    }

    // kalvo_calc takes the same road: its status, its message, and no "no result" mark
    // printed as a number.
    const CalcToolRun run = Calculate(dir, project);
    EXPECT_EQ(run.status == 0, board.calculates) << run.err;
    if (*board.says) {
      EXPECT_NE((run.err + run.out).find(board.says), std::string::npos) << run.err << run.out;
    }
    EXPECT_EQ(run.out.find("e+20"), std::string::npos) << run.out;
    // Its temperature, the same on both roads, shown as a figure (a label would take its
    // place in the window).
    if (*board.part) {
      const CPartObj& part = ObjectNamed(doc, board.part);
      EXPECT_GE(part.ResultTmax, board.low);
      EXPECT_LE(part.ResultTmax, board.high);
      EXPECT_TRUE(part.Label.empty()) << part.Label;
      EXPECT_NEAR(PrintedTemperature(run.out, board.part), part.ResultTmax, 1e-4) << run.out;
    }
    EXPECT_EQ(run.out.find("18446744073709551615"), std::string::npos) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(First, OddBoardSlice, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, OddBoardSlice, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Third, OddBoardSlice, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Fourth, OddBoardSlice, ::testing::Values(3));

// A layer read without its insulating layer or its base wiring area gets them made as a
// new layer has them, and opening the project says so; a base wiring area whose coverage
// differs from its layer's is told, the layer's used. The board then calculates as the
// board with them does.
TEST_F(OddBoards, ALayerWithoutItsBaseObjectsGetsThemMadeAndSaid) {
  RecordingHost host;
  TempDir dir;
  const std::string example = std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo";
  const auto calculate = [&](Document& doc) {
    doc.WorkFolder = dir.path().string() + "/";
    const RunOutcome outcome = CalculateProject(doc, RunOptions());
    EXPECT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
    return ObjectNamed(doc, "CPU").ResultTmax;
  };
  Document whole;
  ASSERT_TRUE(LoadProjectFile(whole, example));
  const double expected = calculate(whole);

  Document doc;
  ASSERT_TRUE(LoadProjectFile(doc, example));
  CObjLayer& first = *doc.Layers[0];
  for (int i = first.GetObjectCount() - 1; i >= 0; --i)
    if (first.Object(i).HasTag(tags::kInsulation)) first.DetachObject(i);
  doc.Layers[1]->DetachObject(0);  // the second layer's base wiring area
  static_cast<CPartObj_HaisenBox&>(doc.Layers[2]->Object(0)).valRate = 100;
  const std::string path = (dir / "bare.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));

  Document bare;
  Messages opened;
  ASSERT_TRUE(LoadProject(bare, path, opened));
  const std::string said = ConsoleText(opened);
  EXPECT_NE(said.find("L1 has no insulating layer below it: one of the layer's insulation thickness of 0.486667 mm "
                      "is made."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("L2 has no base wiring area: one covering the board with the layer's coverage of 40 % is made."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("L3: its base wiring area WiringPatternCoverageRatio40%(base)Layer3 holds a coverage of 100 %, "
                      "the layer 40 %; the layer's 40 % is used."),
            std::string::npos)
      << said;
  EXPECT_NEAR(calculate(bare), expected, 1e-6);
  EXPECT_TRUE(bare.Layers[0]->HasInsulation());
  EXPECT_TRUE(bare.Layers[1]->Object(0).HasTag(tags::kWiringArea));

  // kalvo_calc says what opening the project says.
  const CalcToolRun run = Calculate(dir, path);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("L1 has no insulating layer below it"), std::string::npos) << run.err;
}
