#include "shell/picture.h"

#include <gtest/gtest.h>

#include "resources/resources.h"

TEST(Picture, ButtonPicturesAre32BitPngs) {
  for (int id : {4001, 4024, 4133, 4139}) {
    const auto bytes = FindResource("buttons/" + std::to_string(id) + ".png");
    EXPECT_EQ(PngBitsPerPixel(bytes), 32) << id;
  }
  EXPECT_EQ(PngBitsPerPixel(FindResource("splash/403.png")), 32);
  std::string header(33, '\0');
  header.replace(0, 8, "\x89PNG\r\n\x1a\n");
  header.replace(12, 4, "IHDR");
  header[24] = 8;
  header[25] = 2;
  EXPECT_EQ(PngBitsPerPixel(header), 24);
  header[25] = 3;  // palette
  EXPECT_EQ(PngBitsPerPixel(header), 0);
  header[25] = 0;  // grey
  EXPECT_EQ(PngBitsPerPixel(header), 0);
  EXPECT_EQ(PngBitsPerPixel("not a png"), 0);
}

TEST(Picture, NearestNeighbourCountsRowsFromTheBottom) {
  // A 69 x 69 picture at factor 1.5 becomes 103 x 103.
  std::vector<unsigned char> source(69 * 69);
  for (int i = 0; i < 69 * 69; ++i) source[i] = static_cast<unsigned char>(i % 251);
  const auto scaled = ResampleNearest(source.data(), 69, 69, 1, 103, 103);
  ASSERT_EQ(scaled.size(), 103u * 103u);
  for (int ib : {0, 1, 50, 102}) {
    for (int j : {0, 1, 77, 102}) {
      const int sb = ib * 69 / 103, sj = j * 69 / 103;
      EXPECT_EQ(scaled[(102 - ib) * 103 + j], source[(68 - sb) * 69 + sj]) << ib << "," << j;
    }
  }
  // Three rows to two: the bottom source row is kept, the top one dropped.
  const unsigned char rows[] = {1, 2, 3};
  EXPECT_EQ(ResampleNearest(rows, 1, 3, 1, 1, 2), (std::vector<unsigned char>{2, 3}));
}

namespace {

// A bitmap file: 54-byte header, then an optional palette and the rows as given.
std::string Bmp(int width, int height, int bits, const std::string& palette, const std::string& rows,
                int coloursUsed = 0) {
  std::string b(54, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = static_cast<char>(bits);
  put32(46, static_cast<std::uint32_t>(coloursUsed));
  return b + palette + rows;
}

const unsigned char kFace[3] = {240, 240, 240};

}  // namespace

TEST(Picture, BmpDecodingKeysPureBlueAndTurnsRowsTopDown) {
  // 2 x 2, 24 bits: bottom row pure blue and almost blue, top row red and green.
  const std::string rows = std::string("\xFF\x00\x00\xFE\x00\x00", 6) + std::string(2, '\0') +
                           std::string("\x00\x00\xFF\x00\xFF\x00", 6) + std::string(2, '\0');
  const RgbImage image = DecodeBmp(Bmp(2, 2, 24, "", rows), 1.0, kFace);
  ASSERT_EQ(image.width, 2);
  EXPECT_EQ(image.rgb, (std::vector<unsigned char>{255, 0, 0, 0, 255, 0,  //
                                                   240, 240, 240, 0, 0, 254}));
}

TEST(Picture, BmpPalettesAndScaling) {
  const std::string palette2 = std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
  // 1 bit, 3 x 1: pixels 1, 0, 1 from the most significant bit.
  const RgbImage mono = DecodeBmp(Bmp(3, 1, 1, palette2, std::string("\xA0\0\0\0", 4), 2), 1.0, kFace);
  EXPECT_EQ(mono.rgb, (std::vector<unsigned char>{255, 255, 255, 0, 0, 0, 255, 255, 255}));
  // 4 bits with a 16-entry palette: high nibble first.
  std::string palette16(64, '\0');
  palette16[4 * 3 + 2] = '\x40';  // entry 3: red 0x40
  const RgbImage nibbles = DecodeBmp(Bmp(2, 1, 4, palette16, std::string("\x30\0\0\0", 4)), 1.0, kFace);
  EXPECT_EQ(nibbles.rgb, (std::vector<unsigned char>{0x40, 0, 0, 0, 0, 0}));
  // A 100 x 40 picture at factor 1.5 becomes 150 x 60.
  const std::string rows(((100 * 3 + 3) / 4 * 4) * 40, '\x10');
  const RgbImage scaled = DecodeBmp(Bmp(100, 40, 24, "", rows), 1.5, kFace);
  EXPECT_EQ(scaled.width, 150);
  EXPECT_EQ(scaled.height, 60);
}

TEST(Picture, DamagedBitmapsGiveOneBackgroundPixel) {
  const std::string rows(8, '\0');
  for (const std::string& bad : {std::string(), std::string("BM"), Bmp(2, 2, 24, "", "short"), Bmp(-2, 2, 24, "", rows),
                                 Bmp(2, 2, 16, "", rows), Bmp(2, 1, 8, "", rows, 300)}) {
    const RgbImage image = DecodeBmp(bad, 1.0, kFace);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.rgb, (std::vector<unsigned char>{240, 240, 240}));
  }
}
