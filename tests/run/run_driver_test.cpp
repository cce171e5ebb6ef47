#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

#include "model/document.h"
#include "model/file_road.h"
#include "model/obj_cooling.h"
#include "model/object_factory.h"
#include "run/freed_memory.h"
#include "run/layer_stack.h"
#include "run/solver_file_road.h"
#include "solver/solver_entry.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace {

struct FakeSolver {
  std::vector<std::vector<std::string>> calls;
  int status = 0;
  std::function<void()> during;

  SolverEntry Entry() {
    return [this](const std::string& s, const std::string& lst, const std::string& hpt, const std::string& pcb,
                  const std::string& prop) {
      calls.push_back({s, lst, hpt, pcb, prop});
      if (during) during();
      return status;
    };
  }
};

class RunDriverTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    doc.WorkFolder = dir.path().string() + "/";
    doc.Settings.Title = "b";
    doc.MeshX = {0, 10};
    doc.MeshY = {0, 10};
    doc.MeshZ = {-1, 0, 1};
    AddLayerStack(doc, 1);  // a project without a layer is refused
    GetRunState().Solver = solver.Entry();
  }

  // The run shows nothing itself: what it has to say comes back in its outcome.
  void TearDown() override { EXPECT_TRUE(host.messages.empty()) << host.messages.front(); }

  // Runs the analysis; what it said is kept in `said`.
  RunOutcome Run() {
    RunOutcome outcome = RunAnalysis(doc, options);
    said = outcome.Said.Texts();
    return outcome;
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  RunOptions options;
  FakeSolver solver;
  std::vector<std::string> said;  // of the last run
};

std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

TEST(RunDriverNames, PassFilesFollowTheNumberOfPasses) {
  const PassFiles one = PassFileNames("/w/", "b", 1, 1);
  EXPECT_EQ(one.s, "/w/b.s");
  EXPECT_EQ(one.lst, "/w/b.lst");
  EXPECT_EQ(one.hpt, "/w/b.hpt");
  EXPECT_EQ(one.pcb, "/w/b.pcb");
  EXPECT_EQ(one.kalvo, "/w/b.kalvo");
  EXPECT_EQ(one.prop, "/w/b.prop");
  EXPECT_EQ(PassFileNames("/w/", "b", 0, 1).prop, "/w/b_00.prop");
  EXPECT_EQ(PassFileNames("/w/", "b", 0, 1).s, "/w/b.s");
  const PassFiles third = PassFileNames("/w/", "b", 3, 3);
  EXPECT_EQ(third.s, "/w/b_03.s");
  EXPECT_EQ(third.pcb, "/w/b_03.pcb");
  EXPECT_EQ(third.prop, "/w/b.prop");
  // A title cannot lead the files out of the work folder.
  EXPECT_EQ(PassFileNames("/w/", "../../etc/x", 1, 1).s.find("/w/"), 0u);
  EXPECT_EQ(PassFileNames("/w/", "../../etc/x", 1, 1).s.rfind('/'), 2u);
}

TEST_F(RunDriverTest, RunsEveryPassWithItsOwnFilesAndRemovesStaleResults) {
  options.Passes = 3;
  dir.Write("b_02.hpt", "stale");
  // The fake solver writes no results: every pass runs and says so once.
  EXPECT_FALSE(Run().Solved());
  ASSERT_EQ(solver.calls.size(), 3u);
  EXPECT_EQ(said.size(), 1u);  // the passes' like messages join on one line
  EXPECT_EQ(Name(solver.calls[0][0]), "b_01.s");
  EXPECT_EQ(Name(solver.calls[2][0]), "b_03.s");
  EXPECT_EQ(Name(solver.calls[1][2]), "b_02.hpt");
  EXPECT_EQ(Name(solver.calls[2][4]), "b.prop");
  EXPECT_FALSE(std::filesystem::exists(dir / "b_02.hpt"));
  // Each pass leaves its S file and a copy of the project beside the results.
  EXPECT_TRUE(std::filesystem::exists(dir / "b_02.s"));
  EXPECT_TRUE(std::filesystem::exists(dir / "b_03.kalvo"));
  EXPECT_EQ(GetRunState().RunBusy, 0);
}

