#include "run/run_driver.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "model/document.h"
#include "model/file_names.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/messages_once.h"
#include "model/number_format.h"
#include "model/obj_cooling.h"
#include "model/project_file.h"
#include "model/text_file.h"
#include "model/told_list.h"
#include "run/board_account.h"
#include "run/board_consistency.h"
#include "run/board_result_reader.h"
#include "run/freed_memory.h"
#include "run/layer_stack.h"
#include "run/memory_refusal.h"
#include "run/mesh_grid.h"
#include "run/input_checks.h"
#include "run/ledger_read_back.h"
#include "run/part_results.h"
#include "run/pass_settling.h"
#include "run/solver_file_road.h"
#include "run/solve_summary.h"
#include "run/solver_input.h"
#include "run/stale_files.h"
#include "solver/input_view.h"
#include "solver/solver_callbacks.h"
#include "solver/plane_team.h"
#include "solver/solver_entry.h"

namespace {

// What one pass writes into the work folder: its result file holds about 100 bytes a
// cell, the list, heat-path and project files some more.
constexpr double kWorkFileBytesPerCell = 128;
constexpr double kWorkFilesMinimumBytes = 1 << 20;

// What the solver calls back into during a run: its progress texts go to the run log,
// its phases and iterations to the run's progress, and the warm start keeps and
// supplies temperature fields.
class RunCallbacks : public SolverCallbacks {
 public:
  RunCallbacks(const Document& doc, const FastCalcOptions& fast, const ImportProgress& progress)
      : doc_(doc), fast_(fast), progress_(progress) {}

  // The ledger each pass's solver input is accounted in: what the solver read is taken
  // into it once it has read its input.
  void AccountInto(CalculationLedger* ledger) { ledger_ = ledger; }

  // The pass about to be solved, 0 for the coarse pass of a fast calculation.
  void StartPass(int pass) {
    pass_ = pass;
    solved_ = 0;
  }

  void Log(const std::string& text) override {
    LogMessage(text.substr(0, 1000) + " ", 2);
    // The phases before and after the iterations (the input read, the equations set up,
    // the results written) tell that the solver still works.
    progress_.Report(ProgressReport{ImportStep::Solving, solved_});
  }
  void StillWorking() override { progress_.Report(ProgressReport{ImportStep::Solving, solved_}); }
  void Iterated(int iteration, int limit, double residual, double target) override {
    // How far the residual has come down toward the one the stop test asks for, on a
    // logarithmic scale, or the iterations toward their limit; never back.
    double done = limit > 0 ? static_cast<double>(iteration) / limit : 0;
    if (residual > 0 && target > 0 && target < 1) done = std::max(done, std::log(residual) / std::log(target));
    solved_ = std::max(solved_, std::clamp(done, 0.0, 1.0));
    progress_.Report(ProgressReport{ImportStep::Solving, solved_, iteration, residual});
  }
  void InputRead(const SolverInputView& input) override {
    if (!ledger_) return;
    LogMessage("*Start Ledger Read Back", 2);
    ReadBackLedger(doc_, input, *ledger_);
    LogMessage("*End Ledger Read Back", 2);
  }
  void InitField(const std::int32_t* material, double* unknowns, int) override {
    GetRunState().WarmStart.FillInitialTemperatureField(fast_, pass_, doc_.Settings.AtmsTemp, Grid(), material,
                                                        unknowns);
  }
  void KeepField(const std::int32_t* material, double* unknowns) override {
    GetRunState().WarmStart.KeepRunTemperatureField(fast_, pass_, Grid(), material, unknowns);
  }

