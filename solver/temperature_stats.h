#pragma once
// Lowest, highest and volume-weighted average temperature of every part after the solve.
// A part replaced by a thermal-circuit model takes them from the model's nodes instead.
#include <array>
#include <string>
#include <vector>

#include "solver/part_results.h"

struct SolverContext;

struct TemperatureStats {
  std::vector<std::array<double, 3>> values;  // 1..NPARTS: minimum, maximum, average
  std::vector<bool> listed;                   // 1..NPARTS: the part has a result to list
};

TemperatureStats ComputeTemperatureStats(const SolverContext& ctx);
std::vector<std::string> TemperatureStatsListing(const SolverContext& ctx, const TemperatureStats& stats);
