// Imported artwork in the board view: the current layer's artwork filled in its
// surface colour, inverse artwork in dark green, other layers' artwork hidden in the
// fill mode.
#include "import/obj_gerber.h"
#include "import/obj_gerber_draw.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/temp_dir.h"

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
  EXPECT_TRUE(Near(At(43.3, 33.3), 255, 255, 0)) << At(43.3, 33.3).r << "," << At(43.3, 33.3).g << "," << At(43.3, 33.3).b;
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

}  // namespace
