// Arbitrary bytes as an RS-274X Gerber file: read with its areas filled, and converted
// into a ".gbf" file.
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/import_fuzz_support.h"
#include "import/gerber_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  {
    CGerberImport import;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    import.ReadRS274X(in, "fuzz.gbr", 0.000001);
  }
  ScratchFile source(data, size, ".gbr");
  if (!source.ok()) return 0;
  const std::string out = source.path() + ".gbf";
  Messages messages;
  ConvertGerberToGbf(source.path(), out, messages);
  unlink(out.c_str());
  return 0;
}
