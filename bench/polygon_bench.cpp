// Polygon objects are triangulated after every edit and rasterised onto the analysis
// grid every time the grid is rebuilt, so large imported outlines must stay quick.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/divide_tria.h"
#include "model/polygon_boolean.h"
#include "model/polygon_raster.h"
#include "model/polygon_triangulation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A wavy round outline of `vertices` points (radius 500 about (500, 500)) with a
// 10 x 10 array of small clockwise decagon holes inside it.
PolygonSet OutlineWithHoles(int vertices, int holesPerRow) {
  PolygonSet set;
  CoordinateArray x, y;
  for (int i = 0; i < vertices; ++i) {
    const double angle = 2 * kPi * i / vertices;
    // The radius swings between 465 and 495 in 37 waves, so the outline stays within 5 to 995 on
    // both axes and fits the 0 to 1000 raster grid used below.
    const double radius = 480 + 15 * std::sin(37 * angle);
    x.push_back(500 + radius * std::cos(angle));
    y.push_back(500 + radius * std::sin(angle));
  }
  set.AddLoop(x, y);
  // With 10 holes per row the pitch is 60, the centres run from 230 to 770 and each hole has a
  // radius of 18. Neighbours therefore stay 24 apart, and even the corner holes reach only about
  // 400 from the middle, well inside the outline.
  const double pitch = 600.0 / holesPerRow;
  for (int i = 0; i < holesPerRow; ++i) {
    for (int j = 0; j < holesPerRow; ++j) {
      const double cx = 200 + pitch * (i + 0.5), cy = 200 + pitch * (j + 0.5);
      CoordinateArray hx, hy;
      for (int k = 0; k < 10; ++k) {
        const double angle = -2 * kPi * k / 10;  // clockwise
        hx.push_back(cx + 0.3 * pitch * std::cos(angle));
        hy.push_back(cy + 0.3 * pitch * std::sin(angle));
      }
      set.AddLoop(hx, hy);
    }
  }
  return set;
}

std::vector<double> GridLines(int count, double from, double to) {
  std::vector<double> lines(count + 1);
  for (int i = 0; i <= count; ++i) lines[i] = from + (to - from) * i / count;
  return lines;
}

void BM_TriangulateOutlineWithHoles(benchmark::State& state) {
  // This setting is shared by the process, so it is reset at the end to keep it from reaching the
  // next benchmark.
  GetLoopBuilderSettings().IgnoreLoopErrors = true;
  const PolygonSet shape = OutlineWithHoles(static_cast<int>(state.range(0)), 10);
  double expectedArea = 0;
  // The sum relies on the clockwise holes having the opposite sign to the outline, so that they
  // are subtracted. An area_ratio near 1 then means that the triangles cover the outline less its
  // holes.
  for (std::size_t i = 0; i < shape.LoopCount(); ++i) expectedArea += PolygonDoubleArea(shape.x[i], shape.y[i]) / 2;
  TriangulationList list;
  for (auto _ : state) {
    // Triangulation gets a fresh copy on every pass, so that each starts from the same loops; the
    // copying counts in the measured time.
    PolygonSet work = shape;
    TriangulatePolygonSet(work.x, work.y, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["triangles"] = list.empty() ? 0 : list[0].TriangleCount();
  state.counters["area_ratio"] = list.empty() ? 0 : list[0].TotalArea() / expectedArea;
  GetLoopBuilderSettings().Reset();
}
BENCHMARK(BM_TriangulateOutlineWithHoles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RasteriseAndCoverOnto1000x1000(benchmark::State& state) {
  GetLoopBuilderSettings().IgnoreLoopErrors = true;
  PolygonSet shape = OutlineWithHoles(10000, 10);
  TriangulationList list;
  // Triangulated once before the loop, so that only rasterising and covering are timed.
  TriangulatePolygonSet(shape.x, shape.y, list);
  const std::vector<double> lines = GridLines(1000, 0, 1000);
  std::vector<int> mask;
  std::size_t rects = 0;
  for (auto _ : state) {
    RasterisePolygonSet(list[0], lines, lines, mask);
    rects = CoverMaskWithRects(mask, 1000, 1000).size();
  }
  state.counters["rects"] = static_cast<double>(rects);
  GetLoopBuilderSettings().Reset();
}
BENCHMARK(BM_RasteriseAndCoverOnto1000x1000)->Unit(benchmark::kMillisecond);

void BM_MergeOverlappingSquares(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PolygonSet squares;
  for (int i = 0; i < n; ++i) {
    // Corners fall in 0 to 90 and the sides are 8 long, so all squares lie within 98 x 98. Square
    // 3, for example, starts at (21.3, 71.1). With 200 squares the areas add up to 12,800, more
    // than that field holds, so overlaps are certain.
    const double x = std::fmod(i * 37.1, 90.0), y = std::fmod(i * 53.7, 90.0);
    squares.AddLoop({x, x + 8, x + 8, x}, {y, y, y + 8, y + 8});
  }
  for (auto _ : state) {
    PolygonSet work = squares;
    MergePolygonSet(work.x, work.y);
    benchmark::DoNotOptimize(work.x.data());
  }
}
BENCHMARK(BM_MergeOverlappingSquares)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// A copper region with clear pads cut into it, as an artwork region with clear
// contours becomes: a square outline and `n` clockwise 20-gons, about a third of them
// overlapping a neighbour, merged and triangulated.
void BM_MergeRegionWithClearHoles(benchmark::State& state) {
  GetLoopBuilderSettings().IgnoreLoopErrors = true;
  const int n = static_cast<int>(state.range(0));
  PolygonSet region;
  region.AddLoop({0, 100, 100, 0}, {0, 0, 100, 100});
  // Rounded up so that the rows have room for all n holes: 1000 holes give 32 per row and a pitch
  // of 3.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(n)));
  for (int i = 0; i < n; ++i) {
    const double pitch = 96.0 / perRow;
    // Every third hole moves right by 0.4 of the pitch. Its centre is then 0.6 of the pitch from
    // the next hole in the row, less than the two radii of 0.35 together, so they overlap; unmoved
    // neighbours stay apart.
    const double cx = 2 + pitch * (i % perRow + 0.5) + (i % 3 == 0 ? 0.4 * pitch : 0);
    const double cy = 2 + pitch * (i / perRow + 0.5);
    CoordinateArray x, y;
    for (int k = 0; k < 20; ++k) {
      const double angle = -2 * kPi * k / 20;
      x.push_back(cx + 0.35 * pitch * std::cos(angle));
      y.push_back(cy + 0.35 * pitch * std::sin(angle));
    }
    region.AddLoop(x, y);
  }
  std::size_t loops = 0;
  for (auto _ : state) {
    // Merging works on the loops it is given, so each pass takes a new copy of the region; the
    // merged loops then go straight into the triangulation.
    PolygonSet work = region;
    MergePolygonSet(work.x, work.y);
    TriangulationList list;
    TriangulatePolygonSet(work.x, work.y, list);
    // Counted after the merge, so the counter shows how many loops remain, not how many were put
    // in.
    loops = work.LoopCount();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["loops"] = static_cast<double>(loops);
  GetLoopBuilderSettings().Reset();
}
BENCHMARK(BM_MergeRegionWithClearHoles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