// The coarse pass solves on a grid three times as wide without rewriting the board's
// mesh size, and the pass after it on the board's own grid.
TEST_F(RunDriverTest, CoarsePreRunAddsPassZeroAndLeavesTheMeshWidth) {
  options.Passes = 1;
  options.Fast.FastCalc = 1;
  doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 12;
  doc.Settings.MeshWidth = 1;
  UpdateLayerStack(doc);  // the base wiring area covers the board
  std::vector<double> widths;
  std::vector<std::size_t> lines;
  solver.during = [&] {
    widths.push_back(doc.Settings.MeshWidth);
    lines.push_back(doc.MeshX.size());
  };
  Run();
  ASSERT_EQ(solver.calls.size(), 2u);
  EXPECT_EQ(Name(solver.calls[0][4]), "b_00.prop");
  EXPECT_EQ(Name(solver.calls[1][4]), "b.prop");
  EXPECT_EQ(Name(solver.calls[0][0]), "b.s");
  EXPECT_EQ(widths, (std::vector<double>{1, 1}));
  EXPECT_EQ(lines, (std::vector<std::size_t>{5, 13}));
  EXPECT_EQ(doc.MeshX.size(), 13u);
}

// Memory that runs out in the middle of the coarse pass stops the run with a message
// naming the cells; the board keeps its mesh width and the next run goes ahead.
TEST_F(RunDriverTest, MemoryRunningOutStopsTheRunAndKeepsTheBoard) {
  options.Passes = 1;
  options.Fast.FastCalc = 1;
  doc.Settings.MeshWidth = 0.1;
  doc.ResultCells.FluxCellsX = 3;  // a result of an earlier run
  solver.during = [&] { throw std::bad_alloc(); };
  EXPECT_FALSE(Run().Solved());
  EXPECT_EQ(doc.Settings.MeshWidth, 0.1);
  EXPECT_EQ(doc.ResultCells.FluxCellsX, 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("ran out of memory"), std::string::npos) << said[0];
  solver.during = nullptr;
  solver.calls.clear();
  Run();
  EXPECT_EQ(solver.calls.size(), 2u) << "the run is not left busy";
}

TEST_F(RunDriverTest, NestedCallReturnsAtOnce) {
  options.Passes = 1;
  RunStatus nested = RunStatus::Solved;
  std::vector<std::string> nestedSaid;
  solver.during = [&] {
    nested = Run().Status;
    nestedSaid = said;
  };
  Run();
  EXPECT_EQ(nested, RunStatus::NotRun);
  ASSERT_EQ(nestedSaid.size(), 1u) << "a run that does not start says why";
  EXPECT_NE(nestedSaid[0].find("Another calculation is running"), std::string::npos) << nestedSaid[0];
  EXPECT_EQ(solver.calls.size(), 1u);
}

