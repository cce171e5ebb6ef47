#include "run/layer_stack.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class LayerStackTest : public ::testing::Test {
 protected:
  LayerStackTest() {
    doc.Settings.Dialog_LayerDX = 50;
    doc.Settings.Dialog_LayerDY = 40;
    AddLayers(doc, 3);
  }
  RecordingHost host;
  Document doc;
  const std::vector<double> thicknesses = {0.035, 1.0, 0.035, 1.0, 0.035, 1.0};
};

TEST_F(LayerStackTest, LayersStackDownwardAndGetTheirBaseObjects) {
  const std::vector<double> ratios = {60, 30, 90};
  UpdateLayerStack(doc, &thicknesses, &ratios);
  const double tops[] = {0, -1.035, -2.07};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CObjLayer& layer = *doc.Layers[i];
    EXPECT_DOUBLE_EQ(layer.PositionZmax, tops[i]);
    EXPECT_DOUBLE_EQ(layer.WidthHaisenZ, 0.035);
    EXPECT_DOUBLE_EQ(layer.WidthZetuenZ, i == 2 ? 0.0 : 1.0);
    EXPECT_EQ(layer.BaseCuRatio, ratios[i]);
    ASSERT_GE(layer.GetObjectCount(), 1);
    const auto& base = static_cast<const CPartObj_HaisenBox&>(layer.Object(0));
    ASSERT_TRUE(base.HasTag(tags::kWiringArea));
    EXPECT_EQ(base.valRate, ratios[i]);
    EXPECT_EQ(base.PositionX, 0);
    EXPECT_EQ(base.WidthX, 50);
    EXPECT_EQ(base.WidthY, 40);
    EXPECT_DOUBLE_EQ(base.PositionZ, tops[i] - 0.035);
    EXPECT_DOUBLE_EQ(base.WidthZ, 0.035);
  }
  // Insulation under every layer but the last.
  ASSERT_EQ(doc.Layers[2]->GetObjectCount(), 1);
  const CPartObj& insulation = doc.Layers[1]->Object(1);
  ASSERT_TRUE(insulation.HasTag(tags::kInsulation));
  EXPECT_DOUBLE_EQ(insulation.PositionZ, -2.07);
  EXPECT_DOUBLE_EQ(insulation.WidthZ, 1.0);
  EXPECT_EQ(insulation.WidthX, 50);
}

