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
  writer_.SignEvery(std::size_t{4} << 20, [&ctx] {
    if (ctx.callbacks) ctx.callbacks->StillWorking();
  });
}

void SolverResultFile::Finish() {
  if (writer_.Finish()) return;
  Fail();
}

void SolverResultFile::Fail() {
  // A full disk is the usual cause, and the one the user can mend: it is named.
  const bool full = errno == ENOSPC || errno == EDQUOT;
  writer_.Discard();
  StopWithMessage(ctx_, kResultFileStop,
                  {MessageStart("FE950") + "RESULT FILE CANNOT BE WRITTEN (" + path_ + ")" +
                   (full ? ": NO SPACE LEFT ON THE DISK" : "")});
}
