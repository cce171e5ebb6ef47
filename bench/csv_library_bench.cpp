// The CSV parts library: reading a maker's table of 10,000 rows, and the lists the
// library dialog fills from it (value groups of a filter column, the part list of one
// value with a search text).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "library/csv_library.h"
#include "model/text_codec.h"

namespace {

std::string Table(int rows) {
  std::string text = "partname,reference,maker,package,x,y,z,thermal_conductivity,theta_jc,theta_jb\r\n";
  for (int r = 0; r < rows; ++r) {
    text += "PART-" + std::to_string(r) + ",U,メーカー" + std::to_string(r % 17) + ",\"QFP," + std::to_string(r % 40) +
            "\",5.2,5.2,1.4,12.5,20,8\r\n";
  }
  return Utf8ToCp932(text);
}

void BM_CsvLibraryLoad(benchmark::State& state) {
  const std::string bytes = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CsvLibrary lib;
    lib.LoadBytes(bytes);
    benchmark::DoNotOptimize(lib.RowCount());
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_CsvLibraryLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CsvLibraryFilter(benchmark::State& state) {
  CsvLibrary lib;
  lib.LoadBytes(Table(static_cast<int>(state.range(0))));
  std::vector<std::string> parts;
  for (auto _ : state) {
    const std::vector<CsvLibrary::ValueGroup> groups = lib.ValueList("maker", "All");
    lib.PartList("maker", {groups[3].value}, "All", "part-1", parts);
    benchmark::DoNotOptimize(parts.size());
  }
}
BENCHMARK(BM_CsvLibraryFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
