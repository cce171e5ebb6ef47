// Arbitrary bytes through the record routines of the result files: the head, then
// keys with their items passed over, then the same bytes read as items of numbers.
// Every routine must end with a value or FldError, never overrun or loop.
#include "fuzz/result_file_input.h"
#include "run/fld_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInputFile input(data, size, "records.fld");
  CBufferedFile file;
  if (!input.ok() || !file.Open(input.path(), 3, 64)) return 0;
  try {
    FldReadHead(file);
    while (TrimTrailingBlanks(FldReadTextRecord(file)) != "DataEnd") FldSkipItems(file);
  } catch (const FldError&) {
  }
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  for (int pass = 0; pass < 2; ++pass) {
    file.Seek(0);
    try {
      for (;;) {
        if (pass == 0) FldReadInts(file, ints, 4096);
        else FldReadReals(file, reals, 4096);
        FldReadHeaderAndInt(file);
        FldReadRealRecord(file);
      }
    } catch (const FldError&) {
    }
  }
  return 0;
}
