// The whole rebuild of the model tree as the pane does it after an edit, in the real
// control: the layer stack, the rows of the board collected and built, their labels
// measured with the control's font, the model's states applied and the visible rows
// painted into the back buffer. Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>

#include "gui/widgets/color_check_tree.h"
#include "shell/app_state.h"
#include "shell/language_table.h"
#include "shell/model_tree.h"
#include "shell/shell_host.h"
#include "bench/model_tree_board.h"
#include "model/document.h"
#include "run/layer_stack.h"

namespace {

// range(0): parts; range(1): 1 for the first build of a control, whose label widths
// are not known yet (a board just loaded), 0 for the rebuild after an edit.
void RebuildInControl(benchmark::State& state) {
  LanguageTable table;
  table.LoadBuiltIn();
  ShellHost host(table, 1);
  SetHost(&host);
  GetModelState().QuietLog = 1;
  Document doc;
  BuildModelTreeBoard(doc, static_cast<int>(state.range(0)));
  const bool firstBuild = state.range(1) != 0;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "model tree", wxDefaultPosition, wxSize(320, 640));
  CWndColorCheckTree* tree = nullptr;
  const auto newControl = [&] {
    if (tree) tree->Destroy();
    tree = new CWndColorCheckTree(frame, 1.0, FontFacesFor(1));
    tree->SetSize(frame->GetClientSize());
  };
  newControl();
  frame->Show();
  wxTheApp->Yield(true);
  for (auto _ : state) {
    if (firstBuild) {
      state.PauseTiming();
      newControl();
      state.ResumeTiming();
    }
    UpdateLayerStack(doc);
    tree->tree().SetItems(CollectModelTreeItems(doc), true);
    ApplyModelStates(doc, tree->tree());
    tree->Redraw();
  }
  state.counters["rows"] = tree->tree().root()->CountNodes();
  frame->Destroy();
  wxTheApp->Yield(true);
  GetModelState().QuietLog = 0;
  SetHost(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int wxArgc = 1;
  char name[] = "kalvo_tree_bench";
  char* wxArgv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  benchmark::RegisterBenchmark("ModelTree/RebuildInControl", RebuildInControl)
      ->ArgNames({"parts", "first"})
      ->Args({1000, 0})
      ->Args({10000, 0})
      ->Args({10000, 1})
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}
