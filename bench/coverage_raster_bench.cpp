// The coverage bitmap of a copper pour over the whole board, with a grid of square
// clearances in it: every pixel row is crossed by long spans, as the inner planes of a
// multi-layer board are. It is rendered whenever the board's coverage is refreshed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "import/coverage_raster.h"

namespace {

struct Loops {
  std::vector<double> x, y;
  std::vector<int> from, to;

  // A rectangle, counter-clockwise for copper, clockwise for a clearance in it.
  void Box(double left, double bottom, double right, double top, bool clearance) {
    const int first = static_cast<int>(x.size());
    const double xs[4] = {left, right, right, left}, ys[4] = {bottom, bottom, top, top};
    for (int k = 0; k < 4; ++k) {
      const int corner = clearance ? (4 - k) % 4 : k;  // clockwise: the corners backwards
      x.push_back(xs[corner]);
      y.push_back(ys[corner]);
    }
    for (int k = 0; k < 4; ++k) from.push_back(first + k), to.push_back(first + (k + 1) % 4);
  }
};

void BM_CoverageOfAPlane(benchmark::State& state) {
  const int clearances = static_cast<int>(state.range(0));  // per row and column
  Loops loops;
  loops.Box(0.3, 0.3, 99.7, 99.7, false);  // millimetres on a 100 x 100 mm board
  const double pitch = 99.0 / clearances;
  for (int i = 0; i < clearances; ++i)
    for (int j = 0; j < clearances; ++j)
      loops.Box(1 + i * pitch, 1 + j * pitch, 1 + i * pitch + pitch / 3, 1 + j * pitch + pitch / 3, true);
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    CoverageRaster raster(1000, 1000, 0, 0, 100, 100, pixels);
    raster.FillLoops(loops.x, loops.y, loops.from, loops.to, 255);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_CoverageOfAPlane)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// Round pads of 0.05 mm in rows over a 150 x 100 mm board, each a loop of twenty points given as a
// run of consecutive points, as the built artwork holds them: a layer of millions of pads
// (bench/floods.sh calculates a file of 1.9 million) has tens of millions of edges, taken
// in band by band.
void BM_CoverageOfManyPads(benchmark::State& state) {
  const int pads = static_cast<int>(state.range(0));
  std::vector<double> x, y;
  std::vector<int> first, size;
  x.reserve(20 * static_cast<std::size_t>(pads));
  y.reserve(20 * static_cast<std::size_t>(pads));
  for (int i = 0; i < pads; ++i) {
    const double cx = 1 + (i % 1900) * 0.05, cy = 1 + (i / 1900) * 0.075;  // as bench/floods.sh's file
    first.push_back(static_cast<int>(x.size()));
    size.push_back(20);
    for (int k = 0; k < 20; ++k) {
      x.push_back(cx - 0.025 * std::sin(k * M_PI / 10));
      y.push_back(cy + 0.025 * std::cos(k * M_PI / 10));
    }
  }
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    CoverageRaster raster(1000, 667, 0, 0, 150, 100, pixels);
    raster.FillPointLoops(x, y, first, size, 255);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_CoverageOfManyPads)->Arg(200000)->Arg(1900000)->Unit(benchmark::kMillisecond);

}  // namespace
