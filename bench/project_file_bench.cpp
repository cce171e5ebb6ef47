// Saving and loading a large board: every edit in result mode ends in an undo
// snapshot, which saves the whole project and compares it with the last one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "model/document.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/project_file.h"
#include "model/property_io.h"

namespace {

// Four layers with their base objects, `parts` components on the first layer and a
// cooling part over the first ten of them.
void BuildBoard(Document& doc, int parts) {
  for (int i = 0; i < 4; ++i) {
    auto layer = std::make_unique<CObjLayer>();
    layer->LayerName = "L" + std::to_string(i + 1);
    layer->WidthHaisenZ = 0.035;
    doc.Layers.push_back(std::move(layer));
  }
  doc.RenumberLayers();
  doc.Settings.CurLayer = 0;
  GetModelState().BulkCreation = true;
  for (auto& layer : doc.Layers) layer->UpdateCoverageCaption(doc);
  for (int i = 0; i < parts; ++i) {
    CPartObj* part = CObjLayer::CreateObject(doc, *doc.Layers[0], "PART");
    part->LongName = "U" + std::to_string(i);
    part->PositionX = (i % 50) * 3.0;
    part->PositionY = (i / 50) * 3.0;
  }
  CObjLayer::CreateObject(doc, *doc.Layers[0], "COOL")->WidthX = 30;
  GetModelState().BulkCreation = false;
}

std::string TempFolder() {
  char folder[] = "/tmp/kalvo-bench-project-XXXXXX";
  return mkdtemp(folder) ? folder : "/tmp";
}

void BM_SaveProject(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  Document doc;
  BuildBoard(doc, static_cast<int>(state.range(0)));
  const std::string folder = TempFolder();
  const std::string path = folder + "/board.kalvo";
  Messages messages;
  for (auto _ : state) benchmark::DoNotOptimize(SaveProject(doc, path, messages));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The text alone, before its conversion to CP932 and the file write.
void BM_ProjectText(benchmark::State& state) {
  Document doc;
  BuildBoard(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ProjectText(doc));
}
BENCHMARK(BM_ProjectText)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  Document doc;
  BuildBoard(doc, static_cast<int>(state.range(0)));
  const std::string folder = TempFolder();
  const std::string path = folder + "/board.kalvo";
  Messages messages;
  SaveProject(doc, path, messages);
  for (auto _ : state) {
    Document loaded;
    benchmark::DoNotOptimize(LoadProject(loaded, path, messages));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadProject)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The keys of a wiring polygon whose loop declares `range(0)` vertices and holds none:
// a declared count must cost nothing until vertices come.
void BM_ReadPolygonDeclaringVertices(benchmark::State& state) {
  Document doc;
  BuildBoard(doc, 0);
  const std::string declared = std::to_string(state.range(0));
  CPartObj* pol = CObjLayer::CreateObject(doc, *doc.Layers[0], "POL");
  for (auto _ : state) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"num_GRP", "1"},
                                     std::pair<std::string, std::string>{"num_POL", declared}}) {
      PropertyIo io = PropertyIo::Reader(key, value);
      pol->ReadWriteProperty(io);
    }
  }
}
BENCHMARK(BM_ReadPolygonDeclaringVertices)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Every cut of the four-layer example (each length from 0 to the whole file) loaded
// as a project: each must end with the whole model or with a message. The counters
// say how many ended each way; "silent" (a changed model and no word) must stay 0.
void BM_ProjectTruncationSweep(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  const std::string example = KALVO_SOURCE_DIR "/examples/four_layer.kalvo";
  std::ifstream in(example, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Messages messages;
  Document whole;
  LoadProject(whole, example, messages);
  const std::string wholeText = ProjectText(whole);
  const std::string folder = TempFolder();
  const std::string path = folder + "/cut.kalvo";
  double told = 0, full = 0, silent = 0;
  for (auto _ : state) {
    told = full = silent = 0;
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(length));
      Document doc;
      messages.clear();
      const bool loaded = LoadProject(doc, path, messages);
      if (!messages.empty()) ++told;
      else if (loaded && ProjectText(doc) == wholeText) ++full;
      else ++silent;
    }
  }
  state.counters["cuts"] = static_cast<double>(bytes.size() + 1);
  state.counters["told"] = told;
  state.counters["whole"] = full;
  state.counters["silent"] = silent;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProjectTruncationSweep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
