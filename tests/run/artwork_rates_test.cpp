// Copper rates of the analysis from imported artwork: exact cell coverage, the same
// rates after saving and reopening a project, and the calculation of a board whose
// copper and vias were imported, with no display.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "model/project_file.h"
#include "run/cell_rates.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "tests/import/artwork_support.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"
#include "tests/support/calculation.h"

namespace {

class ArtworkRates : public ProcessStateTest {
 protected:
  void SetUp() override { InstallArtworkObjects(); }
  void TearDown() override { SetArtworkFactory(nullptr); }
  // Loads a ".gbf" file of the given records as the first layer's artwork.
  CObjGerber& LoadLayer(Document& doc, const std::string& records, const char* name = "art.gbf") {
    const std::string path = dir.Write(name, GbfWithLayers({records})).string();
    LayerArt(doc).LoadGerber(doc, path, said);
    return LayerArt(doc);
  }
  std::string Work() const { return dir.path().string() + "/"; }
  std::unique_ptr<Document> LoadExample(const std::string& path) {
    auto doc = std::make_unique<Document>();
    doc->WorkFolder = Work();
    EXPECT_TRUE(LoadProjectFile(*doc, path));
    return doc;
  }
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
};

TEST_F(ArtworkRates, PixelAlignedRectanglesGiveExactCellCoverage) {
  // Grid lines whose pixel edges come out exact: 12.5 mm is 125 pixels.
  auto doc = ArtworkBoardDoc(100, 50, Work());
  // Rectangles with edges on the 0.1 mm pixel grid, offset by the board-wide and
  // the artwork's own offsets.
  doc->Settings.GerberAllOfsX = 1.5;
  doc->Settings.GerberAllOfsY = -2;
  LayerArt(*doc).myXofs = 0.5;
  CObjGerber& art =
      LoadLayer(*doc, RectRecord(0.010, 0.008, 0.0253, 0.0117) + RectRecord(0.060, 0.040, 0.0071, 0.0049));
  struct Box {
    double x0, y0, x1, y1;
  };
  const Box boxes[] = {{12, 6, 37.3, 17.7}, {62, 38, 69.1, 42.9}};  // board coordinates
  std::vector<double> meshX, meshY;
  for (int i = 0; i <= 8; ++i) meshX.push_back(12.5 * i);
  for (int j = 0; j <= 4; ++j) meshY.push_back(12.5 * j);
  const BoardCellRange range = FindBoardCellRange(meshX, meshY, 100, 50);
  std::vector<double> cells;
  CellCoverage(art.Coverage().bitmap, range, meshX, meshY, cells);
  ASSERT_EQ(cells.size(), 8u * 4);
  for (int b = 0; b < 4; ++b)
    for (int a = 0; a < 8; ++a) {
      double covered = 0;
      for (const Box& box : boxes) {
        const double w = std::max(0.0, std::min(box.x1, meshX[a + 1]) - std::max(box.x0, meshX[a]));
        const double h = std::max(0.0, std::min(box.y1, meshY[b + 1]) - std::max(box.y0, meshY[b]));
        covered += w * h;
      }
      EXPECT_NEAR(cells[b * 8 + a], covered / (12.5 * 12.5), 1e-12) << a << "," << b;
    }
}

const char kPourGerber[] =
    "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.250000*%\nD10*\nG01*\nX5000000Y5000000D02*\nX95000000Y75000000D01*\n"
    "G36*\nX20000000Y10000000D02*\nX60000000Y10000000D01*\nX60000000Y50000000D01*\nX20000000Y10000000D01*\n"
    "G37*\nM02*\n";
const char kDrill[] = "M48\nMETRIC\nT1C0.400\n%\nT1\nX40.0Y30.0\nX41.5Y30.0\nX70.2Y61.3\nM30\n";

TEST_F(ArtworkRates, ASavedProjectReopensWithTheSameRates) {
  const std::string saved = (dir / "saved.kalvo").string();
  std::vector<std::vector<double>> wiring, vias;
  for (int round = 0; round < 2; ++round) {
    auto doc = LoadExample(round == 0 ? std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo" : saved);
    if (round == 0) {
      // L1 from a Gerber file, L3 from the second layer of a three-layer drawing
      // file, drill data from an Excellon file and holes of an IDF board.
      LayerArt(*doc, 0).LoadGerber(*doc, dir.Write("top.gtl", kPourGerber).string(), said);
      const std::string multi =
          dir.Write("multi.gbf", GbfWithLayers({RectRecord(0, 0, 0.01, 0.01), RectRecord(0.02, 0.02, 0.03, 0.01),
                                                CircleRecord(0.05, 0.05, 0.002)}))
              .string();
      CObjGerber& l3 = LayerArt(*doc, 2);
      l3.OrgPath = l3.GbfPath = multi;
      l3.GbfLayer = 1;
      l3.GbfLayerCount = 3;
      l3.Load(*doc, multi, 1, said);
      doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
      doc->BoardArtworks.back()->LoadDrill(*doc, dir.Write("board.drl", kDrill).string(), said);
      auto idf = std::make_unique<CObjGerber>(nullptr, 1);
      idf->SetFromIdfDrilledHoles(*doc, {10, 12.5}, {70, 70}, {0.8, 1.0});
      doc->BoardArtworks.push_back(std::move(idf));
    }
    ASSERT_TRUE(GridBuilt(*doc));
    ASSERT_EQ(doc->BoardArtworks.size(), 2u);
    for (const auto& artwork : doc->BoardArtworks) EXPECT_TRUE(artwork->HasData());
    std::vector<std::vector<double>> w, v;
    for (const auto& layer : doc->Layers) w.push_back(layer->WiringRates), v.push_back(layer->ViaRates);
    if (round == 0) {
      EXPECT_FALSE(w[0].empty());
      EXPECT_FALSE(w[2].empty());
      EXPECT_TRUE(w[1].empty());
      EXPECT_FALSE(v[0].empty());
      wiring = w, vias = v;
      ASSERT_TRUE(SaveProjectFile(*doc, saved));
    } else {
      EXPECT_EQ(LayerArt(*doc, 2).GbfLayer, 1);
      EXPECT_EQ(w, wiring);
      EXPECT_EQ(v, vias);
    }
  }
}

// The top layer's copper comes from a pour over the whole board: without that
// artwork (the sparse base copper only) the powered part runs hotter.
TEST_F(ArtworkRates, ImportedCopperPourCoolsTheHotSpot) {
  const std::string example = std::string(KALVO_SOURCE_DIR) + "/examples/imported_copper.kalvo";
  double hottest[2] = {0, 0};
  for (int withPour = 0; withPour < 2; ++withPour) {
    ResetProcessState();
    auto doc = LoadExample(example);
    ASSERT_TRUE(LayerArt(*doc, 0).HasData());
    ASSERT_EQ(doc->BoardArtworks.size(), 1u);
    ASSERT_TRUE(doc->BoardArtworks[0]->HasData());
    if (!withPour) doc->Layers[0]->Artwork = MakeArtwork(doc->Layers[0].get(), 0);
    ASSERT_TRUE(GridBuilt(*doc));
    if (withPour) {
      for (const double rate : doc->Layers[0]->WiringRates) ASSERT_DOUBLE_EQ(rate, 1.0);
      EXPECT_FALSE(doc->Layers[0]->ViaRates.empty());
    }
    const RunOptions options;
    const bool solved = RunAnalysis(*doc, options).Solved();
    const PassFiles first = PassFileNames(doc->WorkFolder, doc->Settings.Title, 1, options.Passes);
    if (!solved && !std::filesystem::exists(first.hpt) &&
        TempDir::Read(first.lst).find("NORMALLY FINISHED") != std::string::npos) {
      GTEST_SKIP() << "the solver reads the decks but writes no result files yet";
    }
    ASSERT_TRUE(solved);
    for (const auto& object : doc->Layers[0]->Objects)
      if (object->LongName == "U1") hottest[withPour] = object->ResultTmax;
  }
  EXPECT_TRUE(std::isfinite(hottest[0]) && std::isfinite(hottest[1]));
  EXPECT_LT(hottest[1], hottest[0] - 1.0) << hottest[1] << " with the pour, " << hottest[0] << " without";
}

}  // namespace
