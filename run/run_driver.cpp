#include "run/run_driver.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <new>

#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/project_file.h"
#include "model/text_file.h"
#include "run/board_result_reader.h"
#include "run/freed_memory.h"
#include "run/memory_refusal.h"
#include "run/mesh_grid.h"
#include "run/part_results.h"
#include "run/grid_state.h"
#include "run/input_checks.h"
#include "run/solve_summary.h"
#include "run/solver_input.h"
#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"

namespace {

SolverEntry& Entry() {
  static SolverEntry entry;
  return entry;
}

// What the solver calls back into during a run: its progress texts go to the run log
// and the warm start keeps and supplies temperature fields.
class RunCallbacks : public SolverCallbacks {
 public:
  explicit RunCallbacks(const Document& doc) : doc_(doc) {}

  void Log(const std::string& text) override { LogMessage(text.substr(0, 1000) + " ", 2); }
  void InitField(const std::int32_t* material, double* unknowns, int) override {
    const RunState& run = GetRunState();
    GetWarmStartStore().FillInitialTemperatureField(run.Fast, run.CurrentPass, doc_.Settings.AtmsTemp, Grid(), material,
                                                    unknowns);
  }
  void KeepField(const std::int32_t* material, double* unknowns) override {
    const RunState& run = GetRunState();
    GetWarmStartStore().KeepRunTemperatureField(run.Fast, run.CurrentPass, Grid(), material, unknowns);
  }

 private:
  WarmStartGrid Grid() const {
    return WarmStartGrid{&doc_.MeshX, &doc_.MeshY, static_cast<int>(doc_.MeshX.size()) - 1,
                         static_cast<int>(doc_.MeshY.size()) - 1, static_cast<int>(doc_.MeshZ.size()) - 1};
  }
  const Document& doc_;
};

// Installs the run's callbacks for as long as it lasts.
class CallbackScope {
 public:
  explicit CallbackScope(SolverCallbacks* callbacks) { SetSolverCallbacks(callbacks); }
  ~CallbackScope() { SetSolverCallbacks(nullptr); }
};

// Clears RunBusy and CurrentPass however the run ends.
class BusyScope {
 public:
  BusyScope() { GetRunState().RunBusy = 1; }
  ~BusyScope() {
    GetRunState().RunBusy = 0;
    GetRunState().CurrentPass = -1;
  }
};

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The first line of the list file that says why the solver stopped.
std::string StopMessage(const std::string& listPath) {
  std::string text;
  if (!ReadWholeTextFile(text, listPath)) return {};
  const std::size_t at = text.find("//FE");
  if (at == std::string::npos) return {};
  const std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The mean temperature of every layer's copper, volume-weighted over its wiring areas
// and wiring polygons; a layer without a result keeps "no result".
void UpdateMeanLayerTemperatures(Document& doc) {
  for (const auto& layer : doc.Layers) {
    double volume = 0, weighted = 0;
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kWiringArea) && !o->HasTag(tags::kPolygonWiring)) continue;
      if (o->ResultWeight >= kNoResult || o->ResultTave >= kNoResult) continue;
      volume += o->ResultWeight;
      weighted += o->ResultWeight * o->ResultTave;
    }
    layer->MeanTemperature = volume > 0 ? weighted / volume : kNoResult;
  }
}

