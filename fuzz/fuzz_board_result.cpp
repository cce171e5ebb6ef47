// Arbitrary bytes as a board result file: the reader ends with a result or a clean
// failure that leaves no result. Read from memory in small blocks, so that the fields
// cross block ends.
#include <cstdlib>
#include <string_view>

#include "model/messages.h"
#include "run/board_result_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResultCellField field;
  Messages said;
  if (ReadBoardResultBytes(bytes, "T.pcb", field, said, 64) != ResultReadStatus::Ok && field.ResultLinesX != 0) {
    std::abort();
  }
  return 0;
}
