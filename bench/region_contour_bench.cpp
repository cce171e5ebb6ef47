// The check of one region contour for edges that run along or touch each other: a pour
// of about n edges (a wavy outline and square holes joined to it by cut-ins, as PCB
// tools write a pour with clearances), whose time should grow about as n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/contour_check.h"

namespace {

// A 100 x 100 mm pour (in metres) of about `edges` edges: rows of square holes, each
// row reached from the left side by a horizontal cut-in and each hole from the one
// before by another, and a wavy upper side taking the rest.
std::vector<region_contour::Edge> PourWithHoles(int edges) {
  std::vector<region_contour::Edge> out;
  double x = 0, y = 0;
  const auto to = [&](double nx, double ny) {
    region_contour::Edge e;
    e.x0 = x, e.y0 = y, e.x1 = nx, e.y1 = ny;
    out.push_back(e);
    x = nx, y = ny;
  };
  const int side = std::max(1, static_cast<int>(std::sqrt(edges / 12.0)));
  const double pitch = 0.1 / (side + 1), hole = pitch / 2;
  to(0.1, 0);
  const int wave = std::max(2, edges / 2);
  for (int k = 1; k <= wave; ++k) to(0.1 - 0.1 * k / wave, 0.1005 + 0.0002 * std::sin(k * 0.37));
  for (int row = side; row >= 1; --row) {
    const double cut = row * pitch;  // the cut-ins' height, through the holes' middle
    to(0, cut);
    for (int col = 1; col <= side; ++col) {
      const double left = col * pitch - hole / 2, right = left + hole;
      to(left, cut);
      to(left, cut + hole / 2);
      to(right, cut + hole / 2);
      to(right, cut);
    }
    // Back round the holes' lower halves, from the last to the first.
    for (int col = side; col >= 1; --col) {
      const double left = col * pitch - hole / 2, right = left + hole;
      if (col < side) to(right, cut);
      to(right, cut - hole / 2);
      to(left, cut - hole / 2);
      to(left, cut);
    }
    to(0, cut);
  }
  to(0, 0);
  return out;
}

void BM_CheckPourContour(benchmark::State& state) {
  const std::vector<region_contour::Edge> edges = PourWithHoles(static_cast<int>(state.range(0)));
  region_contour::Finding found;
  for (auto _ : state) {
    found = region_contour::CheckContour(edges, 1e-13, 64 * edges.size() + 4000000);
    benchmark::DoNotOptimize(found);
  }
  state.counters["edges"] = static_cast<double>(edges.size());
  state.counters["told"] = found.fault == region_contour::Fault::kNone ? 0 : 1;
}
BENCHMARK(BM_CheckPourContour)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
