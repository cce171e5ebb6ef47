// Boards a user can describe that do not fit the grid or the calculation as expected:
// each calculates with all of its heat, or ends with a message that names the cause and
// a status that is not success, in the program and in kalvo_calc alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

CPartObj& Find(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->LongName == name) return *object;
  throw std::runtime_error("no object " + name);
}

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

void Place(CPartObj& object, double x, double width) {
  object.PositionX = x;
  object.WidthX = width;
}

// A second component on the same place as `name`, written after it.
void CoverWithACopy(Document& doc, const std::string& name, const std::string& copyName) {
  const CPartObj& original = Find(doc, name);
  std::unique_ptr<CPartObj> copy = MakeBoardObject(tags::kPart);
  copy->CopyValues(original);
  copy->LongName = copyName;
  copy->ParentLayer = doc.Layers[0]->LayerName;
  doc.Layers[0]->AttachObject(std::move(copy));
}

void AsThermalCircuitInStillAir(Document& doc, CPartObj& part) {
  part.ModeHeat = 1;
  static_cast<CPartObj_Part&>(part).ParameterRADRAT = 0;
  doc.Settings.RadiationTemp = 0;  // no expected rise: no convection in the first pass
}

struct OddBoard {
  const char* what;
  const char* example;
  std::function<void(Document&)> change;
  bool calculates;
  const char* says;  // in the message pane (calculating) or a message (stopping)
  const char* also;  // a second name the text holds ("" for none)
  const char* left;  // a component left out, with no result ("" for none)
};

const OddBoard kBoards[] = {
    {"a heated component under another placed after it", "one_part", [](Document& d) { CoverWithACopy(d, "U1", "U2"); },
     false, "U1 and its heat of 1 W would be lost: U2", "", ""},
    {"a component without heat under another placed after it", "one_part",
     [](Document& d) {
       CoverWithACopy(d, "U1", "U2");
       Find(d, "U1").ParameterUSEHEAT = 0;
     },
     true, "U1: every cell of it is taken by objects placed after it; it is left out", "", "U1"},
    {"a heated component narrower than the minimum mesh size", "one_part",
     [](Document& d) { Place(Find(d, "U1"), 20, 0.05); }, true, "", "", ""},
    {"a heated thermal circuit narrower than the minimum mesh size", "one_part",
     [](Document& d) {
       Place(Find(d, "U1"), 20, 0.05);
       Find(d, "U1").ModeHeat = 1;
     },
     true, "", "", ""},
    {"a component 10 mm beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 60, 10); }, true,
     "U1 lies beside the board: it is calculated where it stands", "", ""},
    {"a component 1 m beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 1050, 10); }, true,
     "U1 lies beside the board", "", ""},
    {"a component over the edge of the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 45, 10); }, true,
     "U1 reaches beyond the edge of the board", "", ""},
    {"a board width that is not a number", "one_part", [](Document& d) { d.Settings.Dialog_LayerDX = std::nan(""); },
     false, "Board, X-direction = nan", "Size and constitution", ""},
    {"a negative board width", "one_part", [](Document& d) { d.Settings.Dialog_LayerDX = -50; }, false,
     "Board, X-direction = -50", "Size and constitution", ""},
    {"no layer", "one_part", [](Document& d) { d.Layers.clear(); }, false, "it has no layer", "", ""},
    {"a heat of -1e30 W", "one_part",
     [](Document& d) { static_cast<CPartObj_Part&>(Find(d, "U1")).ParameterHEAT = -1e30; }, false,
     "U1, Heat source = -1e+30", "Parts (modify)", ""},
    {"a heat sink that misses its component", "four_layer",
     [](Document& d) {
       Find(d, "SINK").PositionX = 70;
       Find(d, "SINK").PositionY = 50;
     },
     true, "SINK: the heat sink does not rest on CPU", "", ""},
    {"a heated thermal circuit with no way out", "one_part",
     [](Document& d) {
       Place(Find(d, "U1"), 70, 10);
       AsThermalCircuitInStillAir(d, Find(d, "U1"));
     },
     false, "FE908", "U1", ""},
};

// kalvo_calc on a project: its exit status, standard output and standard error.
struct ToolRun {
  int status = -1;
  std::string out, err;
};
ToolRun Calculate(const TempDir& dir, const std::string& project) {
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

}  // namespace

TEST_F(OddBoards, CalculateWithAllTheirHeatOrEndWithTheirMessage) {
  for (const OddBoard& board : kBoards) {
    SCOPED_TRACE(board.what);
    ResetProcessState();
    RecordingHost host;
    TempDir dir;
    // The board as a project file, so that the program and kalvo_calc read the same.
    std::string project;
    {
      Document doc;
      ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + board.example + ".kalvo"));
      board.change(doc);
      project = (dir / "odd.kalvo").string();
      ASSERT_TRUE(SaveProjectFile(doc, project));
    }
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, project));
    doc.WorkFolder = dir.path().string() + "/";
    host.messages.clear();
    const RunOutcome outcome = CalculateProject(doc, RunOptions());
    const std::vector<std::string> said = outcome.Said.Texts();
    EXPECT_TRUE(host.messages.empty()) << "the caller shows what the run said";
    EXPECT_EQ(outcome.Solved(), board.calculates) << ConsoleText(outcome.Said);
    if (board.calculates) {
      EXPECT_TRUE(said.empty()) << said.front();
      // Said once per calculation, not once per pass.
      if (*board.says) EXPECT_EQ(Said(host.logLines, board.says), 1);
      const double given = GivenHeat(doc);
      EXPECT_NEAR(SolvedHeat(doc), given, 1e-3 * std::fabs(given));
    } else {
      EXPECT_TRUE(Contains(said, board.says)) << ConsoleText(outcome.Said);
      if (*board.also) EXPECT_TRUE(Contains(said, board.also));
    }
    if (*board.left) {
      const CPartObj& part = Find(doc, board.left);
      EXPECT_EQ(part.ResultTmax, kNoResult);
      EXPECT_EQ(part.ResultTave, kNoResult);
    }

    // kalvo_calc takes the same road: its status, its message, and no "no result" mark
    // printed as a number.
    const ToolRun run = Calculate(dir, project);
    EXPECT_EQ(run.status == 0, board.calculates) << run.err;
    if (*board.says) EXPECT_NE((run.err + run.out).find(board.says), std::string::npos) << run.err << run.out;
    EXPECT_EQ(run.out.find("e+20"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("18446744073709551615"), std::string::npos) << run.out;
  }
}
