/*
 * Checks the minimum, maximum and volume-weighted average per part, and their printed table, on
 * small fields with known answers. Each test sets up a SolvedContext, fills cells, sums the part
 * volumes and then calls ComputeTemperatureStats; the listing takes that result together with the
 * context. The values are indexed by part number, so slot 0 belongs to the outside. Parts modelled
 * by a thermal circuit take their temperatures from node rows behind the cells in VAR.
 */
#include "solver/temperature_stats.h"

#include <gtest/gtest.h>

#include "tests/solver/solved_context.h"

TEST(TemperatureStats, VolumeWeightedPerPartOverCellsWithMaterial) {
  // Cells of widths 1 and 3 (units cancel) at 30 and 40 degrees; a third cell of the
  // same part has no material and does not count.
  SolvedContext s(3, 1, 1, 1.0, 1.0, 1.0);
  // Slot 0 is a filler, as cells count from 1. The change has to precede SumPartVolumes, which
  // multiplies these widths.
  s.ctx.grid.dx = {0.0, 1.0, 3.0, 5.0};
  const int m = s.AddMaterial("fr4", 0.3);
  const int board = s.AddPart("board   ", m);
  s.AddPart("empty", m);
  s.SetCell(1, 1, 1, m, board, 30.0);
  s.SetCell(2, 1, 1, m, board, 40.0);
  s.SetCell(3, 1, 1, 0, board, 500.0);
  s.SumPartVolumes();

  const TemperatureStats stats = ComputeTemperatureStats(s.ctx);
  // (1 x 30 + 3 x 40) / (1 + 3) = 150 / 4 = 37.5; the third cell would have raised the maximum to
  // 500.
  EXPECT_EQ(stats.values[1], (std::array<double, 3>{30.0, 40.0, 37.5}));
  EXPECT_TRUE(stats.listed[1]);
  // A part without cells keeps the start values and is not listed.
  EXPECT_EQ(kUnsetExtreme, 1.0000000200408773E20);
  EXPECT_EQ(stats.values[2], (std::array<double, 3>{kUnsetExtreme, -kUnsetExtreme, 0.0}));
  EXPECT_FALSE(stats.listed[2]);

  EXPECT_EQ(TemperatureStatsListing(s.ctx, stats),
            (std::vector<std::string>{" ", "  TEMPERATURE MINIMUM-MAXIMUM-AVERAGE",
                                      "      MINIMUM  MAXIMUM  AVERAGE      VOLUME  PARTS",
                                      "        30.00    40.00    37.50  4.0000E+00  board"}));
}

TEST(TemperatureStats, MatchesADirectComputationOnAnIrregularField) {
  SolvedContext s(4, 3, 2, 1e-3, 2e-3, 5e-4);
  s.ctx.grid.dx = {0.0, 1e-3, 2e-3, 0.5e-3, 1.5e-3};
  const int m = s.AddMaterial("cu", 398);
  s.AddPart("a", m);
  s.AddPart("b", m);
  // Neighbours along i fall in different parts: cell (1, 1, 1) goes to part 1 + 2 % 2 = 1 with 20
  // + 7 - 3 + 11 = 35 degrees, cell (2, 1, 1) to part 2 with 42.
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) s.SetCell(i, j, k, m, 1 + (i + j * k) % 2, 20.0 + 7 * i - 3 * j + 11 * k * k);
  s.SumPartVolumes();
  const TemperatureStats stats = ComputeTemperatureStats(s.ctx);
  for (int p = 1; p <= 2; ++p) {
    double lo = 1e300, hi = -1e300, sum = 0, volume = 0;
    for (int k = 1; k <= 2; ++k)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) {
          if (1 + (i + j * k) % 2 != p) continue;
          const double t = 20.0 + 7 * i - 3 * j + 11 * k * k;
          const double v = s.ctx.grid.dx[i] * 2e-3 * 5e-4;
          lo = std::min(lo, t);
          hi = std::max(hi, t);
          sum += v * t;
          volume += v;
        }
    // The extremes are single cell values and must match exactly; the average may differ by the
    // rounding of the sums.
    EXPECT_EQ(stats.values[p][0], lo);
    EXPECT_EQ(stats.values[p][1], hi);
    EXPECT_NEAR(stats.values[p][2], sum / volume, 1e-12);
  }
}

TEST(TemperatureStats, ThermalCircuitNodesStandForTheirPart) {
  SolvedContext s(2, 1, 1, 1.0, 1.0, 1.0);
  const int m = s.AddMaterial("fr4", 0.3);
  const int chip = s.AddPart("chip", 0);
  const int hollow = s.AddPart("hollow", 0);
  s.SetCell(1, 1, 1, m, chip, 45.0);  // discarded: the model's nodes stand
  s.SumPartVolumes();
  // Rows 1 and 2 are the cells, so the three nodes take rows 3 to 5. Their plain mean is 240 / 3 =
  // 80.
  s.ctx.row_count += 3;
  s.ctx.VAR.insert(s.ctx.VAR.end(), {60.0, 100.0, 80.0});
  CircuitModel model;
  model.part = chip;
  for (int row = 3; row <= 5; ++row) model.nodes.push_back({"J", row});
  s.ctx.circuits.models.push_back(model);
  CircuitModel empty;
  empty.part = hollow;
  s.ctx.circuits.models.push_back(empty);
  // Has to follow SumPartVolumes, which gave chip the volume 1 of its one cell.
  s.ctx.parts.volumes[chip] = 2.5e-7;  // the region's volume, as the preprocess phase sets it

  const TemperatureStats stats = ComputeTemperatureStats(s.ctx);
  EXPECT_EQ(stats.values[chip], (std::array<double, 3>{60.0, 100.0, 80.0}));
  EXPECT_EQ(stats.values[hollow], (std::array<double, 3>{kUnsetExtreme, -kUnsetExtreme, 0.0}));
  const std::vector<std::string> lines = TemperatureStatsListing(s.ctx, stats);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "        60.00   100.00    80.00  2.5000E-07  chip");
  // Values too wide for their field show as asterisks.
  EXPECT_EQ(lines[4], "    ******************     0.00  0.0000E+00  hollow");
}

TEST(TemperatureStats, CellsAndModelsOutsideThePartTableAreSkipped) {
  SolvedContext s(2, 1, 1, 1.0, 1.0, 1.0);
  const int m = s.AddMaterial("fr4", 0.3);
  s.AddPart("p", m);
  s.SetCell(1, 1, 1, m, 1, 10.0);
  s.SetCell(2, 1, 1, m, 7, 99.0);
  s.SumPartVolumes();
  CircuitModel orphan;  // MODEL_PART 0
  orphan.nodes.push_back({"J", 1});
  s.ctx.circuits.models.push_back(orphan);
  const TemperatureStats stats = ComputeTemperatureStats(s.ctx);
  // Slot 0 and part 1: neither part 7 nor the orphan's part 0 adds an entry.
  ASSERT_EQ(stats.values.size(), 2u);
  EXPECT_EQ(stats.values[1], (std::array<double, 3>{10.0, 10.0, 10.0}));
}
