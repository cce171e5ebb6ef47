#pragma once
// The geometry and the heat flux of one condition face. A face entry (i, j, k, d) names
// the face between cell (i, j, k) and its lower neighbour along axis |d| (1 = i, 2 = j,
// 3 = k); d > 0 makes cell (i, j, k) the first side, d < 0 its lower neighbour.
#include <array>

#include "solver/context.h"

struct FaceSides {
  int axis = 0;                       // 1, 2 or 3
  int slot1 = 0, slot2 = 0;           // slot of each side's row that faces the other (1..6)
  std::array<int, 3> cell1{}, cell2{};  // the two cells, frame cells included
  int mat1 = 0, mat2 = 0;
  double area = 0.0;                  // from the entry's own indexes
  double width1 = 0.0, width2 = 0.0;  // cell widths along the axis; 0 for a side without material
};

// The two sides of a face entry. False when both sides have no material, or when the entry
// does not name a face of the grid (a direction code outside -3..3 or 0, indexes outside
// it): such entries carry no heat and are passed over by every user.
bool FaceNeighbourGeometry(const SolverContext& ctx, const RegionEntry& entry, FaceSides& face);

// Conductivity of a cell along an axis: its own triple when its material comes from the
// property file, the material's otherwise.
double CellConductivity(const SolverContext& ctx, int i, int j, int k, int axis);

// 0.5 x width / k of each side with material, 0 for a side without.
std::array<double, 2> HalfResistances(const SolverContext& ctx, const FaceSides& face);

// Row of the first thermal-circuit node (models, then nodes, in input order) tied to the
// region, 0 when none is.
int FindTcmdlNodeRow(const ThermalCircuits& circuits, int region);

struct FaceFlux {
  double q = 0.0;          // heat flux density from the first to the second side (W/m2)
  double t1 = 0.0, t2 = 0.0;  // face temperatures on each side (C)
};

// The heat flux through a face under a conduction or transfer2 group after the solve; a
// side without material takes the node's temperature when node_row is above 0, else the
// group's TCOR. Other condition types carry no flux (q 0, face temperatures 0).
FaceFlux FaceHeatFlux(const SolverContext& ctx, const AentGroup& group, int node_row,
                      const FaceSides& face);