TEST_F(LayerStackTest, ObjectsArePlacedByKind) {
  UpdateLayerStack(doc, &thicknesses);
  CPartObj& top = AddObject(doc, 0, tags::kPart, "top", 1, 1, 5, 5, 7, 2);
  CPartObj& inner = AddObject(doc, 1, tags::kPart, "inner", 1, 1, 5, 5, 7, 2);
  CPartObj& bottom = AddObject(doc, 2, tags::kPart, "bottom", 1, 1, 5, 5, 7, 2);
  auto& through = static_cast<CPartObj_Beer&>(AddObject(doc, 1, tags::kViaBlock, "v", 1, 1, 2, 2));
  auto& buried = static_cast<CPartObj_Beer&>(AddObject(doc, 0, tags::kViaBlock, "b", 1, 1, 2, 2));
  buried.isTHUorIVH = 1;
  buried.LayerPosS = 1;
  buried.LayerPosE = 7;  // beyond the last layer
  auto& reversed = static_cast<CPartObj_Beer&>(AddObject(doc, 0, tags::kViaBlock, "r", 1, 1, 2, 2));
  reversed.isTHUorIVH = 1;
  reversed.LayerPosS = 2;  // from the last layer to the first
  reversed.LayerPosE = 0;
  CPartObj& cutout = AddObject(doc, 1, tags::kCutout, "c", 1, 1, 2, 2);
  CPartObj& area = AddObject(doc, 2, tags::kWiringArea, "w", 3, 3, 4, 4, 9, 9);
  UpdateLayerStack(doc);

  EXPECT_EQ(top.PositionZ, 0);
  // A part moved to an inner layer stands on that layer, not where it came from.
  EXPECT_DOUBLE_EQ(inner.PositionZ, -1.035);
  EXPECT_DOUBLE_EQ(bottom.PositionZ, -2.105 - 2);
  EXPECT_EQ(through.LayerPosS, 0);
  EXPECT_EQ(through.LayerPosE, 2);
  EXPECT_DOUBLE_EQ(through.PositionZ, -2.105);
  EXPECT_DOUBLE_EQ(through.WidthZ, 2.105);
  // A range beyond the stack is kept as the file gives it, for the calculation to
  // refuse by name; the block is drawn down to the last layer.
  EXPECT_EQ(buried.LayerPosS, 1);
  EXPECT_EQ(buried.LayerPosE, 7);
  EXPECT_DOUBLE_EQ(buried.PositionZ, -2.105);
  EXPECT_DOUBLE_EQ(buried.WidthZ, -1.035 + 2.105);
  EXPECT_EQ(reversed.LayerPosS, 0);
  EXPECT_EQ(reversed.LayerPosE, 2);
  EXPECT_DOUBLE_EQ(reversed.WidthZ, through.WidthZ);
  EXPECT_DOUBLE_EQ(cutout.PositionZ, -2.105);
  EXPECT_DOUBLE_EQ(cutout.WidthZ, 2.105);
  // A wiring area that is not the base one keeps its footprint.
  EXPECT_EQ(area.PositionX, 3);
  EXPECT_EQ(area.WidthX, 4);
  EXPECT_DOUBLE_EQ(area.PositionZ, -2.105);
  EXPECT_DOUBLE_EQ(area.WidthZ, 0.035);
}

// Positions a project file gives by hand never make layers overlap: they follow from
// the thicknesses, and so do the objects placed on them.
TEST_F(LayerStackTest, LayerPositionsFollowFromTheThicknesses) {
  UpdateLayerStack(doc, &thicknesses);
  CPartObj& bottom = AddObject(doc, 2, tags::kPart, "bottom", 1, 1, 5, 5, 0, 2);
  for (auto& layer : doc.Layers) layer->PositionZmax = 0;
  UpdateLayerStack(doc);
  const double tops[] = {0, -1.035, -2.07};
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(doc.Layers[i]->PositionZmax, tops[i]) << i;
  EXPECT_DOUBLE_EQ(doc.Layers[1]->Object(0).PositionZ, -1.07);
  EXPECT_DOUBLE_EQ(bottom.PositionZ, -2.105 - 2);
}

TEST_F(LayerStackTest, OneLayerBoardHangsItsPartsBelow) {
  Document single;
  single.Settings.Dialog_LayerDX = 10;
  single.Settings.Dialog_LayerDY = 10;
  AddLayers(single, 1);
  const std::vector<double> t = {0.07, 5.0};
  UpdateLayerStack(single, &t);
  EXPECT_EQ(single.Layers[0]->WidthZetuenZ, 0);
  CPartObj& part = AddObject(single, 0, tags::kPart, "p", 1, 1, 2, 2, 0, 3);
  UpdateLayerStack(single);
  EXPECT_DOUBLE_EQ(part.PositionZ, -0.07 - 3);
}

TEST_F(LayerStackTest, ShortArraysLeaveTheRest) {
  doc.Layers[2]->WidthHaisenZ = 0.07;
  doc.Layers[2]->BaseCuRatio = 12;
  const std::vector<double> t = {0.035, 1.0, 0.018};
  const std::vector<double> r = {50};
  UpdateLayerStack(doc, &t, &r);
  EXPECT_DOUBLE_EQ(doc.Layers[1]->WidthHaisenZ, 0.018);
  EXPECT_DOUBLE_EQ(doc.Layers[2]->WidthHaisenZ, 0.07);
  EXPECT_EQ(doc.Layers[2]->BaseCuRatio, 12);
  EXPECT_EQ(doc.Layers[0]->BaseCuRatio, 50);
}

}  // namespace
