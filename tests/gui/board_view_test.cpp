// The board view draws the board and its objects: checked on pixels read back from
// an off-screen frame under the virtual display.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>

#include "model/layer.h"
#include "model/obj_picture.h"
#include "model/object_factory.h"
#include "run/mesh_grid.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/calculation.h"

TEST_F(BoardViewTest, MakesItsContextAndTextObjectsOnceShown) {
  ASSERT_TRUE(view->IsShownOnScreen());
  std::vector<unsigned char> frameBuffer(static_cast<std::size_t>(view->viewCamera().numCX) * view->viewCamera().numCY *
                                         4);
  ASSERT_TRUE(view->DrawFrame(frameBuffer.data()));
  EXPECT_TRUE(view->HasContext());
  EXPECT_GT(view->glFacts().maxTextureSize, 0);
  EXPECT_TRUE(view->text(ViewText::Hints).HasLabel("OPE10"));
  EXPECT_TRUE(view->text(ViewText::Error).HasLabel("ERR"));
  EXPECT_TRUE(view->text(ViewText::Ambient).HasLabel("ATMS"));
}

TEST_F(BoardViewTest, FillsObjectsInTheirColoursOverTheBoard) {
  LoadExample("four_layer");
  Render();
  EXPECT_TRUE(Is(At(12.3, 13.7), 102, 178, 0));  // the top layer's base wiring area
  EXPECT_TRUE(Is(At(79, 58), 128, 128, 128));    // the regulator over its vias
  EXPECT_TRUE(Is(At(-8, 40), 255, 255, 255));    // beside the board
  EXPECT_TRUE(Is(At(50, 84), 255, 255, 255));    // above the board
}

TEST_F(BoardViewTest, SelectedObjectShowsItsSelectionOutline) {
  LoadExample("four_layer");
  Named(doc, "REG").isSelect = 1;
  Render();
  EXPECT_TRUE(Is(At(75, 58), 0, 128, 255));    // on its left edge
  EXPECT_TRUE(Is(At(79, 58), 128, 128, 128));  // inside it the fill stays
}

TEST_F(BoardViewTest, LayerVisibilityHidesItsObjects) {
  LoadExample("four_layer");
  Render();
  ASSERT_TRUE(Is(At(71.5, 20.75), 128, 128, 128));  // the resistor
  doc.Layers[0]->isDrawParts = 0;
  Render();
  EXPECT_TRUE(Is(At(71.5, 20.75), 102, 178, 0));  // only the wiring area under it
  doc.Layers[0]->isDrawParts = 1;
  doc.Layers[0]->isDrawOthers = 0;
  Named(doc, "R1").isDraw = 0;
  Render();
  // The base wiring area still shows; the hidden resistor does not.
  EXPECT_TRUE(Is(At(71.5, 20.75), 102, 178, 0));
}

TEST_F(BoardViewTest, ConductivityPreviewShowsTheCurrentLayersRatios) {
  LoadExample("four_layer");
  ASSERT_TRUE(GridBuilt(doc));
  const BoardCellRange& cells = doc.BoardCells;
  ASSERT_GT(cells.CellCount(), 0u);
  // Imported wiring gives a ratio per board cell; here a quarter everywhere but for
  // the cell under (12.3, 13.7), which is over full (it shows white).
  std::vector<double>& rates = doc.Layers[0]->WiringRates;
  rates.assign(cells.CellCount(), 0.25);
  const auto cellOf = [](const std::vector<double>& lines, double v) {
    return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin()) - 1;
  };
  const int i = cellOf(doc.MeshX, 12.3) - cells.BoardCellI0;
  const int j = cellOf(doc.MeshY, 13.7) - cells.BoardCellJ0;
  rates[j * cells.BoardCellNX + i] = 3;
  view->Conductivity().ShowCondPreview = 1;
  Render();
  EXPECT_TRUE(Is(At(12.3, 13.7), 255, 255, 255));
  EXPECT_TRUE(Is(At(22.3, 13.7), 64, 64, 64));
  view->Conductivity().CondPreviewTab = -1;  // another page of the artwork dialog: no map
  Render();
  EXPECT_TRUE(Is(At(22.3, 13.7), 102, 178, 0));
}

TEST_F(BoardViewTest, PicturesShowTheirImageOnTheirLayer) {
  LoadExample("four_layer");
  TempDir dir;
  wxImage red(4, 4);
  red.SetRGB(wxRect(0, 0, 4, 4), 255, 0, 0);
  const std::string path = (dir / "red.png").string();
  ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
  auto made = MakeBoardObject(tags::kPicture);
  auto& picture = static_cast<CPartObj_HaisenPhoto&>(*made);
  picture.ParentLayer = doc.Layers[0]->LayerName;
  picture.PositionX = 5, picture.PositionY = 50, picture.WidthX = 20, picture.WidthY = 20;
  picture.LoadImage(path);
  doc.Layers[0]->AttachObject(std::move(made));
  Render();
  EXPECT_TRUE(Is(At(12.3, 57.7), 255, 0, 0));
  doc.Settings.CurLayer = 1;  // with fills shown, objects of other layers are hidden
  Render();
  EXPECT_FALSE(Is(At(12.3, 57.7), 255, 0, 0));
}

TEST_F(BoardViewTest, CopyPreviewOutlinesEveryCopy) {
  LoadExample("four_layer");
  CPartObj& reg = Named(doc, "REG");
  reg.isSelect = 1;
  doc.CopyPreview = 1;
  doc.CopyPreviewCount = 2;
  doc.CopyPreviewDX = -20;
  doc.CopyPreviewDY = 0;
  Render();
  // Each copy shows the selection outline on its left edge but no fill.
  for (int copy = 1; copy <= 2; ++copy) {
    EXPECT_TRUE(Is(At(75 - 20 * copy, 58.3), 0, 128, 255)) << copy;
    EXPECT_FALSE(Is(At(79.3 - 20 * copy, 58.3), 128, 128, 128)) << copy;
  }
  doc.CopyPreviewMoveOnly = 1;  // a move shows the object and one moved image
  Render();
  EXPECT_TRUE(Is(At(55, 58.3), 0, 128, 255));
  EXPECT_FALSE(Is(At(35, 58.3), 0, 128, 255));
}

TEST_F(BoardViewTest, ResultsThatDoNotFitTheArraysOrTheGridAreSkipped) {
  LoadExample("four_layer");
  ASSERT_TRUE(GridBuilt(doc));
  ResultCellField& field = doc.ResultCells;
  field.ResultLinesX = static_cast<int>(doc.MeshX.size());
  field.ResultLinesY = static_cast<int>(doc.MeshY.size());
  field.ResultLinesZ = static_cast<int>(doc.MeshZ.size());
  // Record 1 claims more faces than there are; the faces point outside the grid.
  field.PartFaceCount = {0, 5};
  field.PartFaceOffset = {0, 0};
  field.PartFaceTemp = {50, 60};
  field.PartFaceI = {1000, 2};
  field.PartFaceJ = {2, -7};
  field.PartFaceK = {2, 2};
  field.PartFaceDir = {3, 3};
  // Flux arrays shorter than the grid draw no arrows.
  field.FluxCellsX = field.ResultLinesX - 1;
  field.FluxCellsY = field.ResultLinesY - 1;
  field.FluxCellsZ = field.ResultLinesZ - 1;
  field.NodeFluxX = {1, 2};
  field.NodeFluxY = {1};
  doc.Settings.DrawResult = 3;
  Render();
  EXPECT_TRUE(Is(At(12.3, 13.7), 255, 255, 255));  // no face drawn
}
