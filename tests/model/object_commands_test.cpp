/*
 * Tries the commands that act on the selection of a four-layer board: delete, quarter turn, move
 * to a layer and select. Edits reach selected objects on several layers and return how many were
 * changed and how many refused. Objects that belong to a layer itself, such as its base wiring
 * area, must stay where they are.
 */
#include "model/object_commands.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class ObjectCommands : public ::testing::Test {
 protected:
  void SetUp() override { AddLayerStack(doc, 4); }
  RecordingHost host;
  Document doc;
};

}  // namespace

TEST_F(ObjectCommands, DeleteKeepsTheLayersOwnObjectsWithOneMessageEach) {
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 0, 0, 5, 5);
  doc.Layers[0]->Object(0).isSelect = 1;  // the base wiring area
  part.isSelect = 1;
  doc.Layers[1]->Object(1).isSelect = 1;  // an insulating layer
  const SelectionEdit edit = DeleteSelectedObjects(doc);
  EXPECT_EQ(edit.changed, 1);
  EXPECT_EQ(edit.refused, 2);
  // The layer is back to its own two objects, with only the part gone.
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 2);
  EXPECT_EQ(edit.messages.Texts(), (std::vector<std::string>{"$ERRDELLAYER", "$ERRDELINS"}));
}

TEST_F(ObjectCommands, QuarterTurnAboutTheCentre) {
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 0, 0, 10, 4);
  CPartObj& cutout = AddObject(doc, 0, "HAISENMAT0", "C1", 0, 0, 10, 4);
  CPartObj& other = AddObject(doc, 3, "BEER", "V1", 0, 0, 6, 2);
  part.isSelect = cutout.isSelect = 1;
  EXPECT_EQ(RotateSelected90(doc).changed, 1);
  EXPECT_DOUBLE_EQ(part.WidthX, 4);
  EXPECT_DOUBLE_EQ(part.WidthY, 10);
  // The centre (5, 2) stays fixed while the sides swap: 5 - 4 / 2 = 3 and 2 - 10 / 2 = -3.
  EXPECT_DOUBLE_EQ(part.PositionX, 3);
  EXPECT_DOUBLE_EQ(part.PositionY, -3);
  EXPECT_DOUBLE_EQ(cutout.WidthX, 10);  // only components, cooling parts, wiring areas and vias turn
  EXPECT_DOUBLE_EQ(other.WidthX, 6);    // not selected
}

TEST_F(ObjectCommands, MovedObjectsSitOnTheTargetLayersBaseAndTheBaseStays) {
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 0, 0, 5, 5, 0, 2);
  CPartObj& area = AddObject(doc, 0, "HAISENBOX", "W1", 0, 0, 5, 5);
  CObjLayer& first = *doc.Layers[0];
  CObjLayer& last = *doc.Layers[3];
  first.Object(0).isSelect = 1;
  part.isSelect = area.isSelect = 1;
  const int baseCount = first.GetObjectCount();
  const SelectionEdit edit = MoveSelectedToLayer(doc, 3);
  EXPECT_EQ(edit.changed, 2);
  EXPECT_EQ(edit.refused, 1);
  EXPECT_EQ(first.GetObjectCount(), baseCount - 2);
  EXPECT_TRUE(first.Object(0).HasTag("HAISENBOX"));  // the base wiring area stayed first
  ASSERT_EQ(part.OwnerLayer, &last);
  EXPECT_EQ(part.ParentLayer, "L4");
  const CPartObj& base = last.Object(0);
  // On the last layer a part hangs below the board, so its lower edge is its height of 2 under the
  // base.
  EXPECT_DOUBLE_EQ(part.PositionZ, base.PositionZ - 2);
  // A wiring area lies in the copper instead and takes both height and thickness from the base.
  EXPECT_DOUBLE_EQ(area.PositionZ, base.PositionZ);
  EXPECT_DOUBLE_EQ(area.WidthZ, base.WidthZ);

  doc.Settings.CurLayer = 3;
  EXPECT_EQ(MoveSelectedToLayer(doc, 0).changed, 2);
  // Back on the first layer the part stands on top of the base again.
  EXPECT_DOUBLE_EQ(part.PositionZ, first.Object(0).PositionZ + first.Object(0).WidthZ);
  // An index just past the last layer and a negative one are refused without touching the objects.
  EXPECT_EQ(MoveSelectedToLayer(doc, 4).changed, 0);  // no such layer
  EXPECT_EQ(MoveSelectedToLayer(doc, -1).changed, 0);
}

TEST_F(ObjectCommands, SelectOnlyLeavesOneObjectSelected) {
  AddObject(doc, 0, "PART", "U1", 0, 0, 5, 5).isSelect = 1;
  AddObject(doc, 2, "PART", "U2", 0, 0, 5, 5);
  // The first number is the layer, the second the object: U2 comes behind the two objects of the
  // layer itself. The selection of U1 on another layer must go as well.
  SelectOnly(doc, 2, 2);
  EXPECT_EQ(CountSelectedObjects(doc), 1);
  EXPECT_EQ(doc.Layers[2]->IsObjectSelected(2), 1);
  ClearAllSelections(doc);
  EXPECT_EQ(CountSelectedObjects(doc), 0);
}
