// The phases before the solve share their loops among the solve's threads: what they
// leave (the default regions, the assembled matrix) must not depend on how many there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/context.h"
#include "solver/plane_team.h"
#include "solver/region_entries.h"
#include "solver/regions.h"
#include "tests/solver/solver_test_util.h"

namespace {

// A board of eight layers of uneven thickness: an anisotropic substrate, copper planes on
// two layers, two chips on top, three vias through the substrate, an air gap beside one
// chip; a convective top, a bottom held by conduction, heat across the chip-to-board
// faces, an adiabatic side, and heat sources in both chips.
std::string LayeredBoardWithVias() {
  const std::vector<std::string> lines = {
      "PROPERTY", "1", "a b c 0.026 air", "3", "1 1 anisotropy fr4", "0.4 0.35 0.3", "1 1 398 cu", "1 1 0.9 mold",
      // 11 x 9 x 8 cells
      "CXYZ", "0", "0 0.001 0.0025 0.003 0.0042 0.005 0.0061 0.007 0.0085 0.009 0.0102 0.011", "0",
      "0 0.0012 0.002 0.0031 0.004 0.0055 0.006 0.0074 0.008 0.0093", "0",
      "0 0.0004 0.0009 0.0011 0.0016 0.0018 0.0023 0.0025 0.003", "PARTS", "1 2 1.0 board", "2 3 0.0 plane_a",
      "1 11 1 9 3 3", "/", "3 3 0.0 plane_b", "1 11 1 9 5 5", "/", "4 4 0.0 chip_a", "2 5 2 4 7 8", "/",
      "5 4 0.0 chip_b", "7 10 5 8 7 8", "/", "6 3 0.0 via_1", "3 3 3 3 1 6", "/", "7 3 0.0 via_2", "8 8 6 6 1 6", "/",
      "8 3 0.0 via_3", "10 10 2 2 2 7", "/", "9 1 0.0 gap", "6 6 2 4 7 8", "/", "/", "REGION", "top", "A_MDR",
      "3 1 11 1 9 9 9", "/", "bottom", "A_MDR", "-3 1 11 1 9 1 1", "/", "side", "A_MDR", "1 1 1 1 9 1 8", "/",
      "chips_on_board", "A_P-P", "4 1", "5 1", "4 9", "/", "vias_in_planes", "A_P-P", "6 2", "7 3", "/", "heat_a",
      "V_PRT", "4", "/", "heat_b", "V_PRT", "5", "/", "/", "AENT_REGION", "transfer2 0", "25 12", "top", "/",
      "conduction 0", "30", "bottom", "/", "adiabatic 0", "side", "/", "transfer2 0", "25 5000", "chips_on_board", "/",
      "conduction 0", "25", "vias_in_planes", "/", "/", "VENT_REGION", "source 0", "0.8 2", "heat_a", "/", "source 0",
      "2.0e6 1", "heat_b", "/", "/"};
  return SFile(11, 9, 8, lines);
}

struct Assembled {
  int status = 0;
  bool unknowns_zero = false;
  std::vector<std::vector<RegionEntry>> regions;
  std::vector<double> diag, rhs, upper[3];
  std::vector<bool> tied;
};

Assembled AssembleOn(int threads) {
  SetSolveThreads(threads);
  TempDir dir;
  SolverContext ctx;
  AssembleModel(ctx, dir, LayeredBoardWithVias());
  SetSolveThreads(0);
  Assembled out;
  out.status = ctx.status;
  // The unknowns, which the face conditions' shares borrow, are left zero for the solve.
  out.unknowns_zero = std::all_of(ctx.VAR.begin(), ctx.VAR.end(), [](double v) { return v == 0.0; });
  for (std::size_t n = 1; n <= ctx.regions.size(); ++n)
    out.regions.push_back(RegionAt(ctx, static_cast<int>(n)).entries.List());
  const LinearSystem& m = ctx.matrix;
  out.diag = m.DIAG;
  for (int row = 0; row < m.Rows(); ++row) {
    out.rhs.push_back(m.RHS[row]);
    for (int axis = 0; axis < 3; ++axis) out.upper[axis].push_back(m.Upper(axis, row));
    out.tied.push_back(m.Tied(row));
  }
  return out;
}

}  // namespace

TEST(SharedPhases, DefaultRegionsAndMatrixAreTheOneThreadOnesForTwoThreeAndFourThreads) {
  const Assembled alone = AssembleOn(1);
  ASSERT_EQ(alone.status, 0);
  // The fixture reaches every kind of default face (the air gap gives the fluid faces).
  for (int code = 1; code <= kDefaultRegionCount; ++code)
    EXPECT_FALSE(alone.regions[code - 1].empty()) << "default region " << code;
  for (int threads : {2, 3, 4}) {
    const Assembled shared = AssembleOn(threads);
    ASSERT_EQ(shared.status, 0) << threads;
    EXPECT_TRUE(shared.unknowns_zero) << threads << " threads";
    EXPECT_EQ(shared.regions, alone.regions) << threads << " threads";
    // Bit for bit: the sums take their terms in the same order.
    EXPECT_EQ(shared.diag, alone.diag) << threads << " threads";
    EXPECT_EQ(shared.rhs, alone.rhs) << threads << " threads";
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(shared.upper[axis], alone.upper[axis]) << threads << " threads";
    EXPECT_EQ(shared.tied, alone.tied) << threads << " threads";
  }
}

// A run pushed in one step is the entries pushed one by one: after a run along the same
// or another axis, after a lone entry, and where an entry does not fit the packed form.
TEST(RegionEntries, PushRunEqualsPushingEachEntry) {
  struct Case {
    const char* what;
    std::vector<RegionEntry> before;
    RegionEntry first;
    int axis;
    std::size_t count;
  };
  const Case cases[] = {
      {"empty list", {}, {1, 2, 3, 1}, 0, 5},
      {"goes on from an open run", {{1, 1, 1, 3}, {2, 1, 1, 3}}, {3, 1, 1, 3}, 0, 4},
      {"after a run along another axis", {{4, 1, 1, 3}, {4, 2, 1, 3}}, {4, 3, 1, 3}, 0, 3},
      {"after a lone entry it follows", {{7, 5, 2, 0}}, {8, 5, 2, 0}, 0, 6},
      {"after an entry it does not follow", {{7, 5, 2, 0}}, {1, 9, 2, 0}, 1, 3},
      {"one entry", {{2, 2, 2, 1}}, {3, 2, 2, 1}, 0, 1},
      {"runs out of the packed range", {{1, 1, 1, 0}}, {1048574, 1, 1, 0}, 0, 4},
  };
  for (const Case& c : cases) {
    RegionEntries one_by_one, in_runs;
    for (const RegionEntry& e : c.before) one_by_one.push_back(e), in_runs.push_back(e);
    RegionEntry e = c.first;
    for (std::size_t n = 0; n < c.count; ++n, ++e[c.axis]) one_by_one.push_back(e);
    in_runs.PushRun(c.first, c.axis, c.count);
    EXPECT_EQ(in_runs.List(), one_by_one.List()) << c.what;
    EXPECT_EQ(in_runs.size(), one_by_one.size()) << c.what;
    in_runs.shrink_to_fit();
    one_by_one.shrink_to_fit();
    EXPECT_EQ(in_runs.Bytes(), one_by_one.Bytes()) << c.what;
  }
}
