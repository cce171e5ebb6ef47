#pragma once
// The calculation: for each pass the solver input is written, stale results removed,
// a copy of the project saved beside them, the in-process solver called and the part
// temperatures read back (they set the next pass's heat-transfer coefficients); after
// the last pass the board result fills the document's result grids.
#include <functional>
#include <string>

#include "model/import_progress.h"
#include "model/messages.h"
#include "run/calculation_ledger.h"
#include "run/heat_path_reader.h"
#include "run/warm_start.h"

class Document;

// What a calculation is given besides the board: the document's own settings (mesh
// size, minimum mesh size, criterion) are read as they stand and never rewritten.
// CALC_NUM 0: the passes go on until the part temperatures settle.
inline constexpr int kPassesUntilSettled = 0;
// Until settled: the passes end once no part's temperature, nor a layer's mean, moves
// by more than this between two passes (K), or after the most passes (told).
inline constexpr double kSettledChange = 0.01;
inline constexpr int kMostPassesUntilSettled = 30;
// A fixed count of passes whose last two differ by more than this (K) is told.
inline constexpr double kUnsettledChange = 0.5;

struct RunOptions {
  int Passes = kPassesUntilSettled;  // the environment's CALC_NUM; below 0 counts as 0
  FastCalcOptions Fast;              // the fast-calculation switches of the other-settings page
  int Language = 1;                  // of the names and comments in the solver input: 0 Japanese, 1 English
  // What the long stages of every pass report how far they have come to (a board of
  // hundreds of thousands of objects takes some seconds in each); none by default.
  const ImportProgress* Progress = &NoImportProgress();
};

enum class RunStatus {
  Solved,   // every pass solved and the board result was read
  NotRun,   // another run is in progress, or no work folder takes its files; Said tells why
  Refused,  // the board or its files cannot be calculated; Said tells why
  Failed,   // a pass stopped or its results could not be read; Said tells why
};

struct RunOutcome {
  RunStatus Status = RunStatus::NotRun;
  HeatPathResults HeatPath;  // the parts of the last heat-path file read
  // What the run has to tell the user, in order: why it was refused or failed, and what
  // it found on the way. The caller shows it (the window in boxes and, for notes, the
  // message pane once the run has ended; batch runs and kalvo_calc print it). The
  // pane's progress lines are written while the run goes on.
  Messages Said;
  // What reached the solver of every object in the last pass written, and how it differs
  // from what the object says (told in Said).
  CalculationLedger Ledger;
  bool Solved() const { return Status == RunStatus::Solved; }
};

// The solver as the driver calls it: five paths (S, list, heat-path, board result,
// PROP) in, the status word out. Tests put a fake in its place.
using SolverEntry = std::function<int(const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&)>;

// What the calculation keeps between runs, process-wide, in one place so tests can
// reset it (tests/support/process_state.h):
struct RunState {
  // A run is in progress: the solver is one per process, so a run started while
  // another is in progress returns at once.
  int RunBusy = 0;
  // The solver the driver calls; empty for the real one. Tests replace it for runs
  // the window starts.
  SolverEntry Solver;
  // Fast calculation starts each solve from the field of the last one, also of the
  // last calculation: the fields live as long as the program.
  WarmStartStore WarmStart;
  // The mesh width of the last grid built with the document's own width, negative
  // before the first build; and how many builds had another width than the one before,
  // so that windows showing values that depend on it can tell when to fill again.
  double RememberedMeshWidth = -1.0;
  int MeshWidthChanges = 0;
  // The grid refusal last told to the user; empty once a grid is built again, so that
  // result mode, which builds the grid after every edit, tells a refusal once.
  std::string ToldRefusal;

  void Reset() { *this = RunState(); }
};
RunState& GetRunState();

// The file names of one pass.
struct PassFiles {
  std::string s, lst, hpt, pcb, kalvo, prop;
};
PassFiles PassFileNames(const std::string& workFolder, const std::string& title, int pass, int calcNum);

// Runs the analysis of the document on the grid the caller built (the coarse pass of a
// fast calculation builds its own and the document's again after it). A project that
// cannot be calculated (input_checks.h) is refused before the solver, a heat that would
// not reach it stops the run (the solver input says whose), and a result that is no
// temperature fails it. What the run finds on the way (components beside the board,
// objects or contacts left out, a pass that did not converge) is in Said, each once.
RunOutcome RunAnalysis(Document& doc, const RunOptions& options);

// The calculation as the window, a batch run and kalvo_calc take it: the project's
// checks before its grid is built, the grid, the run.
RunOutcome CalculateProject(Document& doc, const RunOptions& options);
