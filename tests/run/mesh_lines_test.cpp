/*
 * Checks how grid line coordinates are merged, subdivided, thinned and spread over a board. The
 * first three operations edit the vector they are given, so the tests pass a local list and
 * compare what remains. EvenLines returns a new list instead.
 */
#include "run/mesh_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Lines = std::vector<double>;

TEST(MeshLines, CloseValuesMergeIntoTheFirstOfTheirRun) {
  // The tolerance is 1, so 0.9 merges and 1.02 does not. The chain 0, 0.9, 1.8, 2.7 shrinks to 0
  // because neighbours are compared, not the distance to the value kept.
  const double w = 3.0, t = w / 3;
  const struct {
    const char* label;
    Lines in, out;
  } cases[] = {
      {"0.3 widths apart", {5 + 0.3 * w, 5}, {5}},
      {"0.34 widths apart", {5, 5 + 0.34 * w}, {5, 5 + 0.34 * w}},
      {"a chain longer than the tolerance", {0.9 * w, 0, 0.6 * w, 0.3 * w}, {0}},
      {"exactly the tolerance apart", {0, t}, {0}},
      {"not finite", {std::nan(""), 1, std::numeric_limits<double>::infinity(), 4}, {1, 4}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    Lines v = c.in;
    MergeCloseValues(v, t);
    EXPECT_EQ(v, c.out) << c.label;
  }
}

TEST(MeshLines, OnlyCoincidentValuesMergeInTheFinalPass) {
  Lines v = {2, 1 + 1e-12, 1, 1.000001, 0, 0, -3};
  MergeCoincidentValues(v);
  EXPECT_EQ(v, (Lines{-3, 0, 1, 1.000001, 2}));
}

TEST(MeshLines, LongGapsInsideTheBoardAreSubdivided) {
  const double w = 2.0;
  Lines v = {-5, 0, 1.9 * w, 1.9 * w + 2.5 * w, 1.9 * w + 5.5 * w, 30, 40};
  SubdivideGaps(v, w, 30);
  const double a = 1.9 * w, b = a + 2.5 * w, c = b + 3 * w;
  // -5..0 and 30..40 lie outside the board; 1.9 widths stay whole; 2.5 widths get
  // the middle; 3 widths get thirds; 30 - c = 7.6 widths gives seven parts.
  const double g = 30 - c;
  Lines expected = {-5, 0, a, a + 1.25 * w, b, b + w, b + 2 * w, c};
  for (int p = 1; p < 7; ++p) expected.push_back(c + p * g / 7);
  expected.insert(expected.end(), {30, 40});
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << i;
  // The count takes no board limit, so the outer gaps add points too: 2.5 widths give 1 and 5
  // widths give 4.
  EXPECT_EQ(CountSubdivisionPoints({-5, 0, a, b, c, 30, 40}, w), 1 + 0 + 1 + 2 + 6 + 4);
}

// Next to an outer line the inner one goes: {0, 1, 1.05} loses 1, not the edge. With just two
// lines the last survives.
TEST(MeshLines, NarrowCellsLoseTheirInnerLine) {
  const struct {
    Lines in, out;
  } cases[] = {
      {{0, 0.05, 0.08, 1}, {0, 1}},
      {{0, 1, 1.05}, {0, 1.05}},
      {{0, 0.5, 0.55, 0.7, 2}, {0, 0.5, 0.7, 2}},
      {{0, 0.1, 0.2}, {0, 0.1, 0.2}},  // exactly the minimum stays
      {{0, 0.05}, {0.05}},
      {{3}, {3}},
  };
  for (const auto& c : cases) {
    Lines v = c.in;
    RemoveNarrowCells(v, 0.1);
    EXPECT_EQ(v, c.out);
  }
}

TEST(MeshLines, EvenLinesOfABoardWithoutLayers) {
  // The cell count rounds down: 100 / 30 gives 3 cells, 80 / 30 gives 2.
  EXPECT_EQ(EvenLines(100, 30), (Lines{0, 100.0 / 3, 2 * 100.0 / 3, 100}));
  EXPECT_EQ(EvenLines(100, 30)[1], 33.333333333333336);
  EXPECT_EQ(EvenLines(80, 30), (Lines{0, 40, 80}));
  EXPECT_EQ(EvenLines(10, 30), (Lines{0, 10}));  // narrower than one mesh: one cell
  const Lines seven = EvenLines(7, 1);
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(seven[i], i * 7.0 / 7);
}

}  // namespace
