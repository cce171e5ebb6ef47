// Arbitrary bytes as an RS-274X Gerber file: read with its areas filled, and converted
// into a ".gbf" file, which never exceeds the drawing-file bound (also with bounds of
// the reader small enough for the fuzzer to reach them).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
  {
    CGerberImport import;
    import.maxGerberBytes = 4096;
    import.maxGerberOperations = 16;
    import.maxGerberEntities = 4096;
    import.maxGerberAperturePoints = 4096;
    import.maxGerberShapeWork = 100000;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    import.ReadRS274X(in, "fuzz.gbr", 0.000001);
    // However many entities one block would make, the drawing holds no more than the bound.
    if (import.WiringDrawing() && import.WiringDrawing()->GetEntityCount() > import.maxGerberEntities) std::abort();
  }
  ScratchFile source(data, size, ".gbr");
  if (!source.ok()) return 0;
  const std::string out = source.path() + ".gbf";
  Messages messages;
  ConvertGerberToGbf(source.path(), out, messages);
  std::error_code error;
  const std::uintmax_t written = std::filesystem::file_size(out, error);
  if (!error && written > static_cast<std::uintmax_t>(kMaxDrawingFileBytes)) std::abort();
  unlink(out.c_str());
  return 0;
}
