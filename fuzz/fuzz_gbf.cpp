// Arbitrary bytes as a ".gbf" drawing file: re-read as a conversion source, dumped
// record by record, and written out again.
#include <cstdint>
#include <vector>

#include "fuzz/import_fuzz_support.h"
#include "import/gbf_records.h"
#include "import/gerber_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  ScratchFile source(data, size, ".gbf");
  if (!source.ok()) return 0;
  std::vector<GbfRecord> records;
  ReadGbfRecords(source.path(), records);
  for (const GbfRecord& r : records) FormatGbfRecord(r);
  const std::string out = source.path() + ".out.gbf";
  Messages messages;
  ConvertGerberToGbf(source.path(), out, messages);
  unlink(out.c_str());
  return 0;
}
