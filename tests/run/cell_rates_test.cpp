/*
 * Runs the code that turns artwork bitmaps into copper fractions per board cell on small inputs
 * whose results can be worked out by hand. A test picks mesh lines, lets FindBoardCellRange select
 * the cells lying on the board, and passes that range with the same lines to a filling function.
 * Results are listed row by row, x running fastest, and 1.0 means fully covered. The helpers seed
 * their output with stale values, so a filler that appended or left old contents would fail the
 * comparisons.
 */
#include "run/cell_rates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Values = std::vector<double>;

// A bitmap whose red bytes are given row by row (row 0 at low y).
struct TestBitmap {
  // Pixels take four bytes with red first; the other three stay 0, so a rate computed from another
  // channel would show up as wrong. The view is built from the address of bytes, so the TestBitmap
  // must outlive every use of its view.
  TestBitmap(int w, int h, const std::vector<int>& reds) : bytes(reds.size() * 4, 0) {
    for (std::size_t i = 0; i < reds.size(); ++i) bytes[i * 4] = static_cast<std::uint8_t>(reds[i]);
    view = {w, h, bytes.data(), bytes.size()};
  }
  TestBitmap(int w, int h, int red) : TestBitmap(w, h, std::vector<int>(w * h, red)) {}
  std::vector<std::uint8_t> bytes;
  CoverageBitmap view;
};

// The filling functions with their results returned.
Values Coverage(const CoverageBitmap& b, const BoardCellRange& r, const Values& mx, const Values& my) {
  Values v = {7, 7, 7};  // whatever a previous build left
  CellCoverage(b, r, mx, my, v);
  return v;
}
Values WiringRates(const ArtworkCoverage& a, const BoardCellRange& r, const Values& mx, const Values& my) {
  // The stale 7 has to go even when the layer has no data, where the expected result is an empty
  // list.
  Values v = {7};
  WiringRatesOf(a, r, mx, my, v);
  return v;
}
std::vector<Values> ViaRates(const std::vector<ArtworkCoverage>& drills, int layers, const BoardCellRange& r,
                             const Values& mx, const Values& my) {
  std::vector<Values> v(layers, Values{7});
  ViaRatesOf(drills, r, mx, my, v);
  return v;
}

ArtworkCoverage Layer(const TestBitmap& b) {
  ArtworkCoverage a;
  a.hasData = true;
  a.bitmap = b.view;
  return a;
}

TEST(CellRates, BoardRangeTakesTheNearestLines) {
  BoardCellRange r = FindBoardCellRange({-5, 0.2, 10, 19.9, 25}, {-1, 1, 3}, 20, 3);
  EXPECT_EQ(r.BoardCellI0, 1);
  EXPECT_EQ(r.BoardCellNX, 2);
  EXPECT_EQ(r.BoardCellJ0, 0);  // -1 and 1 are equally near 0: the first wins
  EXPECT_EQ(r.BoardCellNY, 2);
  r = FindBoardCellRange({}, {0, 1}, 1, 1);
  EXPECT_EQ(r.CellCount(), 0u);
}

TEST(CellRates, BlockMeansOfTheRedChannel) {
  // Columns 0 | 1..3 and rows 0..1 | 2.
  const TestBitmap b(4, 3,
                     {0, 51, 102, 153,     //
                      255, 255, 255, 255,  //
                      10, 20, 30, 40});
  // The board measures 4 by 3, as many units as the bitmap has pixels, so lines fall on pixel
  // borders and each rate is a plain mean.
  const Values mx = {0, 1, 4}, my = {0, 2, 3};
  const BoardCellRange r = FindBoardCellRange(mx, my, 4, 3);
  const Values rates = Coverage(b.view, r, mx, my);
  ASSERT_EQ(rates.size(), 4u);
  EXPECT_DOUBLE_EQ(rates[0], (0 + 255) / 2.0 / 255);
  EXPECT_DOUBLE_EQ(rates[1], (51 + 102 + 153 + 3 * 255) / 6.0 / 255);
  EXPECT_DOUBLE_EQ(rates[2], 10 / 255.0);
  EXPECT_DOUBLE_EQ(rates[3], (20 + 30 + 40) / 3.0 / 255);
}

TEST(CellRates, CellsShareThePixelsOnTheirBorders) {
  std::vector<int> reds(10 * 2, 0);
  reds[0] = reds[10] = 255;  // column 0
  reds[1] = reds[11] = 100;  // column 1
  const TestBitmap b(10, 2, reds);
  const Values mx = {0, 0.1, 0.2, 1.05, 10}, my = {0, 5};
  const Values rates = Coverage(b.view, FindBoardCellRange(mx, my, 10, 5), mx, my);
  ASSERT_EQ(rates.size(), 4u);
  EXPECT_DOUBLE_EQ(rates[0], 1.0);  // inside column 0
  EXPECT_DOUBLE_EQ(rates[1], 1.0);
  // 0.2 .. 1.05: 0.8 of column 0 and 0.05 of column 1.
  EXPECT_NEAR(rates[2], (0.8 * 255 + 0.05 * 100) / 0.85 / 255, 1e-12);
  // The last cell runs from 1.05 to 10: it holds 0.95 of column 1, and the rest of its 8.95 width
  // is blank.
  EXPECT_NEAR(rates[3], 0.95 * 100 / 8.95 / 255, 1e-12);
}

