#pragma once
// GIF files made byte by byte: a screen of the size given, a two-colour table, and one
// frame for each size given, each frame's data the one black pixel of the smallest GIF
// (a frame larger than one pixel is left to its decoder to fill). A screen of 1 x 1 and
// one frame of 1 x 1 is the 35-byte GIF; its frame made 65535 x 65535 asks a decoder
// for four billion pixels.
#include <string>
#include <utility>
#include <vector>

inline std::string GifOfFrames(const std::vector<std::pair<int, int>>& frames, int screenWidth = 1,
                               int screenHeight = 1) {
  const auto le16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; };
  std::string gif = "GIF89a" + le16(screenWidth) + le16(screenHeight);
  gif += std::string("\x80\x00\x00", 3);              // a global table of two colours
  gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);  // black, white
  for (const auto& [width, height] : frames) {
    gif += std::string("\x2C\x00\x00\x00\x00", 5) + le16(width) + le16(height) + '\0';
    gif += std::string("\x02\x02\x44\x01\x00", 5);  // code size 2: clear, index 0, end
  }
  return gif + '\x3B';
}
