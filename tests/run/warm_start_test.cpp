// The fast calculation's warm start: interpolation of a kept field onto another grid,
// and what each pass starts from and keeps.
#include "run/warm_start.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A kept slice of 3 x 2 cells, centres x 1, 3, 5 and y 1, 3, holding the linear field
// T = 5 (x - 1) + (y - 1) / 2, which bilinear interpolation reproduces exactly.
struct LinearSlice {
  std::vector<double> xc{1, 3, 5}, yc{1, 3};
  std::vector<int> material = std::vector<int>(6, 1);
  std::vector<double> temperature{0, 10, 20, 1, 11, 21};
  KeptSlice View() const { return KeptSlice{xc, yc, material.data(), temperature.data()}; }
};

double InterpolateOne(const KeptSlice& kept, double x, double y, int material, bool sameMaterialOnly) {
  double out = -1;
  InterpolateCoarseTemperature(kept, {x}, {y}, &material, sameMaterialOnly, &out);
  return out;
}

// The solver's cell-material array of a grid, with its one-cell frame, every cell of
// one material.
std::vector<std::int32_t> FramedMaterial(int im, int jm, int km, int material) {
  return std::vector<std::int32_t>(static_cast<std::size_t>(im + 2) * (jm + 2) * (km + 2), material);
}

}  // namespace

