// The benchmarks run with the heap the programs themselves have (huge pages where the
// kernel gives them), so that what they time is what a user waits for.
#include <benchmark/benchmark.h>

#include "run/huge_page_heap.h"

int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
