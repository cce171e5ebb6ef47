#include "model/terminal_text.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned code, bool wide) {
  char hex[12];
  std::snprintf(hex, sizeof hex, wide ? "\\u%04X" : "\\x%02X", code);
  out += hex;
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
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
