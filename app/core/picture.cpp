/*
 * Reads the pixel size from a PNG header and resizes raw pixel rows by nearest neighbour. The two
 * functions share no state, and both work on bytes already in memory.
 */
#include "app/core/picture.h"

#include <cstring>

int PngBitsPerPixel(std::string_view bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes hold the signature and the whole IHDR chunk, so the reads at 24 and 25 stay inside
  // the data.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR") {
    return 0;
  }
  const int depth = static_cast<unsigned char>(bytes[24]);
  const int colourType = static_cast<unsigned char>(bytes[25]);
  if (depth != 8) return 0;
  // Only 8-bit RGB (type 2) and RGBA (type 6) get a size; palette and grey images give 0, like a
  // broken header.
  if (colourType == 2) return 24;
  if (colourType == 6) return 32;
  return 0;
}

std::vector<unsigned char> ResampleNearest(const unsigned char* pixels, int width, int height,
                                           int channels, int outWidth, int outHeight) {
  std::vector<unsigned char> out(static_cast<std::size_t>(outWidth) * outHeight * channels);
  if (width <= 0 || height <= 0) return out;
  for (int ib = 0; ib < outHeight; ++ib) {
    // Rows are matched counting from the bottom, which decides what shrinking drops: from 3 rows
    // to 2, the top source row is lost. The 64-bit product keeps large sizes from overflowing.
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
