/*
 * Prints messages and carries out the stop. A fatal message goes from StopWithMessage through
 * PrintMessageLines to SolverStop, which sets the status and calls CleanUp; the list file is
 * closed at the very end, so everything to be printed must come before that.
 */
#include "solver/messages.h"

#include <cstdio>
#include <filesystem>

#include "solver/context.h"
#include "solver/phases.h"

std::string MessageStart(std::string_view tag) { return " //" + std::string(tag) + "//..  "; }

void PrintMessageLines(SolverContext& ctx, const std::vector<std::string>& lines) {
  constexpr std::size_t kMaxLines = 16;
  constexpr std::size_t kLineLength = 512;
  for (std::size_t n = 0; n < lines.size() && n < kMaxLines; ++n) {
    std::string_view line = lines[n];
    // The cut comes before the trimming, so a line with 512 leading blanks prints as one blank.
    if (line.size() > kLineLength) line = line.substr(0, kLineLength);
    ctx.list.Line(ListedName(line));
  }
}

void SolverStop(SolverContext& ctx, int number) {
  ctx.list.Line(" STOP NO.=" + FormatI(number, 5));
  // A later stop still prints its line if the list is open, but the first number stays.
  if (ctx.status == 0) ctx.status = number;
  CleanUp(ctx);
}

void StopWithMessage(SolverContext& ctx, int number, const std::vector<std::string>& lines) {
  if (ctx.Stopped()) return;
  PrintMessageLines(ctx, lines);
  SolverStop(ctx, number);
}

void Warn(SolverContext& ctx, const std::vector<std::string>& lines) { PrintMessageLines(ctx, lines); }

void ErrorInvalidCommandData(SolverContext& ctx, bool ok, std::string_view detail) {
  if (ok || ctx.Stopped()) return;
  StopWithMessage(ctx, 458,
                  {"//FE458//.. INVALID INPUT DATA FOR(" + std::string(TrimRight(ctx.keyword)) + ") COMMAND",
                   std::string(13, ' ') + std::string(TrimRight(detail))});
}

void ErrorUnexpected(SolverContext& ctx, bool ok, std::string_view tag) {
  if (ok || ctx.Stopped()) return;
  StopWithMessage(ctx, 997, {"//FE997//.. AN UNEXPECTED ERROR OCCURRED", "     ERROR CODE : " + std::string(tag)});
}

void WriteTrace(SolverContext& ctx, std::string_view routine) {
  if (ctx.trace) ctx.list.Line("[[[ " + std::string(routine) + " ]]]");
}

void CloseSolverFiles(SolverContext& ctx) {
  if (ctx.input.IsOpen()) {
    ctx.input.Close();
    // With an error code, a failed removal is ignored instead of throwing in the middle of a
    // cleanup.
    std::error_code ignored;
    std::filesystem::remove(ctx.work_path, ignored);
  }
  ctx.list.Close();
}

void CleanUp(SolverContext& ctx) {
  WriteTrace(ctx, "CLEAN_UP");
  // Releasing writes trace lines, so it has to come before the list file is closed.
  ReleaseRunData(ctx, /*after_stop=*/true);
  CloseSolverFiles(ctx);
}
