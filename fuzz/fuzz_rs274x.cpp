// Arbitrary bytes as an RS-274X Gerber file, converted into a ".gbf" file.
#include <cstdint>

#include "fuzz/import_fuzz_support.h"
#include "import/gerber_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  ScratchFile source(data, size, ".gbr");
  if (!source.ok()) return 0;
  const std::string out = source.path() + ".gbf";
  ConvertGerberToGbf(source.path(), out);
  unlink(out.c_str());
  return 0;
}
