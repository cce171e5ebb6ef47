// Automatic placement and the contact list of cooling parts.
#include <gtest/gtest.h>

#include "model/model_state.h"
#include "model/obj_cooling.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// Gives each test a fresh three-layer document, with lengths along z adding up as position plus
// height, so expected heights can be worked out by hand.
class CoolingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.texts["$PCB"] = "Board";
    AddLayers(doc, 3);
    // Layer 2 is the last one; its bottom, -1.5 - 0.035 = -1.535, is the board face that a part
    // hanging below has to clear.
    doc.Layers[2]->PositionZmax = -1.5;
    doc.Layers[2]->WidthHaisenZ = 0.035;
  }
  // The cast holds only because the kind "COOL" makes a CPartObj_Cool. The sink covers 0 to 10 in
  // x and y and is 2 high.
  CPartObj_Cool& Sink(int layer) {
    return static_cast<CPartObj_Cool&>(AddObject(doc, layer, "COOL", "sink", 0, 0, 10, 10, 0, 2));
  }

  // Declared before the document, so it is built first and destroyed last.
  RecordingHost host;
  Document doc;
};

}  // namespace

TEST_F(CoolingTest, SitsOnTheTallestComponentOfTheFirstLayer) {
  AddObject(doc, 0, "PART", "low", 1, 1, 2, 2, 0, 2);
  AddObject(doc, 0, "PART", "tall", 5, 5, 2, 2, 0.5, 3);
  AddObject(doc, 0, "PART", "away", 20, 20, 2, 2, 0, 9);
  CPartObj_Cool& sink = Sink(0);
  sink.BuildTargetList(doc.LayerCount());
  // The top of "tall" is 0.5 + 3 = 3.5; "low" ends at 2 and so keeps a gap.
  EXPECT_DOUBLE_EQ(sink.PositionZ, 3.5);
  ASSERT_EQ(sink.ContactCount(), 3);
  EXPECT_EQ(sink.objName, (std::vector<std::string>{"Board", "low", "tall"}));
  EXPECT_EQ(sink.objState, (std::vector<int>{kContactGap, kContactGap, kContactTouching}));
  EXPECT_EQ(sink.objTIM, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(sink.objMAT, (std::vector<double>{-1, 1, 1}));
  EXPECT_EQ(sink.objCap, (std::vector<double>{5, 5, 5}));
  // The board has index -1, the parts their place in the layer; "away", index 2, lies outside the
  // footprint and gets no entry.
  EXPECT_EQ(sink.TargetIndices, (std::vector<int>{-1, 0, 1}));
}

TEST_F(CoolingTest, EdgeTouchesDoNotCountAndMovedTargetsKeepTheirSettings) {
  CPartObj& edge = AddObject(doc, 0, "PART", "edge", 10, 0, 5, 5, 0, 1);  // shares x = 10 only
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 2, 2, 2, 2, 0, 1);
  CPartObj_Cool& sink = Sink(0);
  sink.BuildTargetList(doc.LayerCount());
  ASSERT_EQ(sink.ContactCount(), 2);
  EXPECT_EQ(sink.objName[1], "U1");
  // Values unlike the defaults, so that a rebuilt entry could not pass for a kept one.
  sink.objCap[1] = 3.2;
  sink.objTIM[1] = 1;

  part.PositionX = 50;  // moved away
  sink.BuildTargetList(doc.LayerCount());
  ASSERT_EQ(sink.ContactCount(), 2);
  EXPECT_EQ(sink.objState[1], kContactNotComputed);
  EXPECT_DOUBLE_EQ(sink.objCap[1], 3.2);
  EXPECT_EQ(sink.objTIM[1], 1);
  EXPECT_DOUBLE_EQ(sink.PositionZ, 0);  // only the board is left under it
  EXPECT_EQ(sink.objState[0], kContactTouching);
  (void)edge;
}

TEST_F(CoolingTest, HangsUnderTheLastLayer) {
  AddObject(doc, 2, "PART", "under", 0, 0, 4, 4, -3, 1.0);
  CPartObj_Cool& sink = Sink(2);
  sink.BuildTargetList(doc.LayerCount());
  // Below the board bottom (-1.535) and below the component's bottom (-3).
  EXPECT_DOUBLE_EQ(sink.PositionZ, -5);
  EXPECT_EQ(sink.objState[0], kContactGap);
  EXPECT_EQ(sink.objState[1], kContactTouching);

  // With automatic contact off the height stays and the states follow it.
  sink.AutoTIM = 0;
  // The sink now reaches up to -2 + 2 = 0, above both bottoms, -1.535 and -3.
  sink.PositionZ = -2;
  sink.BuildTargetList(doc.LayerCount());
  EXPECT_DOUBLE_EQ(sink.PositionZ, -2);
  EXPECT_EQ(sink.objState[0], kContactInterference);
  EXPECT_EQ(sink.objState[1], kContactInterference);
}

TEST_F(CoolingTest, MiddleLayersPlaceAtZero) {
  CPartObj_Cool& sink = Sink(1);
  // A height other than zero shows that the call itself resets it.
  sink.PositionZ = 7;
  sink.BuildTargetList(doc.LayerCount());
  EXPECT_DOUBLE_EQ(sink.PositionZ, 0);
}

TEST_F(CoolingTest, CopiesTakeTheScalarsButNotTheContacts) {
  CPartObj_Cool& sink = Sink(0);
  // Fills the source's list with at least the board, otherwise the copy's count of zero would
  // prove nothing.
  sink.BuildTargetList(doc.LayerCount());
  sink.FinN = 9;
  sink.CoolType = 2;
  CPartObj_Cool copy;
  copy.CopyValues(sink);
  EXPECT_EQ(copy.FinN, 9);
  EXPECT_EQ(copy.CoolType, 2);
  EXPECT_EQ(copy.ContactCount(), 0);
}
