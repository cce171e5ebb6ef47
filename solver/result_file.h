#pragma once
// Opening, echoing and completing one keyed result file of the solver. A file that cannot
// be created or written completely stops the run with FE950 and is removed, so a caller
// never finds a half-written result.
#include <string>

#include "solver/fld_writer.h"

struct SolverContext;

constexpr int kResultFileStop = 950;

class SolverResultFile {
 public:
  // Opens the file and writes its head; keys are echoed into the list file. A file that
  // cannot be created stops the run at once: check the status word before writing on.
  SolverResultFile(SolverContext& ctx, const std::string& path, const char* magic, int version);
  FldWriter& writer() { return writer_; }
  // Writes "DataEnd" and closes; on any failure removes the file and stops the run.
  void Finish();

 private:
  void Fail();

  SolverContext& ctx_;
  std::string path_;
  FldWriter writer_;
};
