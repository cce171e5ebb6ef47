/*
 * Opens a keyed result file, writes its head and closes it, while the writer reports progress
 * through the callbacks. Failures of opening and finishing meet in Fail, which discards the file
 * and stops the run.
 */
#include "solver/result_file.h"

#include <cerrno>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/solver_callbacks.h"

SolverResultFile::SolverResultFile(SolverContext& ctx, const std::string& path, const char* magic, int version)
    : ctx_(ctx), path_(path), writer_([&ctx](std::string_view key) { ctx.list.Line("     " + std::string(key)); }) {
  if (!writer_.Open(path)) {
    Fail();
    return;
  }
  writer_.WriteHead(magic, version);
  writer_.SignEvery(kResultFileSignBytes, [&ctx] {
    if (ctx.callbacks) ctx.callbacks->StillWorking();
  });
}

void SolverResultFile::Finish() {
  if (writer_.Finish()) return;
  Fail();
}

void SolverResultFile::Fail() {
  // Saved first, since the calls made by Discard may change errno.
  const int error = errno;
  writer_.Discard();
  StopOnUnwrittenFile(ctx_, path_, error);
}

void StopOnUnwrittenFile(SolverContext& ctx, const std::string& path, int error) {
  // A full disk is the usual cause, and the one the user can mend: it is named.
  const bool full = error == ENOSPC || error == EDQUOT;
  StopWithMessage(ctx, kResultFileStop,
                  {MessageStart("FE950") + "RESULT FILE CANNOT BE WRITTEN (" + path + ")" +
                   (full ? ": NO SPACE LEFT ON THE DISK" : "")});
}
