#pragma once
// The heat every part exchanges with each other part across the walls they share: the
// faces of conduction and transfer2 conditions. Each face is booked to the part on its
// first side (the side with material whose received heat is recorded) and to the part on
// its second side with the opposite sign.
#include <string>
#include <vector>

#include "solver/part_results.h"

struct SolverContext;

struct WallFace {
  int part1 = 0, part2 = 0;
  double area = 0.0;
  double heat = 0.0;                // heat received by the first side's part through the face (W)
  double wall1 = 0.0, wall2 = 0.0;  // wall temperature on each side (C)
};

// A part as the balance listings name it: "name[material]"; part 0 is "Outside[Outside]".
std::string PartLabel(const SolverContext& ctx, int part);

// 1..NPARTS: the neighbours of each part in ascending part number; empty for a part none
// of whose walls carries heat. The faces are added up as the walk finds them: a million-
// cell board has about a million wall faces, which would take 40 MB more as a list.
std::vector<std::vector<WallNeighbour>> NeighboursOfParts(SolverContext& ctx);
