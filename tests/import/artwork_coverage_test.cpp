// The coverage bitmap: its size for a board, its pixels for known shapes, its BMP
// file, and when it is rendered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <filesystem>

#include "import/coverage_raster.h"
#include "model/obj_cutout.h"
#include "model/object_factory.h"
#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

class ArtworkBitmap : public ::testing::Test {
 protected:
  void SetUp() override { GetArtworkImportState().Reset(); }
  // Loads a ".gbf" file of the given records as the first layer's artwork.
  CObjGerber& LoadLayer(Document& doc, const std::string& records, const char* name = "art.gbf") {
    const std::string path = dir.Write(name, GbfWithLayers({records})).string();
    LayerArt(doc).LoadGerber(doc, path, said);
    return LayerArt(doc);
  }
  std::string Work() const { return dir.path().string() + "/"; }
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
};

TEST_F(ArtworkBitmap, BitmapSizeFollowsTheBoard) {
  struct Case {
    double dx, dy;
    int height;
  };
  for (const Case c :
       {Case{100, 60, 600}, Case{100, 33.33, 333}, Case{1, 100, kMaxCoverageHeight}, Case{100, 0.01, 1}}) {
    auto doc = ArtworkBoardDoc(c.dx, c.dy, Work());
    const CObjGerber& art = LoadLayer(*doc, RectRecord(0, 0, 0.001, 0.001));
    EXPECT_EQ(art.CoverageWidth, 1000) << c.dy;
    EXPECT_EQ(art.CoverageHeight, c.height) << c.dy;
    EXPECT_EQ(art.CoveragePixels.size(), 4000u * c.height);
    // The picture for the user: 54 header bytes and three per pixel.
    EXPECT_EQ(std::filesystem::file_size(dir / "board_$WRIED_art.gbf.bmp"), 54u + 3000 * c.height);
  }
}

TEST_F(ArtworkBitmap, BoardsWithoutSizeGetNoBitmap) {
  for (const double dx : {0.0, -5.0, double(NAN)}) {
    auto doc = ArtworkBoardDoc(dx, 60, Work());
    const CObjGerber& art = LoadLayer(*doc, RectRecord(0, 0, 0.001, 0.001));
    EXPECT_TRUE(art.HasData());
    EXPECT_EQ(art.CoverageHeight, 0);
    EXPECT_FALSE(art.Coverage().bitmap.Usable());
  }
}

TEST_F(ArtworkBitmap, LeftHalfCopperFillsColumnsUpTo499) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  const CObjGerber& art = LoadLayer(*doc, RectRecord(0, 0, 0.05, 0.06));
  for (const int row : {0, 299, 599}) {
    EXPECT_EQ(Red(art, 0, row), 255);
    EXPECT_EQ(Red(art, 499, row), 255);
    EXPECT_EQ(Red(art, 500, row), 0);
    EXPECT_EQ(Red(art, 999, row), 0);
  }
  // The BMP file holds the same picture, blue green red, rows from the bottom.
  const std::string bmp = TempDir::Read(dir / "board_$WRIED_art.gbf.bmp");
  ASSERT_EQ(bmp.size(), 1800054u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 3 * 499 + 2]), 255);
  EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 3 * 500 + 2]), 0);
}

// A width whose rows need padding: each row is blue, green, red per pixel, then zeros up
// to four bytes, the bottom row first.
TEST_F(ArtworkBitmap, BmpRowsArePaddedWithZeros) {
  const std::vector<std::uint8_t> rgba{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  const std::string path = (dir / "two.bmp").string();
  ASSERT_TRUE(WriteBmp24(path, 2, 2, rgba));
  const std::string bmp = TempDir::Read(path);
  ASSERT_EQ(bmp.size(), 54u + 2 * 8);
  const std::string rows = bmp.substr(54);
  EXPECT_EQ(rows, std::string("\x03\x02\x01\x06\x05\x04\0\0\x09\x08\x07\x0c\x0b\x0a\0\0", 16));
}

TEST_F(ArtworkBitmap, DrillHolesCarryTheirPlatingShade) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  auto& drill = static_cast<CObjGerber&>(*doc->BoardArtworks.back());
  drill.Plating = 0.025;
  const std::string path =
      dir.Write("holes.gbf", GbfWithLayers({HoleRecord(0.05, 0.03, 0.0005)}, "holes", "HOLE")).string();
  drill.LoadDrill(*doc, path, said);
  ASSERT_TRUE(drill.HasData());
  EXPECT_EQ(drill.Type, 1);
  // 255 x 0.0975 = 24.9: a triangle of the ring takes the step below or above it, as the
  // rounding the triangles before it left asks.
  EXPECT_GE(Red(drill, 500, 300), 24);
  EXPECT_LE(Red(drill, 500, 300), 25);
  EXPECT_EQ(Red(drill, 520, 300), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "board_$DRDDD_holes.gbf.bmp"));
}

