#pragma once
// Opening, echoing and completing one keyed result file of the solver. A file that cannot
// be created or written completely stops the run with FE950 and is removed, so a caller
// never finds a half-written result.
#include <string>

#include "solver/fld_writer.h"

struct SolverContext;

constexpr int kResultFileStop = 950;
// A result file tells the program that the run still works every this many bytes.
constexpr std::size_t kResultFileSignBytes = std::size_t{4} << 20;

// Stops the run on a result file that could not be written and has been removed; `error`
// is the system's error number of the failure.
void StopOnUnwrittenFile(SolverContext& ctx, const std::string& path, int error);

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
