/*
 * Thins, splits and spaces the coordinates of one axis. The merge steps drop non-finite values and
 * sort before they compare; splitting and narrow-cell removal look at neighbours without sorting,
 * so their input must already be ascending. Steps that change a list build a second vector and
 * swap it in.
 */
#include "run/mesh_lines.h"

#include <algorithm>
#include <cmath>

namespace {

// The "nothing yet" value of the merge walks.
constexpr double kFarAway = 1e20;

void SortFinite(std::vector<double>& values) {
  // NaN must go before the sort, since it breaks the ordering std::sort requires.
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }), values.end());
  std::sort(values.begin(), values.end());
}

// Parts of a gap: floor(gap / meshWidth) when the gap is wider than one mesh width.
std::size_t GapParts(double gap, double meshWidth) {
  if (!(gap > meshWidth)) return 1;
  return static_cast<std::size_t>(std::floor(gap / meshWidth));
}

}  // namespace

void MergeCloseValues(std::vector<double>& values, double tolerance) {
  SortFinite(values);
  std::vector<double> kept;
  kept.reserve(values.size());
  double previous = kFarAway;
  for (double v : values) {
    // With tolerance 0.1, the values 0, 0.08, 0.16 leave only 0, because 0.16 is measured from the
    // dropped 0.08.
    if (std::fabs(v - previous) > tolerance) kept.push_back(v);
    previous = v;
  }
  values.swap(kept);
}

void MergeCoincidentValues(std::vector<double>& values) {
  SortFinite(values);
  std::vector<double> kept;
  kept.reserve(values.size());
  double previous = kFarAway;
  for (double v : values) {
    // Beside a 0 the margin shrinks to zero, so only another exact 0 is dropped there.
    if (std::fabs(v - previous) > 1e-10 * std::min(std::fabs(v), std::fabs(previous))) kept.push_back(v);
    previous = v;
  }
  values.swap(kept);
}

double CountSubdivisionPoints(const std::vector<double>& lines, double meshWidth) {
  double count = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const double gap = lines[i] - lines[i - 1];
    if (gap > meshWidth) count += std::max(std::floor(gap / meshWidth) - 1, 0.0);
  }
  return count;
}

void SubdivideGaps(std::vector<double>& lines, double meshWidth, double boardLength) {
  if (lines.empty()) return;
  std::vector<double> out;
  out.reserve(lines.size());
  out.push_back(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const double left = lines[i - 1];
    const double gap = lines[i] - left;
    const std::size_t n = GapParts(gap, meshWidth);
    for (std::size_t p = 1; n >= 2 && p < n; ++p) {
      // A gap of 2.5 at mesh width 1 has 2 parts and gains one line, at left + 1.25.
      const double x = left + static_cast<double>(p) * gap / static_cast<double>(n);
      if (x > 0 && x < boardLength) out.push_back(x);
    }
    out.push_back(lines[i]);
  }
  lines.swap(out);
}

void RemoveNarrowCells(std::vector<double>& lines, double minWidth) {
  if (lines.size() < 2) return;
  std::vector<double> kept;
  kept.reserve(lines.size());
  kept.push_back(lines[0]);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    if (lines[i] - kept.back() >= minWidth) kept.push_back(lines[i]);
  kept.push_back(lines.back());
  if (kept[kept.size() - 1] - kept[kept.size() - 2] < minWidth) kept.erase(kept.end() - 2);
  lines.swap(kept);
}

std::vector<double> EvenLines(double length, double meshWidth) {
  // Length 10 at width 3 gives 3 cells of 3.33; a length below the width gives one cell.
  const double parts = std::trunc(length / meshWidth);
  const int n = parts >= 1 ? static_cast<int>(parts) : 1;
  std::vector<double> lines(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) lines[static_cast<std::size_t>(i)] = i * length / n;
  return lines;
}
