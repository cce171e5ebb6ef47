// Writing the solver input of a large board: the S file (grid lines, parts, regions)
// and the PROP file with one record per copper cell.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "model/messages.h"
#include "run/solver_input.h"

namespace {

// Drops the log lines, so that printing them does not count in the time.
class QuietHost : public Host {
 public:
  void Log(int, const std::string&) override {}
};

// nx x ny board cells, every layer's copper from artwork, `parts` components.
void BuildBoard(Document& doc, int nx, int ny, int layers, int parts) {
  doc.Settings.Title = "bench";
  doc.Settings.Dialog_LayerDX = nx;
  doc.Settings.Dialog_LayerDY = ny;
  for (int i = 0; i <= nx; ++i) doc.MeshX.push_back(i);
  for (int j = 0; j <= ny; ++j) doc.MeshY.push_back(j);
  doc.MeshZ.push_back(-1.6 - 1);
  for (int l = 0; l < layers; ++l) {
    // Four layers have their tops at 0, -0.533, -1.067 and -1.6.
    const double top = -l * 1.6 / (layers - 1);
    auto layer = std::make_unique<CObjLayer>();
    layer->LayerIndex = l;
    layer->PositionZmax = top;
    layer->WidthHaisenZ = 0.035;
    layer->WidthZetuenZ = l + 1 < layers ? 1.6 / (layers - 1) - 0.035 : 0;
    auto base = MakeBoardObject(tags::kWiringArea);
    base->PositionZ = top - 0.035;
    base->WidthX = nx, base->WidthY = ny, base->WidthZ = 0.035;
    base->ParameterRHO = 8880, base->ParameterCP = 386;
    layer->AttachObject(std::move(base));
    if (l + 1 < layers) {
      auto insulation = MakeBoardObject(tags::kInsulation);
      // Starts at the next layer's top and is 0.035 thinner than the spacing, so it ends exactly
      // at the underside of this layer's copper.
      insulation->PositionZ = top - 1.6 / (layers - 1);
      insulation->WidthX = nx, insulation->WidthY = ny, insulation->WidthZ = layer->WidthZetuenZ;
      layer->AttachObject(std::move(insulation));
    }
    layer->WiringRates.assign(static_cast<std::size_t>(nx) * ny, 0.4);
    doc.Layers.push_back(std::move(layer));
  }
  // Layers are stored from the top down, so they are walked backwards to keep MeshZ rising. Four
  // layers give 1 + 8 + 2 = 11 lines, hence 10 cells.
  for (int l = layers - 1; l >= 0; --l) {
    doc.MeshZ.push_back(doc.Layers[l]->PositionZmax - 0.035);
    doc.MeshZ.push_back(doc.Layers[l]->PositionZmax);
  }
  doc.MeshZ.push_back(2);
  doc.MeshZ.push_back(3);
  doc.BoardCells = BoardCellRange{nx, ny, 0, 0};
  for (int p = 0; p < parts; ++p) {
    auto made = MakeBoardObject(tags::kPart);
    // The cast holds only because the tag asked for a part. The reference stays valid after the
    // move below, which hands over the pointer and not the object.
    auto& part = static_cast<CPartObj_Part&>(*made);
    part.SetNames("U" + std::to_string(p), "U" + std::to_string(p));
    // The remainder is at most nx - 5, so a part 3 wide ends inside the board. Places repeat: with
    // nx = ny = 100 part 96 lands on part 0.
    part.PositionX = (p * 7) % (nx - 4), part.PositionY = (p * 13) % (ny - 4);
    part.WidthX = 3, part.WidthY = 3, part.WidthZ = 2;
    part.ParameterCAP = 5, part.ParameterHEAT = 0.1;
    doc.Layers[0]->AttachObject(std::move(made));
  }
}

void BM_WriteSolverInput(benchmark::State& state) {
  QuietHost host;
  // The host is a local object, so it must be unset before the function returns.
  SetHost(&host);
  Document doc;
  const int n = static_cast<int>(state.range(0));
  BuildBoard(doc, n, n, 4, 500);
  const auto folder = std::filesystem::temp_directory_path() / "kalvo-bench-input";
  std::filesystem::create_directories(folder);
  const std::string s = (folder / "bench.s").string();
  Messages said;
  for (auto _ : state) WriteSolverInput(doc, s, SolverInputOptions{1, 2, false}, said);
  state.counters["cells"] = static_cast<double>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) * (doc.MeshZ.size() - 1);
  std::filesystem::remove_all(folder);
  SetHost(nullptr);
}
// 100 x 100 x 10 and 320 x 320 x 10 grid cells (about 1,000,000).
BENCHMARK(BM_WriteSolverInput)->Arg(100)->Arg(320)->Unit(benchmark::kMillisecond);

// The same board with 1,000, 10,000 and 100,000 components: writing the solver input
// grows with the number of objects, not with its square.
void BM_WriteSolverInputComponents(benchmark::State& state) {
  QuietHost host;
  SetHost(&host);
  Document doc;
  const int parts = static_cast<int>(state.range(0));
  // The mesh stays at 300 x 300 x 10 cells for each size, so a change in time comes from the
  // components.
  BuildBoard(doc, 300, 300, 4, parts);
  const auto folder = std::filesystem::temp_directory_path() / "kalvo-bench-components";
  std::filesystem::create_directories(folder);
  const std::string s = (folder / "bench.s").string();
  Messages said;
  for (auto _ : state) WriteSolverInput(doc, s, SolverInputOptions{1, 2, false}, said);
  state.counters["components"] = parts;
  // The inverted rate is time / (iterations * parts): 2 s for 100,000 components shows as 20
  // microseconds. It stays about level while the growth is linear.
  state.counters["s_per_component"] =
      benchmark::Counter(parts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
  SetHost(nullptr);
}
BENCHMARK(BM_WriteSolverInputComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
