/*
 * Checks polygon objects made of vertex loops: how they are saved as key lines and read back,
 * edited, refitted, picked, and turned into display triangles and grid cells. Loop 0 is the
 * outline; later loops are holes or islands, told apart by their winding. The fixture creates
 * objects on layer 0 of one document, so layer flags, mesh lines and other objects there feed into
 * the results. Tests that look at cells set the mesh lines before they call BuildCellRects.
 * Expected areas come from hand arithmetic on small shapes, or from a separate per-cell summation
 * for the dense outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/divide_tria.h"
#include "model/number_format.h"
#include "model/obj_polygon.h"
#include "model/object_factory.h"
#include "model/property_io.h"
#include "tests/support/cell_clip.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// The part of a section after the base keys (which end with ZOFS).
std::string OwnKeys(CPartObj& object) {
  const std::string section = SectionOf(object);
  const std::size_t zofs = section.find("        ZOFS ");
  // Without a ZOFS line both searches give npos, and npos + 1 wraps to 0, so the whole section
  // would come back rather than an empty string.
  return section.substr(section.find('\n', zofs) + 1);
}

// Each test gets a fresh document with two layers. The loop builder settings live outside the
// fixture, so SetUp resets them to keep one test's changes from reaching the next.
struct PolygonObjects : ::testing::Test {
  RecordingHost host;
  Document doc;
  void SetUp() override {
    GetLoopBuilderSettings().Reset();
    AddLayers(doc, 2);
    // These two values fix the height SetOutline gives a wiring polygon: 2.0 - 0.035 = 1.965.
    doc.Layers[0]->PositionZmax = 2.0;
    doc.Layers[0]->WidthHaisenZ = 0.035;
  }
  // The cast is unchecked, so the type key must be the one that creates this class; a mismatch
  // would be undefined behaviour, not a failed test.
  CPartObj_HaisenPol& NewWiring() {
    return static_cast<CPartObj_HaisenPol&>(*CObjLayer::CreateObject(doc, *doc.Layers[0], "POL"));
  }
  CPartObj_Mat0Pol& NewOutline() {
    return static_cast<CPartObj_Mat0Pol&>(*CObjLayer::CreateObject(doc, *doc.Layers[0], "MAT0POL"));
  }
};

TEST_F(PolygonObjects, LoopKeysInWriteOrderAndBack) {
  CPartObj_HaisenPol& pol = NewWiring();
  pol.Loops.AddLoop({0, 10, 10, 0}, {0, 0, 10, 10});
  pol.Loops.AddLoop({2, 2, 4}, {2, 4, 2});
  pol.valRate = 35.5;
  // The first loop's keys carry no loop number and the second loop's carry a 2, so the two counts
  // read num_POL and num_POL2.
  std::string expected = SectionKeyLine("num_GRP", "2") + SectionKeyLine("num_POL", "4");
  const char* x0[] = {"0", "10", "10", "0"};
  const char* y0[] = {"0", "0", "10", "10"};
  for (int j = 0; j < 4; ++j)
    expected +=
        SectionKeyLine("pos_POLX_" + std::to_string(j), x0[j]) + SectionKeyLine("pos_POLY_" + std::to_string(j), y0[j]);
  expected += SectionKeyLine("num_POL2", "3");
  const char* x1[] = {"2", "2", "4"};
  const char* y1[] = {"2", "4", "2"};
  for (int j = 0; j < 3; ++j)
    expected += SectionKeyLine("pos_POLX2_" + std::to_string(j), x1[j]) +
                SectionKeyLine("pos_POLY2_" + std::to_string(j), y1[j]);
  // The ratio is written after the loops, which lets the outline check below reuse this text by
  // cutting it off at valRate.
  expected += SectionKeyLine("valRate", "35.5");
  EXPECT_EQ(OwnKeys(pol), expected);

  CPartObj_HaisenPol& copy = NewWiring();
  ReadSectionInto(copy, SectionOf(pol));
  EXPECT_EQ(copy.Loops.x, pol.Loops.x);
  EXPECT_EQ(copy.Loops.y, pol.Loops.y);
  EXPECT_EQ(copy.valRate, 35.5);

  CPartObj_Mat0Pol& board = NewOutline();
  // Assigning the loops gives the board the same vertices in the same order, so the texts can
  // differ only in the keys each class writes.
  board.Loops = pol.Loops;
  EXPECT_EQ(OwnKeys(board), expected.substr(0, expected.find("        valRate")))
      << "a board outline has no coverage ratio";
}

// The loop keys of `loops` as the writer lays them out, made here line by line.
std::string LoopKeysOf(const PolygonSet& loops) {
  std::string text = SectionKeyLine("num_GRP", std::to_string(loops.LoopCount()));
  for (std::size_t n = 0; n < loops.LoopCount(); ++n) {
    // Loop numbers start at 1 and the 1 is left out: vertex 0 is pos_POLX_0 in the first loop and
    // pos_POLX2_0 in the second.
    const std::string suffix = n == 0 ? "" : std::to_string(n + 1);
    text += SectionKeyLine("num_POL" + suffix, std::to_string(loops.x[n].size()));
    for (std::size_t j = 0; j < loops.x[n].size(); ++j) {
      const std::string index = suffix + "_" + std::to_string(j);
      text += SectionKeyLine("pos_POLX" + index, FormatReal(loops.x[n][j])) +
              SectionKeyLine("pos_POLY" + index, FormatReal(loops.y[n][j]));
    }
  }
  return text;
}

// A fine outline keeps the lines it was written as between saves: every save still
// writes the loops as they stand, after any change of a vertex, of a loop's length
// or of the loops, also a zero that turned negative.
TEST_F(PolygonObjects, LargeLoopSetsAreWrittenAsTheyStandAtEverySave) {
  CPartObj_Mat0Pol& board = NewOutline();
  CoordinateArray x, y;
  for (int j = 0; j < 2000; ++j) {
    const double angle = 2 * 3.14159265358979323846 * j / 2000;
    // Vertex 7 is an exact zero so that its sign can be flipped later. The two zeros compare
    // equal, so a writer that looked for changes with == would miss the flip and keep the old
    // line.
    x.push_back(j == 7 ? 0.0 : 50 + 50 * std::cos(angle));
    y.push_back(50 + 50 * std::sin(angle));
  }
  board.Loops.AddLoop(x, y);
  const auto expectWritten = [&](const char* after) {
    const std::string expected = LoopKeysOf(board.Loops);
    const std::string written = OwnKeys(board);
    // The comparison ends with the loop keys, so keys written after them play no part here.
    EXPECT_EQ(written.substr(0, expected.size()), expected) << after;
  };
  expectWritten("the first save");
  expectWritten("a save of the same loops");
  board.Loops.x[0][7] = -0.0;
  expectWritten("a zero turned negative");
  // The change is tiny and sits in the last element, so a change check that samples the front of
  // the arrays or uses a coarse tolerance would be caught.
  board.Loops.y[0][1999] += 1e-9;
  expectWritten("the last vertex moved");
  board.Loops.AddLoop({20, 20, 30}, {20, 30, 20});
  expectWritten("a hole added");
  // Both arrays are shortened together because x[j] and y[j] form one vertex; LoopKeysOf also
  // takes its length from x and indexes y with it.
  board.Loops.x[0].pop_back();
  board.Loops.y[0].pop_back();
  expectWritten("a vertex removed");

  // A copy read from the file writes what the original writes.
  CPartObj_Mat0Pol& copy = NewOutline();
  ReadSectionInto(copy, SectionOf(board));
  EXPECT_EQ(OwnKeys(copy), OwnKeys(board));
}

TEST_F(PolygonObjects, MalformedLoopKeysAreIgnored) {
  CPartObj_HaisenPol& pol = NewWiring();
  // The index has 491 digits, which no built-in integer type can hold, so the key has to be
  // dropped without the number overflowing into a usable index.
  const std::string longKey = "pos_POLX_" + std::string(491, '1');
  // The order matters, since counts must come before the vertices they admit. With two loops of at
  // most 4 and 3 vertices, index 99, index -1, loop 9 and loop 3 all fall outside, and the closing
  // num_GRP of -3 must not undo the loops already made.
  ReadSectionInto(
      pol, SectionKeyLine("pos_POLX_0", "5") +  // before any count: no loop yet
               SectionKeyLine("num_GRP", "2") + SectionKeyLine("num_POL", "4") + SectionKeyLine("num_POL2", "3") +
               SectionKeyLine("pos_POLY_0", "2") + SectionKeyLine("PoS_PolX_1", "7.5") +  // vertex keys ignore case
               SectionKeyLine("NUM_POL2", "9") +                                          // count keys do not
               SectionKeyLine("pos_POLX9_0", "1") + SectionKeyLine("pos_POLX_99", "1") +
               SectionKeyLine("pos_POLY2_-1", "1") + SectionKeyLine("pos_POLXa_1", "1") + SectionKeyLine(longKey, "1") +
               SectionKeyLine("num_POL3", "5") + SectionKeyLine("num_GRP", "-3"));
  // This is an ASSERT because the lines below index loops 0 and 1.
  ASSERT_EQ(pol.Loops.LoopCount(), 2u);
  // A loop reaches as far as its vertex keys do; the values skipped on the way are 0.
  EXPECT_EQ(pol.Loops.x[0], (CoordinateArray{0, 7.5}));
  // The section gives y only for vertex 0 and x only for vertex 1. The missing partner of each is
  // filled with 0, so both arrays have length 2.
  EXPECT_EQ(pol.Loops.y[0], (CoordinateArray{2, 0}));
  EXPECT_TRUE(pol.Loops.x[1].empty());
  EXPECT_TRUE(pol.Loops.y[1].empty());
}

// A count says how many vertices a loop may have, not how many it has: a section that
// declares 100,000 and holds three gets three, and one that holds none gets none.
TEST_F(PolygonObjects, DeclaredCountsMakeNoVerticesOfTheirOwn) {
  CPartObj_HaisenPol& pol = NewWiring();
  ReadSectionInto(pol, SectionKeyLine("num_GRP", "2") + SectionKeyLine("num_POL", "100000") +
                           SectionKeyLine("pos_POLX_0", "1") + SectionKeyLine("pos_POLY_0", "1") +
                           SectionKeyLine("pos_POLX_1", "5") + SectionKeyLine("pos_POLY_1", "1") +
                           SectionKeyLine("pos_POLX_2", "5") + SectionKeyLine("pos_POLY_2", "4") +
                           SectionKeyLine("num_POL2", "100000"));
  ASSERT_EQ(pol.Loops.LoopCount(), 2u);
  EXPECT_EQ(pol.Loops.x[0], (CoordinateArray{1, 5, 5}));
  EXPECT_EQ(pol.Loops.y[0], (CoordinateArray{1, 1, 4}));
  EXPECT_TRUE(pol.Loops.x[1].empty());
  pol.BuildDisplayTriangles();
  // The three vertices (1,1), (5,1), (5,4) make a right triangle with legs 4 and 3, so its area is
  // 6. The empty second loop adds nothing.
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 6.0, 1e-12);
  EXPECT_EQ(OwnKeys(pol).find("pos_POLX2"), std::string::npos) << "nothing made up is written back";

  // Nor does one vertex key at the far end of a huge declared count.
  CPartObj_HaisenPol& far = NewWiring();
  // Index 3999999 is below the declared 4000000, yet it is dropped: accepting it would mean
  // filling almost four million zeros between it and vertex 0.
  ReadSectionInto(far, SectionKeyLine("num_GRP", "1") + SectionKeyLine("num_POL", "4000000") +
                           SectionKeyLine("pos_POLX_0", "1") + SectionKeyLine("pos_POLY_0", "1") +
                           SectionKeyLine("pos_POLX_3999999", "2") + SectionKeyLine("pos_POLY_3999999", "3"));
  EXPECT_EQ(far.Loops.x[0], (CoordinateArray{1}));

  BoardSettings settings;
  // The board settings keep their outline under their own key names and read one key per
  // PropertyIo, but the same rule holds: the count makes a loop with no vertices.
  for (const auto& [key, value] : {std::pair{"IDF_GRP", "1"}, std::pair{"IDF_POL", "100000"}}) {
    PropertyIo io = PropertyIo::Reader(key, value);
    settings.ReadWriteProperty(io);
  }
  ASSERT_EQ(settings.IdfOutline.LoopCount(), 1u);
  EXPECT_TRUE(settings.IdfOutline.x[0].empty());
}

TEST_F(PolygonObjects, EditsStoreOutlinesCounterClockwiseAndHolesClockwise) {
  CPartObj_HaisenPol& pol = NewWiring();
  // The arrays are named variables because SetOutline takes them by reference and may reverse
  // them.
  CoordinateArray x{0, 0, 10, 10}, y{0, 10, 10, 0};  // clockwise
  pol.SetOutline(x, y);
  EXPECT_EQ(PolygonOrientation(pol.Loops.x[0], pol.Loops.y[0]), kOrientationOutline);
  EXPECT_EQ(x, pol.Loops.x[0]) << "the given arrays are reversed in place";
  EXPECT_DOUBLE_EQ(pol.PositionZ, 2.0 - 0.035);
  CoordinateArray hx{2, 4, 4, 2}, hy{2, 2, 4, 4};  // counter-clockwise
  pol.AddHole(hx, hy);
  EXPECT_EQ(PolygonOrientation(pol.Loops.x[1], pol.Loops.y[1]), kOrientationHole);
  pol.BuildDisplayTriangles();
  // The 10 x 10 outline less the 2 x 2 hole leaves 96.
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 96.0, 1e-9);

  pol.PositionZ = 7;
  pol.Move(5, -2, 3);
  // The outline was stored reversed, as x = 10, 10, 0, 0, and then moved by 5. The hole's y values
  // were likewise stored as 4, 4, 2, 2 before the move by -2.
  EXPECT_EQ(pol.Loops.x[0], (CoordinateArray{15, 15, 5, 5}));
  EXPECT_EQ(pol.Loops.y[1], (CoordinateArray{2, 2, 0, 0}));
  EXPECT_DOUBLE_EQ(pol.PositionX, 5);
  EXPECT_DOUBLE_EQ(pol.PositionY, -2);
  EXPECT_DOUBLE_EQ(pol.PositionZ, 7) << "dz is not used";
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 96.0, 1e-9) << "triangles follow the move";
}

TEST_F(PolygonObjects, RefitKeepsTheOutlineFirst) {
  CPartObj_HaisenPol& pol = NewWiring();
  CoordinateArray x{0, 10, 10, 0}, y{0, 0, 10, 10};
  pol.SetOutline(x, y);
  CoordinateArray hx{8, 12, 12, 8}, hy{4, 4, 6, 6};  // bites into the right edge
  pol.AddHole(hx, hy);
  CoordinateArray inner{2, 4, 4, 2}, innerY{2, 2, 4, 4};
  pol.AddHole(inner, innerY);
  pol.Refit();
  // Three loops go in and two come out: the hole over the right edge is merged into the outline,
  // and the inner one stays a hole.
  ASSERT_EQ(pol.Loops.LoopCount(), 2u);
  EXPECT_EQ(PolygonOrientation(pol.Loops.x[0], pol.Loops.y[0]), kOrientationOutline);
  EXPECT_EQ(PolygonOrientation(pol.Loops.x[1], pol.Loops.y[1]), kOrientationHole);
  // The outline less the bite (about 2 x 2) and less the inner hole (2 x 2).
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 100 - 4 - 4, 0.1);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PolygonObjects, CopperIslandInARingIsCopperInTheViewAndTheGrid) {
  CPartObj_HaisenPol& pol = NewWiring();
  CoordinateArray x{0, 30, 30, 0}, y{0, 0, 30, 30};
  pol.SetOutline(x, y);
  CoordinateArray hx{5, 25, 25, 5}, hy{5, 5, 25, 25};
  pol.AddHole(hx, hy);
  // The island goes straight into Loops because AddHole would turn it clockwise and make it a
  // hole.
  pol.Loops.AddLoop({10, 20, 20, 10}, {10, 10, 20, 20});  // island, counter-clockwise
  pol.Refit();
  EXPECT_EQ(pol.Loops.LoopCount(), 3u);
  // The square has 900, the hole takes 400 and the island gives back 100, which makes 600.
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 600, 1e-9);
  // Lines one unit apart make cells of area 1, so the cell count must equal the 600 above. The
  // count adds up rectangle sizes, so overlapping rectangles would also show as too many cells.
  for (int i = 0; i <= 30; ++i) doc.MeshX.push_back(i);
  doc.MeshY = doc.MeshX;
  pol.BuildCellRects(doc);
  int cells = 0;
  for (const CellRect& r : pol.CellRects) cells += (r.right - r.left) * (r.bottom - r.top);
  EXPECT_EQ(cells, 600);
}

TEST_F(PolygonObjects, HitTestAndPick) {
  CPartObj_HaisenPol& pol = NewWiring();
  CoordinateArray x{0, 10, 10, 0}, y{0, 0, 10, 10};
  pol.SetOutline(x, y);
  CoordinateArray hx{2, 4, 4, 2}, hy{2, 2, 4, 4};
  pol.AddHole(hx, hy);
  PickContext ctx = doc.MakePickContext();
  ctx.viewScale = 1.0;  // vertex tolerance 0.1
  EXPECT_EQ(pol.HitTest(10, 10, ctx), 1) << "board-cut dialogs hidden";
  ctx.boardCutDialogVisible = true;
  // With the dialog visible a vertex hit gives 100 plus the vertex's index counted through the
  // loops. The point lies about 0.07 from (10,10), which is vertex 2 of the outline, hence 102.
  EXPECT_EQ(pol.HitTest(10.05, 9.95, ctx), 102);
  // The outline's four vertices are counted first, so (4,2), vertex 2 of the hole, is 100 + 4 + 2
  // = 106.
  EXPECT_EQ(pol.HitTest(4.05, 2, ctx), 106) << "the hole is stored (2,4), (4,4), (4,2), ...";
  EXPECT_EQ(pol.HitTest(5, 5, ctx), 1) << "no vertex near";
  ctx.boardCutDialogVisible = false;

  EXPECT_FALSE(pol.Pick(1, 1, ctx)) << "wiring areas are picked only in wiring edit";
  // The layer flag is changed after ctx was made and still decides the next pick.
  doc.Layers[0]->UseHaisenOnly = 1;
  EXPECT_TRUE(pol.Pick(1, 1, ctx));
  EXPECT_FALSE(pol.Pick(3, 3, ctx)) << "inside the hole";
  doc.Layers[0]->UseHaisenOnly = 0;
  ctx.forcePickAll = true;
  EXPECT_TRUE(pol.Pick(1, 1, ctx));
  // This flag wins over forcePickAll, which is still set.
  doc.Layers[0]->isDrawOthers = 0;
  EXPECT_FALSE(pol.Pick(1, 1, ctx));
  doc.Layers[0]->isDrawOthers = 1;

  CPartObj_Mat0Pol& board = NewOutline();
  board.Loops = pol.Loops;
  // forcePickAll is also still on here, so it does not open the area of a board outline to
  // picking; (1,1) is not near a vertex.
  EXPECT_FALSE(board.Pick(1, 1, ctx)) << "a board outline is picked by its vertices only";
  ctx.boardCutDialogVisible = true;
  EXPECT_TRUE(board.Pick(0, 0, ctx));
  doc.Layers[0]->isDrawOthers = 0;
  EXPECT_FALSE(board.Pick(0, 0, ctx));
}

TEST_F(PolygonObjects, BoardOutlineLoopsAreOrientedByNesting) {
  // Outline, hole and island, given in every wrong orientation; and once more with
  // the island drawn before the hole around it.
  const CoordinateArray outerX{0, 0, 100, 100}, outerY{0, 100, 100, 0};    // clockwise
  const CoordinateArray holeX{10, 90, 90, 10}, holeY{10, 10, 90, 90};      // counter-clockwise
  const CoordinateArray islandX{40, 40, 60, 60}, islandY{40, 60, 60, 40};  // clockwise
  for (bool islandFirst : {false, true}) {
    CPartObj_Mat0Pol& board = NewOutline();
    board.Loops.AddLoop(outerX, outerY);
    if (islandFirst) board.Loops.AddLoop(islandX, islandY);
    board.Loops.AddLoop(holeX, holeY);
    if (!islandFirst) board.Loops.AddLoop(islandX, islandY);
    // Building the triangles also turns the stored loops, by nesting depth and not by their order:
    // depth 0 is outline, depth 1 hole, depth 2 outline again.
    board.BuildDisplayTriangles(&doc);
    const std::size_t hole = islandFirst ? 2 : 1, island = islandFirst ? 1 : 2;
    EXPECT_EQ(PolygonOrientation(board.Loops.x[0], board.Loops.y[0]), kOrientationOutline);
    EXPECT_EQ(PolygonOrientation(board.Loops.x[hole], board.Loops.y[hole]), kOrientationHole)
        << "island first: " << islandFirst;
    EXPECT_EQ(PolygonOrientation(board.Loops.x[island], board.Loops.y[island]), kOrientationOutline)
        << "island first: " << islandFirst;
    // The triangles fill what is not board: the frame (-1000..1000) less the outline,
    // plus the hole less the island.
    EXPECT_NEAR(board.DisplayTriangles.TotalArea(), 2000.0 * 2000 - 10000 + 6400 - 400, 1e-6);
  }
}

// A round board outline of many points, as IDF arcs give it, with a notch so that it
// is not convex; and a square cut-out with an island in it.
void DenseRoundBoard(CPartObj_Pol& board, int points) {
  CoordinateArray x, y;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / points;
    // The divisions are integer ones. For 20000 points the notch covers indices 201 to 499, where
    // the radius falls from 90 to 80.
    const double radius = i > points / 100 && i < points / 40 ? 80.0 : 90.0;
    x.push_back(100 + radius * std::cos(angle));
    y.push_back(100 + radius * std::sin(angle));
  }
  board.Loops.AddLoop(x, y);
  board.Loops.AddLoop({60, 60, 120, 120}, {60, 120, 120, 60});  // drawn the wrong way round
  board.Loops.AddLoop({80, 100, 100, 80}, {80, 80, 100, 100});
}

TEST_F(PolygonObjects, NotBoardOfADenseRoundOutlineIsCoveredExactly) {
  CPartObj_Mat0Pol& board = NewOutline();
  DenseRoundBoard(board, 20000);
  doc.MeshX.clear();
  // The 45 lines from -10 to 210 make 44 x 44 cells of area 25 and leave a margin around the
  // outline, which spans 10 to 190.
  for (int i = 0; i <= 44; ++i) doc.MeshX.push_back(-10 + 5.0 * i);
  doc.MeshY = doc.MeshX;
  board.BuildCellRects(doc);
  ASSERT_EQ(board.Loops.LoopCount(), 3u);
  EXPECT_EQ(PolygonOrientation(board.Loops.x[0], board.Loops.y[0]), kOrientationOutline);
  EXPECT_EQ(PolygonOrientation(board.Loops.x[1], board.Loops.y[1]), kOrientationHole);
  EXPECT_EQ(PolygonOrientation(board.Loops.x[2], board.Loops.y[2]), kOrientationOutline);

  // Not board: the frame, less the round outline, plus the cut-out less its island.
  const CDivideTria& t = board.DisplayTriangles;
  // The frame is measured from nodes 0 and 2, taken as opposite corners, so the test does not
  // depend on a fixed frame size.
  const double frame = (t.NodeX()[2] - t.NodeX()[0]) * (t.NodeY()[2] - t.NodeY()[0]);
  double area = 0;
  for (int i = 0; i < t.TriangleCount(); ++i) {
    // Each triangle is checked on its own, because negative ones could cancel an overlap in the
    // total.
    ASSERT_GE(t.TriangleArea(i), 0) << "triangle " << i;
    area += t.TriangleArea(i);
  }
  const double round = PolygonDoubleArea(board.Loops.x[0], board.Loops.y[0]) / 2;
  EXPECT_NEAR(area, frame - round + 3600 - 400, 1e-9 * frame);
  EXPECT_TRUE(host.logLines.empty());

  // Cells wholly on the board are no cut, cells with some area off it are.
  std::vector<int> cut(44 * 44, 0);
  for (const CellRect& r : board.CellRects)
    for (int i = r.left; i < r.right; ++i)
      for (int j = r.top; j < r.bottom; ++j) cut[i + 44 * j] = 1;
  // The loop areas are summed with their sign, so the winding checked above matters. A cell inside
  // the cut-out gets 25 - 25 = 0, and one on the island 25 - 25 + 25 = 25.
  std::vector<double> onBoard(44 * 44, 0);
  for (std::size_t l = 0; l < board.Loops.LoopCount(); ++l) {
    const std::vector<double> areas = LoopAreasInCells(board.Loops.x[l], board.Loops.y[l], doc.MeshX, doc.MeshY);
    for (std::size_t k = 0; k < areas.size(); ++k) onBoard[k] += areas[k];
  }
  for (int i = 0; i < 44; ++i)
    for (int j = 0; j < 44; ++j)
      EXPECT_EQ(cut[i + 44 * j], onBoard[i + 44 * j] < 25 - 1e-9 ? 1 : 0)
          << "cell " << i << ", " << j << ": " << onBoard[i + 44 * j];
}

TEST_F(PolygonObjects, CellRectsOfAWiringPolygonAndOfTheBoardOutline) {
  doc.MeshX = {0, 1, 2, 3, 4};
  doc.MeshY = {0, 1, 2, 3, 4};
  CPartObj_HaisenPol& pol = NewWiring();
  CoordinateArray x{0, 4, 4, 0}, y{0, 0, 4, 4};
  pol.SetOutline(x, y);
  CoordinateArray hx{1, 3, 3, 1}, hy{1, 1, 3, 3};
  pol.AddHole(hx, hy);
  pol.BuildDisplayTriangles();
  pol.BuildCellRects(doc);
  // A rectangle is left, top, right, bottom in cell indices, with right and bottom exclusive. The
  // four hold 4 + 3 + 3 + 2 = 12 cells, the 16 of the grid less the 4 of the hole.
  EXPECT_EQ(pol.CellRects, (std::vector<CellRect>{{0, 0, 1, 4}, {1, 0, 4, 1}, {1, 3, 4, 4}, {3, 1, 4, 3}}));

  // A board of (1,1)-(3,4) on the same grid: the cells that are not board.
  CPartObj_Mat0Pol& board = NewOutline();
  CoordinateArray bx{1, 3, 3, 1}, by{1, 1, 4, 4};
  board.SetOutline(bx, by);
  board.BuildCellRects(doc);
  // The board takes 2 x 3 cells, which leaves 16 - 6 = 10 cells in these rectangles.
  EXPECT_EQ(board.CellRects, (std::vector<CellRect>{{0, 0, 1, 4}, {1, 0, 4, 1}, {3, 1, 4, 4}}));
}

TEST_F(PolygonObjects, BoardOutlineFrameReachesOverALargeGrid) {
  // The grid runs to 3000 either way in x, past the 1000 that the frame reaches around a small
  // board, so the frame has to grow or the outer cells would be missed. Only the middle cell of
  // the 3 x 3 is board.
  doc.MeshX = {-3000, 0, 10, 3000};
  doc.MeshY = {-10, 0, 10, 20};
  CPartObj_Mat0Pol& board = NewOutline();
  CoordinateArray bx{0, 10, 10, 0}, by{0, 0, 10, 10};
  board.SetOutline(bx, by);
  board.BuildCellRects(doc);
  EXPECT_EQ(board.CellRects, (std::vector<CellRect>{{0, 0, 1, 3}, {1, 0, 3, 1}, {1, 2, 3, 3}, {2, 1, 3, 2}}));
}

TEST_F(PolygonObjects, ShapeOfABoxWithoutABoardOutline) {
  // The cut spans x 2 to 4 and y 3 to 4 on the same layer as the box. It becomes the clockwise
  // second loop and takes 2 from the area of 100.
  AddObject(doc, 0, "HAISENMAT0", "cut", 2, 3, 2, 1);
  CPartObj& box = AddObject(doc, 0, "HAISENBOX", "area", 0, 0, 10, 10);
  box.BuildOutlineWithCutouts(doc, {{0, 10, 10, 0}}, {{0, 0, 10, 10}});
  EXPECT_EQ(box.UseTriangulatedShape, 1);
  ASSERT_EQ(box.ShapeLoops.LoopCount(), 2u);
  EXPECT_EQ(box.ShapeLoops.x[0], (CoordinateArray{0, 10, 10, 0}));
  EXPECT_EQ(box.ShapeLoops.x[1], (CoordinateArray{2, 4, 4, 2}));
  EXPECT_EQ(box.ShapeLoops.y[1], (CoordinateArray{4, 4, 3, 3}));
  ASSERT_EQ(box.ShapeTriangles.size(), 1u);
  EXPECT_NEAR(box.ShapeTriangles[0].TotalArea(), 98.0, 1e-9);
}

TEST_F(PolygonObjects, ShapeOfABoxClippedToTheBoardOutline) {
  CPartObj_Mat0Pol& board = NewOutline();
  CoordinateArray bx{0, 6, 6, 0}, by{0, 0, 6, 6};
  board.SetOutline(bx, by);
  CoordinateArray hx{1, 2, 2, 1}, hy{1, 1, 2, 2};
  board.AddHole(hx, hy);
  CPartObj& box = AddObject(doc, 0, "BEER", "vias", 4, 0, 4, 4);
  // The board outline is not passed in; it is found through the document, so it has to be on the
  // layer before this call.
  box.BuildOutlineWithCutouts(doc, {{4, 8, 8, 4}}, {{0, 0, 4, 4}});
  ASSERT_EQ(box.ShapeTriangles.size(), 1u);
  // The part of (4,0)-(8,4) on the board is (4,0)-(6,4); the board's hole lies apart.
  EXPECT_NEAR(box.ShapeTriangles[0].TotalArea(), 2 * 4, 0.05);
  EXPECT_EQ(box.ShapeLoops.LoopCount(), 1u) << "the hole outside the shape is dropped";
}

}  // namespace
