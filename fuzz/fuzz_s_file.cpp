// Arbitrary bytes as the work copy of an S file through the head, the command readers,
// the preprocess phase and the solve. The grid and the iteration limit are capped so that
// memory and time stay bounded.
#include <cstdint>
#include <string>

#include "solver/context.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SolverCallbacks callbacks;
  SolverContext ctx;
  ctx.callbacks = &callbacks;
  ctx.max_framed_cells = 20000;
  ctx.input.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  ctx.prop_file.given = size % 2 == 0;
  BRENIC_PCB_FILE_INPUT(ctx);
  BRENIC_PCB_PREPROCESS(ctx);
  if (ctx.run.ITR > 50) ctx.run.ITR = 50;
  BRENIC_PCB_PROCESS(ctx);
  BRENIC_PCB_RESULT(ctx);
  BRENIC_PCB_DEALOC(ctx);
  return 0;
}
