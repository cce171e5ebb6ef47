#pragma once
// Named sets of cell faces (area regions) and cells (volume regions). Regions are
// numbered from 1; the first four are the default regions that collect the part faces
// no condition covers.
#include <string_view>

struct SolverContext;
struct Region;

inline constexpr int kDefaultRegionCount = 4;

// Creates the table holding the four (empty) default regions.
void INIT_DEFAULT_REGIONS(SolverContext& ctx);
// Appends a region to the table and its name to the name index.
void AddRegion(SolverContext& ctx, Region region);
// Number (from 1) of the first region named name (compared over 256 characters), or 0;
// looked up in the name index, which keeps the first region of each name.
int FIND_REGION(const SolverContext& ctx, std::string_view name);
// Region by number, 1..NREG.
Region& RegionAt(SolverContext& ctx, int number);
const Region& RegionAt(const SolverContext& ctx, int number);
