// An IDF board of 5,000 placements: reading the board and library files, preparing
// the data, and building the board (outline object, one part per placement, the
// hole artwork) on four layers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "import/idf_board.h"
#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "model/document.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/number_format.h"
#include "model/undo_history.h"
#include "run/mesh_grid.h"

namespace {

constexpr int kPlacements = 5000;
constexpr int kOutlines = 60;
constexpr int kHoles = 5000;

// A board file in millimetres up to its outline's thickness.
constexpr char kOutlineStart[] =
    ".HEADER\nBOARD_FILE 3.0 \"bench\" 2020/01/01.00:00:00 1\n\"bench\" MM\n.END_HEADER\n"
    ".BOARD_OUTLINE UNOWNED\n1.6\n";

// A 400 x 300 mm board with rounded corners and two cut-outs, parts on a grid on
// both sides at every quarter turn and at 45 degrees, holes between them.
std::string BoardFile() {
  std::string text =
      std::string(kOutlineStart) +
      "0 5 0 0\n0 395 0 0\n0 400 5 90\n0 400 295 0\n0 395 300 90\n0 5 300 0\n0 0 295 90\n0 0 5 0\n0 5 0 90\n"
      "1 100 100 0\n1 120 100 0\n1 120 110 0\n1 100 110 0\n1 100 100 0\n"
      "2 300 200 0\n2 303 200 360\n.END_BOARD_OUTLINE\n.DRILLED_HOLES\n";
  for (int j = 0; j < kHoles; ++j) {
    text += FormatText("0.4 %.3f %.3f PTH BOARD VIA ECAD\n", 2.5 + (j % 100) * 3.95, 2.5 + (j / 100) * 5.9);
  }
  text += ".END_DRILLED_HOLES\n.PLACEMENT\n";
  for (int i = 0; i < kPlacements; ++i) {
    text += FormatText("\"PKG_%d\" \"PN%d\" U%d\n", i % kOutlines, i % kOutlines, i + 1);
    text += FormatText("%.3f %.3f 0.000 %d %s ECAD\n", 4 + (i % 80) * 4.9, 4 + (i / 80) * 4.6,
                       (i % 5) * 45 + ((i % 5) == 4 ? 90 : 0), i % 3 ? "TOP" : "BOTTOM");
  }
  return text + ".END_PLACEMENT\n";
}

// Rectangles with chamfered corners, every tenth a round part.
std::string LibraryFile() {
  std::string text = ".HEADER\nLIBRARY_FILE 3.0 \"bench\" 2020/01/01.00:00:00 1\n.END_HEADER\n";
  for (int k = 0; k < kOutlines; ++k) {
    const double w = 0.5 + (k % 7) * 0.3, h = 0.3 + (k % 5) * 0.2;
    text += FormatText(".ELECTRICAL\n\"PKG_%d\" \"PN%d\" MM %.2f\n", k, k, 0.5 + (k % 4) * 0.8);
    if (k % 10 == 0) {
      text += FormatText("0 0 0 0\n0 %.3f 0 360\n", w);
    } else {
      text += FormatText("0 %.3f %.3f 0\n0 %.3f %.3f 0\n0 %.3f %.3f 0\n0 %.3f %.3f 0\n0 %.3f %.3f 0\n0 %.3f %.3f 0\n",
                         -w, -h, w - 0.1, -h, w, -h + 0.1, w, h, -w, h, -w, -h);
    }
    text += "PROP POWER 0.1\n.END_ELECTRICAL\n";
  }
  return text;
}

struct TempFile {
  explicit TempFile(const std::string& text, const char* extension) {
    std::string name = std::string("/tmp/kalvo-bench-XXXXXX") + extension;
    const int fd = mkstemps(name.data(), 4);
    if (fd >= 0) close(fd);
    path = name;
    std::ofstream(path) << text;
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string path;
};

void FourLayers(Document& doc) {
  double z = 0;
  for (int i = 0; i < 4; ++i) {
    doc.Layers.push_back(std::make_unique<CObjLayer>());
    CObjLayer& layer = *doc.Layers.back();
    layer.PositionZmax = z;
    layer.WidthHaisenZ = 0.035;
    layer.WidthZetuenZ = i < 3 ? 0.5 : 0;
    z -= layer.WidthHaisenZ + layer.WidthZetuenZ;
  }
  doc.RenumberLayers();
  doc.NameLayers();
  doc.Settings.CurLayer = 0;
  doc.Settings.Dialog_LayerNum = 4;
}

// Reads the board file (and the library file, when given), prepares the data, and
// builds the board on four layers: what every import below does up to the grid.
void ImportIdfBoard(IdfData& idf, Document& doc, Messages& messages, const std::string& boardPath,
                    const std::string& libraryPath = "") {
  idf.IdfBoardPath = boardPath;
  idf.IdfLibraryPath = libraryPath;
  ReadIdf(idf, boardPath, false, messages);
  if (!libraryPath.empty()) ReadIdf(idf, libraryPath, true, messages);
  BuildIdfObjects(idf, messages);
  doc.Settings.Dialog_LayerDX = idf.IDFsizeEX;
  doc.Settings.Dialog_LayerDY = idf.IDFsizeEY;
  TakeIdfIntoBoard(doc, idf);
  FourLayers(doc);
  BuildIdfBoard(doc, idf, messages);
}

// The whole import: both files read, the data prepared, the board built; with and
// without the 5,000 drilled holes as hole artwork (polygons and coverage bitmap).
void BM_IdfImport5000Placements(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  const TempFile board(BoardFile(), ".emn"), library(LibraryFile(), ".emp");
  int parts = 0;
  for (auto _ : state) {
    IdfData idf;
    idf.IdfDrillAsVias = static_cast<int>(state.range(0));
    Document doc;
    Messages messages;
    ImportIdfBoard(idf, doc, messages, board.path, library.path);
    parts = 0;
    for (const auto& layer : doc.Layers) parts += layer->GetObjectCount();
  }
  state.counters["objects"] = parts;
}
BENCHMARK(BM_IdfImport5000Placements)->ArgName("holes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Reading and preparing alone.
void BM_IdfRead5000Placements(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  const TempFile board(BoardFile(), ".emn"), library(LibraryFile(), ".emp");
  for (auto _ : state) {
    IdfData idf;
    Messages messages;
    ReadIdf(idf, board.path, false, messages);
    ReadIdf(idf, library.path, true, messages);
    BuildIdfObjects(idf, messages);
    benchmark::DoNotOptimize(idf.IdfPlaceX.data());
  }
}
BENCHMARK(BM_IdfRead5000Placements)->Unit(benchmark::kMillisecond);

// A board outline of `points` points: a circle of 200 mm with a notch, as fine arcs
// make it, and two cut-outs, a square and a circle.
std::string DenseOutlineBoardFile(int points) {
  std::string text = kOutlineStart;
  for (int i = 0; i <= points; ++i) {
    const double angle = 2 * 3.14159265358979323846 * (i % points) / points;
    const double radius = i % points > points / 100 && i % points < points / 50 ? 90 : 100;
    text += FormatText("0 %.6f %.6f 0\n", 100 + radius * std::cos(angle), 100 + radius * std::sin(angle));
  }
  text += "1 60 60 0\n1 80 60 0\n1 80 80 0\n1 60 80 0\n1 60 60 0\n2 140 140 0\n2 150 140 360\n";
  return text + ".END_BOARD_OUTLINE\n";
}

// What the import of such a board costs until the first grid: reading, preparing (the
// preview's triangles), the board outline object built, and the grid built on it (which
// marks the cells outside the outline). The window waits for all of it.
void BM_IdfImportDenseOutline(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  const TempFile board(DenseOutlineBoardFile(static_cast<int>(state.range(0))), ".emn");
  for (auto _ : state) {
    IdfData idf;
    Document doc;
    Messages messages;
    ImportIdfBoard(idf, doc, messages, board.path);
    BuildMeshGrid(doc, messages);
    benchmark::DoNotOptimize(doc.MeshX.data());
  }
  state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdfImportDenseOutline)
    ->ArgName("points")
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

// The undo history after the import of such a board: the step the import makes (the
// project composed, saved as the scratch file and kept as a snapshot), and a step after
// a change the project file does not hold (a selection), which keeps nothing.
void BM_IdfUndoStepsDenseOutline(benchmark::State& state) {
  GetModelState().QuietLog = 1;
  const TempFile board(DenseOutlineBoardFile(static_cast<int>(state.range(0))), ".emn");
  IdfData idf;
  Document doc;
  Messages messages;
  ImportIdfBoard(idf, doc, messages, board.path);
  char folder[] = "/tmp/kalvo-bench-undo-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no work folder");
    return;
  }
  doc.WorkFolder = std::string(folder) + "/";
  double changed = 0, unchanged = 0;
  for (auto _ : state) {
    UndoHistory history;
    const auto start = std::chrono::steady_clock::now();
    history.TakeSnapshot(doc, messages);
    const auto middle = std::chrono::steady_clock::now();
    history.TakeSnapshot(doc, messages);
    const auto end = std::chrono::steady_clock::now();
    changed += std::chrono::duration<double, std::milli>(middle - start).count();
    unchanged += std::chrono::duration<double, std::milli>(end - middle).count();
  }
  std::filesystem::remove_all(folder);
  state.counters["import step ms"] = changed / state.iterations();
  state.counters["unchanged step ms"] = unchanged / state.iterations();
}
BENCHMARK(BM_IdfUndoStepsDenseOutline)->ArgName("points")->Arg(300000)->Unit(benchmark::kMillisecond);

// Counts what reaches the message pane.
class PaneCounter : public Host {
 public:
  PaneCounter() { SetHost(this); }
  ~PaneCounter() override { SetHost(nullptr); }
  void Log(int mode, const std::string&) override { lines += mode != 2; }
  int lines = 0;
};

// A plain circle of `points` points rounded to the file's six decimals: the same import
// until the first grid, with what it says in the message pane counted.
void BM_IdfImportRoundedCircle(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::string text = kOutlineStart;
  for (int i = 0; i <= points; ++i) {
    const double angle = 2 * 3.14159265358979323846 * (i % points) / points;
    text += FormatText("0 %.6f %.6f 0\n", 50 + 50 * std::cos(angle), 50 + 50 * std::sin(angle));
  }
  const TempFile board(text + ".END_BOARD_OUTLINE\n", ".emn");
  PaneCounter pane;
  GetModelState().QuietLog = 0;
  for (auto _ : state) {
    pane.lines = 0;
    IdfData idf;
    Document doc;
    Messages messages;
    ImportIdfBoard(idf, doc, messages, board.path);
    BuildMeshGrid(doc, messages);
    benchmark::DoNotOptimize(doc.MeshX.data());
  }
  state.counters["pane lines"] = pane.lines;
}
BENCHMARK(BM_IdfImportRoundedCircle)->ArgName("points")->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