 private:
  WarmStartGrid Grid() const {
    return WarmStartGrid{&doc_.MeshX, &doc_.MeshY, static_cast<int>(doc_.MeshX.size()) - 1,
                         static_cast<int>(doc_.MeshY.size()) - 1, static_cast<int>(doc_.MeshZ.size()) - 1};
  }
  const Document& doc_;
  const FastCalcOptions& fast_;
  const ImportProgress& progress_;
  CalculationLedger* ledger_ = nullptr;
  int pass_ = 1;
  double solved_ = 0;  // how far the solve of the pass has come
};

// Installs the run's callbacks for as long as it lasts.
class CallbackScope {
 public:
  explicit CallbackScope(SolverCallbacks* callbacks) { SetSolverCallbacks(callbacks); }
  ~CallbackScope() { SetSolverCallbacks(nullptr); }
};

// Clears RunBusy however the run ends.
class BusyScope {
 public:
  BusyScope() { GetRunState().RunBusy = 1; }
  ~BusyScope() { GetRunState().RunBusy = 0; }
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

// Why the run cannot write its files into the work folder, as the system says it; empty
// when it can. A work folder removed while the program ran is made again where it was.
std::string UnwritableFolderReason(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code error;
  if (!std::filesystem::exists(folder, error))
    if (const int made = MakeFolder(folder)) return std::strerror(made);
  if (!std::filesystem::is_directory(folder, error)) return std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// Why the work folder cannot hold the files of a calculation of `cells` cells: its
// disk has less room than they take (their result files hold some reals per cell),
// found before the solve rather than after it. Empty when there is room or the system
// does not say.
std::string FullFolderReason(const std::string& folder, double cells) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return {};
  const double free = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
  const double needed = kWorkFilesMinimumBytes + cells * kWorkFileBytesPerCell;
  if (free >= needed) return {};
  return FillPlaceholders(TranslateText("$WORKFOLDERFULL"),
                          {std::to_string(static_cast<long long>(free / 1048576)),
                           std::to_string(static_cast<long long>(needed / 1048576) + 1)});
}

}  // namespace

RunState& GetRunState() {
  static RunState state;
  return state;
}

PassFiles PassFileNames(const std::string& workFolder, const std::string& title, int pass, int calcNum) {
  const std::string stem = workFolder + SafeFileStem(title);
  const std::string numbered = calcNum >= 2 ? FormatText("%s_%02d", stem.c_str(), pass) : stem;
  return PassFiles{numbered + ".s",   numbered + ".lst",   numbered + ".hpt",
                   numbered + ".pcb", numbered + ".kalvo", stem + (pass == 0 ? "_00.prop" : ".prop")};
}

namespace {

// The grid of the coarse pass never outlives it: however the run ends, the document's
// own grid is built again.
class CoarseGrid {
 public:
  CoarseGrid(Document& doc, Messages& said) : doc_(doc), said_(said) {}
  ~CoarseGrid() {
    try {
      Leave();
    } catch (const std::bad_alloc&) {
      // Out of memory again: the caller reports the run, and the next edit builds the grid.
    }
  }
  void Enter() {
    built_ = true;
    BuildMeshGrid(doc_, GridOptions{doc_.Settings.MeshWidth * 3.0, true, {}}, said_);
  }
  void Leave() {
    if (!built_) return;
    built_ = false;
    BuildMeshGrid(doc_, said_);
  }