// Whatever the lines, the cells hold the bitmap's copper: no pixel on a border is
// counted whole on both sides, or on neither.
TEST(CellRates, CellsHoldTheBitmapsCopperWhateverTheirWidths) {
  std::vector<int> reds(37 * 23);
  for (std::size_t i = 0; i < reds.size(); ++i) reds[i] = static_cast<int>((i * 7919) % 256);
  const TestBitmap b(37, 23, reds);
  double bitmap = 0;
  for (const int red : reds) bitmap += red / 255.0;
  // Turns the sum of pixel fractions into copper area: one pixel covers 10/37 by 6/23 of the 10 by
  // 6 board.
  bitmap *= (10.0 / 37) * (6.0 / 23);
  for (const double width : {0.013, 0.09, 0.25, 0.31, 1.7}) {
    Values mx, my;
    for (double x = 0; x < 10; x += width) mx.push_back(x);
    for (double y = 0; y < 6; y += width * 1.3) my.push_back(y);
    // The loops stop short of the far edges, so these lines close the mesh with a last cell that
    // is usually narrower.
    mx.push_back(10), my.push_back(6);
    const BoardCellRange r = FindBoardCellRange(mx, my, 10, 6);
    const Values rates = Coverage(b.view, r, mx, my);
    double cells = 0;
    // Lines are indexed from 0 without the range's offset, which holds because the first line is
    // exactly 0.
    for (int j = 0; j < r.BoardCellNY; ++j)
      for (int i = 0; i < r.BoardCellNX; ++i)
        cells += rates[static_cast<std::size_t>(j) * r.BoardCellNX + i] * (mx[i + 1] - mx[i]) * (my[j + 1] - my[j]);
    EXPECT_NEAR(cells, bitmap, 1e-9 * bitmap) << width;
  }
}

TEST(CellRates, WiringRatesOfALayer) {
  const Values mx = {-3, 0, 2, 4, 7}, my = {0, 1, 2};
  const BoardCellRange r = FindBoardCellRange(mx, my, 4, 2);
  const TestBitmap full(8, 8, 255);
  ArtworkCoverage a = Layer(full);
  EXPECT_EQ(WiringRates(a, r, mx, my), Values(4, 1.0));
  a.IsInverse = true;
  EXPECT_EQ(WiringRates(a, r, mx, my), Values(4, 0.0));

  // One mean for the whole board, wherever the copper lies.
  const TestBitmap half(2, 1, {255, 0});
  ArtworkCoverage c = Layer(half);
  // Cell by cell this bitmap would give 1, 0, 1, 0; the board mean gives 0.5 everywhere, and
  // inverting leaves it at 1 - 0.5.
  c.ConstCAP = true;
  EXPECT_EQ(WiringRates(c, r, mx, my), Values(4, 0.5));
  c.IsInverse = true;
  EXPECT_EQ(WiringRates(c, r, mx, my), Values(4, 0.5));

  ArtworkCoverage none;
  // A layer without data yields no rates, while one with data but an unusable bitmap yields a zero
  // per cell.
  EXPECT_TRUE(WiringRates(none, r, mx, my).empty());
  ArtworkCoverage blank = Layer(full);
  blank.bitmap.width = 0;
  EXPECT_EQ(WiringRates(blank, r, mx, my), Values(4, 0.0));
  blank.IsInverse = true;  // no bitmap is no copper, inverted or not
  EXPECT_EQ(WiringRates(blank, r, mx, my), Values(4, 0.0));
  ArtworkCoverage shortBuffer = Layer(full);
  shortBuffer.bitmap.size = full.bytes.size() - 1;  // the size does not hold every pixel
  EXPECT_EQ(WiringRates(shortBuffer, r, mx, my), Values(4, 0.0));
}

TEST(CellRates, DrillsFillOnlyTheInsulationTheyCross) {
  const Values mx = {0, 1, 2}, my = {0, 1};
  const BoardCellRange r = FindBoardCellRange(mx, my, 2, 1);
  const TestBitmap left(2, 1, {255, 0});
  const TestBitmap quarter(2, 1, {51, 51});

  ArtworkCoverage buried = Layer(left);
  buried.Thu_IVH = true;
  buried.HoleF = 1;
  buried.HoleT = 3;
  // Layers count from 0 and the end of the span is exclusive: 1 to 3 fills layers 1 and 2.
  auto rates = ViaRates({buried}, 5, r, mx, my);
  const Values empty;
  EXPECT_EQ(rates, (std::vector<Values>{empty, {1, 0}, {1, 0}, empty, empty}));

  ArtworkCoverage through = Layer(quarter);  // no span of its own: every layer but the last
  rates = ViaRates({buried, through}, 5, r, mx, my);
  // Rates of drills crossing the same layer add up without a cap: 1 + 51/255 = 1.2.
  EXPECT_EQ(rates, (std::vector<Values>{{0.2, 0.2}, {1.2, 0.2}, {1.2, 0.2}, {0.2, 0.2}, empty}));

  ArtworkCoverage noBitmap = through;
  noBitmap.bitmap = {};
  rates = ViaRates({noBitmap}, 3, r, mx, my);
  EXPECT_EQ(rates, (std::vector<Values>{{0, 0}, {0, 0}, empty}));

  ArtworkCoverage noData = through;
  noData.hasData = false;
  EXPECT_EQ(ViaRates({noData}, 3, r, mx, my), std::vector<Values>(3));
  EXPECT_EQ(ViaRates({}, 3, r, mx, my), std::vector<Values>(3));

  ArtworkCoverage beyond = buried;  // from a board that had more layers
  beyond.HoleF = 1;
  beyond.HoleT = 9;
  // The span is cut to the board, and the last layer stays empty, so of 1 to 9 only layer 1
  // remains.
  EXPECT_EQ(ViaRates({beyond}, 3, r, mx, my), (std::vector<Values>{empty, {1, 0}, empty}));
}

}  // namespace
