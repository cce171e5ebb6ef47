// Arbitrary bytes as an Excellon drill file, read with several digit settings and
// converted into a ".gbf" file.
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/import_fuzz_support.h"
#include "import/gerber_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (int digits : {0, 3, 4, -2}) {
    CGerberImport import;
    import.drillDigits = digits;
    std::istringstream in(bytes);
    import.ReadExcellon(in, "fuzz.drl");
  }
  ScratchFile source(data, size, ".drl");
  if (!source.ok()) return 0;
  const std::string out = source.path() + ".gbf";
  Messages messages;
  ConvertDrillToGbf(source.path(), out, 4, messages);
  unlink(out.c_str());
  return 0;
}