TEST(InterpolateCoarseTemperature, CornersOutsideAndCoincidentCentres) {
  const LinearSlice slice;
  struct Case {
    const char* what;
    double x, y;
    double expected;
  };
  const std::vector<Case> cases = {
      {"between four centres", 2, 2, 5.5},
      {"on a kept centre", 3, 1, 10},
      {"on a kept column between rows", 3, 2, 10.5},
      {"on a kept row between columns", 4, 3, 16},
      {"left of the first column", 0, 2, 0.5},
      {"right of the last column, on the last row", 7, 3, 21},
      {"below the first row", 2, -4, 5},
      {"outside in both directions", -1, 9, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(InterpolateOne(slice.View(), c.x, c.y, 1, true), c.expected, 1e-9) << c.what;
    EXPECT_NEAR(InterpolateOne(slice.View(), c.x, c.y, 1, false), c.expected, 1e-9) << c.what;
  }
}

TEST(InterpolateCoarseTemperature, OnlyCornersOfTheSameMaterialCount) {
  LinearSlice slice;
  slice.material[1 + 3 * 1] = 2;  // the corner at (3, 3)
  EXPECT_NEAR(InterpolateOne(slice.View(), 2, 2, 2, true), 11, 1e-12);
  // Without the material option all four corners count.
  EXPECT_NEAR(InterpolateOne(slice.View(), 2, 2, 2, false), 5.5, 1e-12);
  // The three corners of material 1 alone, all as far from the point.
  EXPECT_NEAR(InterpolateOne(slice.View(), 2, 2, 1, true), (0 + 10 + 1) / 3.0, 1e-12);
}

// No corner of the fine cell's material: the first kept cell of it on square rings
// around the bracket, up to nine rings out.
TEST(InterpolateCoarseTemperature, RingSearchReachesNineRings) {
  std::vector<double> xc(20), yc{0};
  std::vector<double> temperature(20);
  for (int i = 0; i < 20; ++i) xc[i] = i, temperature[i] = 100 + i;
  std::vector<int> material(20, 1);
  const KeptSlice kept{xc, yc, material.data(), temperature.data()};

  material[9] = 2;  // ring 9 around column 0
  EXPECT_EQ(InterpolateOne(kept, 0.5, 0, 2, true), 109);
  material[9] = 1;
  material[10] = 2;  // ring 10: too far
  EXPECT_EQ(InterpolateOne(kept, 0.5, 0, 2, true), 0);
  material[3] = 2;  // the nearer ring wins
  EXPECT_EQ(InterpolateOne(kept, 0.5, 0, 2, true), 103);
}

TEST(WarmStartStore, WithoutFastCalculationNothingChanges) {
  WarmStartStore store;
  const std::vector<double> lines{0, 1, 2};
  const WarmStartGrid grid{&lines, &lines, 2, 2, 1};
  const auto material = FramedMaterial(2, 2, 1, 1);
  std::vector<double> unknowns(4, 0.0);
  FastCalcOptions off;
  off.FastCalc = 0;
  store.FillInitialTemperatureField(off, 0, 20.0, grid, material.data(), unknowns.data());
  EXPECT_EQ(unknowns, std::vector<double>(4, 0.0));
  unknowns.assign(4, 33.0);
  store.KeepRunTemperatureField(off, 1, grid, material.data(), unknowns.data());
  EXPECT_TRUE(store.KeptTemperature.empty());
  EXPECT_TRUE(store.KeptCentreX.empty());
  EXPECT_EQ(unknowns, std::vector<double>(4, 33.0));
}

// A run with the coarse pre-run: pass 0 starts from the ambient, pass 1 from the coarse
// field on the fine grid, pass 2 from pass 1's solution. With the map check, pass 1
// shows its starting field while pass 2 still starts from what pass 1 solved.
TEST(WarmStartStore, EachPassStartsFromThePreviousSolve) {
  WarmStartStore store;
  FastCalcOptions fast;
  fast.FastCalc = 1;
  fast.FastCalcMapCheck = 1;

  // Coarse: 2 x 1 x 1 cells, centres x 1 and 3. A thermal-circuit node follows the cells.
  const std::vector<double> coarseX{0, 2, 4}, coarseY{0, 2};
  const WarmStartGrid coarse{&coarseX, &coarseY, 2, 1, 1};
  const auto coarseMaterial = FramedMaterial(2, 1, 1, 1);
  std::vector<double> unknowns(3, 0.0);
  store.FillInitialTemperatureField(fast, 0, 25.0, coarse, coarseMaterial.data(), unknowns.data());
  EXPECT_EQ(unknowns, (std::vector<double>{25, 25, 0}));
  unknowns = {30, 50, 99};
  store.KeepRunTemperatureField(fast, 0, coarse, coarseMaterial.data(), unknowns.data());
  EXPECT_EQ(store.KeptTemperature, (std::vector<double>{30, 50}));
  EXPECT_EQ(store.KeptCentreX, (std::vector<double>{1, 3}));

  // Fine: 4 x 1 x 1 cells, centres x 0.5, 1.5, 2.5, 3.5.
  const std::vector<double> fineX{0, 1, 2, 3, 4}, fineY{0, 2};
  const WarmStartGrid fine{&fineX, &fineY, 4, 1, 1};
  const auto fineMaterial = FramedMaterial(4, 1, 1, 1);
  unknowns.assign(5, 0.0);
  store.FillInitialTemperatureField(fast, 1, 25.0, fine, fineMaterial.data(), unknowns.data());
  const std::vector<double> interpolated{30, 35, 45, 50};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(unknowns[i], interpolated[i], 1e-12) << i;
  EXPECT_EQ(unknowns[4], 0.0);  // the node is not touched
  const std::vector<double> solved{31, 36, 44, 49};
  std::copy(solved.begin(), solved.end(), unknowns.begin());
  store.KeepRunTemperatureField(fast, 1, fine, fineMaterial.data(), unknowns.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(unknowns[i], interpolated[i], 1e-12) << i;
  EXPECT_EQ(store.KeptTemperature, solved);

  unknowns.assign(5, 0.0);
  store.FillInitialTemperatureField(fast, 2, 25.0, fine, fineMaterial.data(), unknowns.data());
  EXPECT_EQ(std::vector<double>(unknowns.begin(), unknowns.begin() + 4), solved);
}

// A kept field with fewer z slices than the grid now has (the stack changed): the
// extra slices start from 0.
TEST(WarmStartStore, SlicesTheKeptFieldDoesNotHaveStartFromZero) {
  WarmStartStore store;
  FastCalcOptions fast;
  fast.FastCalc = 1;
  const std::vector<double> lines{0, 1};
  const WarmStartGrid one{&lines, &lines, 1, 1, 1};
  const WarmStartGrid two{&lines, &lines, 1, 1, 2};
  const auto material1 = FramedMaterial(1, 1, 1, 1);
  const auto material2 = FramedMaterial(1, 1, 2, 1);
  std::vector<double> unknowns{40};
  store.KeepRunTemperatureField(fast, 1, one, material1.data(), unknowns.data());
  unknowns = {-1, -1};
  store.FillInitialTemperatureField(fast, 1, 20.0, two, material2.data(), unknowns.data());
  EXPECT_EQ(unknowns, (std::vector<double>{40, 0}));
}
