#include "model/terminal_text.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned code, bool wide) {
  char hex[12];
  std::snprintf(hex, sizeof hex, wide ? "\\u%04X" : "\\x%02X", code);
  out += hex;
}

// The code point of a three-byte UTF-8 sequence at `at` that reorders or breaks the
// text a terminal shows (0 for any other): the marks and overrides of bidirectional
// text U+200E, U+200F, U+202A..U+202E, U+2066..U+2069 and the separators U+2028, U+2029.
unsigned ReorderingCharacter(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE2) return 0;
  const unsigned code = ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(text[at + 2]) & 0x3Fu) | 0x2000u;
  if ((static_cast<unsigned char>(text[at + 1]) & 0xC0) != 0x80 ||
      (static_cast<unsigned char>(text[at + 2]) & 0xC0) != 0x80)
    return 0;
  if (static_cast<unsigned char>(text[at + 1]) > 0x81) return 0;
  const bool reorders =
      code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
  return reorders ? code : 0;
}

}  // namespace

std::string ShownOnTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      AppendEscaped(out, c, false);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F, the second set of control characters (a one-character CSI).
      AppendEscaped(out, static_cast<unsigned char>(text[++i]), true);
    } else if (const unsigned code = ReorderingCharacter(text, i)) {
      AppendEscaped(out, code, true);
      i += 2;
    } else if (c == 0xD8 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x9C) {
      AppendEscaped(out, 0x061C, true);  // the Arabic letter mark, a bidirectional mark too
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
