// The iterates of the solve, pinned: every pass of the example boards takes the recorded
// number of iterations and ends at the recorded temperatures within 1e-9 K. A change to
// how the solver computes (storage of the coefficients, order of the sweeps, threads,
// vectorised loops) must keep both. After a change meant to alter the results, run with
// KALVO_RECORD_ITERATES=1 to write the files in tests/data/solver_iterates anew.
//
// Each board is solved on one thread and on teams of two, three and four threads. A team
// adds the sums of the iteration in another order than a single thread, so it has records
// of its own (".team"), which every team size must keep to the last bit; and it must end
// each pass after the same iterations as a single thread, at temperatures within the
// solve's own accuracy of a single thread's.
//
// The board result file of every pass is pinned byte for byte as well (by a digest), so
// that a faster way of writing it writes the same file. As it holds every temperature to
// the last bit, a change that moves them even within the tolerance records it anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "solver/plane_team.h"
#include "solver/solver_entry.h"
#include "tests/support/keeping_callbacks.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"
#include "tests/support/calculation.h"

namespace {

constexpr double kToleranceK = 1e-9;
// How far a team's temperatures may lie from a single thread's: the rounding of the sums
// moves the iterates, and the solve stops once they change by less than its criterion.
constexpr double kTeamToleranceK = 1e-4;
constexpr int kSamples = 200;

// What a pass is pinned by: its iterations, its unknowns, their sum and a spread of
// them (with the hottest).
struct PassIterates {
  int iterations = -1;
  int rows = 0;
  double sum = 0;
  std::vector<std::pair<int, double>> samples;
};

int ListedIterations(const std::string& list) {
  const std::string text = TempDir::Read(list);
  const std::size_t at = text.find("ITERATION :");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 11);
}

PassIterates Pin(int iterations, const std::vector<double>& field) {
  PassIterates pass;
  pass.iterations = iterations;
  pass.rows = static_cast<int>(field.size());
  for (double value : field) pass.sum += value;
  const int stride = std::max(1, pass.rows / kSamples);
  for (int r = 0; r < pass.rows; r += stride) pass.samples.emplace_back(r, field[r]);
  if (!field.empty()) {
    const int hottest = static_cast<int>(std::max_element(field.begin(), field.end()) - field.begin());
    pass.samples.emplace_back(hottest, field[hottest]);
  }
  return pass;
}

std::string RecordPath(const std::string& example, const char* kind = "") {
  return std::string(KALVO_SOURCE_DIR) + "/tests/data/solver_iterates/" + example + kind + ".txt";
}

