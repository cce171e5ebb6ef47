// Fitting the board to its artwork: the extent of the loaded artwork (layers first,
// else the drill data), and with Automatic on the board moved to it and sized to it.
#include <gtest/gtest.h>

#include "import/board_fit.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/layer.h"
#include "model/part_obj.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// Artwork whose extent is the box (x0, y0)..(x1, y1): two drilled holes of 1 mm in
// two of its corners.
std::unique_ptr<CObjGerber> ArtworkSpanning(Document& doc, CObjLayer* owner, double x0, double y0, double x1,
                                            double y1) {
  auto artwork = std::make_unique<CObjGerber>(owner, owner ? 0 : 1);
  artwork->SetFromIdfDrilledHoles(doc, {x0 + 0.5, x1 - 0.5}, {y0 + 0.5, y1 - 0.5}, {1, 1});
  return artwork;
}

// The proposal of the board dialog, recorded.
struct Suggestion {
  double x = 0, y = 0;
  MeshSuggestionRule Rule() {
    return [this](double dx, double dy, double& mesh, double& grid) {
      x = dx, y = dy;
      mesh = 3, grid = 0.5;
      return true;
    };
  }
};

TEST(BoardFit, AutomaticMovesTheArtworkToTheOriginAndSizesTheBoard) {
  RecordingHost host;
  Document doc;
  AddLayerStack(doc, 3);
  doc.Settings.Dialog_LayerDX = 50;
  doc.Settings.Dialog_LayerDY = 50;
  doc.BoardArtworks.push_back(ArtworkSpanning(doc, nullptr, 12.5, -3, 112.5, 57));
  Suggestion suggestion;

  // Automatic off: measured only.
  BoardFit fit = FitBoardToGerber(doc, false, suggestion.Rule());
  EXPECT_NEAR(fit.extent.minX, 12.5, 1e-9);
  EXPECT_NEAR(fit.extent.maxY, 57, 1e-9);
  EXPECT_FALSE(fit.fitted || fit.resized);
  EXPECT_EQ(doc.Settings.Dialog_LayerDX, 50);
  EXPECT_EQ(doc.Settings.GerberAllOfsX, 0);
  EXPECT_EQ(suggestion.x, 0);

  fit = FitBoardToGerber(doc, true, suggestion.Rule());
  EXPECT_TRUE(fit.fitted && fit.resized);
  const BoardSettings& s = doc.Settings;
  EXPECT_NEAR(s.GerberAllOfsX, -12.5, 1e-9);
  EXPECT_NEAR(s.GerberAllOfsY, 3, 1e-9);
  EXPECT_NEAR(s.Dialog_LayerDX, 100, 1e-9);
  EXPECT_NEAR(s.Dialog_LayerDY, 60, 1e-9);
  EXPECT_NEAR(suggestion.x, 100, 1e-9);
  EXPECT_NEAR(suggestion.y, 60, 1e-9);
  EXPECT_EQ(s.MeshWidth, 3);
  EXPECT_EQ(s.GridSize1, 0.5);
  EXPECT_EQ(s.GridSize2, 2.5);
  for (const auto& layer : doc.Layers) {
    ASSERT_GE(layer->Objects.size(), 1u);
    EXPECT_TRUE(layer->Objects[0]->HasTag(tags::kWiringArea));
    EXPECT_NEAR(layer->Objects[0]->WidthX, 100, 1e-9);
    EXPECT_NEAR(layer->Objects[0]->WidthY, 60, 1e-9);
    if (layer->Objects.size() > 1 && layer->Objects[1]->HasTag(tags::kInsulation)) {
      EXPECT_NEAR(layer->Objects[1]->WidthX, 100, 1e-9);
    }
  }

  // The same fit again changes the size by nothing: the view stays.
  fit = FitBoardToGerber(doc, true, suggestion.Rule());
  EXPECT_TRUE(fit.fitted);
  EXPECT_FALSE(fit.resized);
  EXPECT_TRUE(host.messages.empty());
}

TEST(BoardFit, LayerArtworkComesBeforeTheDrillData) {
  RecordingHost host;
  Document doc;
  AddLayerStack(doc, 2);
  doc.BoardArtworks.push_back(ArtworkSpanning(doc, nullptr, 0, 0, 200, 200));
  BoardFit fit = FitBoardToGerber(doc, true, {});
  EXPECT_NEAR(doc.Settings.Dialog_LayerDX, 200, 1e-9);  // only the drill data is loaded

  CObjLayer& second = *doc.Layers[1];
  second.Artwork = ArtworkSpanning(doc, &second, 10, 20, 40, 30);
  fit = FitBoardToGerber(doc, true, {});
  EXPECT_NEAR(fit.extent.minX, 10, 1e-9);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDX, 30, 1e-9);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDY, 10, 1e-9);
  EXPECT_TRUE(fit.resized);

  // Nothing loaded: nothing to fit.
  Document empty;
  AddLayerStack(empty, 2);
  empty.Settings.Dialog_LayerDX = 70;
  fit = FitBoardToGerber(empty, true, {});
  EXPECT_TRUE(fit.extent.Empty());
  EXPECT_FALSE(fit.fitted);
  EXPECT_EQ(empty.Settings.Dialog_LayerDX, 70);
}

}  // namespace
