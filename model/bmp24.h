#pragma once
// 24-bit BMP files as the program writes them: a 54-byte header, then the rows from
// the bottom up, each pixel blue, green, red, each row padded to four bytes.
#include <cstddef>
#include <cstdint>

constexpr std::size_t kBmp24HeaderBytes = 54;

// The bytes of one row of `width` pixels, padding included.
std::size_t Bmp24Stride(int width);

// Writes the header of a width x height file into out[0 .. 53]; `pixelBytes` is the
// stride times the height.
void WriteBmp24Header(std::uint8_t* out, int width, int height, std::size_t pixelBytes);

// Copies `count` RGBA pixels into `bgr` as blue, green, red.
void RgbaToBgr(const std::uint8_t* rgba, int count, std::uint8_t* bgr);
