#pragma once
// Fast calculation: every solve starts from the field of the previous one (or from a
// coarse pre-run interpolated onto the fine grid) instead of from zero, and the
// solved field of every solve is kept for the next. The store lives as long as the
// program.
#include <cstdint>
#include <vector>

struct FastCalcOptions {
  int FastCalc = 0;          // warm start on
  int FastCalcMaterial = 1;  // interpolate only between cells of the same material
  int FastCalcCoarse = 1;    // run a coarse pass 0 first
  int FastCalcMapCheck = 0;  // show the interpolated start field of pass 1 as its result
};

// A grid as the warm start sees it: the cell counts and the grid lines (mm).
struct WarmStartGrid {
  const std::vector<double>* meshX = nullptr;
  const std::vector<double>* meshY = nullptr;
  int im = 0, jm = 0, km = 0;
};

class WarmStartStore {
 public:
  // Sets the cell temperatures of `unknowns` for the solve of `pass`. `material` is the
  // solver's cell-material array with its one-cell frame.
  void FillInitialTemperatureField(const FastCalcOptions& options, int pass, double ambient, const WarmStartGrid& grid,
                                   const std::int32_t* material, double* unknowns);
  // Keeps the solved field; with the map check on, pass 1 shows its start field.
  void KeepRunTemperatureField(const FastCalcOptions& options, int pass, const WarmStartGrid& grid,
                               const std::int32_t* material, double* unknowns);

  std::vector<double> KeptCentreX, KeptCentreY;
  std::vector<int> KeptMaterial;
  std::vector<double> KeptTemperature;
  int KeptSlices = 0;
  std::vector<double> FineCentreX, FineCentreY;
  std::vector<int> FineMaterial;
  std::vector<double> InterpolatedField;
};

// One z slice of a fine grid from one slice of the kept grid: bilinear between the
// four kept cell centres around each fine centre, optionally only between cells of
// the fine cell's material, else the nearest cell of that material within nine rings.
struct KeptSlice {
  const std::vector<double>& xc;
  const std::vector<double>& yc;
  const int* material;        // xc.size() x yc.size(), x fastest
  const double* temperature;  // same order
};
void InterpolateCoarseTemperature(const KeptSlice& kept, const std::vector<double>& fineX,
                                  const std::vector<double>& fineY, const int* fineMaterial, bool sameMaterialOnly,
                                  double* out);

WarmStartStore& GetWarmStartStore();