 private:
  Document& doc_;
  Messages& said_;
  bool built_ = false;
};

// A calculation that cannot start says why at the moment it was asked for: the reason
// a work folder could not be made was said at start-up and has scrolled away.
bool MayStart(const Document& doc, Messages& said) {
  if (GetRunState().RunBusy) {
    said.Note(TranslateText("$RUNBUSY"));
    return false;
  }
  if (doc.WorkFolder.empty()) {
    const std::string reason =
        doc.NoWorkFolderReason.empty() ? TranslateText("$NOWORKFOLDERMADE") : doc.NoWorkFolderReason;
    said.Error(FillPlaceholders(TranslateText("$RUNNOWORKFOLDER"), {reason}));
    return false;
  }
  return true;
}

// What every pass of one run shares.
struct RunPlan {
  std::string folder;   // the work folder, ending in "/"
  std::string title;    // the stem of the files
  int calcNum = 1;      // the last pass, or kPassesUntilSettled
  bool coarse = false;  // a coarse pass 0 comes first
  int lastPass = 1;     // the pass whose board result is read
  // The count the file names are numbered by: passes until settled are numbered.
  int FileCount() const { return calcNum == kPassesUntilSettled ? kMostPassesUntilSettled : calcNum; }
  CalculationLedger* ledger = nullptr;  // the account of the pass written last
};

// The checks before the first pass: the work folder takes files, and the board can be
// calculated (a size, heat or temperature from a project file that no calculation can
// take is named before the solver stops on it or gives a result that is none; a caller
// that checked the project itself says so). Solved when the passes may run; what the
// board says of itself goes to `said` as notes.
RunStatus CheckBeforePasses(Document& doc, const std::string& folder, bool projectChecked,
                            const ImportProgress& progress, Messages& said) {
  if (const std::string why = UnwritableFolderReason(folder); !why.empty()) {
    ClearResults(doc);
    said.Error(FillPlaceholders(TranslateText("$RUNWORKFOLDERUNUSABLE"), {folder, why}));
    return RunStatus::NotRun;
  }
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) object->Label.clear();
  if (const std::string refused = projectChecked ? std::string() : UncalculableProject(doc); !refused.empty()) {
    ClearResults(doc);
    said.Error(refused);
    return RunStatus::Refused;
  }
  progress.Report(ImportStep::Grid, 0.9);
  for (const std::string& line : BoardNotes(doc)) said.Note(line);
  progress.Report(ImportStep::Grid, 1);
  return RunStatus::Solved;
}

// Writes the pass's solver input and, once the work folder is known to hold the pass's
// files, removes what an earlier run left under their names and saves the project
// beside them. Solved when the solver may run.
RunStatus WritePassInput(Document& doc, const RunOptions& options, const RunPlan& plan, int pass,
                         const PassFiles& files, StaleFiles& stale, Messages& said) {
  // The S and PROP paths are checked by the writer.
  if (!SolverPathFits(files.lst, said) || !SolverPathFits(files.hpt, said) || !SolverPathFits(files.pcb, said) ||
      !WriteSolverInput(doc, files.s, SolverInputOptions{pass, plan.calcNum, false, options.Language, options.Progress},
                        said, plan.ledger))
    return RunStatus::Refused;
  // The writer's working set is released by now, which takes a moment of its own.
  options.Progress->Report(ImportStep::Cells, 1);
  const double cells = static_cast<double>(doc.MeshX.size()) * static_cast<double>(doc.MeshY.size()) *
                       static_cast<double>(doc.MeshZ.size());
  if (const std::string why = FullFolderReason(plan.folder, cells); !why.empty()) {
    said.Error(FillPlaceholders(TranslateText("$RUNWORKFOLDERUNUSABLE"), {plan.folder, why}));
    return RunStatus::NotRun;
  }
  LogMessage("*Start Remove Files", 2);
  // The files are freed apart when the solve will have threads to spare.
  const double planes = std::max<double>(1, static_cast<double>(doc.MeshZ.size()) - 1);
  const bool apart = SolveThreadsFor(static_cast<int>(planes), static_cast<int>(std::min(cells, 2e9))) >= 2;
  stale.Remove({&files.lst, &files.hpt, &files.pcb, &files.kalvo}, apart);
  LogMessage("*End Remove Files", 2);
  SaveProject(doc, files.kalvo, said, *options.Progress);
  return RunStatus::Solved;
}

// The solver's status word (0: it reached its end) and the time it took, as a person
// reads it.
struct SolverRun {
  int status = 0;
  std::string seconds;
};

SolverRun RunSolver(const PassFiles& files) {
  const RunState& run = GetRunState();
  LogMessage(FillPlaceholders(TranslateText("$SOLVESTART"), {files.s}));
  LogMessage("*Start solver", 2);
  const double start = NowMs();
  const int status = run.Solver ? run.Solver(files.s, files.lst, files.hpt, files.pcb, files.prop)
                                : RunPcbSolver(files.s, files.lst, files.hpt, files.pcb, files.prop);
  const double end = NowMs();
  LogMessage("*End solver", 2);
  return SolverRun{status, ReadableDuration((end - start) / 1000)};
}

// Says how the solve ended; false when the solver stopped. A solve cut off at its
// iteration limit keeps its last iterate: the run says so, also when a check after the
// solve stopped the solver on it, and the pane never calls it finished. A stopped pass
// is reported and the run goes on, so that every pass says how it ended; the pane does
// not call a stop finished.
bool TellSolveEnd(const Document& doc, const PassFiles& files, int pass, const SolverRun& solved, Messages& said) {
  const SolveSummary solve = ReadSolveSummary(files.lst);
  if (!solve.converged) {
    said.Note(FillPlaceholders(TranslateText("$SOLVENOCONV"), {std::to_string(pass), solve.iterations, solve.error,
                                                               FormatText("%e", doc.Settings.Syuusoku)}));
    if (solved.status == 0) LogMessage(FillPlaceholders(TranslateText("$SOLVEENDNOCONV"), {solved.seconds}));
  }
  if (solved.status != 0) {
    LogMessage(FillPlaceholders(TranslateText("$CALCSTOPPEDSEC"), {solved.seconds}));
    const std::string reason = StopMessage(files.lst);
    said.Error(FillPlaceholders(TranslateText(reason.empty() ? "$CALCSTOPSTATUS" : "$CALCSTOPSTATUSWHY"),
                                {std::to_string(solved.status), reason}));
    return false;
  }
  if (solve.converged) LogMessage(FillPlaceholders(TranslateText("$SOLVEEND"), {solved.seconds}));
  return true;
}

// What one pass came to, and whether the run ends with it.
struct PassOutcome {
  RunStatus status = RunStatus::Solved;
  bool last = false;
};

// Reads the part temperatures of a solved pass back into the board objects. A result
// that is no temperature is not passed on to the next pass or shown: the run ends.
PassOutcome ReadPassResults(Document& doc, const PassFiles& files, int pass, HeatPathResults& heatPath,
                            const ImportProgress& progress, Messages& said) {
  PassOutcome outcome;
  LogMessage("*Start Read HPT", 2);
  progress.Report(ImportStep::Results, 0);
  if (ApplyPartResults(files.hpt, doc, heatPath, pass, said, ReadProgress{&progress, ImportStep::Results}) !=
      ResultReadStatus::Ok)
    outcome.status = RunStatus::Failed;
  progress.Report(ImportStep::Results, 1);
  LogMessage("*End Read HPT", 2);
  if (const std::string none = UncalculableResult(doc); !none.empty()) {
    said.Error(none);
    return PassOutcome{RunStatus::Failed, true};
  }
  return outcome;
}

// Whether the work folder is still the one the run began in; a folder replaced since
// (a link to another put in its place) stops the run, which writes and reads nothing
// more there.
bool WorkFolderKept(const RunPlan& plan, Messages& said) {
  if (FolderStillPinned(plan.folder)) return true;
  said.Error(FillPlaceholders(TranslateText("$RUNWORKFOLDERREPLACED"), {plan.folder}));
  return false;
}

PassOutcome RunPass(Document& doc, const RunOptions& options, const RunPlan& plan, int pass, HeatPathResults& heatPath,
                    Messages& said) {
  LogMessage(FormatText("*Start Kalvo Iteration %d", pass), 2);
  if (!WorkFolderKept(plan, said)) return PassOutcome{RunStatus::Failed, true};
  const PassFiles files = PassFileNames(plan.folder, plan.title, pass, plan.FileCount());
  StaleFiles stale;
  if (const RunStatus written = WritePassInput(doc, options, plan, pass, files, stale, said);
      written != RunStatus::Solved)
    return PassOutcome{written, true};
  const SolverRun solved = RunSolver(files);
  stale.Finish();
  options.Progress->Report(ImportStep::Solving, 1);
  if (!WorkFolderKept(plan, said)) return PassOutcome{RunStatus::Failed, true};
  // The solver calculated an object otherwise than it says, and nothing tells the user
  // why: no result of such a board is shown.
  if (const std::vector<std::string> untold = plan.ledger->Untold(); !untold.empty()) {
    said.Error(FillPlaceholders(TranslateText("$LEDGERUNTOLD"), {ToldLines(untold).substr(1)}));
    return PassOutcome{RunStatus::Refused, true};
  }
  PassOutcome outcome{RunStatus::Failed, false};  // a stopped pass: its parts keep no result
  if (TellSolveEnd(doc, files, pass, solved, said))
    outcome = ReadPassResults(doc, files, pass, heatPath, *options.Progress, said);
  if (outcome.last) return outcome;
  UpdateMeanLayerTemperatures(doc);
  LogMessage(FormatText("*End Kalvo Iteration %d", pass), 2);
  return outcome;
}

// Every pass, the coarse one first where there is one: a fixed count, or until the
// temperatures settle (pass_settling.h). The run's status is the worst a pass came to;
// a pass that ends the run is the last.
RunStatus RunEveryPass(Document& doc, const RunOptions& options, RunPlan& plan, RunCallbacks& callbacks,
                       HeatPathResults& heatPath, Messages& said) {
  RunStatus status = RunStatus::Solved;
  CoarseGrid coarseGrid(doc, said);
  PassSettling settling;
  for (int pass = plan.coarse ? 0 : 1;; ++pass) {
    callbacks.StartPass(pass);
    // The coarse pass solves on a grid three times as wide, the passes after it on the
    // document's own.
    if (pass == 0) coarseGrid.Enter();
    if (pass == 1) coarseGrid.Leave();
    if (pass >= 1) settling.Before(doc);
    const PassOutcome outcome = RunPass(doc, options, plan, pass, heatPath, said);
    plan.lastPass = pass;
    if (outcome.status != RunStatus::Solved) status = outcome.status;
    if (outcome.last) break;
    const bool solved = outcome.status == RunStatus::Solved;
    if (solved && pass >= 1) settling.After(doc);
    if (plan.calcNum != kPassesUntilSettled) {
      if (pass >= plan.calcNum) break;
      continue;
    }
    // A stopped pass gives the next nothing to settle on.
    if (!solved || (pass >= 2 && settling.Settled(kSettledChange))) break;
    if (pass >= kMostPassesUntilSettled) {
      said.Note(settling.Told("$PASSESCAPPED", pass));
      break;
    }
  }
  coarseGrid.Leave();
  if (status == RunStatus::Solved && plan.calcNum >= 2 && !settling.Settled(kUnsettledChange))
    said.Note(settling.Told("$PASSESUNSETTLED", plan.calcNum));
  return status;
}

// The board result of the last pass, shown as calculated, with a word on temperatures
// no board survives.
RunStatus ReadRunResult(Document& doc, const RunPlan& plan, const ImportProgress& progress, Messages& said) {
  for (const std::string& line : ImplausibleResultLines(doc)) said.Note(line);
  if (const std::string slow = ForcedAirBelowStillAir(doc); !slow.empty()) said.Note(slow);
  const PassFiles last = PassFileNames(plan.folder, plan.title, plan.lastPass, plan.FileCount());
  LogMessage("*Start Read PCB", 2);
  progress.Report(ImportStep::Results, 0);
  if (ReadBoardResult(last.pcb, doc.ResultCells, said, kResultReadBlockSize,
                      ReadProgress{&progress, ImportStep::Results}) != ResultReadStatus::Ok)
    return RunStatus::Failed;
  progress.Report(ImportStep::Results, 1);
  LogMessage("*End Read PCB", 2);
  return RunStatus::Solved;
}

RunStatus RunPasses(Document& doc, const RunOptions& options, bool projectChecked, HeatPathResults& heatPath,
                    CalculationLedger& ledger, Messages& said) {
  if (!MayStart(doc, said)) return RunStatus::NotRun;
  BusyScope busy;
  doc.CalculatedVersion = doc.Changes.Version();
  RunPlan plan;
  plan.folder = doc.WorkFolder;
  if (plan.folder.back() != '/') plan.folder += '/';
  if (const RunStatus checked = CheckBeforePasses(doc, plan.folder, projectChecked, *options.Progress, said);
      checked != RunStatus::Solved)
    return checked;
  // Every file the run writes lands in this folder or nowhere (file_road.h); a folder
  // pinned for longer (the window's, for its session) and replaced since is refused.
  const FolderPin pinned(plan.folder);
  if (!WorkFolderKept(plan, said)) return RunStatus::Failed;
  plan.title = doc.Settings.Title;
  plan.calcNum = std::max(options.Passes, kPassesUntilSettled);
  plan.coarse = options.Fast.FastCalc && options.Fast.FastCalcCoarse;
  plan.ledger = &ledger;
  // This run replaces the board result or clears it, so the grids of the last one are
  // released before the solve rather than held through it.
  doc.ResultCells.Clear();
  ReturnFreedMemory();
  RunCallbacks callbacks(doc, options.Fast, *options.Progress);
  callbacks.AccountInto(&ledger);
  CallbackScope installed(&callbacks);
  if (const RunStatus status = RunEveryPass(doc, options, plan, callbacks, heatPath, said);
      status != RunStatus::Solved) {
    ClearResults(doc);
    return status;
  }
  // The solve's freed working set goes back before the result is read, so that the
  // result's arrays do not come on top of it.
  ReturnFreedMemory();
  if (!WorkFolderKept(plan, said)) {
    ClearResults(doc);
    return RunStatus::Failed;
  }
  return ReadRunResult(doc, plan, *options.Progress, said);
}

// The run; `projectChecked` when the caller has checked the project (UncalculableProject)
// since its last change.
RunOutcome Analyse(Document& doc, const RunOptions& options, bool projectChecked) {
  KeepFreedMemoryInProcess();
  HandTheSolverTheRoad();
  RunOutcome outcome;
  Messages said;
  try {
    outcome.Status = RunPasses(doc, options, projectChecked, outcome.HeatPath, outcome.Ledger, said);
    // The solve's working set is freed by now: only what the result holds stays taken
    // once the pages are back (at once, or after the window has shown the result).
    ReturnFreedMemoryAtRunEnd();
    // What every pass found (a part beside the board, a contact left out) is said once.
    AppendNew(outcome.Said, said);
    return outcome;
  } catch (const std::bad_alloc&) {
    // The document is left as it was; only this run's results are missing. After a
    // coarse pass its grid is built again.
    ClearResults(doc);
    ReturnFreedMemory();
    const std::uint64_t cells =
        doc.MeshX.size() > 1 && doc.MeshY.size() > 1 && doc.MeshZ.size() > 1
            ? static_cast<std::uint64_t>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) * (doc.MeshZ.size() - 1)
            : 0;
    // What the run said before it ran out is kept; its heat-path parts are not.
    outcome.HeatPath = HeatPathResults();
    AppendNew(outcome.Said, said);
    outcome.Said.Error(OutOfMemoryText(cells, doc.Settings.MeshWidth));
    outcome.Status = RunStatus::Failed;
    return outcome;
  }
}

}  // namespace

