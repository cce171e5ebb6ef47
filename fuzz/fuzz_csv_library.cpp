// Arbitrary bytes as a CSV parts library: decoding, lines and fields, and every list
// the library dialog fills from it (filter columns, value groups, the part list with
// and without a search, the proposal for the listed parts).
#include <cstdint>
#include <string>
#include <vector>

#include "library/csv_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CsvLibrary lib;
  lib.LoadBytes(std::string(reinterpret_cast<const char*>(data), size));
  std::size_t total = 0;
  for (const std::string& column : lib.FilterColumns("All")) {
    const std::vector<CsvLibrary::ValueGroup> groups = lib.ValueList(column, "All");
    std::vector<std::string> parts;
    for (const char* search : {"", "a"}) {
      if (lib.PartList(column, {groups.back().value}, "All", search, parts)) total += parts.size();
    }
    if (parts.size() > 4) parts.resize(4);
    total += lib.Propose(parts).reference.size();
  }
  for (int c = -1; c <= static_cast<int>(lib.ColumnNames().size()); ++c)
    total += lib.Value(c, lib.RowCount() - 1).size();
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