TEST_F(ArtworkBitmap, PlatingOrFillingChangesRenderAgain) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  auto& drill = static_cast<CObjGerber&>(*doc->BoardArtworks.back());
  drill.Plating = 0.025;
  drill.LoadDrill(
      *doc, dir.Write("holes.gbf", GbfWithLayers({HoleRecord(0.05, 0.03, 0.0005)}, "holes", "HOLE")).string(), said);
  const int thin = Red(drill, 500, 300);
  ASSERT_GE(thin, 24);
  ASSERT_LE(thin, 25);
  drill.Plating = 0.5;  // as thick as the hole is wide: all copper
  drill.RefreshCoverage(*doc);
  EXPECT_EQ(Red(drill, 500, 300), 255);
  drill.Plating = 0.025;
  drill.RefreshCoverage(*doc);
  EXPECT_EQ(Red(drill, 500, 300), thin);
  drill.Filled = 1;
  drill.RefreshCoverage(*doc);
  EXPECT_EQ(Red(drill, 500, 300), 255);
}

// A clear oval flashed inside a dark region is written into the region's area as
// "OVAC" and read back as the stadium it is: a hole in the copper.
TEST_F(ArtworkBitmap, ClearOvalInsideADarkRegionStaysAHole) {
  auto doc = ArtworkBoardDoc(10, 10, Work());
  const auto source = dir.Write("oval.gbr",
                                "%FSLAX33Y33*%\n%MOMM*%\n%ADD10O,4X2*%\n"
                                "G36*\nX1000Y1000D02*\nG01*\nX9000Y1000D01*\nX9000Y9000D01*\n"
                                "X1000Y9000D01*\nX1000Y1000D01*\nG37*\n"
                                "%LPC*%\nD10*\nX5000Y5000D03*\nM02*\n");
  CObjGerber& art = LayerArt(*doc);
  art.LoadGerber(*doc, source.string(), said);
  ASSERT_TRUE(art.HasData());
  EXPECT_TRUE(said.empty()) << said.Texts().front();
  EXPECT_EQ(Red(art, 500, 500), 0) << "the middle of the oval";
  EXPECT_EQ(Red(art, 330, 500), 0) << "its left cap";
  EXPECT_EQ(Red(art, 500, 620), 255) << "above it";
  EXPECT_EQ(Red(art, 150, 150), 255);
  // The stadium: a 2 x 2 square between caps that hold the area of a circle of radius 1.
  EXPECT_NEAR(FaceArea(art.Uncut()), 64 - (2 * 2 + M_PI), 0.005);
}

