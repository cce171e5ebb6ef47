/*
 * Builds the translated progress line, choosing between a solver text with three values and a
 * plain percentage.
 */
#include "model/import_progress.h"

#include <algorithm>
#include <cstdio>

#include "model/host.h"

std::string ProgressText(const ProgressReport& report) {
  // Cut off, not rounded: 0.996 shows 99, and 100 appears only when `done` reaches 1.
  const int percent = static_cast<int>(std::clamp(report.done, 0.0, 1.0) * 100);
  if (report.step == ImportStep::Solving && report.iteration > 0) {
    char residual[32];
    std::snprintf(residual, sizeof residual, "%.2e", report.residual);
    return FillPlaceholders(TranslateText("$CALCITERATIONPROGRESS"),
                            {std::to_string(report.iteration), residual, std::to_string(percent)});
  }
  return FillPlaceholders(TranslateText(ProgressTextKey(report.step)), {std::to_string(percent)});
}