// FNV-1a over the bytes of a file, as 16 hex digits ("missing" when it cannot be read).
std::string FileDigest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing";
  std::uint64_t hash = 14695981039346656037ull;
  for (char buffer[1 << 16]; in.read(buffer, sizeof buffer) || in.gcount() > 0;)
    for (std::streamsize b = 0; b < in.gcount(); ++b) {
      hash ^= static_cast<unsigned char>(buffer[b]);
      hash *= 1099511628211ull;
    }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::string> ReadWords(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void Write(const std::string& path, const std::vector<PassIterates>& passes) {
  std::ofstream out(path);
  char line[128];
  for (const PassIterates& pass : passes) {
    std::snprintf(line, sizeof line, "pass %d %d %.17g %zu\n", pass.iterations, pass.rows, pass.sum,
                  pass.samples.size());
    out << line;
    for (const auto& [row, value] : pass.samples) {
      std::snprintf(line, sizeof line, "%d %.17g\n", row, value);
      out << line;
    }
  }
}

std::vector<PassIterates> Read(const std::string& path) {
  std::ifstream in(path);
  std::vector<PassIterates> passes;
  std::string word;
  while (in >> word && word == "pass") {
    PassIterates pass;
    std::size_t samples = 0;
    in >> pass.iterations >> pass.rows >> pass.sum >> samples;
    for (std::size_t s = 0; s < samples && in; ++s) {
      int row = 0;
      double value = 0;
      in >> row >> value;
      pass.samples.emplace_back(row, value);
    }
    passes.push_back(std::move(pass));
  }
  return passes;
}

// Every pass keeps the recorded iterations, and its temperatures lie within tolerance of
// the recorded ones.
void ExpectSame(const std::vector<PassIterates>& solved, const std::vector<PassIterates>& recorded, double tolerance,
                const std::string& record) {
  SCOPED_TRACE("against " + record);
  ASSERT_EQ(recorded.size(), solved.size());
  for (std::size_t p = 0; p < solved.size(); ++p) {
    SCOPED_TRACE("pass " + std::to_string(p + 1));
    const PassIterates& now = solved[p];
    const PassIterates& then = recorded[p];
    EXPECT_EQ(now.iterations, then.iterations);
    ASSERT_EQ(now.rows, then.rows);
    EXPECT_NEAR(now.sum, then.sum, tolerance * now.rows);
    ASSERT_EQ(now.samples.size(), then.samples.size());
    for (std::size_t s = 0; s < now.samples.size(); ++s) {
      ASSERT_EQ(now.samples[s].first, then.samples[s].first);
      EXPECT_NEAR(now.samples[s].second, then.samples[s].second, tolerance) << "row " << now.samples[s].first;
    }
  }
}

class SolverIterates : public ProcessStateTestWithParam<std::tuple<const char*, int>> {};

TEST_P(SolverIterates, EveryPassKeepsItsIterationsAndTemperatures) {
  const auto [example, threads] = GetParam();
  RecordingHost host;
  TempDir dir;
  InstallArtworkObjects();
  Document doc;
  doc.WorkFolder = dir.path().string() + "/";  // imported artwork is converted there as the project loads
  ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + example + ".kalvo"));
  ASSERT_TRUE(GridBuilt(doc));
  std::vector<PassIterates> solved;
  std::vector<std::string> boardDigests;  // of each pass's board result file
  GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                             const std::string& pcb, const std::string& prop) {
    SolverCallbacks* run = GetSolverCallbacks();
    KeepingCallbacks keeping(*run);
    SetSolverCallbacks(&keeping);
    const int status = RunPcbSolver(s, lst, hpt, pcb, prop);
    SetSolverCallbacks(run);
    solved.push_back(Pin(ListedIterations(lst), keeping.solution));
    boardDigests.push_back(FileDigest(pcb));
    return status;
  };
  SetSolveThreads(threads);
  RunOptions twoPasses;
  twoPasses.Passes = 2;  // the passes recorded
  ASSERT_TRUE(Solved(RunAnalysis(doc, twoPasses)));

  const bool team = threads > 1;
  const std::string path = RecordPath(example, team ? ".team" : "");
  const char* record = std::getenv("KALVO_RECORD_ITERATES");
  const std::string boardPath = RecordPath(example, team ? ".team.board" : ".board");
  if (record && *record == '1') {
    if (threads <= 2) {
      Write(path, solved);
      std::ofstream(boardPath) << [&] {
        std::string lines;
        for (const std::string& digest : boardDigests) lines += digest + "\n";
        return lines;
      }();
    }
    GTEST_SKIP() << "recorded " << path;
  }
  EXPECT_EQ(boardDigests, ReadWords(boardPath)) << "the board result files differ from " << boardPath;
  ExpectSame(solved, Read(path), kToleranceK, path);
  if (team) ExpectSame(solved, Read(RecordPath(example)), kTeamToleranceK, "a single thread's record");
}

INSTANTIATE_TEST_SUITE_P(Examples, SolverIterates,
                         ::testing::Combine(::testing::Values("one_part", "four_layer", "enclosure", "imported_copper"),
                                            ::testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param)) +
                                  "_threads";
                         });

}  // namespace