// Artwork that does not land on the board is named: drill holes with the decimals
// that would put them on it, copper that misses the board.
TEST_F(ArtworkBitmap, ArtworkOffTheBoardIsReported) {
  const BuiltInTexts builtInTexts;
  const struct {
    const char* drill;
    int digits;
    const char* expected;  // in the message; null: no message
  } cases[] = {
      {"METRIC\n%\nT1C1\nX50000Y30000\nX20000Y10000\n", 3, nullptr},
      {"METRIC\n%\nT1C1\nX50000Y30000\nX20000Y10000\n", 2,
       "2 of the 2 holes of h.drl lie outside the board. Read with 3 decimals they would lie on it."},
      {"METRIC,LZ\n%\nT1C1\nX050000Y030000\n", 4, "Read with 3 decimals"},
      {"METRIC,000.000\n%\nT1C1\nX50000Y30000\n", 2, nullptr},  // the header's format holds
      {"METRIC,000.000\n%\nT1C1\nX50000Y90000\n", 2, "No number of decimals would put them on it"},
  };
  for (const auto& c : cases) {
    said.clear();
    auto doc = ArtworkBoardDoc(100, 60, Work());
    doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
    auto& drill = static_cast<CObjGerber&>(*doc->BoardArtworks.back());
    drill.Digit = c.digits;
    drill.LoadDrill(*doc, dir.Write("h.drl", c.drill).string(), said);
    ASSERT_TRUE(drill.HasData()) << c.drill;
    if (!c.expected) {
      EXPECT_TRUE(said.empty()) << c.drill << said.Texts().front();
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.drill;
    EXPECT_NE(said[0].text.find(c.expected), std::string::npos) << said[0].text;
  }

  said.clear();
  auto doc = ArtworkBoardDoc(100, 60, Work());
  LoadLayer(*doc, RectRecord(0.2, 0.1, 0.01, 0.01));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text,
            "The copper of art.gbf lies outside the board: x 200.000 to 210.000 mm, y 100.000 to "
            "110.000 mm on a board of 100 x 60 mm. Check its offsets.");
  said.clear();
  doc->Settings.GerberAllOfsX = -150;  // half of it back on the board
  doc->Settings.GerberAllOfsY = -75;
  LoadLayer(*doc, RectRecord(0.2, 0.1, 0.01, 0.01));
  EXPECT_TRUE(said.empty());
}

CPartObj& AddCutout(Document& doc, double x, double y, double w, double h) {
  auto made = MakeBoardObject(tags::kCutout);
  made->PositionX = x, made->PositionY = y, made->WidthX = w, made->WidthY = h;
  made->ParentLayer = doc.Layers[0]->LayerName;
  CPartObj& cutout = *made;
  doc.Layers[0]->AttachObject(std::move(made));
  return cutout;
}

TEST_F(ArtworkBitmap, CutoutsCutTheDrawingButNotTheBitmap) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  CObjGerber& art = LoadLayer(*doc, RectRecord(0, 0, 0.05, 0.06));
  const std::vector<std::uint8_t> uncut = art.CoveragePixels;
  CPartObj& cutout = AddCutout(*doc, 10, 10, 10, 10);
  art.RebuildWithCutouts(*doc);
  EXPECT_NEAR(FaceArea(art.Cut()), 3000 - 100, 0.5);
  EXPECT_NEAR(FaceArea(art.Uncut()), 3000, 1e-9);
  EXPECT_EQ(art.CoveragePixels, uncut);
  // The same cut-outs again: nothing is built, the bitmap is rendered all the same.
  const unsigned generation = art.GeometryGeneration();
  art.CoveragePixels.clear();
  art.RebuildWithCutouts(*doc);
  EXPECT_EQ(art.GeometryGeneration(), generation);
  EXPECT_EQ(art.CoveragePixels, uncut);
  // A moved cut-out builds the cut geometry again.
  cutout.PositionX = 30;
  art.RebuildWithCutouts(*doc);
  EXPECT_NE(art.GeometryGeneration(), generation);
}

TEST_F(ArtworkBitmap, BoardSizeAndOffsetChangesRenderAgain) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  CObjGerber& art = LoadLayer(*doc, RectRecord(0, 0, 0.05, 0.06));
  const std::vector<std::uint8_t> before = art.CoveragePixels;
  art.RefreshCoverage(*doc);
  EXPECT_EQ(art.CoveragePixels, before);
  doc->Settings.GerberAllOfsX = 10;
  art.RefreshCoverage(*doc);
  EXPECT_EQ(Red(art, 99, 0), 0);
  EXPECT_EQ(Red(art, 100, 0), 255);
  EXPECT_EQ(Red(art, 599, 0), 255);
  EXPECT_EQ(Red(art, 600, 0), 0);
  doc->Settings.Dialog_LayerDX = 200;
  art.RefreshCoverage(*doc);
  EXPECT_EQ(art.CoverageHeight, 300);
  EXPECT_EQ(Red(art, 299, 0), 255);
  EXPECT_EQ(Red(art, 300, 0), 0);
}

