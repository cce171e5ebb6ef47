#include "app/core/picture.h"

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
