#pragma once
// The display-free rules of the view's text objects: how a text is split into lines,
// how a line's texture size is chosen, how its two rendering passes become colour and
// alpha, and which characters have glyphs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A line ends at a line feed or at a carriage return followed by a line feed. An
// empty text is one empty line; a trailing line feed gives an empty last line.
std::vector<std::string> SplitTextLines(const std::string& text);

// The text's lines broken further into lines no wider than `width` pixels, as
// `measure` measures them: after a blank, or between two characters of a run without
// blanks that is wider (a Japanese text has none); a line that fits stays whole, and a
// single character wider than `width` stands alone. Joined with line feeds.
std::string WrapTextToWidth(const std::string& text, int width, const std::function<int(const std::string&)>& measure);

// The texture side of a line `pixels` long: the next power of two from 2 to 1024;
// longer lines keep their length.
int TextureSide(int pixels);

// One pixel of a label line from the pass drawn on black and the one drawn on white
// (blue, green, red bytes): colour the means, alpha the difference of luminance, so
// the background comes out transparent and the text opaque.
struct BgraPixel {
  std::uint8_t b = 0, g = 0, r = 0, a = 0;
};
BgraPixel CombineTextPasses(std::uint8_t blackB, std::uint8_t blackG, std::uint8_t blackR, std::uint8_t whiteB,
                            std::uint8_t whiteG, std::uint8_t whiteR);

// How a label line is drawn: the part after its last "?" control pair, centred when
// the line holds "?C", else split at the first "|" into a left and a right-aligned
// part.
struct LinePlacement {
  std::string left;   // drawn at x = 0, or centred
  std::string right;  // drawn right-aligned; empty when the line has no "|"
  bool centred = false;
  bool columns = false;
};
LinePlacement PlaceLabelLine(const std::string& line);

// The code points of a UTF-8 text as the glyphs see them (codes 0 to 255). The
// half-width degree mark of the Japanese formats becomes the Latin degree sign;
// other characters above 255 have no glyph and are left out.
std::vector<std::uint16_t> GlyphCodes(const std::string& utf8);
