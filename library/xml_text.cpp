/*
 * Makes text fit to stand in XML and turns references in XML text back into characters. Escaping
 * repairs the UTF-8 first and then goes byte by byte. Decoding is a single pass that never rescans
 * its output, so "&amp;lt;" gives "&lt;" and not "<".
 */
#include "library/xml_text.h"

#include <cstdint>

#include "model/text_codec.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The characters a character reference may name in XML 1.0.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of a reference body ("#65", "#x41"); 0 when it names none.
std::uint32_t NumericReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  // Leading zeros count towards the eight digits.
  if (digits.empty() || digits.size() > 8) return 0;
  std::uint32_t value = 0;
  for (char d : digits) {
    int v = -1;
    if (d >= '0' && d <= '9') v = d - '0';
    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    if (v < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
    // Tested after each digit, so the next step starts from at most 0x10FFFF, and that times 16
    // plus 15 still fits 32 bits.
    if (value > 0x10FFFF) return 0;
  }
  return IsXmlChar(value) ? value : 0;
}

}  // namespace

std::string EscapeXmlText(std::string_view text) {
  const std::string valid = SanitizeUtf8(text);
  std::string out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const char c = valid[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Each byte counts by itself: a CR LF pair becomes two blanks.
      case '\r':
      case '\n': out += ' '; break;
      default:
        // Without the cast, a signed char would make the bytes of multi-byte characters negative
        // and so less than 0x20.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += kReplacement;
        } else if (c == '\xEF' && i + 2 < valid.size() && valid[i + 1] == '\xBF' &&
                   (valid[i + 2] == '\xBE' || valid[i + 2] == '\xBF')) {
          out += kReplacement;  // U+FFFE and U+FFFF are no XML characters
          i += 2;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string DecodeXmlReferences(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    // The body may have 11 characters, enough for "#x" and eight digits; beyond that the ampersand
    // is plain text.
    if (end == std::string_view::npos || end - i > 12) {
      out += text[i++];
      continue;
    }
    const std::string_view body = text.substr(i + 1, end - i - 1);
    bool replaced = false;
    for (const auto& [name, c] : kEntities) {
      if (body == name) {
        out += c;
        replaced = true;
      }
    }
    if (const std::uint32_t code = replaced ? 0 : NumericReference(body)) {
      AppendUtf8(out, static_cast<char32_t>(code));
      replaced = true;
    }
    if (replaced) {
      i = end + 1;
    } else {
      // Only the ampersand is copied, so a reference inside the rejected stretch is still found:
      // "&x&lt;" becomes "&x<".
      out += text[i++];
    }
  }
  return out;
}
