// Converting a copper layer with large pours: reading the RS-274X file, scan-filling
// its areas and writing the ".gbf" file, and the scan fill of one large pour alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/gerber_import.h"
#include "model/number_format.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 100 x 100 mm layer in 4.6 mm format of about `bytes` bytes: two pours whose
// outlines wave along their edges (fractured single contours, as PCB tools write
// them), round pads and tracks between them.
std::string CopperPourLayer(std::size_t bytes) {
  std::string text = "%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\n%ADD10C,0.250000*%\n%ADD11C,1.200000*%\n";
  auto coordinate = [](double mm) { return FormatText("%d", static_cast<int>(std::lround(mm * 1e6))); };
  auto pour = [&](double x0, double y0, double w, double h, int perSide) {
    text += "G36*\n";
    // Lower edge, right edge, wavy upper edge, left edge.
    text += "X" + coordinate(x0) + "Y" + coordinate(y0) + "D02*\nG01*\n";
    text += "X" + coordinate(x0 + w) + "Y" + coordinate(y0) + "D01*\n";
    for (int k = 0; k <= perSide; ++k) {
      const double x = x0 + w - w * k / perSide;
      const double y = y0 + h - 0.5 - 0.4 * std::sin(k * 0.37) * std::sin(k * 0.011);
      text += "X" + coordinate(x) + "Y" + coordinate(y) + "D01*\n";
    }
    text += "X" + coordinate(x0) + "Y" + coordinate(y0) + "D01*\nG37*\n";
  };
  const std::size_t pourBytes = bytes * 3 / 4;
  const int perPour = static_cast<int>(pourBytes / 2 / 28);
  pour(2, 2, 96, 45, perPour);
  pour(2, 53, 96, 45, perPour);
  text += "D11*\n";
  for (int i = 0; text.size() < bytes; ++i) {
    const double x = 3 + (i * 7.31) - 94 * std::floor((i * 7.31) / 94);
    const double y = 47.5 + 5 * std::sin(i * 0.7);
    text += "X" + coordinate(x) + "Y" + coordinate(y) + "D03*\n";
    if (i % 2 == 0) {
      text += "D10*\nX" + coordinate(x) + "Y" + coordinate(y) + "D02*\n";
      text += "X" + coordinate(x + 2) + "Y" + coordinate(y + 1) + "D01*\nD11*\n";
    }
  }
  text += "M02*\n";
  return text;
}

struct LayerFile {
  explicit LayerFile(std::size_t bytes) {
    char name[] = "/tmp/kalvo-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = std::string(name) + ".gbr";
    std::ofstream(path, std::ios::binary) << CopperPourLayer(bytes);
    std::filesystem::remove(name);
  }
  ~LayerFile() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".gbf");
  }
  std::string path;
};

void BM_ConvertCopperPourLayer(benchmark::State& state) {
  const LayerFile layer(static_cast<std::size_t>(state.range(0)));
  Messages messages;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertGerberToGbf(layer.path, layer.path + ".gbf", messages));
    messages.clear();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(layer.path)));
}
BENCHMARK(BM_ConvertCopperPourLayer)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

// The fill of one pour with 100,000 boundary segments, at the strip height the
// readers use for a 100 mm board.
void BM_ScanFillPour(benchmark::State& state) {
  Gm2DDrawing drawing;
  drawing.Init();
  auto* area = drawing.Add(std::make_unique<Gm2DArea>());
  const int n = static_cast<int>(state.range(0));
  auto point = [&](int k) {
    const double t = 2 * kPi * k / n;
    const double r = 0.04 + 0.002 * std::sin(37 * t);
    return Gm2DPoint{0.05 + r * std::cos(t), 0.05 + r * std::sin(t), 0, 0};
  };
  for (int k = 0; k < n; ++k) {
    auto s = std::make_unique<Gm2DSegment>();
    s->Start = point(k);
    s->End = point(k + 1);
    s->Parent = area;
    area->AddBoundary(drawing.Add(std::move(s)));
  }
  for (auto _ : state) {
    area->Strips.clear();
    area->ScanFill(0.001, kNonzeroFillLevel);
    benchmark::DoNotOptimize(area->Strips.data());
  }
  state.counters["strips"] = static_cast<double>(area->Strips.size());
}
BENCHMARK(BM_ScanFillPour)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
