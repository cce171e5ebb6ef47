// The coverage bitmap: its size for a board, its pixels for known shapes, its BMP
// file, and when it is rendered again.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/obj_cutout.h"
#include "model/object_factory.h"
#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

class ArtworkBitmap : public ::testing::Test {
 protected:
  void SetUp() override { GetArtworkImportState().Reset(); }
  // Loads a ".gbf" file of the given records as the first layer's artwork.
  CObjGerber& LoadLayer(Document& doc, const std::string& records, const char* name = "art.gbf") {
    const std::string path = dir.Write(name, GbfWithLayers({records})).string();
    LayerArt(doc).LoadGerber(doc, path);
    return LayerArt(doc);
  }
  std::string Work() const { return dir.path().string() + "/"; }
  RecordingHost host;
  TempDir dir;
};

TEST_F(ArtworkBitmap, BitmapSizeFollowsTheBoard) {
  struct Case { double dx, dy; int height; };
  for (const Case c : {Case{100, 60, 600}, Case{100, 33.33, 333}, Case{1, 100, kMaxCoverageHeight},
                       Case{100, 0.01, 1}}) {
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

TEST_F(ArtworkBitmap, DrillHolesCarryTheirPlatingShade) {
  auto doc = ArtworkBoardDoc(100, 60, Work());
  doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  auto& drill = static_cast<CObjGerber&>(*doc->BoardArtworks.back());
  drill.Plating = 0.025;
  const std::string path = dir.Write("holes.gbf", GbfWithLayers({HoleRecord(0.05, 0.03, 0.0005)}, "holes", "HOLE")).string();
  drill.LoadDrill(*doc, path);
  ASSERT_TRUE(drill.HasData());
  EXPECT_EQ(drill.Type, 1);
  EXPECT_EQ(Red(drill, 500, 300), 25);  // round(255 x 0.0975)
  EXPECT_EQ(Red(drill, 520, 300), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "board_$DRDDD_holes.gbf.bmp"));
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
  LayerArt(*doc).LoadGerber(*doc, path);
  LayerArt(*doc).OrgPath = "..\\..\\..";
  LayerArt(*doc).RenderCoverageBitmap(*doc);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    pictures += entry.path().extension() == ".bmp";
  EXPECT_EQ(pictures, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path().parent_path() / "escape_$WRIED_..x.gbf.bmp"));
}

}  // namespace
