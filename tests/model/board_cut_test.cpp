// Drawing board cuts: the board is the outline less every cut, a cut off the board or
// within an earlier cut changes nothing and says so, and a cut that would take the
// whole board is refused. What the view fills as "not board" is what the grid gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "model/board_cut.h"
#include "model/document.h"
#include "model/object_creation.h"
#include "model/obj_polygon.h"
#include "model/polygon_raster.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class BoardCut : public ::testing::Test {
 protected:
  void SetUp() override {
    AddLayerStack(doc, 2);
    for (int i = 0; i <= 100; ++i) doc.MeshX.push_back(i);
    for (int i = 0; i <= 80; ++i) doc.MeshY.push_back(i);
    const Created<CPartObj_Pol> made = Cut(10, 10, 90, 70);
    ASSERT_TRUE(made.ok());
    board = made.object;
  }

  // A rectangle drawn with the board-cut tool, clockwise as a user may draw it.
  Created<CPartObj_Pol> Cut(double x0, double y0, double x1, double y1) {
    return CreatePolygonObject(doc, kPolygonBoardCut, {x0, x0, x1, x1}, {y0, y1, y1, y0});
  }

  // The 1 mm cells of the grid the board covers, as the calculation finds them.
  int BoardCells() {
    board->BuildCellRects(doc);
    std::vector<int> mask;
    RasterisePolygonSet(board->DisplayTriangles, doc.MeshX, doc.MeshY, mask);
    return 100 * 80 - static_cast<int>(std::count_if(mask.begin(), mask.end(), [](int m) { return m != 0; }));
  }

  void ExpectBoard(double area, const char* step) {
    EXPECT_NEAR(BoardArea(board->Loops), area, 1e-9) << step;
    EXPECT_EQ(BoardCells(), static_cast<int>(area)) << step;
  }

  RecordingHost host;
  Document doc;
  CPartObj_Pol* board = nullptr;
};

TEST_F(BoardCut, CutsTakeOnlyBoardAndNeverAddIt) {
  ExpectBoard(4800, "outline");

  struct Step {
    double x0, y0, x1, y1;
    EditStatus status;
    double area;
    const char* what;
  };
  const Step steps[] = {
      {95, 75, 99, 79, EditStatus::NothingCut, 4800, "off the board"},
      {80, 20, 95, 30, EditStatus::Done, 4700, "over the edge: clipped to the outline"},
      {20, 20, 40, 40, EditStatus::Done, 4300, "inside"},
      {25, 25, 30, 30, EditStatus::NothingCut, 4300, "inside the earlier cut"},
      {15, 15, 45, 45, EditStatus::Done, 3800, "around the earlier cut"},
      {10, 10, 90, 70, EditStatus::NoBoardLeft, 3800, "equal to the outline"},
      {0, 0, 100, 80, EditStatus::NoBoardLeft, 3800, "around the whole board"},
  };
  for (const Step& s : steps) {
    const Created<CPartObj_Pol> made = Cut(s.x0, s.y0, s.x1, s.y1);
    EXPECT_EQ(made.status, s.status) << s.what;
    if (s.status == EditStatus::Done) {
      EXPECT_EQ(made.object, board) << s.what;
      EXPECT_TRUE(made.messages.empty()) << s.what;
    } else {
      ASSERT_EQ(made.messages.size(), 1u) << s.what;
      EXPECT_EQ(made.messages[0].text, s.status == EditStatus::NothingCut ? "$CUTOFFBOARD" : "$CUTWHOLEBOARD");
    }
    ExpectBoard(s.area, s.what);
  }
  ASSERT_FALSE(board->Loops.Empty());
}

TEST_F(BoardCut, IslandLeftInsideACutStaysBoard) {
  // A ring of cuts around (40..60, 30..50) leaves an island: cutting beside it and
  // within it works on the island as on any board.
  ASSERT_TRUE(Cut(30, 20, 70, 30).ok());
  ASSERT_TRUE(Cut(30, 50, 70, 60).ok());
  ASSERT_TRUE(Cut(30, 30, 40, 50).ok());
  ASSERT_TRUE(Cut(60, 30, 70, 50).ok());
  ExpectBoard(4800 - 40 * 40 + 20 * 20, "ring cut");
  ASSERT_TRUE(Cut(45, 35, 55, 45).ok());
  ExpectBoard(4800 - 40 * 40 + 20 * 20 - 100, "hole in the island");
  EXPECT_EQ(Cut(47, 37, 53, 43).status, EditStatus::NothingCut);
}

}  // namespace
