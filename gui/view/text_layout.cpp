/*
 * Prepares label text for drawing: it splits and wraps lines, parts control marks from drawn text,
 * decodes UTF-8 into glyph codes, and works out texture sizes and pixel colours. WrapTextToWidth
 * builds on SplitTextLines and asks its caller's measure function for widths, so it knows no font.
 * Nothing is kept between calls.
 */
#include "gui/view/text_layout.h"

// Empty text gives one empty line, and a trailing break adds an empty last one. A lone '\r' stays
// in the text.
std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

namespace {

// The byte length of the UTF-8 character starting with `lead`.
std::size_t CharacterLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

bool IsBlankAt(const std::string& s, std::size_t at) {
  return s[at] == ' ' || s.compare(at, 3, "\u3000") == 0;  // the ideographic space too
}

}  // namespace

std::string WrapTextToWidth(const std::string& text, int width, const std::function<int(const std::string&)>& measure) {
  std::string wrapped;
  for (const std::string& whole : SplitTextLines(text)) {
    std::string rest = whole;
    while (!rest.empty() && measure(rest) > width) {
      // The longest head that fits, ended preferably after a blank.
      std::size_t fits = 0, afterBlank = 0;
      for (std::size_t at = 0; at < rest.size();) {
        const std::size_t next = at + CharacterLength(static_cast<unsigned char>(rest[at]));
        // The first character is taken even when too wide, so that each cut removes something and
        // the outer loop ends.
        if (at > 0 && measure(rest.substr(0, next)) > width) break;
        if (IsBlankAt(rest, at)) afterBlank = next;
        fits = next;
        at = next;
      }
      // At one unit per character and width 5, "ab cdef" fits up to "ab cd" but is cut after the
      // blank, giving "ab" and "cdef".
      const std::size_t cut = afterBlank > 0 ? afterBlank : fits;
      std::string head = rest.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      wrapped += head + "\n";
      rest = rest.substr(cut);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    }
    // An empty source line keeps its break; a rest emptied by trimming adds none.
    if (!rest.empty() || whole.empty()) wrapped += rest + "\n";
  }
  wrapped.pop_back();  // the last line has none
  return wrapped;
}

// Rounds up to a power of two, at least 2, so 300 gives 512; above 1024 the size passes unchanged.
int TextureSide(int pixels) {
  if (pixels > 1024) return pixels;
  int side = 2;
  while (side < pixels) side *= 2;
  return side;
}

BgraPixel CombineTextPasses(std::uint8_t blackB, std::uint8_t blackG, std::uint8_t blackR, std::uint8_t whiteB,
                            std::uint8_t whiteG, std::uint8_t whiteR) {
  const int lumBlack = (blackB + 4 * blackG + 2 * blackR) / 7;
  const int lumWhite = (whiteB + 4 * whiteG + 2 * whiteR) / 7;
  // A pixel equally bright over black and white is opaque (255); one showing the full backgrounds,
  // 0 and 255, gets 0.
  int alpha = lumBlack - lumWhite + 255;
  alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  BgraPixel p;
  p.b = static_cast<std::uint8_t>((blackB + whiteB) / 2);
  p.g = static_cast<std::uint8_t>((blackG + whiteG) / 2);
  p.r = static_cast<std::uint8_t>((blackR + whiteR) / 2);
  p.a = static_cast<std::uint8_t>(alpha);
  return p;
}

LinePlacement PlaceLabelLine(const std::string& line) {
  LinePlacement place;
  // Everything up to and including the last "?x" pair is control, not text; x is one
  // character, whatever its length in bytes.
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != '?') continue;
    std::size_t next = i + 2;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    start = next;
    // Resumes after the pair, so a '?' as its second character opens no new pair.
    i = next - 1;
  }
  const std::string drawn = line.substr(start);
  // Centring is decided first, so a '|' in such a line stays in the drawn text.
  if (line.find("?C") != std::string::npos) {
    place.centred = true;
    place.left = drawn;
    return place;
  }
  const std::size_t bar = drawn.find('|');
  if (bar == std::string::npos) {
    place.left = drawn;
    return place;
  }
  place.columns = true;
  place.left = drawn.substr(0, bar);
  place.right = drawn.substr(bar + 1);
  return place;
}

// Bytes C3 A9 decode to E9; code points above FF are dropped.
std::vector<std::uint16_t> GlyphCodes(const std::string& utf8) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, extra = 3;
    } else {
      ++i;  // a stray continuation byte
      continue;
    }
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    // Must precede the range check, which would drop this mark.
    if (cp == 0xFF9F) cp = 0xB0;  // half-width katakana semi-voiced mark used as degree
    if (cp <= 0xFF) codes.push_back(static_cast<std::uint16_t>(cp));
  }
  return codes;
}
