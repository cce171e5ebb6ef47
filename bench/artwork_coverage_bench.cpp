// Imported copper of a four-layer board built from real layers (the two copper layers
// of a KiCad board, each used twice) and its drill file: loading the artwork
// (conversion, polygons, bitmaps), rendering the four coverage bitmaps again after an
// offset change, and averaging them into the per-cell rates of the analysis grid.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/artwork_bench_board.h"
#include "run/mesh_grid.h"

namespace {

const std::string kData = std::string(KALVO_SOURCE_DIR) + "/tests/data/import/";
const char* const kLayers[4] = {"StickHub-F_Cu.gbr", "StickHub-B_Cu.gbr", "StickHub-F_Cu.gbr", "StickHub-B_Cu.gbr"};

// The 16.5 x 40 mm board with its four layers' artwork and the plated holes loaded.
struct RealBoard : ArtworkBenchBoard {
  RealBoard() : ArtworkBenchBoard("kalvo-bench-artwork", 16.5, 40, -141.75, 120) {
    doc.BoardArtworks.push_back(MakeArtwork(nullptr, 1));
  }
  void Load() {
    Messages messages;
    for (int l = 0; l < 4; ++l) doc.Layers[l]->Artwork->LoadGerber(doc, kData + kLayers[l], messages);
    doc.BoardArtworks[0]->LoadDrill(doc, kData + "StickHub-PTH.drl", messages);
  }
};

void BM_LoadRealBoardArtwork(benchmark::State& state) {
  RealBoard board;
  for (auto _ : state) board.Load();
}
BENCHMARK(BM_LoadRealBoardArtwork)->Unit(benchmark::kMillisecond);

// An offset change: the built triangles stay, every bitmap is rendered again.
void BM_RenderRealBoardBitmaps(benchmark::State& state) {
  RealBoard board;
  board.Load();
  double shift = 0;
  for (auto _ : state) {
    shift = shift == 0 ? 0.01 : 0;
    board.doc.Settings.GerberAllOfsX = -141.75 + shift;
    for (const auto& layer : board.doc.Layers) layer->Artwork->RefreshCoverage(board.doc);
    board.doc.BoardArtworks[0]->RefreshCoverage(board.doc);
  }
}
BENCHMARK(BM_RenderRealBoardBitmaps)->Unit(benchmark::kMillisecond);

// The wiring and via rates of every layer on a grid of the given mesh width (mm).
void BM_RealBoardCellRates(benchmark::State& state) {
  RealBoard board;
  board.Load();
  const double mesh = state.range(0) / 100.0;
  board.doc.MeshX.clear();
  board.doc.MeshY.clear();
  for (double x = 0; x <= 16.5 + 1e-9; x += mesh) board.doc.MeshX.push_back(x);
  for (double y = 0; y <= 40 + 1e-9; y += mesh) board.doc.MeshY.push_back(y);
  for (auto _ : state) ComputeGerberCellRates(board.doc);
  state.counters["cells"] = static_cast<double>(board.doc.BoardCells.CellCount());
}
BENCHMARK(BM_RealBoardCellRates)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
