#pragma once
// A read-only view of what the solver has read of its input (the S file and the PROP
// file), handed to the program once both are read and before the equations are set up,
// so that the program can compare what the solver will calculate with what it meant to
// give it. It names cells, parts, materials, regions and conditions as the solver holds
// them and knows nothing of what they stand for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SolverContext;

// The condition a face region is given, as the heat transfer conditions hold it.
enum class FaceConditionKind { None, Adiabatic, Conduction, Transfer, Other };

struct FaceConditionRead {
  bool regionFound = false;  // a region of the name was read
  std::size_t faces = 0;     // its entries
  double area = 0;           // the area of its faces (m2)
  int groups = 0;            // the condition groups that list it
  // Of the first group that lists it: its kind, the temperature it exchanges with (C)
  // and its heat transfer coefficient (W/(m2 K)).
  FaceConditionKind kind = FaceConditionKind::None;
  double temperature = 0;
  double coefficient = 0;
};

class SolverInputView {
 public:
  explicit SolverInputView(const SolverContext& context);

  int CellsX() const;
  int CellsY() const;
  int CellsZ() const;
  // The part and material of cell (i, j, k), each from 1 within the grid.
  int PartOf(int i, int j, int k) const;
  int MaterialOf(int i, int j, int k) const;
  // The cells of every part, indexed by part number (0: cells of no part).
  std::vector<long long> CellsOfParts() const;

  // Parts 1..PartCount() as the PARTS command named them; "" for a number no line named.
  int PartCount() const;
  const std::string& PartName(int part) const;
  int PartMaterial(int part) const;

  int MaterialCount() const;
  // Whether the material's cells each take their conductivities from the PROP file.
  bool PerCellMaterial(int material) const;
  // The material's own conductivities along x, y and z (W/(m K)); zero for a
  // material of no number or one of per-cell conductivities.
  std::array<double, 3> MaterialConductivity(int material) const;
  // What cell (i, j, k) conducts with along x, y and z: its material's, or its own from
  // the PROP file; zero for a cell of no material.
  std::array<double, 3> CellConductivity(int i, int j, int k) const;

  // The heat each part is given by the heat source conditions (W), indexed by part
  // number, as the solver spreads it over the cells of the regions it names.
  std::vector<double> SourceHeatOfParts() const;
  // The heat of the nodes of every thermal-circuit model, indexed by the part the model
  // stands in for.
  std::vector<double> CircuitHeatOfParts() const;

  // The condition of the face region of that name.
  FaceConditionRead ConditionOf(std::string_view region) const;

 private:
  const SolverContext& ctx_;
  mutable std::vector<int> regionGroups_;  // per region, the first condition group listing it (-1 none)
  mutable std::vector<int> regionGroupCounts_;
};
