#pragma once
// The calculation: for each pass the solver input is written, stale results removed,
// a copy of the project saved beside them, the in-process solver called and the part
// temperatures read back (they set the next pass's heat-transfer coefficients); after
// the last pass the board result fills the document's result grids.
#include <functional>
#include <string>

#include "run/heat_path_reader.h"
#include "run/warm_start.h"

class Document;

// Process-wide state of the calculation, in one place so tests can reset it.
struct RunState {
  int RunBusy = 0;           // a run is in progress: a nested call returns at once
  int CurrentPass = -1;      // the pass being solved, -1 outside a run
  int CalcNum = 2;           // passes of a run (the environment's CALC_NUM)
  FastCalcOptions Fast;      // changed only on the other-settings page, never saved
  HeatPathResults HeatPath;  // the parts of the last heat-path file read

  void Reset() {
    RunBusy = 0, CurrentPass = -1, CalcNum = 2;
    Fast = FastCalcOptions();
    HeatPath = HeatPathResults();
  }
};
RunState& GetRunState();

// The solver as the driver calls it: five paths (S, list, heat-path, board result,
// PROP) in, the status word out. Tests put a fake in its place.
using SolverEntry = std::function<int(const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&)>;
void SetSolverEntry(SolverEntry entry);  // empty: the real solver again

// The file names of one pass.
struct PassFiles {
  std::string s, lst, hpt, pcb, kalvo, prop;
};
PassFiles PassFileNames(const std::string& workFolder, const std::string& title, int pass, int calcNum);

// Runs the analysis of the document. False when it did not run (a run is in progress,
// no work folder or no grid) or a pass failed; failures have been shown.
bool RunAnalysis(Document& doc);
