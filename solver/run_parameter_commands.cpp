// HEATPATH (atmosphere temperature), SOLV (iteration parameters) and the trace switch.
#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

// Only the temperature equation (5) solved by MICCG (15) exists.
constexpr int kTemperatureEquation = 5;
// ErrorInvalidCommandData receives the comparison with this constant as its condition, so a row
// with any other MTDS value is reported as invalid.
constexpr int kMiccgMethod = 15;

}  // namespace

// The loop runs until a line starts with a slash or ReadTokens gives no more. ATEMP is overwritten
// each time, so with several atmosphere entries the last one holds.
void READ_HEATPATH_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ HEAT PATH INFORMATION (" + ctx.keyword + ") +++");
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (StartsWithSlash(tokens[0])) return;
    // A line whose first word is anything else is passed over without a message.
    if (tokens[0] != "atmosphere") continue;
    ctx.list.Line("  LTYPE:[atmosphere]");
    std::vector<double> value;
    if (!ReadFreeReals(ctx, 1, value)) return;
    ctx.run.ATEMP = value[0];
    ctx.list.Line("        ATEMP =" + FormatF(ctx.run.ATEMP, 12, 4));
  }
}

void READ_SOLV_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  RunParameters& run = ctx.run;
  ctx.list.Line(" +++ ITERATION PARAMETERS (" + ctx.keyword + ") +++");
  ctx.list.Line("   EQ.  MTD*  ITR*        OMG*        EQC*");
  Tokens tokens;
  while (!ctx.Stopped()) {
    // An end of file counts as a line with too few values.
    const bool read = ctx.input.NextTokenLine(5, tokens);
    // This test comes before the count because an end line may hold fewer than five tokens.
    // Testing read first matters too: after the end of the file the token list is empty and
    // tokens[0] would not exist.
    if (read && IsEndToken(tokens[0])) return;
    if (!read || tokens.size() < 5) {
      ErrorInvalidCommandData(ctx, false, "INVALID INPUT");
      return;
    }
    // Values go straight into ctx.run, so a later row replaces an earlier one. The row "5 15 200
    // 1.0 1.0E-6" gives MEQS 5, MTDS 15, ITR 200, OMG 1.0 and EQC 0.000001.
    if (!TokenInt(ctx, tokens, 0, run.MEQS)) return;
    ErrorInvalidCommandData(ctx, run.MEQS == kTemperatureEquation, "INVALID MEQS WAS SPECIFIED");
    if (!TokenInt(ctx, tokens, 1, run.MTDS)) return;
    ErrorInvalidCommandData(ctx, run.MTDS == kMiccgMethod, "INVALID MTDS WAS SPECIFIED");
    if (!TokenInt(ctx, tokens, 2, run.ITR) || !TokenReal(ctx, tokens, 3, run.OMG) ||
        !TokenReal(ctx, tokens, 4, run.EQC))
      return;
    ctx.list.Line("    T." + FormatI(run.MTDS, 6) + FormatI(run.ITR, 6) + "  " + FormatE(run.OMG, 10, 3) + "  " +
                  FormatE(run.EQC, 10, 3));
  }
}

void READ_KESTRON_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ KESTRON COMMAND IS SELECTED (" + ctx.keyword + ") +++");
  ctx.trace = true;
}
