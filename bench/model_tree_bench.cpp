// The model tree after every edit: the rows of a board of many objects (an imported
// IDF board has thousands of parts on both sides) collected, built into the tree,
// measured and given their states from the model; and the model side of a click.
// Texts come from the built-in language table, as in the program.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "shell/color_tree.h"
#include "shell/language_table.h"
#include "shell/model_tree.h"
#include "shell/shell_host.h"
#include "bench/model_tree_board.h"
#include "model/document.h"

namespace {

struct TreeBench {
  LanguageTable table;
  std::unique_ptr<ShellHost> host;
  Document doc;
  ColorCheckTree tree;

  explicit TreeBench(int parts) {
    table.LoadBuiltIn();
    host = std::make_unique<ShellHost>(table, 1);
    SetHost(host.get());
    GetModelState().QuietLog = 1;
    BuildModelTreeBoard(doc, parts);
  }
  ~TreeBench() {
    GetModelState().QuietLog = 0;
    SetHost(nullptr);
  }

  // What RebuildModelTree does (the layer stack and the painting aside); labels
  // are measured at 7 pixels a character.
  void Rebuild() {
    tree.SetItems(CollectModelTreeItems(doc), true);
    int width = 0;
    tree.root()->MeasureText(width, 0, 20, [](const std::string& label) { return static_cast<int>(7 * label.size()); });
    ApplyModelStates(doc, tree);
  }
};

void BM_RebuildModelTree(benchmark::State& state) {
  TreeBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.Rebuild();
    benchmark::DoNotOptimize(bench.tree.root());
  }
  state.counters["nodes"] = bench.tree.root()->CountNodes();
}
BENCHMARK(BM_RebuildModelTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A click on a layer folder's label selects its thousands of objects; a click on its
// check box hides them.
void BM_ModelTreeClick(benchmark::State& state) {
  TreeBench bench(static_cast<int>(state.range(0)));
  bench.Rebuild();
  const int folder = bench.tree.root()->FindByText("Part.L1")->Id;
  for (auto _ : state) {
    bench.tree.ClickSelect(folder, -1, false, false);
    SelectObjectsFromTree(bench.doc, bench.tree, folder);
    bench.tree.ClickSelect(folder, 1, false, false);
    ApplyTreeChecks(bench.doc, bench.tree);
  }
}
BENCHMARK(BM_ModelTreeClick)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
