// The analysis grid of a large board: grid lines, cell rectangles and the copper
// rates of every layer, as rebuilt after every model change.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/document.h"
#include "run/layer_stack.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"

namespace {

// Artwork with a 1000-pixel-wide coverage bitmap of stripes.
class StripedArtwork : public LayerArtwork {
 public:
  // Each pixel takes four bytes and only the first is set. Stripes run along x: with a period of
  // 7, columns 0 to 6 hold 0 and columns 7 to 13 hold 255. The coverage points into pixels_, so
  // that vector must keep its size and outlive every use of the coverage.
  StripedArtwork(CObjLayer* owner, int type, int period) : LayerArtwork(owner, type), pixels_(1000 * 1000 * 4, 0) {
    for (std::size_t p = 0; p < 1000 * 1000; ++p) pixels_[p * 4] = (p % 1000) / period % 2 ? 255 : 0;
    coverage_.hasData = true;
    coverage_.bitmap = {1000, 1000, pixels_.data(), pixels_.size()};
  }
  void Serialize(PropertyIo&) override {}
  void LoadGerber(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  void LoadDrill(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  bool HasData() const override { return true; }
  ArtworkCoverage Coverage() const override { return coverage_; }

 private:
  std::vector<std::uint8_t> pixels_;
  ArtworkCoverage coverage_;
};

// 200 x 200 mm, six layers, 500 components on the outer layers, artwork everywhere.
void MakeBoard(Document& doc) {
  doc.Settings.Dialog_LayerDX = 200;
  doc.Settings.Dialog_LayerDY = 200;
  doc.Settings.MeshWidth = 0.5;
  for (int i = 0; i < 6; ++i) {
    doc.Layers.push_back(std::make_unique<CObjLayer>());
    // Stripe widths run from 7 to 12 pixels, so no two layers carry the same pattern.
    doc.Layers.back()->Artwork = std::make_unique<StripedArtwork>(doc.Layers.back().get(), 0, 7 + i);
  }
  doc.RenumberLayers();
  const std::vector<double> thicknesses = {0.035, 0.2, 0.035, 0.8, 0.035, 0.2, 0.035, 0.8, 0.035, 0.2, 0.035, 0};
  UpdateLayerStack(doc, &thicknesses);
  for (int k = 0; k < 500; ++k) {
    // Odd k goes to the last layer and even k to the first, 250 components each.
    CObjLayer& layer = *doc.Layers[k % 2 ? 5 : 0];
    CPartObj* part = CObjLayer::CreateObject(doc, layer, tags::kPart);
    // The small fractions move most components off the multiples of the 0.5 mesh width. For k = 1
    // the position is (39.13, 55.11) and the size 2 x 1.5 x 1.5.
    part->PositionX = 2 + (k * 37) % 190 + 0.13 * (k % 7);
    part->PositionY = 2 + (k * 53) % 190 + 0.11 * (k % 5);
    part->WidthX = 1 + k % 9;
    part->WidthY = 0.5 + k % 6;
    part->WidthZ = 0.5 + k % 4;
  }
  // Run again because the components were added after the first call.
  UpdateLayerStack(doc);
  doc.BoardArtworks.push_back(std::make_unique<StripedArtwork>(nullptr, 1, 23));
}

void BM_BuildMeshGrid(benchmark::State& state) {
  Document doc;
  MakeBoard(doc);
  Messages said;
  for (auto _ : state) {
    // Run state is shared by the whole process, so each pass resets it before building the grid
    // anew.
    GetRunState().Reset();
    BuildMeshGrid(doc, said);
    benchmark::DoNotOptimize(doc.Layers[0]->WiringRates.data());
  }
  state.counters["cells"] = static_cast<double>(doc.BoardCells.CellCount());
  state.counters["lines_x"] = static_cast<double>(doc.MeshX.size());
}
BENCHMARK(BM_BuildMeshGrid)->Unit(benchmark::kMillisecond);

void BM_ComputeGerberCellRates(benchmark::State& state) {
  Document doc;
  MakeBoard(doc);
  Messages said;
  // The grid is built once outside the timed loop, so only the rates are measured.
  BuildMeshGrid(doc, said);
  for (auto _ : state) {
    ComputeGerberCellRates(doc);
    benchmark::DoNotOptimize(doc.Layers[0]->WiringRates.data());
  }
}
BENCHMARK(BM_ComputeGerberCellRates)->Unit(benchmark::kMillisecond);

}  // namespace
