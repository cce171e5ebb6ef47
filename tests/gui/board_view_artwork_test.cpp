// Imported artwork in the board view: the current layer's artwork filled in its
// surface colour, inverse artwork in dark green, other layers' artwork hidden in the
// fill mode.
#include "import/obj_gerber.h"
#include "draw/obj_gerber_draw.h"
#include "model/project_file.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BoardViewArtworkTest : public BoardViewTest {
 protected:
  BoardViewArtworkTest() {
    InstallArtworkObjects();
    InstallArtworkDrawing();
    doc.WorkFolder = work.path().string() + "/";
  }
  ~BoardViewArtworkTest() override {
    // The view's context goes with the fixture: the lists go with it.
    SetDisplayListRelease(nullptr);
    SetArtworkDrawer(nullptr);
    SetArtworkFactory(nullptr);
  }
  CObjGerber& TopArtwork() { return static_cast<CObjGerber&>(*doc.Layers[0]->Artwork); }
  TempDir work;
};

TEST_F(BoardViewArtworkTest, CurrentLayerArtworkIsFilledInItsColour) {
  LoadExample("imported_copper");
  ASSERT_TRUE(TopArtwork().HasData());
  Render();
  EXPECT_TRUE(Near(At(43.3, 33.3), 255, 255, 0))
      << At(43.3, 33.3).r << "," << At(43.3, 33.3).g << "," << At(43.3, 33.3).b;
  EXPECT_TRUE(Near(At(-1.3, 21.3), 255, 255, 255));  // beside the board
  TopArtwork().IsInverse = 1;
  Render();
  EXPECT_TRUE(Near(At(43.3, 33.3), 0, 128, 0));
}

TEST_F(BoardViewArtworkTest, OtherLayersArtworkIsHiddenWhenFilling) {
  LoadExample("imported_copper");
  doc.FillDisplay = 1;
  doc.Settings.CurLayer = 1;
  Render();
  EXPECT_FALSE(Near(At(43.3, 33.3), 255, 255, 0));
  TopArtwork().IsShow = 0;
  doc.Settings.CurLayer = 0;
  Render();
  EXPECT_FALSE(Near(At(43.3, 33.3), 255, 255, 0));
}

// In the result display the active layer's artwork shows its outlines, from a list
// compiled once: the list follows the artwork's place on the board, and every frame
// draws the same outlines.
TEST_F(BoardViewArtworkTest, OutlinesFollowTheArtworksPlace) {
  LoadExample("imported_copper");
  doc.Settings.DrawResult = 1;
  doc.Settings.CurLayer = 0;
  TopArtwork().IsShow = 0;
  Render();
  const std::vector<unsigned char> without = pixels;
  TopArtwork().IsShow = 1;
  // The mean column of the pixels the outlines change.
  const auto outlineCentreX = [&](int& count) {
    double sum = 0;
    count = 0;
    for (std::size_t p = 0; p + 3 < pixels.size(); p += 4) {
      if (std::equal(pixels.begin() + p, pixels.begin() + p + 3, without.begin() + p)) continue;
      sum += static_cast<double>((p / 4) % width);
      ++count;
    }
    return count > 0 ? sum / count : 0.0;
  };
  Render();
  int before = 0, moved = 0;
  const double x0 = outlineCentreX(before);
  const std::vector<unsigned char> first = pixels;
  ASSERT_GT(before, 20);
  Render();
  EXPECT_EQ(pixels, first) << "the compiled outlines draw what the first frame drew";
  doc.Settings.GerberAllOfsX += 5;
  Render();
  const double x1 = outlineCentreX(moved);
  const double pixelsPer5mm = WindowPoint(10, 10, 0).first - WindowPoint(5, 10, 0).first;
  ASSERT_GT(pixelsPer5mm, 4);
  EXPECT_NEAR(x1 - x0, pixelsPer5mm, 0.3 * pixelsPer5mm);
}

// A project whose artwork files are away names them in red below the mode hint; the
// same board with its files shows no such line.
TEST_F(BoardViewArtworkTest, ArtworkWhoseFilesAreMissingIsNamedInRed) {
  const auto redIn = [&](int left, int top, int right, int bottom) {
    int red = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) red += Near(Pixel(x, y), 217, 0, 0, 60);
    return red;
  };
  LoadExample("imported_copper");
  Render();
  EXPECT_EQ(redIn(0, 0, 200, 120), 0);

  TempDir project;
  fs::copy_file(fs::path(KALVO_SOURCE_DIR) / "examples" / "imported_copper.kalvo", project / "alone.kalvo");
  ASSERT_TRUE(LoadProjectFile(doc, (project / "alone.kalvo").string()));
  EXPECT_TRUE(TopArtwork().Missing);
  Render();
  EXPECT_GT(redIn(0, 0, 200, 120), 40) << "two lines of red text at the top left";
}

}  // namespace
