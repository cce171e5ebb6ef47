#include "run/mesh_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "run/run_driver.h"
#include "solver/memory_budget.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

using Lines = std::vector<double>;

class MeshGridTest : public ProcessStateTest {
 protected:
  MeshGridTest() {
    doc.Settings.Dialog_LayerDX = 10;
    doc.Settings.Dialog_LayerDY = 6;
    doc.Settings.MeshWidth = 4;  // xy tolerance 4/3, z tolerance 0.4
    doc.Settings.GridSize3 = 0.1;
  }

  // One layer: a base area over the board, a part A without heat, a heat source B.
  void OneLayerBoard() {
    AddLayers(doc, 1);
    doc.Layers[0]->WidthHaisenZ = 0.035;
    AddObject(doc, 0, tags::kWiringArea, "base", 0, 0, 10, 6, -0.035, 0.035).ParameterUSEHEAT = 0;
    AddObject(doc, 0, tags::kPart, "A", 2, 1, 1, 1, 0, 1).ParameterUSEHEAT = 0;
    AddObject(doc, 0, tags::kPart, "B", 3.5, 1.2, 3.5, 3.8, 0, 2);
  }

  RecordingHost host;
  Document doc;
  Messages said;
};

TEST_F(MeshGridTest, BoardWithoutLayersGetsEvenLines) {
  doc.Settings.Dialog_LayerDX = 100;
  doc.Settings.Dialog_LayerDY = 80;
  doc.Settings.MeshWidth = 30;
  doc.MeshZ = {-1, 2};
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 33.333333333333336, 66.66666666666667, 100}));
  EXPECT_EQ(doc.MeshY, (Lines{0, 40, 80}));
  EXPECT_EQ(doc.MeshZ, (Lines{-1, 2}));
  EXPECT_EQ(doc.BoardCells.BoardCellNX, 3);
  EXPECT_EQ(doc.BoardCells.BoardCellNY, 2);
}

TEST_F(MeshGridTest, LinesFromObjectsHeatSourcesLayersAndAir) {
  OneLayerBoard();
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  // x: A's edges 2 and 3 and B's 3.5 lie within the tolerance of each other: only 2
  // survives the merge, then B's edges come back as a heat source.
  EXPECT_EQ(doc.MeshX, (Lines{0, 2, 3.5, 7, 10}));
  // y: 1, 1.2 and 2 form one run that 0 swallows, and 6 lies within 1 of 5; B's
  // edges and the board edge come back.
  EXPECT_EQ(doc.MeshY, (Lines{0, 1.2, 5, 6}));
  // z: 1 mm of air below the lowest and above the highest object.
  EXPECT_EQ(doc.MeshZ, (Lines{-1.035, -0.035, 0, 1, 2, 3}));
  EXPECT_EQ(doc.BoardCells.BoardCellNX, 4);
  EXPECT_EQ(doc.BoardCells.BoardCellI0, 0);
  EXPECT_EQ(GetRunState().MeshWidthChanges, 1);
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(GetRunState().MeshWidthChanges, 1);  // only when the mesh width changes
}

// A heat source's edge closer than the minimum width to the line before it goes, as
// long as the source keeps a cell; one narrower than the minimum width keeps its cell.
TEST_F(MeshGridTest, HeatSourceEdgesObeyTheMinimumWidthButKeepACell) {
  OneLayerBoard();
  AddObject(doc, 0, tags::kPart, "C", 7.05, 1.2, 1.95, 3.8, 0, 2);
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 2, 3.5, 7, 9, 10}));  // 7.05 is 0.05 from 7
  static_cast<CPartObj_Part&>(AddObject(doc, 0, tags::kPart, "D", 8, 1.2, 0.05, 0.05, 0, 2)).ParameterHEAT = 0.5;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 2, 3.5, 7, 8, 8.05, 9, 10}));
  EXPECT_EQ(doc.MeshY, (Lines{0, 1.2, 1.25, 5, 6}));
  // Without heat its edges obey the minimum width alone: it keeps no cell.
  static_cast<CPartObj_Part&>(*doc.Layers[0]->Objects.back()).ParameterHEAT = 0;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 2, 3.5, 7, 8, 9, 10}));
}

TEST_F(MeshGridTest, LongGapsOnTheBoardAreSplitButNotTowardsTheEnclosure) {
  OneLayerBoard();
  doc.Settings.Dialog_LayerDX = 30;
  doc.Layers[0]->Objects[0]->WidthX = 30;
  doc.Settings.Case_Use = 1;
  doc.Settings.Case_BD = 1;
  doc.Settings.Case_OX = 15;
  doc.Settings.Case_DX = 60;
  doc.Settings.Case_OY = 5;
  doc.Settings.Case_DY = 20;
  doc.Settings.Case_OZ = 3;
  doc.Settings.Case_DZ = 10;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  // 7..30 is 5.75 widths: five parts; -16..-15..0 and 30..43..44 stay whole.
  EXPECT_EQ(doc.MeshX, (Lines{-16, -15, 0, 2, 3.5, 7, 7 + 23.0 / 5, 7 + 2 * 23.0 / 5, 7 + 3 * 23.0 / 5,
                              7 + 4 * 23.0 / 5, 30, 43, 44}));
  EXPECT_EQ(doc.MeshY, (Lines{-6, -5, 0, 1.2, 5, 6, 13, 14}));
  EXPECT_EQ(doc.MeshZ, (Lines{-6, -5, -0.035, 0, 1, 2, 3, 4}));
}