// A run asked for without a work folder or a grid says why, naming what to correct,
// and the reason the work folder was not made when the start-up knew it.
TEST_F(RunDriverTest, ARunThatCannotStartAlwaysSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(Document&)> change;
    RunStatus status;
    const char* says;
  };
  const Case cases[] = {
      {"no work folder", [](Document& d) { d.WorkFolder.clear(); }, RunStatus::NotRun,
       "There is no work folder for its files"},
      {"a work folder that could not be made",
       [](Document& d) {
         d.WorkFolder.clear();
         d.NoWorkFolderReason = "No work folder could be made in /ro: Permission denied.";
       },
       RunStatus::NotRun, "/ro: Permission denied. Choose another parent folder"},
      {"no grid", [](Document& d) { d.MeshX.clear(); }, RunStatus::Refused, "the board has no analysis grid"},
      // Tests run as the superuser, who writes into any folder: a file stands where the
      // folder must be.
      {"a work folder that cannot be written",
       [this](Document& d) { d.WorkFolder = dir.Write("plain", "not a folder").string() + "/"; }, RunStatus::NotRun,
       "cannot be written into the work folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = doc.WorkFolder;
    const std::vector<double> lines = doc.MeshX;
    c.change(doc);
    EXPECT_EQ(Run().Status, c.status);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
    EXPECT_TRUE(solver.calls.empty());
    if (c.status == RunStatus::NotRun && !doc.WorkFolder.empty()) {
      EXPECT_NE(said[0].find(doc.WorkFolder), std::string::npos) << said[0];
      EXPECT_NE(said[0].find("(Not a directory)"), std::string::npos) << said[0];
    }
    doc.WorkFolder = folder;
    doc.NoWorkFolderReason.clear();
    doc.MeshX = lines;
  }
}

TEST_F(RunDriverTest, StoppedSolveIsReportedWithItsListMessage) {
  options.Passes = 2;
  solver.status = 458;
  solver.during = [&] { dir.Write("b_01.lst", " header\r\n//FE458//.. BAD NUMBER\r\n"); };
  doc.ResultCells.FluxCellsX = 3;  // a stale result of an earlier run
  EXPECT_FALSE(Run().Solved());
  EXPECT_EQ(solver.calls.size(), 2u);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("//FE458//.. BAD NUMBER"), std::string::npos);
  EXPECT_EQ(doc.ResultCells.FluxCellsX, 0);
  // The pane says each pass stopped; it never calls a stop finished.
  const auto linesWith = [&](const std::string& part) {
    return std::count_if(host.logLines.begin(), host.logLines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  EXPECT_EQ(linesWith("Calculation stopped ("), 2);
  EXPECT_EQ(linesWith("Calculation finished"), 0);
}

// A work folder replaced during the calculation (moved away, a link to another folder
// put in its place) takes none of the solver's files: the solver's writes and the run's
// find it is not the folder the run began in, the run stops and says why, and the
// other folder stays empty.
TEST_F(RunDriverTest, AWorkFolderReplacedDuringTheRunTakesNoFile) {
  const std::filesystem::path work = dir / "work", moved = dir / "moved", elsewhere = dir / "elsewhere";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(elsewhere);
  doc.WorkFolder = work.string() + "/";
  int status = -1;
  solver.during = [&] {
    std::filesystem::rename(work, moved);
    std::filesystem::create_directory_symlink(elsewhere, work);
    const std::vector<std::string>& files = solver.calls.back();
    HandTheSolverTheRoad();
    status = RunPcbSolver(files[0], files[1], files[2], files[3], files[4]);
  };
  EXPECT_FALSE(Run().Solved());
  EXPECT_NE(status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("was replaced by another"), std::string::npos) << said.back();
  EXPECT_NE(said.back().find(work.string()), std::string::npos) << said.back();
}

// The window pins its work folder for the whole session: replaced by a link between two
// calculations, the later one runs no solver, says why, and the folder the link leads
// to takes nothing; made again by the run itself after it was removed, it is the
// program's own and the calculation runs.
TEST_F(RunDriverTest, AWorkFolderPinnedForTheSessionAndReplacedBetweenRunsTakesNoFile) {
  const std::filesystem::path work = dir / "work", elsewhere = dir / "elsewhere";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(elsewhere);
  doc.WorkFolder = work.string() + "/";
  const FolderPin session(work);
  Run();
  const std::size_t solved = solver.calls.size();
  ASSERT_GT(solved, 0u);
  std::filesystem::rename(work, dir / "moved");
  std::filesystem::create_directory_symlink(elsewhere, work);
  EXPECT_FALSE(Run().Solved());
  EXPECT_EQ(solver.calls.size(), solved);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("was replaced by another"), std::string::npos) << said.back();
  std::filesystem::remove(work);
  Run();
  EXPECT_GT(solver.calls.size(), solved);
  EXPECT_TRUE(std::filesystem::exists(solver.calls.back()[0]));
}

