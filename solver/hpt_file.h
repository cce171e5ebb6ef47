#pragma once
// The heat-path file ("BRNC-HPT"): per-part results of a run (materials, parts, volumes,
// surface areas, positions, the heat exchanged between parts, the heat balance of each
// part, temperature statistics and the parts that hold thermal-circuit models).
#include <array>
#include <vector>

struct SolverContext;

struct PartPositions {
  std::vector<double> area;                // PART_AREA, 1..NPARTS (m2)
  std::vector<std::array<double, 6>> box;  // PART_BOX: min x, max x, min y, max y, min z, max z
};

// Outer surface area (faces of a part's cells that border another part number, the frame
// included) and bounding box of every part's cells, material or not.
PartPositions ComputePartPositions(const SolverContext& ctx);
