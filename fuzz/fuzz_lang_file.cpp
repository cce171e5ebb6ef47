// Arbitrary bytes as a ".lang" replacement file and as table source text.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz/scratch_place.h"
#include "shell/language_table.h"

// Parses the bytes as source text, looks up each resulting key, then passes the same bytes through
// a temporary file to the same table's replacement loader, which therefore meets whatever entries
// the source left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LanguageTable table;
  table.AppendSource(bytes);
  for (const auto& entry : table.entries()) table.Translate(entry.key, 0);

  std::string path = ScratchPattern("kalvo-fuzz-lang-");
  const int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  // After a short write the load is skipped, yet the file is still removed.
  if (written && table.LoadReplacementFile(path)) table.Translate("$CANCEL", 1);
  unlink(path.c_str());
  return 0;
}