// The solver inputs of every pass for one, two and three passes, with and without the
// coarse pre-run, and the board result read at the end.
TEST_F(RunDriverTest, PassFilesForEachNumberOfPasses) {
  struct Case {
    int calcNum;
    bool coarse;
    std::vector<std::string> sFiles, propFiles;
  };
  const std::vector<Case> cases = {
      // Until the temperatures settle the passes are numbered; the fake solver's first
      // pass gives no temperatures to settle on, and ends the run.
      {0, false, {"b_01.s"}, {"b.prop"}},
      {1, false, {"b.s"}, {"b.prop"}},
      {1, true, {"b.s", "b.s"}, {"b_00.prop", "b.prop"}},
      {2, false, {"b_01.s", "b_02.s"}, {"b.prop", "b.prop"}},
      {2, true, {"b_00.s", "b_01.s", "b_02.s"}, {"b_00.prop", "b.prop", "b.prop"}},
      {3, false, {"b_01.s", "b_02.s", "b_03.s"}, {"b.prop", "b.prop", "b.prop"}},
      {3, true, {"b_00.s", "b_01.s", "b_02.s", "b_03.s"}, {"b_00.prop", "b.prop", "b.prop", "b.prop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.calcNum) + (c.coarse ? " passes with the coarse pre-run" : " passes"));
    solver.calls.clear();
    host.logLines.clear();
    options.Passes = c.calcNum;
    options.Fast.FastCalc = c.coarse;
    Run();
    std::vector<std::string> sFiles, propFiles;
    for (const auto& call : solver.calls) {
      sFiles.push_back(Name(call[0]));
      propFiles.push_back(Name(call[4]));
      // Every file of a pass carries the name of its S file.
      const std::string stem = Name(call[0]).substr(0, Name(call[0]).size() - 2);
      EXPECT_EQ(Name(call[1]), stem + ".lst");
      EXPECT_EQ(Name(call[2]), stem + ".hpt");
      EXPECT_EQ(Name(call[3]), stem + ".pcb");
    }
    EXPECT_EQ(sFiles, c.sFiles);
    EXPECT_EQ(propFiles, c.propFiles);
    // The fake solver writes no results, so no board result is read.
    EXPECT_EQ(std::count(host.logLines.begin(), host.logLines.end(), "*Start Read PCB"), 0);
  }
}

// The trace lines of a pass come in the order of its steps; with QuietLog raised the
// run writes no line at all.
TEST_F(RunDriverTest, TraceLinesFollowTheStepsAndQuietLogMutesThem) {
  options.Passes = 1;
  Run();
  const std::vector<std::string> steps = {
      "*Start Kalvo Iteration 1", "*Start Remove Files", "*End Remove Files", "*Start solver", "*End solver",
      "*End Kalvo Iteration 1"};
  auto at = host.logLines.begin();
  for (const std::string& step : steps) {
    at = std::find(at, host.logLines.end(), step);
    EXPECT_NE(at, host.logLines.end()) << step << " missing or out of order";
  }

  host.logLines.clear();
  GetModelState().QuietLog = 1;
  Run();
  GetModelState().QuietLog = 0;
  EXPECT_TRUE(host.logLines.empty()) << host.logLines.front();
  EXPECT_EQ(solver.calls.size(), 2u);
}

// The message-pane lines around the solve speak the interface's language.
TEST_F(RunDriverTest, TheSolveIsAnnouncedInTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* started;
    const char* finished;
  };
  const Case cases[] = {
      {1, "Starting the calculation of ", "Calculation finished ("},
      {0, " \xE3\x81\xAE\xE8\xA8\x88\xE7\xAE\x97\xE3\x82\x92\xE9\x96\x8B\xE5\xA7\x8B",  // "の計算を開始"
       "\xE8\xA8\x88\xE7\xAE\x97\xE7\xB5\x82\xE4\xBA\x86 ("},                           // "計算終了 ("
  };
  options.Passes = 1;
  for (const Case& c : cases) {
    host.language = c.language;
    host.logLines.clear();
    Run();
    const auto has = [&](const std::string& part, const std::string& also) {
      return std::any_of(host.logLines.begin(), host.logLines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos && line.find(also) != std::string::npos;
      });
    };
    EXPECT_TRUE(has(c.started, "b.s")) << "language " << c.language;
    EXPECT_TRUE(has(c.finished, ")")) << "language " << c.language;
    EXPECT_FALSE(has("%s", "")) << "language " << c.language;
  }
}

