// Arbitrary lines through the token and comma-field splitters: counts agree with the
// fields found, positions stay inside the line.
#include <cstdint>
#include <string>

#include "model/text_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const int tokens = GetToken(line, -1, nullptr, 0);
  for (int n = 0; n <= tokens && n < 64; ++n) {
    std::string out;
    const int at = GetToken(line, n, &out, 16);
    if (at > static_cast<int>(line.size())) __builtin_trap();
    if ((n == tokens) != (GetToken(line, n, nullptr, 0) < 0)) __builtin_trap();
  }
  const int fields = GetCsvField(line, -1, nullptr, 0);
  for (int n = 0; n < fields && n < 64; ++n) {
    std::string out;
    if (GetCsvField(line, n, &out, 16) > static_cast<int>(line.size())) __builtin_trap();
    if (out.size() > line.size()) __builtin_trap();
  }
  InsertSuffixBeforeExtension(line, "_x");
  IsAllDigits(line);
  return 0;
}
