// A 1 m x 1 m board at a mesh width whose grid would need about 20 GB: the analysis
// grid is refused from its line counts, before any array is sized from its cells.
#include <benchmark/benchmark.h>

#include "model/document.h"
#include "model/host.h"
#include "model/object_factory.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "solver/memory_budget.h"

namespace {

class RefusalHost : public Host {
 public:
  MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons) override {
    message = text;
    return MsgAnswer::Ok;
  }
  void Log(int, const std::string&) override {}
  std::string message;
};

void BM_RefuseTwentyGigabyteGrid(benchmark::State& state) {
  RefusalHost host;
  SetHost(&host);
  Document doc;
  doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 1000;
  doc.Settings.MeshWidth = 0.25;
  for (int l = 0; l < 2; ++l) {
    auto layer = std::make_unique<CObjLayer>();
    layer->PositionZmax = -1.6 * l;
    layer->WidthHaisenZ = 0.035;
    layer->WidthZetuenZ = l == 0 ? 1.565 : 0;
    auto base = MakeBoardObject(tags::kWiringArea);
    base->PositionZ = layer->PositionZmax - 0.035;
    base->WidthX = base->WidthY = 1000, base->WidthZ = 0.035;
    layer->AttachObject(std::move(base));
    doc.Layers.push_back(std::move(layer));
  }
  // Less than the grid needs, whatever this machine has free.
  SetMemoryCap(16ull << 30);
  bool refused = true;
  Messages said;
  for (auto _ : state) {
    GetRunState().Reset();
    said.clear();
    refused = !BuildMeshGrid(doc, said) && refused;
  }
  SetMemoryCap(0);
  if (!refused || host.message.find("The board needs") == std::string::npos) state.SkipWithError("not refused");
  // "The board needs N cells at the mesh size 0.25 mm, about X GB of memory, ..."
  state.SetLabel(host.message.substr(0, host.message.find(", more")));
  SetHost(nullptr);
}
BENCHMARK(BM_RefuseTwentyGigabyteGrid)->Unit(benchmark::kMillisecond);

}  // namespace