// A label set by an earlier run does not survive the next one.
TEST_F(RunDriverTest, EarlierLabelsAreClearedAtTheStart) {
  options.Passes = 1;
  doc.Layers[0]->LayerName = "L1";
  doc.Layers[0]->AttachObject(MakeBoardObject(tags::kPart));
  doc.Layers[0]->Objects.back()->Label = "Temperature Error";
  Run();
  EXPECT_EQ(doc.Layers[0]->Objects.back()->Label, "");
}

// Every path the solver is given fits its 255 bytes: a work folder that leaves room for
// the S file but not for the list file stops the run before the solver is called.
TEST_F(RunDriverTest, PathsLongerThanTheSolverTakesStopTheRun) {
  options.Passes = 2;
  const std::size_t folderLength = 249;  // "b_01.s" ends at byte 255, "b_01.lst" at 257
  const std::string parent = dir.path().string() + "/";
  const std::string folder = parent + std::string(folderLength - parent.size() - 1, 'w') + "/";
  ASSERT_EQ(folder.size(), folderLength);
  std::filesystem::create_directories(folder);
  doc.WorkFolder = folder;
  EXPECT_FALSE(Run().Solved());
  EXPECT_TRUE(solver.calls.empty());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(folder + "b_01.lst"), std::string::npos) << said[0];
}

// A temperature a project file may hold but no calculation can take is named before the
// solver is called, and nothing of an earlier run stays; a sink's inlet temperature
// counts only where the sink is given its own.
TEST_F(RunDriverTest, TemperaturesNoCalculationCanTakeAreRefusedBeforeTheSolver) {
  struct Case {
    const char* what;
    double ambient;
    double rise;
    int useInlet;
    double inlet;
    const char* says;  // in the one message; "" when the run goes ahead
  };
  const Case cases[] = {
      {"below absolute zero", -300, 50, 2, 20, "Board, Ambient temperature = -300. It must be above -273.15"},
      {"far above any result", 1e300, 50, 2, 20, "Board, Ambient temperature = 1e+300."},
      // The bound and the words of the environment dialog's field.
      {"hotter than any air a board is put in", 1000.5, 50, 2, 20,
       "Board, Ambient temperature = 1000.5. It must be above -273.15 °C and not above 1000 °C."},
      {"the hottest air a board is put in", 1000, 50, 2, 20, ""},
      {"a sink's own inlet hotter than any air", 20, 50, 2, 1500, "SINK, Inlet temp. = 1500. It must be above"},
      {"a sink's own inlet", 20, 50, 2, 1e19, "SINK, Inlet temp. = 1e+19."},
      {"an inlet the sink is not given", 20, 50, 0, 1e300, ""},
      {"a rise that overflows", 20, 1e300, 2, 20, "Board, Expected temperature rise = 1e+300."},
      {"a rise below absolute zero", 20, -2000, 2, 20, "Board, Expected temperature rise = -2000."},
      // Below zero the first pass's surface coefficients have no meaning (the solver
      // stopped on them).
      {"a rise that cools", 20, -10, 2, 20, "Board, Expected temperature rise = -10."},
      {"no rise", 20, 0, 2, 20, ""},
  };
  options.Passes = 1;
  doc.Layers[0]->AttachObject(MakeBoardObject(tags::kCool));
  auto& sink = static_cast<CPartObj_Cool&>(*doc.Layers[0]->Objects.back());
  sink.LongName = "SINK";
  sink.CoolType = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    solver.calls.clear();
    doc.Settings.AtmsTemp = c.ambient;
    doc.Settings.RadiationTemp = c.rise;
    sink.UseTemperature = c.useInlet;
    sink.Temperature = c.inlet;
    doc.ResultCells.FluxCellsX = 3;  // a result of an earlier run
    EXPECT_FALSE(Run().Solved());
    EXPECT_EQ(doc.ResultCells.FluxCellsX, 0);
    if (*c.says) {
      EXPECT_TRUE(solver.calls.empty());
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
    } else {
      EXPECT_EQ(solver.calls.size(), 1u);
    }
  }
}