TEST_F(ArtworkBitmap, PictureNamesStayInTheWorkFolder) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  doc->Settings.Title = "../../escape";
  const std::string path = dir.Write("..x.gbf", GbfWithLayers({RectRecord(0, 0, 0.01, 0.01)})).string();
  LayerArt(*doc).LoadGerber(*doc, path, said);
  LayerArt(*doc).OrgPath = "..\\..\\..";
  LayerArt(*doc).RenderCoverageBitmap(*doc);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    pictures += entry.path().extension() == ".bmp";
  EXPECT_EQ(pictures, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path().parent_path() / "escape_$WRIED_..x.gbf.bmp"));
}

// Loops shade each pixel by the share of it they cover: a span's partly covered first
// and last pixel by their part, the whole pixels between it in full, a span within one
// pixel by its width, and copper that is covered twice no more than once.
TEST(CoverageRaster, LoopsShadeEachPixelByTheShareTheyCover) {
  struct Box {
    double left, bottom, right, top;  // pixel units
  };
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    std::vector<int> bottomRow, topRow;  // shades of the 10 pixels of each row
  };
  const std::vector<int> none(10, 0);
  const Case cases[] = {
      {"partial first and last pixel, whole between",
       {{0.25, 0, 5.5, 2}},
       {150, 200, 200, 200, 200, 100, 0, 0, 0, 0},
       {150, 200, 200, 200, 200, 100, 0, 0, 0, 0}},
      {"a span inside one pixel", {{6.2, 0, 6.6, 2}}, {0, 0, 0, 0, 0, 0, 80, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 80, 0, 0, 0}},
      {"a span to the right edge and one past the left",
       {{7.5, 0, 10, 1}, {-3, 0, 1.5, 1}},
       {200, 100, 0, 0, 0, 0, 0, 100, 200, 200},
       none},
      {"half a row high", {{0, 1, 10, 1.5}}, none, std::vector<int>(10, 100)},
      {"covered twice",
       {{1, 0, 4, 2}, {2.5, 0, 4.75, 2}},
       {0, 200, 200, 200, 150, 0, 0, 0, 0, 0},
       {0, 200, 200, 200, 150, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<double> x, y;
    std::vector<int> from, to;
    for (const Box& b : c.boxes) {
      const int first = static_cast<int>(x.size());
      x.insert(x.end(), {b.left, b.right, b.right, b.left});
      y.insert(y.end(), {b.bottom, b.bottom, b.top, b.top});
      for (int k = 0; k < 4; ++k) from.push_back(first + k), to.push_back(first + (k + 1) % 4);
    }
    std::vector<std::uint8_t> pixels;
    CoverageRaster raster(10, 2, 0, 0, 10, 2, pixels);
    raster.FillLoops(x, y, from, to, 200);
    std::vector<int> bottom, top;
    for (int col = 0; col < 10; ++col) bottom.push_back(pixels[col * 4]), top.push_back(pixels[(10 + col) * 4]);
    EXPECT_EQ(bottom, c.bottomRow) << c.what;
    EXPECT_EQ(top, c.topRow) << c.what;
  }
}

// Sheared boxes, some running clockwise (holes where they lie over others), on a grid
// where every crossing with a sub-row is exact: the shade of each pixel is the share of
// its 16 sub-rows' length where the loops wind other than zero, found here by asking the
// winding number of the middle of every 1/256 of a pixel along each sub-row.
TEST(CoverageRaster, LoopsCrossingEachOtherShadeAsTheirWindingSays) {
  constexpr int kWidth = 8, kHeight = 4, kSub = 16, kSteps = 256;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    std::vector<double> x, y;
    std::vector<int> from, to;
    const int shapes = 1 + pick(6);
    for (int s = 0; s < shapes; ++s) {
      const double left = -1 + pick(72) / 8.0, bottom = -0.5 + pick(64) / 16.0;
      const double width = 0.125 + pick(40) / 8.0, height = 1 / 16.0 + pick(64) / 16.0;
      const double shear = (pick(5) - 2) / 2.0 * height;
      double px[4] = {left, left + width, left + width + shear, left + shear};
      double py[4] = {bottom, bottom, bottom + height, bottom + height};
      if (pick(3) == 0) std::swap(px[1], px[3]), std::swap(py[1], py[3]);  // clockwise
      const int first = static_cast<int>(x.size());
      for (int k = 0; k < 4; ++k) {
        x.push_back(px[k]), y.push_back(py[k]);
        from.push_back(first + k), to.push_back(first + (k + 1) % 4);
      }
    }
    const auto winding = [&](double px, double py) {
      int w = 0;
      for (std::size_t e = 0; e < from.size(); ++e) {
        const double ax = x[from[e]], ay = y[from[e]], bx = x[to[e]], by = y[to[e]];
        if ((ay <= py) == (by <= py)) continue;
        const double cx = ax + (py - ay) * (bx - ax) / (by - ay);
        if (cx > px) w += by > ay ? 1 : -1;
      }
      return w;
    };
    std::vector<std::uint8_t> pixels;
    CoverageRaster raster(kWidth, kHeight, 0, 0, kWidth, kHeight, pixels);
    raster.FillLoops(x, y, from, to, 200);
    for (int row = 0; row < kHeight; ++row)
      for (int col = 0; col < kWidth; ++col) {
        int covered = 0;
        for (int sub = 0; sub < kSub; ++sub)
          for (int step = 0; step < kSteps; ++step)
            covered += winding(col + (step + 0.5) / kSteps, row + (sub + 0.5) / kSub) != 0;
        const double share = std::min(1.0, covered / double(kSteps * kSub));
        // Rounding carried on from a neighbour moves a shade by at most one step.
        ASSERT_NEAR(pixels[(row * kWidth + col) * 4], 200 * share, 1.5)
            << "seed " << seed << ", row " << row << ", column " << col;
      }
  }
}

