// Frame time of the board view: the four-layer example drawn in the model display
// and, after a calculation, in the result display, on whatever OpenGL the display
// offers (Mesa's software renderer under a virtual display). Needs a display: run it
// under xvfb-run.
//
//   kalvo_view_bench [benchmark options] [MESH_MM]
//
// MESH_MM sets the mesh width of the grid calculated (the four-layer example's own when
// not given); 0.33 gives the result display of a million cells.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/document.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "edit/board_edit_state.h"
#include "gui/view/gl_view.h"

namespace {

struct ViewBench {
  Document doc;
  BoardEditState edit;
  double meshWidth = 0;  // of the grid calculated and drawn; 0: the example's own
  wxFrame* frame = nullptr;
  CWndGL* view = nullptr;
  std::filesystem::path work;

  bool Open() {
    frame = new wxFrame(nullptr, wxID_ANY, "frame time", wxDefaultPosition, wxSize(820, 640));
    view = new CWndGL(frame, wxID_ANY, doc, edit, 1);
    frame->Show();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!view->IsShownOnScreen() && std::chrono::steady_clock::now() < deadline) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    Messages messages;
    if (!LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo", messages)) return false;
    work = std::filesystem::temp_directory_path() / ("kalvo_view_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    doc.WorkFolder = work.string() + "/";
    if (meshWidth > 0) doc.Settings.MeshWidth = meshWidth;
    view->SetStandardView(0, 0);
    std::vector<unsigned char> warm;
    return view->RenderOffscreen(800, 600, warm);
  }
  bool Calculate() {
    Messages said;
    return BuildMeshGrid(doc, said) && RunAnalysis(doc, RunOptions()).Solved();
  }
  ~ViewBench() {
    if (frame) frame->Destroy();
    if (!work.empty()) std::filesystem::remove_all(work);
  }
};

ViewBench* g_bench = nullptr;

void Frames(benchmark::State& state, int drawResult) {
  g_bench->doc.Settings.DrawResult = drawResult;
  std::vector<unsigned char> pixels;
  for (auto _ : state) {
    // Reading the frame back waits until it has been drawn.
    if (!g_bench->view->RenderOffscreen(800, 600, pixels)) state.SkipWithError("no OpenGL context");
    benchmark::DoNotOptimize(pixels.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int wxArgc = 1;
  char name[] = "kalvo_view_bench";
  char* wxArgv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  int status = 0;
  {
    ViewBench bench;
    if (argc > 1) bench.meshWidth = std::atof(argv[1]);
    g_bench = &bench;
    if (!bench.Open() || !bench.Calculate()) {
      std::fprintf(stderr, "the four-layer example could not be drawn and calculated\n");
      status = 1;
    } else {
      benchmark::RegisterBenchmark("BoardView/FourLayer/ModelDisplay", Frames, 0)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BoardView/FourLayer/ResultDisplay", Frames, 1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BoardView/FourLayer/ResultWithFluxArrows", Frames, 3)
          ->Unit(benchmark::kMillisecond);
      benchmark::RunSpecifiedBenchmarks();
    }
    g_bench = nullptr;
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return status;
}
