// Arbitrary bytes as an Excellon drill file, read with several digit settings and
// converted into a ".gbf" file.
#include <cstdint>

#include "fuzz/import_fuzz_support.h"
#include "import/gerber_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  ScratchFile source(data, size, ".drl");
  if (!source.ok()) return 0;
  for (int digits : {0, 3, 4, -2}) {
    CGerberImport import;
    import.drillDigits = digits;
    import.ReadExcellon(source.path());
  }
  const std::string out = source.path() + ".gbf";
  ConvertDrillToGbf(source.path(), out, 4);
  unlink(out.c_str());
  return 0;
}
