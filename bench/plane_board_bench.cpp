// A real four-layer board with ground and supply planes (KiCad's "video" demo, 312 x
// 107 mm, tests/data/import/kicad_video): its inner layers are single fractured pours of
// 75,000-78,000 vertices. One iteration converts the four copper layers and the
// drill file into ".gbf" files, reads them, builds their polygons and renders their
// coverage bitmaps, as loading them into a board does. The counters give the share
// of each step and the whole-bitmap copper fraction of every layer.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <string>

#include "bench/artwork_bench_board.h"
#include "import/gerber_import.h"
#include "run/freed_memory.h"

namespace {

const std::string kData = std::string(KALVO_SOURCE_DIR) + "/tests/data/import/kicad_video/";
const char* const kLayers[4] = {"video-F_Cu.gbr", "video-In1_Cu.gbr", "video-In2_Cu.gbr", "video-B_Cu.gbr"};
const char* const kLayerKeys[4] = {"F_Cu", "In1_Cu", "In2_Cu", "B_Cu"};

// The processor time of this thread, so that other work on the machine does not
// count.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The mean red value of a coverage bitmap over 255: the copper fraction of the board
// rectangle.
double CopperFraction(const CObjGerber& art) {
  double sum = 0;
  for (std::size_t i = 0; i < art.CoveragePixels.size(); i += 4) sum += art.CoveragePixels[i];
  const double pixels = static_cast<double>(art.CoveragePixels.size() / 4);
  return pixels > 0 ? sum / 255 / pixels : 0;
}

// The board rectangle of the files: x 53.594 .. 365.633, y -163.195 .. -56.515.
struct PlaneBoard : ArtworkBenchBoard {
  PlaneBoard() : ArtworkBenchBoard("kalvo-bench-plane-board", 312.039, 106.68, -53.594, 163.195) {}
};

// Seconds spent in each step of loading one artwork.
struct StepTimes {
  double convert = 0, read = 0, polygons = 0, coverage = 0;
  double Total() const { return convert + read + polygons + coverage; }
};

// Converts, reads, builds and renders one source file as loading it does, timing
// each step; the rendering is done twice, once with the polygons and once alone. The
// second rendering only splits the time of the two, so the benchmark's own time leaves
// it out: that time is the load's.
void LoadTimed(benchmark::State& state, PlaneBoard& board, CObjGerber& art, const std::string& source, bool drill,
               StepTimes& times) {
  const std::string gbf = board.doc.WorkFolder + std::filesystem::path(source).filename().string() + ".gbf";
  double t = Now();
  Messages messages;
  if (drill) ConvertDrillToGbf(source, gbf, 0, messages);
  else ConvertGerberToGbf(source, gbf, messages);
  times.convert += Now() - t;
  t = Now();
  art.ReadGbf(gbf, 0, messages);
  times.read += Now() - t;
  art.OrgPath = source;
  art.GbfPath = gbf;
  art.GbfLayer = 0;
  t = Now();
  art.RefreshCoverage(board.doc);  // polygons and coverage
  const double both = Now() - t;
  state.PauseTiming();
  t = Now();
  art.RenderCoverageBitmap(board.doc);
  const double coverage = Now() - t;
  state.ResumeTiming();
  times.polygons += std::max(0.0, both - coverage);
  times.coverage += coverage;
}

void BM_LoadPlaneBoard(benchmark::State& state) {
  // As in the window and in kalvo_calc, freed arrays stay in the process between steps.
  KeepFreedMemoryInProcess();
  PlaneBoard board;
  StepTimes times;
  double fractions[5] = {0, 0, 0, 0, 0};
  for (auto _ : state) {
    for (int l = 0; l < 4; ++l) {
      CObjGerber art(board.doc.Layers[l].get(), 0);
      LoadTimed(state, board, art, kData + kLayers[l], false, times);
      fractions[l] = CopperFraction(art);
    }
    CObjGerber holes(nullptr, 1);
    holes.Type = 1;
    LoadTimed(state, board, holes, kData + "video-PTH.drl", true, times);
    fractions[4] = CopperFraction(holes);
  }
  const double total = times.Total();
  state.counters["cpu_s"] = total / static_cast<double>(state.iterations());
  state.counters["convert_share"] = times.convert / total;
  state.counters["read_share"] = times.read / total;
  state.counters["polygons_share"] = times.polygons / total;
  state.counters["coverage_share"] = times.coverage / total;
  for (int l = 0; l < 4; ++l) state.counters[std::string("fraction_") + kLayerKeys[l]] = fractions[l];
  state.counters["fraction_PTH"] = fractions[4];
}
BENCHMARK(BM_LoadPlaneBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