TEST_F(MeshGridTest, CoarsePassKeepsTheFineZTolerance) {
  OneLayerBoard();
  AddObject(doc, 0, tags::kPart, "thin", 2, 1, 1, 1, 0, 0.2).ParameterUSEHEAT = 0;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  const Lines fine = doc.MeshZ;
  EXPECT_EQ(std::count(fine.begin(), fine.end(), 0.2), 0);  // within 0.4 of 0
  ASSERT_TRUE(BuildMeshGrid(doc, GridOptions{12, true, {}}, said));
  EXPECT_EQ(doc.MeshZ, fine);
  EXPECT_LT(doc.MeshX.size(), 6u);
  // The pages show the board's own mesh size: the coarse grid does not count as another width.
  EXPECT_EQ(GetRunState().MeshWidthChanges, 1);
}

TEST_F(MeshGridTest, MeshWidthsThatMakeNoGridAreRefusedOnce) {
  OneLayerBoard();
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  for (double bad : {0.0, -2.0, 1e-9}) {
    SCOPED_TRACE(bad);
    said.clear();
    doc.Settings.MeshWidth = bad;
    EXPECT_FALSE(BuildMeshGrid(doc, said));
    EXPECT_FALSE(BuildMeshGrid(doc, said));
    EXPECT_EQ(said.size(), 1u);
    EXPECT_TRUE(doc.MeshX.empty());
    EXPECT_TRUE(doc.MeshZ.empty());
    EXPECT_EQ(doc.BoardCells.CellCount(), 0u);
  }
  EXPECT_NE(said[0].text.find("too small"), std::string::npos);
  doc.Settings.MeshWidth = std::nan("");
  EXPECT_FALSE(BuildMeshGrid(doc, said));

  // A board edit can refuse the width that made the last grid: told once, and again
  // after a grid was built in between.
  doc.Settings.MeshWidth = 4;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  said.clear();
  CPartObj& far = AddObject(doc, 0, tags::kPart, "far", 1e300, 1, 1, 1, 0, 1);
  EXPECT_FALSE(BuildMeshGrid(doc, said));
  EXPECT_FALSE(BuildMeshGrid(doc, said));
  EXPECT_EQ(said.size(), 1u);
  const double farX = far.PositionX;
  far.PositionX = 5;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  far.PositionX = farX;
  EXPECT_FALSE(BuildMeshGrid(doc, said));
  // refused again after a grid was made: said again, on the line it has
  EXPECT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].count, 2u);
  EXPECT_TRUE(host.messages.empty()) << "the caller shows what the grid said";

  Document empty;
  empty.Settings.Dialog_LayerDX = 100;
  empty.Settings.MeshWidth = 1e-6;
  EXPECT_FALSE(BuildMeshGrid(empty, said));
}

TEST_F(MeshGridTest, MeshWiderThanTheBoardStillBoundsTheBoard) {
  OneLayerBoard();
  for (auto& object : doc.Layers[0]->Objects) object->ParameterUSEHEAT = 0;
  doc.Settings.MeshWidth = 50;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 10}));
  EXPECT_EQ(doc.MeshY, (Lines{0, 6}));
  Document bare;
  bare.Settings.Dialog_LayerDX = 10;
  bare.Settings.Dialog_LayerDY = 6;
  bare.Settings.MeshWidth = 50;
  ASSERT_TRUE(BuildMeshGrid(bare, said));
  EXPECT_EQ(bare.MeshX, (Lines{0, 10}));
}

TEST_F(MeshGridTest, NothingHappensDuringBulkCreation) {
  OneLayerBoard();
  doc.MeshX = {1, 2, 3};
  GetModelState().BulkCreation = true;
  EXPECT_FALSE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{1, 2, 3}));
  GetModelState().Reset();
}

}  // namespace

