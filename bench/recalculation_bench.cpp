// A full recalculation of the four-layer example, as the result mode runs it after an
// edit: the analysis grid, then every pass of the run driver (two by default). The
// mesh width sets the size: 1.0 mm gives about 110,000 cells, 0.74 mm about 200,000 and
// 0.32 mm about 1,000,000. The second argument is the number of threads the solve may use
// (0: the solver's own choice).
//
// The peak memory is that of the whole process while it recalculates with the result of
// an earlier calculation held, as in result mode, in bytes per cell.
//
// The share of each step comes from the run's own trace lines, timed as they arrive:
// writers (S and PROP files), solve, readers (heat-path and board result files) and the
// rest (removing old results, the project copy beside them). Within the solve, the share
// of the linear solver itself, of writing the board result files and of holding what the
// solver read against the objects (the ledger read back) is given apart.
// With KALVO_BENCH_STEPS set, every step's own seconds go to the error stream; with
// KALVO_BENCH_KEEP=folder, the work folder of the last run is copied there (to compare
// the files a change writes with those written before it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "model/document.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "solver/plane_team.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds up the time between each "*Start X" and its "*End X" trace line.
class StepTimingHost : public Host {
 public:
  void Log(int mode, const std::string& text) override {
    if (mode != 2) return;
    const auto now = Clock::now();
    std::string line = text;
    while (!line.empty() && line.back() == ' ') line.pop_back();  // the solver's lines end in a blank
    // The solver's phases have a start line only: a phase ends where the next one starts,
    // the last one with the solve.
    const bool phase = line.rfind("*Start S__", 0) == 0;
    if (phase || line == "*End solver") {
      if (!phase_.empty()) seconds[phase_] += std::chrono::duration<double>(now - phaseStart_).count();
      phase_ = phase ? line.substr(7) : std::string();
      phaseStart_ = now;
    }
    if (line.rfind("*Start ", 0) == 0) {
      started_[line.substr(7)] = now;
    } else if (line.rfind("*End ", 0) == 0) {
      const auto found = started_.find(line.substr(5));
      if (found == started_.end()) return;
      seconds[found->first] += std::chrono::duration<double>(now - found->second).count();
      started_.erase(found);
    }
  }
  MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons) override {
    failed = true;
    message = text;
    return MsgAnswer::Ok;
  }

  std::map<std::string, double> seconds;  // by step name
  bool failed = false;
  std::string message;

 private:
  std::map<std::string, Clock::time_point> started_;
  std::string phase_;
  Clock::time_point phaseStart_;
};

// Starts the count of the peak resident memory afresh (Linux keeps it per process).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The iterations of the solves whose list files lie in the folder.
int ListedIterations(const std::string& folder) {
  int iterations = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".lst") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("ITERATION :");
    if (at != std::string::npos) iterations += std::atoi(text.c_str() + at + 11);
  }
  return iterations;
}

// The peak resident memory since the last reset, bytes.
double PeakMemoryBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return 1024 * kilobytes;
    }
  }
  return 0;
}

void BM_Recalculation(benchmark::State& state) {
  StepTimingHost host;
  SetHost(&host);
  GetRunState().Reset();
  Document doc;
  Messages messages;
  if (!LoadProject(doc, KALVO_SOURCE_DIR "/examples/four_layer.kalvo", messages)) {
    state.SkipWithError("the four-layer example does not load");
    SetHost(nullptr);
    return;
  }
  doc.Settings.MeshWidth = static_cast<double>(state.range(0)) / 1000.0;
  char folder[] = "/tmp/kalvo-bench-recalc-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no work folder");
    SetHost(nullptr);
    return;
  }
  doc.WorkFolder = std::string(folder) + "/";
  SetSolveThreads(static_cast<int>(state.range(1)));

  // The calculation whose result result mode holds while the next one runs.
  Messages said;
  if (!BuildMeshGrid(doc, said) || !RunAnalysis(doc, RunOptions()).Solved() || host.failed) {
    state.SkipWithError(("the first calculation failed: " + host.message).c_str());
    SetHost(nullptr);
    return;
  }
  host.seconds.clear();
  ResetPeakMemory();

  double gridSeconds = 0, totalSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    BuildMeshGrid(doc, said);
    const auto gridDone = Clock::now();
    const bool solved = RunAnalysis(doc, RunOptions()).Solved();
    const auto end = Clock::now();
    gridSeconds += std::chrono::duration<double>(gridDone - start).count();
    totalSeconds += std::chrono::duration<double>(end - start).count();
    if (!solved || host.failed) {
      state.SkipWithError(("the recalculation failed: " + host.message).c_str());
      break;
    }
  }

  const double cells = static_cast<double>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) * (doc.MeshZ.size() - 1);
  const double writers = host.seconds["Write S"];  // the PROP file is written inside it
  const double solve = host.seconds["solver"];
  const double readers = host.seconds["Read HPT"] + host.seconds["Read PCB"];
  const double rest = totalSeconds - gridSeconds - writers - solve - readers;
  const double linear = host.seconds["MATRIX_MICCG_UNS"];
  const double boardFiles = host.seconds["S__PCB_FILE_WRT"];
  const double readBack = host.seconds["Ledger Read Back"];
  if (totalSeconds > 0) {
    state.counters["cells"] = cells;
    state.counters["grid_%"] = 100 * gridSeconds / totalSeconds;
    state.counters["writers_%"] = 100 * writers / totalSeconds;
    state.counters["solve_%"] = 100 * solve / totalSeconds;
    state.counters["miccg_%"] = 100 * linear / totalSeconds;
    state.counters["pcb_write_%"] = 100 * boardFiles / totalSeconds;
    state.counters["ledger_%"] = 100 * readBack / totalSeconds;
    state.counters["readers_%"] = 100 * readers / totalSeconds;
    state.counters["other_%"] = 100 * rest / totalSeconds;
    state.counters["peak_bytes_per_cell"] = PeakMemoryBytes() / cells;
    state.counters["iterations"] = ListedIterations(folder);
  }
  // Every step's own seconds, for a profile of the steps outside the linear solver.
  if (std::getenv("KALVO_BENCH_STEPS")) {
    for (const auto& [step, seconds] : host.seconds) std::fprintf(stderr, "%-28s %8.3f s\n", step.c_str(), seconds);
  }
  std::error_code ec;
  if (const char* keep = std::getenv("KALVO_BENCH_KEEP"))
    std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive, ec);
  std::filesystem::remove_all(folder, ec);
  SetSolveThreads(0);
  SetHost(nullptr);
}
BENCHMARK(BM_Recalculation)
    ->ArgNames({"mesh_um", "threads"})
    ->Args({1000, 1})
    ->Args({740, 1})
    ->Args({740, 2})
    ->Args({740, 4})
    ->Unit(benchmark::kSecond)
    ->Iterations(2);
BENCHMARK(BM_Recalculation)
    ->ArgNames({"mesh_um", "threads"})
    ->Args({320, 1})
    ->Args({320, 2})
    ->Args({320, 3})
    ->Args({320, 4})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
