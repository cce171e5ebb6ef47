/*
 * Lays out the header and pixel bytes of an uncompressed 24-bit BMP in buffers the caller
 * provides.
 */
#include "model/bmp24.h"

namespace {

// Shifting puts the low byte first whatever the host's byte order.
void PutLe(std::uint8_t* p, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Rounds up to a multiple of four: width 5 gives 15 bytes, padded to 16.
std::size_t Bmp24Stride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3); }

void WriteBmp24Header(std::uint8_t* out, int width, int height, std::size_t pixelBytes) {
  // Fields not set below stay zero, among them the compression, where zero means none.
  for (std::size_t i = 0; i < kBmp24HeaderBytes; ++i) out[i] = 0;
  out[0] = 'B', out[1] = 'M';
  PutLe(out + 2, static_cast<std::uint32_t>(kBmp24HeaderBytes + pixelBytes), 4);
  PutLe(out + 10, kBmp24HeaderBytes, 4);
  PutLe(out + 14, 40, 4);  // the size of the info header
  PutLe(out + 18, static_cast<std::uint32_t>(width), 4);
  // A positive height means bottom-up rows.
  PutLe(out + 22, static_cast<std::uint32_t>(height), 4);
  PutLe(out + 26, 1, 2);   // planes
  PutLe(out + 28, 24, 2);  // bits per pixel
  PutLe(out + 34, static_cast<std::uint32_t>(pixelBytes), 4);
  PutLe(out + 38, 3779, 4);  // 96 dots per inch, in dots per metre
  PutLe(out + 42, 3779, 4);
}

// Drops alpha and writes no row padding.
void RgbaToBgr(const std::uint8_t* rgba, int count, std::uint8_t* bgr) {
  for (int i = 0; i < count; ++i, rgba += 4, bgr += 3) bgr[0] = rgba[2], bgr[1] = rgba[1], bgr[2] = rgba[0];
}
