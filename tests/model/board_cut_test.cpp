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

// The outline bounds the board from whichever layer holds it: a cut drawn while it
// lies on another layer cuts it, and makes no second outline.
TEST_F(BoardCut, ACutCutsTheOutlineOnAnotherLayer) {
  std::unique_ptr<CPartObj> moved = doc.Layers[0]->DetachObject(doc.Layers[0]->GetObjectCount() - 1);
  ASSERT_EQ(moved.get(), board);
  doc.Layers[1]->AttachObject(std::move(moved));
  const Created<CPartObj_Pol> made = Cut(20, 20, 40, 40);
  EXPECT_EQ(made.status, EditStatus::Done);
  EXPECT_EQ(made.object, board);
  EXPECT_EQ(BoardCutsOf(doc).outlines.size(), 1u);
  ExpectBoard(4400, "cut on the other layer's outline");
}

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

// A triangle touching the outline only at a vertex is cut exactly at every corner and
// along an edge, whichever of its vertices comes first and whichever way it runs; one
// touching a corner from outside cuts nothing; a cut that crosses itself is refused
// with its own reason.
TEST_F(BoardCut, CutsTouchingTheOutlineAtAVertexAndSelfCrossingCuts) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    EditStatus status;
    double cutArea;  // board taken away, worked out from the shape
  };
  // Triangles inside the board (10..90 x 10..70) touching it only at a corner or at
  // the middle of its bottom edge, and right triangles along both edges of a corner.
  const Case cases[] = {
      {"only the lower-left corner", {10, 30, 20}, {10, 20, 30}, EditStatus::Done, 150},
      {"only the lower-right corner", {90, 80, 70}, {10, 30, 20}, EditStatus::Done, 150},
      {"only the upper-right corner", {90, 70, 80}, {70, 60, 50}, EditStatus::Done, 150},
      {"only the upper-left corner", {10, 20, 30}, {70, 50, 60}, EditStatus::Done, 150},
      {"lower-left corner", {10, 30, 10}, {10, 10, 20}, EditStatus::Done, 100},
      {"lower-right corner", {90, 90, 70}, {10, 20, 10}, EditStatus::Done, 100},
      {"upper-right corner", {90, 70, 90}, {70, 70, 60}, EditStatus::Done, 100},
      {"upper-left corner", {10, 10, 30}, {70, 60, 70}, EditStatus::Done, 100},
      {"lower-left corner, apex first", {50, 10, 10}, {40, 10, 40}, EditStatus::Done, 0.5 * 40 * 30},
      {"only the middle of the bottom edge", {50, 60, 40}, {10, 30, 30}, EditStatus::Done, 0.5 * 20 * 20},
      {"lower-left corner from outside", {10, 0, 0}, {10, 10, 0}, EditStatus::NothingCut, 0},
      {"a bow tie on the board", {20, 40, 40, 20}, {20, 40, 20, 40}, EditStatus::SelfCrossing, 0},
      {"a bow tie over the corner", {0, 20, 20, 0}, {0, 20, 0, 20}, EditStatus::SelfCrossing, 0},
      {"a notched cut", {20, 40, 30, 40, 20}, {20, 20, 30, 40, 40}, EditStatus::Done, 20 * 20 - 0.5 * 20 * 10},
      {"a loop folding back on itself", {20, 40, 30}, {20, 20, 20}, EditStatus::SelfCrossing, 0},
  };
  for (const Case& c : cases) {
    for (int start = 0; start < static_cast<int>(c.x.size()); ++start)
      for (const bool reversed : {false, true}) {
        doc.Layers.clear();
        doc.MeshX.clear();
        doc.MeshY.clear();
        SetUp();
        std::vector<double> x, y;
        for (std::size_t k = 0; k < c.x.size(); ++k) {
          const std::size_t i = (start + k) % c.x.size();
          x.push_back(c.x[i]);
          y.push_back(c.y[i]);
        }
        if (reversed) {
          std::reverse(x.begin(), x.end());
          std::reverse(y.begin(), y.end());
        }
        const std::string what =
            std::string(c.what) + ", from vertex " + std::to_string(start) + (reversed ? ", reversed" : "");
        const Created<CPartObj_Pol> made = CreatePolygonObject(doc, kPolygonBoardCut, x, y);
        EXPECT_EQ(made.status, c.status) << what;
        EXPECT_NEAR(BoardArea(board->Loops), 4800 - c.cutArea, 1e-9) << what;
        if (c.status == EditStatus::SelfCrossing) {
          ASSERT_EQ(made.messages.size(), 1u) << what;
          EXPECT_EQ(made.messages[0].text, "$CUTSELFCROSS") << what;
        }
      }
  }
  // The first cut, which would become the outline, is refused alike.
  Document fresh;
  AddLayerStack(fresh, 2);
  const Created<CPartObj_Pol> bowTie = CreatePolygonObject(fresh, kPolygonBoardCut, {0, 40, 40, 0}, {0, 40, 0, 40});
  EXPECT_EQ(bowTie.status, EditStatus::SelfCrossing);
  EXPECT_TRUE(bowTie.object == nullptr);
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