RunOutcome RunAnalysis(Document& doc, const RunOptions& options) { return Analyse(doc, options, false); }

RunOutcome CalculateProject(Document& doc, const RunOptions& options) {
  RunOutcome outcome;
  outcome.Status = RunStatus::Refused;
  // Each of the steps before the cells walks every object: a board of hundreds of
  // thousands takes a second or more in them.
  const ImportProgress& progress = *options.Progress;
  progress.Report(ImportStep::Grid, 0);
  // The objects stand where the layer stack puts them, as the window keeps them after
  // every edit: a project file may hold them elsewhere (saved before they were placed,
  // or written by hand). The checks see them there; a thickness no board has is named
  // before the places it gave.
  UpdateLayerStack(doc);
  progress.Report(ImportStep::Grid, 0.1);
  // Named before the grid is built, which would refuse such a board in other words; the
  // run does not check it again.
  if (const std::string refused = UncalculableProject(doc); !refused.empty()) {
    outcome.Said.Error(refused);
    return outcome;
  }
  progress.Report(ImportStep::Grid, 0.3);
  if (!BuildMeshGrid(doc,
                     GridOptions{doc.Settings.MeshWidth, false, ReadProgress{&progress, ImportStep::Grid, 0.3, 0.8}},
                     outcome.Said))
    return outcome;
  RunOutcome run = Analyse(doc, options, true);
  outcome.Said.Append(run.Said);
  run.Said = std::move(outcome.Said);
  return run;
}
