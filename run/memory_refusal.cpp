#include "run/memory_refusal.h"

#include "run/solver_file_road.h"

#include <cmath>

#include "model/host.h"
#include "model/number_format.h"
#include "solver/memory_budget.h"

namespace {

double Gigabytes(double bytes) { return bytes / (1024.0 * 1024.0 * 1024.0); }

// The board's cells grow with the inverse square of the mesh width: the width that
// brings `needed` down to `available`, with a margin, rounded up to two digits.
double WidthToTry(double meshWidth, double needed, double available) {
  const double width = meshWidth * std::sqrt(needed / std::max(available, 1.0)) * 1.1;
  const double unit = std::pow(10.0, std::floor(std::log10(width)) - 1);
  return std::ceil(width / unit) * unit;
}

}  // namespace

std::string RecalculationMemoryRefusal(std::uint64_t cells, double meshWidth) {
  const double needed = static_cast<double>(cells) * kRecalculationBytesPerCell;
  HandTheSolverTheRoad();  // the memory the system has left is read by the solver's road
  const double available = static_cast<double>(AvailableMemoryBytes());
  if (needed <= available) return {};
  const double width = WidthToTry(meshWidth, needed, available);
  return FillPlaceholders(
      TranslateText("$MEMGRIDREFUSAL"),
      {FormatText("%.0f", static_cast<double>(cells)), FormatText("%g", meshWidth),
       FormatText("%.1f", Gigabytes(needed)), FormatText("%.1f", Gigabytes(available)), FormatText("%g", width)});
}

std::string OutOfMemoryText(std::uint64_t cells, double meshWidth) {
  return FillPlaceholders(TranslateText("$MEMCALCSTOPPED"),
                          {FormatText("%.0f", static_cast<double>(cells)), FormatText("%g", meshWidth)});
}
