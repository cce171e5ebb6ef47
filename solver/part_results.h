#pragma once
// Per-part results of a solved run, kept from the result phase until the heat-path file
// is written: temperature statistics, the heat exchanged with each neighbouring part
// across shared walls, and each part's heat balance by phenomenon. Indexed by part
// number 1..NPARTS ([0] unused).
#include <array>
#include <vector>

// Start value of minima (and, negated, of maxima) that nothing has lowered yet: 1.0E20
// held in single precision, widened. The result files carry it as it is.
constexpr double kUnsetExtreme = static_cast<double>(1.0E20f);

// A part that shares condition walls with another part (or with the outside, part 0).
struct WallNeighbour {
  int part = 0;                              // BTW_PART_NO
  double area = 0.0;                         // BTW_AREA (m2)
  std::array<double, 3> wall_temperature{};  // BTW_TEMP: largest, smallest, area-weighted mean
  double in = 0.0, out = 0.0;                // BTW_HEAT: heat received from and given to it (W)
};

// The phenomena of a part's heat balance, in their order in the arrays and the files.
enum HeatPhenomenon { kHeatTransfer = 0, kHeatSourceVolume = 1, kThermalCircuitHeat = 2 };
constexpr int kHeatPhenomenonCount = 3;

struct PhenomenonHeat {
  int flag = 0;                           // HBAL_FLAG: 1 when the phenomenon contributes
  double in = 0.0, out = 0.0, dif = 0.0;  // HBAL_VAL (W)
};

struct PartResults {
  std::vector<std::array<double, 3>> TEMP_STATS;       // minimum, maximum, average (C)
  std::vector<std::vector<WallNeighbour>> neighbours;  // NUM_BTW_PARTS = size
  std::vector<std::array<PhenomenonHeat, kHeatPhenomenonCount>> balance;
};
