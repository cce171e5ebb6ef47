#pragma once
// Pixel helpers of the built-in pictures: the PNG pixel format and nearest-neighbour
// scaling by the DPI factor.
#include <string_view>
#include <vector>

// Bits per pixel of an 8-bit RGB (24) or RGBA (32) PNG; 0 for any other PNG or data.
int PngBitsPerPixel(std::string_view bytes);

// Scales top-down pixel rows of `channels` bytes per pixel to outWidth x outHeight:
// output pixel (j, i) copies source column floor(j * w / W) and source row
// floor(i * h / H), rows counted from the bottom in both.
std::vector<unsigned char> ResampleNearest(const unsigned char* pixels, int width, int height, int channels,
                                           int outWidth, int outHeight);

// An image as top-down RGB rows (3 bytes per pixel, no padding).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Decodes the bytes of a bitmap file of 24, 8, 4 or 1 bits per pixel, scaled by
// `scale` (nearest neighbour) when it is not 1; pure blue (0, 0, 255) pixels take the
// background colour. Missing or damaged data gives one pixel of the background.
RgbImage DecodeBmp(std::string_view bytes, double scale, const unsigned char background[3]);
