#pragma once
// Reading of the property file: per-cell conductivity triples of the materials whose
// conductivities come "from file". The file is length-framed big-endian records: a size
// record (4 or 8, the byte size of the reals), then per material its number, a label
// "cap:anisotropy" opening a section or "exit" closing the material, in a section block
// records (0 opens a cell list, -999 closes the section), and cell records
// (MDR, I, J, K and three reals; MDR -999 closes the cell list). Material -999 ends the data.
#include <array>
#include <functional>
#include <string>
#include <vector>

// What the reader needs of the solver's grid and material table. Indexes are those of the
// solver: cells 1..IM, 1..JM, 1..KM; materials 1..NMAT.
struct PropReadInputs {
  int im = 0, jm = 0, km = 0;
  int nfluid = 0, nmat = 0;
  std::function<int(int i, int j, int k)> cell_material;
  std::function<int(int m)> material_kind;
  std::function<std::array<double, 3>&(int m)> conductivity;
};

// A stop of the run: its number and the message line to list before it.
struct PropReadStop {
  int number = 0;
  std::string message;
};

// The material kind whose conductivities come from the property file.
constexpr int kMaterialKindFromFile = 4;
// Value of a conductivity not (yet) given; anything at or above kPropPresent is given.
constexpr double kPropAbsent = -1.0E20;
constexpr double kPropPresent = -1.0E-20;

// Presets the triple of every solid file-input material to "absent". True when there is
// such a material, that is when the property file must be read.
bool PresetFileMaterials(const PropReadInputs& inputs);

// Reads the file into `cell_conductivity` (three values per cell in cell-number order,
// sized and preset here), raises each file-input material's triple to the largest value
// given for each axis, and lists what it did through `list`. Returns the stop the file
// calls for, number 0 when the file was read completely and matches the grid. A missing
// file, one that ends too early or has a broken record stops with 234.
PropReadStop ReadPropFile(const std::string& path, const PropReadInputs& inputs, std::vector<double>& cell_conductivity,
                          const std::function<void(const std::string&)>& list);