// Boxes whose edges lie anywhere, also inside the 16 lines a pixel row is sampled along
// and on the pixels' edges: every pixel is shaded by the share of it they cover, and a
// row of pixels covered alike (a track along the pixels' edges) adds up to what it
// covers, its rounding carried along.
TEST(CoverageRaster, BoxesAnywhereShadeByTheirArea) {
  constexpr int kSide = 40;
  std::mt19937 random(7);
  const auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
  std::vector<std::array<double, 4>> boxes;  // left, bottom, right, top; not overlapping
  for (int i = 0; i < 7; ++i) boxes.push_back({real(0, 28), 5.0 * i + real(0, 1), 0, 0});
  for (auto& b : boxes) b[2] = b[0] + real(0.02, 5), b[3] = b[1] + real(0.01, 3);
  boxes.push_back({2, 35, 38, 35.125});  // thinner than a pixel row's band, on a band's edge
  boxes.push_back({1, 38, 39, 38.3});    // a track along the pixels' edges
  boxes.push_back({35.5, 2, 35.8, 30});  // and one upright
  std::vector<double> x, y;
  std::vector<int> from, to;
  for (const auto& b : boxes) {
    const int first = static_cast<int>(x.size());
    x.insert(x.end(), {b[0], b[2], b[2], b[0]});
    y.insert(y.end(), {b[1], b[1], b[3], b[3]});
    for (int k = 0; k < 4; ++k) from.push_back(first + k), to.push_back(first + (k + 1) % 4);
  }
  std::vector<std::uint8_t> pixels;
  CoverageRaster raster(kSide, kSide, 0, 0, kSide, kSide, pixels);
  raster.FillLoops(x, y, from, to, 200);
  double shaded = 0, area = 0;
  for (int row = 0; row < kSide; ++row)
    for (int col = 0; col < kSide; ++col) {
      double share = 0;
      for (const auto& b : boxes)
        share += std::max(0.0, std::min<double>(b[2], col + 1) - std::max<double>(b[0], col)) *
                 std::max(0.0, std::min<double>(b[3], row + 1) - std::max<double>(b[1], row));
      const int shade = pixels[(row * kSide + col) * 4];
      EXPECT_NEAR(shade, 200 * share, 1.5) << "row " << row << ", column " << col;
      shaded += shade;
      area += 200 * share;
    }
  EXPECT_NEAR(shaded, area, 0.002 * area);
}

}  // namespace
