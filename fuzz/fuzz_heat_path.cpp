// Arbitrary bytes as a heat-path file: the case index and the reader end with records
// or a clean failure that leaves none.
#include <cstdlib>

#include "fuzz/result_file_input.h"
#include "run/heat_path_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInputFile input(data, size, "T_01.hpt");
  if (!input.ok()) return 0;
  HeatPathResults results;
  Messages said;
  if (ReadHeatPathResult(input.path(), results, said) != ResultReadStatus::Ok && !results.PartsInfoList.empty()) {
    std::abort();
  }
  return 0;
}
