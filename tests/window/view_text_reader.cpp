/*
 * Builds the ink picture a text should leave from a font's glyph pictures, then looks for it pixel
 * by pixel in a frame read back from the view. A frame must be grabbed before its pixels are read.
 * Ink rows run from the top and frame rows from the bottom; At converts between them, so the
 * search counts from the top left throughout. Counting holes needs only a picture, no frame.
 */
#include "tests/window/view_text_reader.h"

#include <algorithm>

#include "gui/view/gl_text.h"
#include "gui/view/gl_view.h"
#include "gui/view/text_layout.h"

TextInk InkOf(const CGLText& font, const std::string& text) {
  TextInk out;
  std::vector<std::vector<std::vector<bool>>> glyphs;
  for (std::uint16_t code : GlyphCodes(text)) {
    glyphs.push_back(font.GlyphPicture(code));
    // This reference holds only until the next push_back, which may move the pictures.
    const auto& rows = glyphs.back();
    out.height = std::max(out.height, static_cast<int>(rows.size()));
    out.width += rows.empty() ? 0 : static_cast<int>(rows.front().size());
  }
  // Sized only now, since the total width and greatest height need every glyph; an empty text
  // gives a 0 by 0 picture.
  out.ink.assign(static_cast<std::size_t>(out.width) * out.height, false);
  // The glyphs stand on one base line and follow each other by their widths.
  int left = 0;
  for (const auto& rows : glyphs) {
    const int h = static_cast<int>(rows.size());
    const int w = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Shorter glyphs are moved down: with height 12 and h 10, row 0 lands in row 2.
        if (rows[y][x]) out.ink[static_cast<std::size_t>(out.height - h + y) * out.width + left + x] = true;
      }
    }
    left += w;
  }
  return out;
}

int HolesOf(const TextInk& glyph) {
  // Regions of background, 4-connected, that never touch the picture's border.
  std::vector<int> seen(glyph.ink.size(), 0);
  int holes = 0;
  for (int y0 = 0; y0 < glyph.height; ++y0) {
    for (int x0 = 0; x0 < glyph.width; ++x0) {
      if (glyph.At(x0, y0) || seen[y0 * glyph.width + x0]) continue;
      bool border = false;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      // Marked when pushed, not when popped, so no pixel enters the stack twice.
      seen[y0 * glyph.width + x0] = 1;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        // The fill goes on after reaching the border; stopping here would leave unseen pixels that
        // could later count as a hole.
        if (x == 0 || y == 0 || x == glyph.width - 1 || y == glyph.height - 1) border = true;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= glyph.width || n[1] >= glyph.height) continue;
          const std::size_t i = static_cast<std::size_t>(n[1]) * glyph.width + n[0];
          if (glyph.ink[i] || seen[i]) continue;
          seen[i] = 1;
          stack.push_back({n[0], n[1]});
        }
      }
      if (!border) ++holes;
    }
  }
  return holes;
}

bool ViewFrame::Grab(CWndGL& view) {
  width_ = view.viewCamera().numCX;
  height_ = view.viewCamera().numCY;
  // Checked before the cast below, which would turn a negative side into a huge size.
  if (width_ <= 0 || height_ <= 0) return false;
  rgba_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  return view.DrawFrame(rgba_.data());
}

const unsigned char* ViewFrame::At(int x, int y) const {
  // With height_ 100, y 0 reads stored row 99; each pixel takes four bytes.
  return &rgba_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
}

bool ViewFrame::ShowsText(const TextInk& text, int r, int g, int b, int x, int y, int radius) const {
  const auto inked = [&](int px, int py) {
    const unsigned char* p = At(px, py);
    return p[0] == r && p[1] == g && p[2] == b;
  };
  // Only the ink's own bounding box is compared: the empty margins of the glyphs may
  // lie over other drawings.
  int x0 = text.width, x1 = -1, y0 = text.height, y1 = -1;
  for (int ty = 0; ty < text.height; ++ty) {
    for (int tx = 0; tx < text.width; ++tx) {
      if (text.At(tx, ty)) x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
    }
  }
  // Without ink the loops below would compare nothing and report a match.
  if (x1 < 0) return false;
  for (int top = y - radius; top <= y + radius; ++top) {
    for (int left = x - radius; left <= x + radius; ++left) {
      // Only the ink must lie inside the frame, so left or top may be negative.
      if (left + x0 < 0 || top + y0 < 0 || left + x1 >= width_ || top + y1 >= height_) continue;
      bool same = true;
      for (int ty = y0; same && ty <= y1; ++ty) {
        for (int tx = x0; same && tx <= x1; ++tx) {
          // Fails both ways: on missing ink and on a stray pixel of the text's colour.
          same = inked(left + tx, top + ty) == text.At(tx, ty);
        }
      }
      if (same) return true;
    }
  }
  return false;
}