namespace {

// Artwork with a rendered coverage bitmap of one red value.
class FakeArtwork : public LayerArtwork {
 public:
  FakeArtwork(CObjLayer* owner, int type, int red, int width, int height)
      : LayerArtwork(owner, type), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = static_cast<std::uint8_t>(red);
    coverage_.hasData = true;
    coverage_.bitmap = {width, height, pixels_.data(), pixels_.size()};
  }
  void Serialize(PropertyIo&) override {}
  void LoadGerber(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  void LoadDrill(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  bool HasData() const override { return true; }
  ArtworkCoverage Coverage() const override { return coverage_; }
  ArtworkCoverage coverage_;

 private:
  std::vector<std::uint8_t> pixels_;
};

TEST_F(MeshGridTest, RatesFollowTheGrid) {
  doc.Settings.MeshWidth = 5;
  AddLayers(doc, 3);  // no layer artwork of its own
  doc.Layers[0]->Artwork = std::make_unique<FakeArtwork>(doc.Layers[0].get(), 0, 255, 20, 12);
  auto drill = std::make_unique<FakeArtwork>(nullptr, 1, 51, 20, 12);
  drill->coverage_.Thu_IVH = true;
  drill->coverage_.HoleF = 1;
  drill->coverage_.HoleT = 2;
  doc.BoardArtworks.push_back(std::move(drill));
  for (int i = 0; i < 3; ++i) AddObject(doc, i, tags::kWiringArea, "base", 0, 0, 10, 6);

  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(doc.MeshX, (Lines{0, 5, 10}));
  EXPECT_EQ(doc.MeshY, (Lines{0, 6}));
  EXPECT_EQ(doc.Layers[0]->WiringRates, Lines(2, 1.0));
  EXPECT_TRUE(doc.Layers[1]->WiringRates.empty());
  EXPECT_TRUE(doc.Layers[0]->ViaRates.empty());
  EXPECT_EQ(doc.Layers[1]->ViaRates, Lines(2, 0.2));
  EXPECT_TRUE(doc.Layers[2]->ViaRates.empty());
}

}  // namespace

namespace {

TEST_F(MeshGridTest, PolygonsBringTheirVerticesAndGetTheirCells) {
  AddLayers(doc, 1);
  AddObject(doc, 0, tags::kWiringArea, "base", 0, 0, 10, 6, -0.035, 0.035).ParameterUSEHEAT = 0;
  auto& wiring = static_cast<CPartObj_Pol&>(*CObjLayer::CreateObject(doc, *doc.Layers[0], tags::kPolygonWiring));
  CoordinateArray x = {1, 9, 5}, y = {0.5, 0.5, 4};
  wiring.SetOutline(x, y);
  wiring.ParameterUSEHEAT = 0;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  // 1 falls within the tolerance of 0, and 10 of 9; the apex 5 stays.
  EXPECT_EQ(doc.MeshX, (Lines{0, 5, 9, 10}));
  EXPECT_EQ(doc.MeshY, (Lines{0, 4, 6}));
  EXPECT_FALSE(wiring.CellRects.empty());

  // A cut-out polygon of an IDF board counts by its box instead.
  auto& cutout = static_cast<CPartObj_Pol&>(*CObjLayer::CreateObject(doc, *doc.Layers[0], tags::kPolygonCutout));
  CoordinateArray cx = {2.5, 7.5, 7.5}, cy = {5, 5, 5.9};
  cutout.SetOutline(cx, cy);
  cutout.ParameterUSEHEAT = 0;
  doc.Layers[0]->DetachObject(1);  // leave the cut-out alone with the base area
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  const Lines byVertices = doc.MeshX;
  EXPECT_EQ(std::count(byVertices.begin(), byVertices.end(), 7.5), 1);
  doc.Settings.IDFstate = 3;
  ASSERT_TRUE(BuildMeshGrid(doc, said));
  EXPECT_EQ(std::count(doc.MeshX.begin(), doc.MeshX.end(), 7.5), 0);
  EXPECT_EQ(std::count(doc.MeshX.begin(), doc.MeshX.end(), cutout.PositionX), 1);
}

}  // namespace

// A 1 m board at 0.2 mm needs far more memory than allowed here: it is refused at once,
// naming its cell count and a mesh width that fits; the board itself stays.
TEST_F(MeshGridTest, ABoardTooFineForTheMemoryIsRefusedBeforeItsArrays) {
  OneLayerBoard();
  doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 1000;
  doc.Layers[0]->Objects[0]->WidthX = doc.Layers[0]->Objects[0]->WidthY = 1000;
  doc.Settings.MeshWidth = 0.2;
  SetMemoryCap(1u << 30);
  const bool built = BuildMeshGrid(doc, said);
  SetMemoryCap(0);
  EXPECT_FALSE(built);
  EXPECT_TRUE(doc.MeshX.empty());
  EXPECT_EQ(doc.LayerCount(), 1);
  ASSERT_EQ(said.size(), 1u);
  const std::string& text = said[0].text;
  EXPECT_EQ(text.rfind("The board needs 1", 0), 0u) << text;
  EXPECT_NE(text.find("cells at the mesh size 0.2 mm"), std::string::npos) << text;
  // The width to try makes the cells fit the 1 GB allowed.
  const std::size_t at = text.find("try a mesh size of ");
  ASSERT_NE(at, std::string::npos);
  const double width = std::stod(text.substr(at + 19));
  doc.Settings.MeshWidth = width;
  SetMemoryCap(1u << 30);
  EXPECT_TRUE(BuildMeshGrid(doc, said)) << width;
  SetMemoryCap(0);
}
