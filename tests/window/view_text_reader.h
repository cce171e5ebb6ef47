#pragma once
// Reads texts that the board view drew with its glyphs back from the view's
// pixels: the ink a text leaves is the glyph pictures of its characters side by side.
#include <string>
#include <vector>

class CGLText;
class CWndGL;

// A picture of a text: rows from the top, true where a glyph has ink.
struct TextInk {
  int width = 0, height = 0;
  std::vector<bool> ink;
  bool At(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
};
// The ink `text` (UTF-8) leaves when `font` draws it in its current font.
TextInk InkOf(const CGLText& font, const std::string& text);
// The number of enclosed holes in a glyph picture (background regions that do not reach
// its border): one for "0", two for "8".
int HolesOf(const TextInk& glyph);

// One frame of the view as it shows now, read back from its OpenGL buffer.
class ViewFrame {
 public:
  // Draws and reads the view's current frame; false when it has no context yet.
  bool Grab(CWndGL& view);
  int width() const { return width_; }
  int height() const { return height_; }
  // Red, green, blue of window pixel (x, y), counted from the top left.
  const unsigned char* At(int x, int y) const;

  // Whether `text` is shown in the colour (r, g, b) with its top left corner within
  // `radius` pixels of (x, y): the pixels of that colour in its box are exactly its ink.
  bool ShowsText(const TextInk& text, int r, int g, int b, int x, int y, int radius) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> rgba_;  // bottom row first, as OpenGL reads it
};
