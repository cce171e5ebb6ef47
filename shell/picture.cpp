/*
 * Recognises the pixel format of a PNG and decodes uncompressed bitmap data to RGB. DecodeBmp has
 * ReadBmpPixels check the data and unpack it to 24-bit rows in file order, then flips the rows,
 * swaps the channels, replaces the key colour and, if asked, scales through ResampleNearest.
 * PngBitsPerPixel stands apart and reads only the header.
 */
#include "shell/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int PngBitsPerPixel(std::string_view bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the signature (8) and the whole IHDR chunk (25), so the depth at 24 and the
  // colour type at 25 can be read.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.substr(12, 4) != "IHDR") {
    return 0;
  }
  const int depth = static_cast<unsigned char>(bytes[24]);
  const int colourType = static_cast<unsigned char>(bytes[25]);
  if (depth != 8) return 0;
  if (colourType == 2) return 24;
  if (colourType == 6) return 32;
  return 0;
}

std::vector<unsigned char> ResampleNearest(const unsigned char* pixels, int width, int height, int channels,
                                           int outWidth, int outHeight) {
  std::vector<unsigned char> out(static_cast<std::size_t>(outWidth) * outHeight * channels);
  // An empty source gives a zero-filled picture of the size asked for.
  if (width <= 0 || height <= 0) return out;
  for (int ib = 0; ib < outHeight; ++ib) {
    // Scaling 3 rows to 2 takes rows 0 and 1 from the bottom, so the source's top row is the one
    // dropped. The product is formed in 64 bits because two large ints could overflow.
    const int sb = static_cast<int>(static_cast<long long>(ib) * height / outHeight);
    const int outRow = outHeight - 1 - ib;
    const int srcRow = height - 1 - sb;
    for (int j = 0; j < outWidth; ++j) {
      const int sj = static_cast<int>(static_cast<long long>(j) * width / outWidth);
      std::memcpy(&out[(static_cast<std::size_t>(outRow) * outWidth + j) * channels],
                  &pixels[(static_cast<std::size_t>(srcRow) * width + sj) * channels], channels);
    }
  }
  return out;
}

namespace {

// Each byte goes through unsigned char, since a signed char of 0x80 or more would extend its sign
// over the higher bytes. The caller makes sure that at + 3 lies within the data.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

RgbImage OnePixel(const unsigned char background[3]) {
  return RgbImage{1, 1, {background[0], background[1], background[2]}};
}

// Pixels as they are stored: bottom row first, blue-green-red; false when the data
// does not hold what the header promises.
bool ReadBmpPixels(std::string_view b, int& width, int& height, std::vector<unsigned char>& bgr) {
  const std::size_t kHeader = 54;
  constexpr long long kMaxSide = 16384;
  // The fixed header is 54 bytes, so the field reads below, up to offset 49, stay inside it.
  if (b.size() < kHeader || b[0] != 'B' || b[1] != 'M') return false;
  const auto w = static_cast<std::int32_t>(Le32(b, 18));
  const auto h = static_cast<std::int32_t>(Le32(b, 22));
  const int bits = static_cast<unsigned char>(b[28]) | static_cast<unsigned char>(b[29]) << 8;
  const std::uint32_t used = Le32(b, 46);
  // A negative height, which marks a top-down bitmap, is refused. The side limit keeps the pixel
  // buffer at 805,306,368 bytes or less.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  width = w;
  height = h;
  bgr.assign(static_cast<std::size_t>(w) * h * 3, 0);
  if (bits == 24) {
    // File rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16. The
    // padding is not copied.
    const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    if (b.size() < kHeader + row * h) return false;
    for (int y = 0; y < h; ++y) {
      std::memcpy(&bgr[static_cast<std::size_t>(y) * w * 3], b.data() + kHeader + row * y,
                  static_cast<std::size_t>(w) * 3);
    }
    return true;
  }
  if (bits != 8 && bits != 4 && bits != 1) return false;
  // A count of 0 means the full palette, such as 16 colours for 4 bits. Entries take 4 bytes, of
  // which the first three are blue, green and red.
  const std::uint32_t colours = used != 0 ? used : (1u << bits);
  if (colours > 256) return false;
  const std::size_t indices = kHeader + colours * 4;
  // Rounded up to whole 32-bit words: 10 pixels of 4 bits are 40 bits, so 8 bytes.
  const std::size_t row = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  if (b.size() < indices + row * h) return false;
  for (int y = 0; y < h; ++y) {
    const unsigned char* line = reinterpret_cast<const unsigned char*>(b.data()) + indices + row * y;
    for (int x = 0; x < w; ++x) {
      unsigned index = 0;
      if (bits == 8) index = line[x];
      // The leftmost pixel sits in the highest bits of its byte, here and for 1 bit.
      if (bits == 4) index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
      if (bits == 1) index = (line[x / 8] >> (7 - x % 8)) & 1;
      // An index past a short palette takes colour 0; otherwise pixel data would be read as a
      // colour.
      if (index >= colours) index = 0;
      std::memcpy(&bgr[(static_cast<std::size_t>(y) * w + x) * 3], b.data() + kHeader + index * 4, 3);
    }
  }
  return true;
}

}  // namespace

RgbImage DecodeBmp(std::string_view bytes, double scale, const unsigned char background[3]) {
  int width = 0, height = 0;
  std::vector<unsigned char> bgr;
  if (!ReadBmpPixels(bytes, width, height, bgr)) return OnePixel(background);
  // Bottom-up BGR to top-down RGB, the key colour replaced.
  RgbImage image{width, height, std::vector<unsigned char>(bgr.size())};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* src = &bgr[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
      unsigned char* dst = &image.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // The source is still blue-green-red here, so 255, 0, 0 is pure blue.
      const bool key = src[0] == 255 && src[1] == 0 && src[2] == 0;
      dst[0] = key ? background[0] : src[2];
      dst[1] = key ? background[1] : src[1];
      dst[2] = key ? background[2] : src[0];
    }
  }
  if (scale != 1.0) {
    // Sizes are cut down to whole pixels, 15 * 1.5 to 22, but a tiny scale still leaves one pixel.
    const int ow = std::max(1, static_cast<int>(width * scale));
    const int oh = std::max(1, static_cast<int>(height * scale));
    image.rgb = ResampleNearest(image.rgb.data(), width, height, 3, ow, oh);
    image.width = ow;
    image.height = oh;
  }
  return image;
}