// A board of many objects tells how far each long stage of every pass has come: the
// cells and the solver input, the project saved beside them, the results read. Each
// stage runs from 0 to 1 without going back, and the cells are told within their stages
// too, not only between them.
TEST_F(RunDriverTest, LongStagesOfEveryPassTellHowFarTheyHaveCome) {
  GetModelState().BulkCreation = true;
  for (int i = 0; i < 9000; ++i)
    AddObject(doc, 0, tags::kWiringArea, "W" + std::to_string(i), (i % 90) * 0.1, (i / 90) * 0.1, 0.1, 0.1);
  GetModelState().BulkCreation = false;
  std::vector<std::pair<ImportStep, double>> told;
  const ImportProgress progress([&told](ImportStep step, double done) {
    told.emplace_back(step, done);
    return true;
  });
  options.Passes = 2;
  options.Progress = &progress;
  Run();
  ASSERT_EQ(solver.calls.size(), 2u);
  for (const ImportStep step : {ImportStep::Cells, ImportStep::Saving, ImportStep::Results}) {
    std::vector<double> values;
    for (const auto& [s, done] : told)
      if (s == step) values.push_back(done);
    ASSERT_FALSE(values.empty()) << ProgressTextKey(step);
    if (step != ImportStep::Saving) {
      EXPECT_EQ(values.front(), 0.0) << ProgressTextKey(step);
    }
    EXPECT_EQ(values.back(), 1.0) << ProgressTextKey(step);
    // Every pass starts the stage anew; within a pass it only goes on.
    int starts = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_GE(values[i], 0.0);
      EXPECT_LE(values[i], 1.0);
      if (i > 0 && values[i] < values[i - 1]) ++starts;
    }
    EXPECT_LE(starts, 1) << ProgressTextKey(step);
  }
  const auto within = std::count_if(told.begin(), told.end(), [](const auto& t) {
    return t.first == ImportStep::Cells && t.second * 6 != static_cast<int>(t.second * 6);
  });
  EXPECT_GT(within, 0) << "the cells are told only between their stages";
  // Every step has its line in the language table.
  for (const auto& [step, done] : told) EXPECT_NE(TranslateText(ProgressTextKey(step)), ProgressTextKey(step));
}

TEST_F(RunDriverTest, FreedPagesGoBackAtTheRunsEndOrAfterTheWindowDrew) {
  Run();
  EXPECT_FALSE(FreedMemoryDue());
  struct Deferring {
    Deferring() { DeferFreedMemoryReturn(true); }
    ~Deferring() { DeferFreedMemoryReturn(false); }
  } deferring;
  bool dueDuringSolve = true;
  solver.during = [&] { dueDuringSolve = FreedMemoryDue(); };
  Run();
  EXPECT_TRUE(FreedMemoryDue());
  // The next run gives them back before it solves, so that they never add to its peak.
  Run();
  EXPECT_FALSE(dueDuringSolve);
  EXPECT_TRUE(FreedMemoryDue());
  ReturnDueFreedMemory();
  EXPECT_FALSE(FreedMemoryDue());
}
