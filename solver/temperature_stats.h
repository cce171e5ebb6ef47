#pragma once
// Lowest, highest and volume-weighted average temperature of every part after the solve.
// A part replaced by a thermal-circuit model takes them from the model's nodes instead.
#include <array>
#include <string>
#include <vector>

struct SolverContext;

// The start values of the minimum and maximum: 1.0E20 held in single precision, widened.
constexpr double kNoTemperature = static_cast<double>(1.0E20f);

struct TemperatureStats {
  std::vector<std::array<double, 3>> values;  // 1..NPARTS: minimum, maximum, average
  std::vector<bool> listed;                   // 1..NPARTS: the part has a result to list
};

TemperatureStats ComputeTemperatureStats(const SolverContext& ctx);
std::vector<std::string> TemperatureStatsListing(const SolverContext& ctx,
                                                 const TemperatureStats& stats);
