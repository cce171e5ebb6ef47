// Arbitrary bytes as a board result file: the reader ends with a result or a clean
// failure that leaves no result.
#include <cstdlib>

#include "fuzz/result_file_input.h"
#include "run/board_result_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInputFile input(data, size, "T.pcb");
  if (!input.ok()) return 0;
  ResultCellField field;
  if (ReadBoardResult(input.path(), field, 64) != ResultReadStatus::Ok && field.ResultLinesX != 0) {
    std::abort();
  }
  return 0;
}
