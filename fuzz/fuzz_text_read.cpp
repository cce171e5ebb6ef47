// Arbitrary bytes through every text reader: whole-file decoding in each encoding and
// line-by-line reading.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/scratch_place.h"
#include "model/text_codec.h"
#include "model/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Codes 0 to 3 each decode the same bytes, and the resulting text goes back through the encoder
  // under the same code, whatever the decoder made of malformed input.
  for (int code = 0; code <= 3; ++code) {
    const std::string text = DecodeToWideText(code, bytes);
    EncodeWideText(code, text);
  }
  Utf8ToCp932(bytes);

  std::string path = ScratchPattern("kalvo-fuzz-text-");
  const int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) size = 0;
  close(fd);
  std::string whole;
  ReadWholeTextFile(whole, path);
  int code = 0;
  // The open call fills in code before the second condition tests it. UTF-16BE input skips the
  // line reader and is covered by the whole-file read above.
  if (FilePtr f = OpenTextFileSkipBom(path, code); f && code != kEncodingUtf16BE) {
    std::string line;
    while (ReadEncodedLineTrimmed(line, f.get(), code)) {
    }
  }
  unlink(path.c_str());
  return 0;
}
