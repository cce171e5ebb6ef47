/*
 * Checks how a board's layer stack is rebuilt when its layer count changes, and how layers are
 * then named, looked up and cleared of cutouts. The tests stamp a distinct number on each layer
 * before calling NewBoard, then read the numbers back in order to see which layers survived and
 * where they ended up. Fixture members carry the state from call to call, so consecutive NewBoard
 * calls within one test build on each other.
 */
#include "run/board_setup.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document.h"
#include "model/object_factory.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class ComboHost : public RecordingHost {
 public:
  // The expected titles and combo entries below are built from these two texts.
  ComboHost() {
    texts["$PARTLL"] = "L%d Part";
    texts["$UNTITLED"] = "Untitled";
  }
};

// The host is declared before the document, so it is constructed first and destroyed last.
class BoardSetupTest : public ::testing::Test {
 protected:
  // Layers marked by their BaseCuRatio 1, 2, 3, ... so they can be told apart
  // after renaming.
  void MarkedLayers(int count) {
    AddLayers(doc, count);
    // Marks start at 1 because a layer NewBoard adds reads 0.
    for (int i = 0; i < count; ++i) doc.Layers[i]->BaseCuRatio = i + 1;
  }
  std::vector<double> Marks() const {
    std::vector<double> marks;
    for (const auto& layer : doc.Layers) marks.push_back(layer->BaseCuRatio);
    return marks;
  }

  ComboHost host;
  Document doc;
};

TEST_F(BoardSetupTest, FewerLayersKeepTheFirstAndTheLast) {
  MarkedLayers(6);
  doc.Settings.CurLayer = 4;
  NewBoard(doc, 4, "someone");
  // Going from 6 to 4 drops the layers right behind the first: marks 2 and 3 go, while 4, 5 and 6
  // move up.
  EXPECT_EQ(Marks(), (std::vector<double>{1, 4, 5, 6}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(doc.Layers[i]->LayerName, "L" + std::to_string(i + 1));
    EXPECT_EQ(doc.Layers[i]->LayerIndex, i);
  }
  EXPECT_EQ(doc.Settings.Dialog_LayerNum, 4);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
  EXPECT_EQ(doc.Settings.Title, "Untitled(4layerboard)");
  EXPECT_EQ(doc.Settings.UserName, "someone");
  // The first and the last layer each get an extra part entry, so 4 layers give 6 entries.
  EXPECT_EQ(doc.LayerComboEntries(), (std::vector<std::string>{"L1 Part", "L1", "L2", "L3", "L4", "L4 Part"}));
}

TEST_F(BoardSetupTest, MoreLayersGoBehindTheFirst) {
  MarkedLayers(2);
  NewBoard(doc, 5, "");
  EXPECT_EQ(Marks(), (std::vector<double>{1, 0, 0, 0, 2}));
  EXPECT_EQ(doc.Layers[4]->LayerIndex, 4);
  EXPECT_EQ(doc.Settings.Dialog_LayerNum, 5);
}

// An object of a project that named a layer the board lacked stands on that layer once
// the board dialog gives the board one of its name.
TEST_F(BoardSetupTest, ObjectsKeptAsideReturnToTheLayerTheBoardGains) {
  MarkedLayers(2);
  for (const char* layer : {"L3", "L7"}) {
    doc.ObjectsWithoutLayer.push_back(MakeBoardObject(tags::kPart));
    doc.ObjectsWithoutLayer.back()->ParentLayer = layer;
  }
  NewBoard(doc, 3, "");
  // The added layer goes in behind the first, so index 2 holds the former second layer, now named
  // L3.
  ASSERT_EQ(doc.Layers[2]->GetObjectCount(), 1);
  EXPECT_TRUE(doc.Layers[2]->Object(0).HasTag(tags::kPart));
  ASSERT_EQ(doc.ObjectsWithoutLayer.size(), 1u);
  EXPECT_EQ(doc.ObjectsWithoutLayer[0]->ParentLayer, "L7");
}

TEST_F(BoardSetupTest, SameCountKeepsTheLayers) {
  MarkedLayers(3);
  doc.Settings.CurLayer = 2;
  NewBoard(doc, 3, "");
  EXPECT_EQ(Marks(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(doc.Settings.CurLayer, 2);
}

TEST_F(BoardSetupTest, FromOneLayerOrDownToNoneTheBoardStartsAnew) {
  // A single layer cannot serve as both first and last; its mark 1 is gone afterwards.
  MarkedLayers(1);
  NewBoard(doc, 3, "");
  EXPECT_EQ(Marks(), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(doc.Layers[2]->LayerName, "L3");

  NewBoard(doc, 0, "");
  EXPECT_TRUE(doc.Layers.empty());
  EXPECT_EQ(doc.Settings.Dialog_LayerNum, 0);
  EXPECT_EQ(doc.Settings.Title, "Untitled");
  EXPECT_TRUE(doc.LayerComboEntries().empty());

  host.language = 0;
  NewBoard(doc, 2, "");
  EXPECT_EQ(doc.Settings.Title, "無題(2層基板)");
}

TEST_F(BoardSetupTest, LayerNamesReachObjectsAndArtwork) {
  AddLayers(doc, 2);
  CPartObj& part = AddObject(doc, 1, tags::kPart, "p", 0, 0, 1, 1);
  doc.Layers[1]->LayerName = "old";
  part.ParentLayer = "old";
  doc.NameLayers();
  EXPECT_EQ(doc.Layers[1]->LayerName, "L2");
  EXPECT_EQ(part.ParentLayer, "L2");
  EXPECT_EQ(doc.Layers[1]->Artwork->ParentLayer, "L2");
}

TEST_F(BoardSetupTest, GetLayer) {
  // Index -1 asks for the current layer, and a board without layers has none to give.
  EXPECT_EQ(GetLayer(doc, -1), nullptr);
  AddLayers(doc, 3);
  doc.Settings.CurLayer = 2;
  EXPECT_EQ(GetLayer(doc, -1), doc.Layers[2].get());
  EXPECT_EQ(GetLayer(doc, 0), doc.Layers[0].get());
  EXPECT_EQ(GetLayer(doc, 3), nullptr);
  // Without a valid current layer even an explicit, existing index yields null.
  doc.Settings.CurLayer = -1;
  EXPECT_EQ(GetLayer(doc, 0), nullptr);
}

TEST_F(BoardSetupTest, CutoutPolygonOfTheCurrentLayerIsRemoved) {
  AddLayers(doc, 2);
  const auto addPolygonCutout = [&](int layer) {
    auto object = std::make_unique<CPartObj>();
    object->TypeTag = tags::kPolygonCutout;
    doc.Layers[layer]->AttachObject(std::move(object));
  };
  AddObject(doc, 1, tags::kPart, "p", 0, 0, 1, 1);
  addPolygonCutout(1);
  addPolygonCutout(1);
  addPolygonCutout(0);
  doc.Settings.CurLayer = 1;
  DeleteCurrentLayerMat0Pol(doc);
  // One call removes one cutout: the three objects become two, and the part at index 0 stays.
  EXPECT_EQ(doc.Layers[1]->GetObjectCount(), 2);
  EXPECT_TRUE(doc.Layers[1]->Object(0).HasTag(tags::kPart));
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 1);
  // The second call takes the remaining cutout; the third finds none and leaves the part alone.
  DeleteCurrentLayerMat0Pol(doc);
  DeleteCurrentLayerMat0Pol(doc);
  EXPECT_EQ(doc.Layers[1]->GetObjectCount(), 1);
}

}  // namespace
