// The stop test of the linear solve on the example boards, as result mode meets it: a
// calculation from a cold start, then one after an edit with fast calculation on (each
// pass starts from the last field). For every pass it prints the iterations, the time of
// the solve and how far its temperatures lie from the same system solved to a criterion
// of 1e-13, and gives the totals as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "run/solver_file_road.h"
#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"

namespace {

using Clock = std::chrono::steady_clock;

// The warm start as the run gives it (`fast` null: a cold start), keeping the solved field.
class FieldCallbacks : public SolverCallbacks {
 public:
  FieldCallbacks(const Document& doc, const FastCalcOptions* fast, int pass) : doc_(doc), fast_(fast), pass_(pass) {}
  void Log(const std::string&) override {}
  void InitField(const std::int32_t* material, double* unknowns, int rows) override {
    rows_ = rows;
    if (fast_)
      GetRunState().WarmStart.FillInitialTemperatureField(*fast_, pass_, doc_.Settings.AtmsTemp, Grid(), material,
                                                          unknowns);
  }
  void KeepField(const std::int32_t* material, double* unknowns) override {
    field.assign(unknowns, unknowns + rows_);
    if (fast_) GetRunState().WarmStart.KeepRunTemperatureField(*fast_, pass_, Grid(), material, unknowns);
  }
  std::vector<double> field;

 private:
  WarmStartGrid Grid() const {
    return WarmStartGrid{&doc_.MeshX, &doc_.MeshY, static_cast<int>(doc_.MeshX.size()) - 1,
                         static_cast<int>(doc_.MeshY.size()) - 1, static_cast<int>(doc_.MeshZ.size()) - 1};
  }
  const Document& doc_;
  const FastCalcOptions* fast_;
  int pass_;
  int rows_ = 0;
};

// The pass of an S file named by the run ("..._02.s").
int PassOf(const std::string& s) { return std::atoi(s.c_str() + s.rfind('_') + 1); }

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int ListedIterations(const std::string& list) {
  const std::string text = Bytes(list);
  const std::size_t at = text.find("ITERATION :");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 11);
}

struct PassFigures {
  int iterations = 0;
  double seconds = 0, error = 0;
};

// The S file with the criterion of a fully converged solve.
std::string TightCopy(const std::string& s) {
  std::string text = Bytes(s);
  const std::size_t at = text.find("SOLV\r\n");
  const std::size_t end = text.find("\r\n", at + 6);
  text.replace(at + 6, end - at - 6, "  5 15    5000   0   1.000000e-013");
  const std::string copy = s + ".tight.s";
  std::ofstream(copy, std::ios::binary) << text;
  return copy;
}

PassFigures MeasurePass(const Document& doc, const RunOptions& options, const std::string& s, const std::string& lst,
                        const std::string& hpt, const std::string& pcb, const std::string& prop, int& status) {
  PassFigures figures;
  FieldCallbacks run(doc, options.Fast.FastCalc ? &options.Fast : nullptr, PassOf(s));
  SetSolverCallbacks(&run);
  HandTheSolverTheRoad();
  const auto start = Clock::now();
  status = RunPcbSolver(s, lst, hpt, pcb, prop);
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.iterations = ListedIterations(lst);
  FieldCallbacks tight(doc, nullptr, 0);
  SetSolverCallbacks(&tight);
  RunPcbSolver(TightCopy(s), s + ".tight.lst", "", "", prop);
  SetSolverCallbacks(nullptr);
  for (std::size_t r = 0; r < run.field.size() && r < tight.field.size(); ++r)
    figures.error = std::max(figures.error, std::fabs(run.field[r] - tight.field[r]));
  return figures;
}

void BM_StopTest(benchmark::State& state, const char* example) {
  InstallArtworkObjects();
  char folder[] = "/tmp/kalvo-bench-stop-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no work folder");
    return;
  }
  GetModelState().QuietLog = 1;
  for (auto _ : state) {
    GetRunState().Reset();
    RunOptions options;
    Document doc;
    doc.WorkFolder = std::string(folder) + "/";
    Messages messages;
    if (!LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + example + ".kalvo", messages) ||
        !BuildMeshGrid(doc, messages)) {
      state.SkipWithError("the example does not load");
      break;
    }
    std::vector<std::pair<std::string, PassFigures>> passes;
    GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                               const std::string& pcb, const std::string& prop) {
      int status = 0;
      const std::string what =
          std::string(options.Fast.FastCalc ? "after an edit" : "cold") + ", pass " + std::to_string(PassOf(s));
      passes.emplace_back(what, MeasurePass(doc, options, s, lst, hpt, pcb, prop, status));
      return status;
    };
    RunAnalysis(doc, options);
    // With fast calculation the first run keeps its field; the edit's run starts from it.
    options.Fast.FastCalc = 1;
    options.Fast.FastCalcCoarse = 0;
    RunAnalysis(doc, options);
    passes.resize(passes.size() - 2);
    for (auto& layer : doc.Layers)
      for (auto& object : layer->Objects)
        if (object->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*object).ParameterHEAT *= 1.2;
    RunAnalysis(doc, options);
    GetRunState().Solver = nullptr;

    std::printf("\n%s (%zu x %zu x %zu cells, criterion %g)\n", example, doc.MeshX.size() - 1, doc.MeshY.size() - 1,
                doc.MeshZ.size() - 1, doc.Settings.Syuusoku);
    int iterations = 0;
    double seconds = 0, error = 0;
    for (const auto& [what, figures] : passes) {
      std::printf("  %-22s %5d iterations %8.4f s   max |dT| %.4f K\n", what.c_str(), figures.iterations,
                  figures.seconds, figures.error);
      iterations += figures.iterations;
      seconds += figures.seconds;
      error = std::max(error, figures.error);
    }
    state.counters["iterations"] = iterations;
    state.counters["solve_s"] = seconds;
    state.counters["max_error_K"] = error;
  }
  GetModelState().QuietLog = 0;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK_CAPTURE(BM_StopTest, one_part, "one_part")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopTest, four_layer, "four_layer")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopTest, enclosure, "enclosure")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopTest, imported_copper, "imported_copper")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