// A failed pass leaves no result that could pass for the current one.
void ClearResults(Document& doc) {
  for (const auto& layer : doc.Layers) {
    layer->MeanTemperature = kNoResult;
    for (const auto& o : layer->Objects) {
      o->ResultHeatSource = o->ResultTmax = o->ResultTave = kNoResult;
      o->ResultTtop = o->ResultTbottom = o->ResultWeight = kNoResult;
    }
  }
  doc.ResultCells.Clear();
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

RunState& GetRunState() {
  static RunState state;
  return state;
}

void SetSolverEntry(SolverEntry entry) { Entry() = std::move(entry); }

PassFiles PassFileNames(const std::string& workFolder, const std::string& title, int pass, int calcNum) {
  const std::string stem = workFolder + SafeFileStem(title);
  const std::string numbered = calcNum >= 2 ? FormatText("%s_%02d", stem.c_str(), pass) : stem;
  return PassFiles{numbered + ".s",   numbered + ".lst",   numbered + ".hpt",
                   numbered + ".pcb", numbered + ".kalvo", stem + (pass == 0 ? "_00.prop" : ".prop")};
}

namespace {

bool RunPasses(Document& doc) {
  RunState& run = GetRunState();
  if (run.RunBusy) return false;
  if (doc.WorkFolder.empty()) return false;
  BusyScope busy;
  doc.CalculatedVersion = doc.Changes.Version();
  std::string folder = doc.WorkFolder;
  if (folder.back() != '/') folder += '/';
  const std::string title = doc.Settings.Title;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) object->Label.clear();
  // A temperature from a project file that no calculation can take is named before the
  // solver stops on it, or gives parts below absolute zero.
  if (const std::string refused = UncalculableTemperature(doc); !refused.empty()) {
    ClearResults(doc);
    ShowMessage(refused);
    return false;
  }

  // This run replaces the board result or clears it, so the grids of the last one are
  // released before the solve rather than held through it.
  doc.ResultCells.Clear();
  RunCallbacks callbacks(doc);
  CallbackScope installed(&callbacks);
  const bool coarse = run.Fast.FastCalc && run.Fast.FastCalcCoarse;
  const int calcNum = std::max(run.CalcNum, 1);
  const double meshWidth = doc.Settings.MeshWidth;
  bool ok = true;
  for (int pass = coarse ? 0 : 1; pass <= calcNum; ++pass) {
    run.CurrentPass = pass;
    if (coarse && pass == 0) {
      doc.Settings.MeshWidth = meshWidth * 3.0;
      GetGridBuildState().CoarseMeshBuild = true;
      BuildMeshGrid(doc);
      GetGridBuildState().CoarseMeshBuild = false;
    } else if (coarse && pass == 1) {
      doc.Settings.MeshWidth = meshWidth;
      BuildMeshGrid(doc);
    }
    LogMessage(FormatText("*Start Kalvo Iteration %d", pass), 2);
    const PassFiles files = PassFileNames(folder, title, pass, calcNum);
    // The S and PROP paths are checked by the writer.
    if (!SolverPathFits(files.lst) || !SolverPathFits(files.hpt) || !SolverPathFits(files.pcb) ||
        !WriteSolverInput(doc, files.s, SolverInputOptions{pass, calcNum, false})) {
      ok = false;
      break;
    }
    LogMessage("*Start Remove Files", 2);
    for (const std::string* stale : {&files.lst, &files.hpt, &files.pcb, &files.kalvo}) RemoveQuietly(*stale);
    LogMessage("*End Remove Files", 2);
    Messages saveMessages;
    SaveProject(doc, files.kalvo, saveMessages);
    for (const Message& m : saveMessages) ShowMessage(m.text);
    LogMessage(FillPlaceholders(TranslateText("$SOLVESTART"), {files.s}));
    LogMessage("*Start solver", 2);
    const double start = NowMs();
    const int status = Entry() ? Entry()(files.s, files.lst, files.hpt, files.pcb, files.prop)
                               : RunPcbSolver(files.s, files.lst, files.hpt, files.pcb, files.prop);
    const double end = NowMs();
    LogMessage("*End solver", 2);
    const std::string seconds = FormatText("%.16g", (end - start) / 1000);
    // A solve cut off at its iteration limit keeps its last iterate: the pane says so,
    // also when a check after the solve stopped the solver on it, and never calls it
    // finished.
    const SolveSummary solve = ReadSolveSummary(files.lst);
    if (!solve.converged) {
      LogMessage(FillPlaceholders(TranslateText("$SOLVENOCONV"), {std::to_string(pass), solve.iterations, solve.error,
                                                                  FormatText("%e", doc.Settings.Syuusoku), seconds}));
    }
    // A stopped pass is reported and the run goes on, so that every pass says how it
    // ended; its parts keep no result. The pane does not call a stop finished.
    if (status != 0) {
      LogMessage(
          FormatText(GetHost().UiLanguage() == 1 ? "Calculation stopped (%s s)" : "計算停止 (%s 秒)", seconds.c_str()));
      const std::string reason = StopMessage(files.lst);
      ShowMessage("The calculation stopped (status " + std::to_string(status) + ")" +
                  (reason.empty() ? std::string() : ": " + reason));
      ok = false;
    } else {
      if (solve.converged) LogMessage(FillPlaceholders(TranslateText("$SOLVEEND"), {seconds}));
      LogMessage("*Start Read HPT", 2);
      ok = ApplyPartResults(files.hpt, doc, run.HeatPath) == ResultReadStatus::Ok && ok;
      LogMessage("*End Read HPT", 2);
    }
    UpdateMeanLayerTemperatures(doc);
    LogMessage(FormatText("*End Kalvo Iteration %d", pass), 2);
  }
  run.CurrentPass = -1;
  doc.Settings.MeshWidth = meshWidth;
  if (!ok) {
    ClearResults(doc);
    return false;
  }
  const PassFiles last = PassFileNames(folder, title, calcNum, calcNum);
  LogMessage("*Start Read PCB", 2);
  const ResultReadStatus board = ReadBoardResult(last.pcb, doc.ResultCells);
  if (board != ResultReadStatus::Ok) return false;
  LogMessage("*End Read PCB", 2);
  return true;
}

}  // namespace

bool RunAnalysis(Document& doc) {
  KeepFreedMemoryInProcess();
  const double meshWidth = doc.Settings.MeshWidth;
  try {
    return RunPasses(doc);
  } catch (const std::bad_alloc&) {
    // The model is left as it was, also when the coarse pass had widened its mesh;
    // only this run's results are missing.
    doc.Settings.MeshWidth = meshWidth;
    GetGridBuildState().CoarseMeshBuild = false;
    GetRunState().CurrentPass = -1;
    ClearResults(doc);
    const std::uint64_t cells =
        doc.MeshX.size() > 1 && doc.MeshY.size() > 1 && doc.MeshZ.size() > 1
            ? static_cast<std::uint64_t>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) * (doc.MeshZ.size() - 1)
            : 0;
    ShowMessage(OutOfMemoryText(cells, doc.Settings.MeshWidth));
    return false;
  }
}
