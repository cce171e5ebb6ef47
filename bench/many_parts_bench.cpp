// The whole calculation of a board with many components: 5,000, 20,000 and 100,000 heated
// parts of 1 x 1 mm spread over the same 320 x 320 mm one-layer board at a mesh of 1 mm,
// so that the grid (about 410,000 cells) is the same for all and only the number of
// components grows: the grid, the solver input, the solver (its regions and conditions
// are named by part) and the readers should all grow with it no faster than linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/layer_stack.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"

namespace {

constexpr int kBoardSide = 320;

class QuietHost : public Host {
 public:
  void Log(int, const std::string&) override {}
  MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons) override {
    message = text;
    return MsgAnswer::Ok;
  }
  std::string message;
};

// The one-part example grown to the board and `parts` copies of its component, the
// k-th at the (k * stride)-th place of the board's 1 mm lattice.
bool BuildBoard(Document& doc, int parts) {
  Messages messages;
  if (!LoadProject(doc, KALVO_SOURCE_DIR "/examples/one_part.kalvo", messages)) return false;
  doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = kBoardSide;
  doc.Settings.MeshWidth = 1;
  CObjLayer& layer = *doc.Layers[0];
  const CPartObj* model = nullptr;
  for (const auto& object : layer.Objects)
    if (object->HasTag(tags::kPart)) model = object.get();
  if (!model) return false;
  const std::unique_ptr<CPartObj> original = MakeBoardObject(tags::kPart);
  original->CopyValues(*model);
  layer.Objects.pop_back();  // the example's own component
  const int places = kBoardSide * kBoardSide;
  const int stride = places / parts;
  for (int k = 0; k < parts; ++k) {
    std::unique_ptr<CPartObj> part = MakeBoardObject(tags::kPart);
    part->CopyValues(*original);
    part->LongName = part->ShortName = "U" + std::to_string(k + 1);
    const int place = k * stride;
    part->PositionX = place % kBoardSide, part->PositionY = place / kBoardSide;
    part->WidthX = part->WidthY = part->WidthZ = 1;
    static_cast<CPartObj_Part&>(*part).ParameterHEAT = 0.001;
    layer.AttachObject(std::move(part));
  }
  UpdateLayerStack(doc);
  return true;
}

void BM_ManyPartsCalculation(benchmark::State& state) {
  QuietHost host;
  SetHost(&host);
  GetRunState().Reset();
  Document doc;
  char folder[] = "/tmp/kalvo-bench-parts-XXXXXX";
  if (!BuildBoard(doc, static_cast<int>(state.range(0))) || !mkdtemp(folder)) {
    state.SkipWithError("the board could not be made");
    SetHost(nullptr);
    return;
  }
  doc.WorkFolder = std::string(folder) + "/";
  for (auto _ : state) {
    if (!CalculateProject(doc, RunOptions()).Solved()) {
      state.SkipWithError(("the calculation failed: " + host.message).c_str());
      break;
    }
  }
  state.counters["parts"] = static_cast<double>(state.range(0));
  state.counters["cells"] = static_cast<double>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) * (doc.MeshZ.size() - 1);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  SetHost(nullptr);
}
BENCHMARK(BM_ManyPartsCalculation)
    ->ArgName("parts")
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
