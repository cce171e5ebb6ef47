#pragma once
// The whole state of one solver run, held in one object behind the entry points. Each
// run starts from a fresh object, so nothing of an earlier run leaks into the next.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver/linear_system.h"
#include "solver/listing.h"
#include "solver/part_cells.h"
#include "solver/region_entries.h"
#include "solver/part_results.h"
#include "solver/pcb_file.h"
#include "solver/s_file_input.h"
#include "solver/thermal_circuits.h"

class SolverCallbacks;

// The structured grid: IM x JM x KM box cells with a frame of material-0, part-0 cells
// around it, so that neighbour lookups across the outer planes need no tests.
struct Grid {
  int im = 0, jm = 0, km = 0;
  std::vector<double> x, y, z;     // node coordinates 0..IM (m)
  std::vector<double> dx, dy, dz;  // cell widths, index 1..IM ([0] unused)
  std::vector<std::int32_t> MAT;   // material per cell, frame included
  std::vector<std::int32_t> MPA;   // part per cell, frame included

  // Position of cell (i, j, k), 0 <= i <= IM+1 and so on, in MAT and MPA.
  std::size_t At(int i, int j, int k) const { return (static_cast<std::size_t>(k) * (jm + 2) + j) * (im + 2) + i; }
  // Row of cell (i, j, k) of the grid proper, from 1, i fastest.
  int CellNumber(int i, int j, int k) const { return ((k - 1) * jm + (j - 1)) * im + i; }
  void CellIjk(int number, int& i, int& j, int& k) const;
  int CellCount() const { return im * jm * km; }
  bool Allocated() const { return !MAT.empty(); }
};

struct PartTable {
  int count = 0;                   // NPARTS
  std::vector<std::string> names;  // 0..count; 0 is "Outside"
  std::vector<int> materials;      // 1..count ([0] unused)
  std::vector<double> volumes;     // 1..count ([0] unused), from the preprocess phase
};

enum MaterialKind { kConstantMaterial = 0, kAnisotropicMaterial = 2, kFileMaterial = 4 };

struct MaterialTable {
  bool defined = false;                             // a PROPERTY command was read
  int fluid_count = 0;                              // NFLUID: materials 1..NFLUID are fluids
  int count = 0;                                    // NMAT
  std::vector<std::string> names;                   // 0..NMAT; 0 is "Outside"
  std::vector<std::array<double, 3>> conductivity;  // 1..NMAT, along x, y, z
  std::vector<int> kinds;                           // 1..NMAT
  bool IsSolid(int material) const { return material > fluid_count; }
};

enum RegionType { kUnknownRegion = 0, kVolumeRegion = 3, kAreaRegion = 4 };

struct Region {
  std::string name;
  int type = kUnknownRegion;
  RegionEntries entries;
};

// Condition types, numbered within each command's slice of words.
enum AentType { kAdiabatic = 1, kConduction = 2, kTransfer2 = 5 };
enum VentType { kVentSource = 1, kVentFixedTemperature = 2 };
enum SourceType { kSourceCv = 1 };

struct AentGroup {
  int ltype = 0;
  double TCOR = 0.0;  // exchange temperature (C)
  double HTRC = 0.0;  // heat transfer coefficient (W/m2K)
  std::vector<int> regions;
};
struct VentGroup {
  int ltype = 0;
  double HSOC = 0.0;    // heat source
  int IUNT = 0;         // 2: HSOC is the group's total in W; otherwise W/m3
  double FIXT = 0.0;    // fixed temperature (C)
  double volume = 0.0;  // the group's volume (m3), from the preprocess phase
  std::vector<int> regions;
};
struct SourceGroup {
  int ltype = 0;
  int equation = 0;
  double SRCC = 0.0;  // W/(m3 K)
  double SRCV = 0.0;  // C
  std::vector<int> regions;
};
template <class Group>
struct ConditionCommand {
  bool opened = false;  // the command was read (its list exists, maybe without groups)
  std::vector<Group> groups;
};

struct RunParameters {
  int ITR = 1000;       // iteration limit
  double EQC = 1e-6;    // convergence tolerance
  double ATEMP = 20.0;  // atmosphere temperature (C)
  int MEQS = 0, MTDS = 0;
  double OMG = 0.0;
};

// The work vectors of the linear solver, all on the scaled system: the scale (from the
// pivots), the search direction, the forward sweep of the product, the residual and the
// direction in the unknowns.
struct MiccgWork {
  RowVector D, P, Q, R, T;
  std::size_t Bytes() const { return D.Bytes() + P.Bytes() + Q.Bytes() + R.Bytes() + T.Bytes(); }
};

enum SolveStatus { kNotConverged = 0, kConverged = 1, kZeroRightHandSide = 2 };

struct SolveOutcome {
  int iterations = 0;
  double error = 0.0;  // last relative change of the solution
  int status = kNotConverged;
  // The heat balance of the solution: the sum of the residuals of all rows (heat that
  // enters and does not leave, W), the heat of the sources (or, without sources, what
  // the ties drive through the system), and whether the balance closes within the
  // share the solution may miss.
  double imbalance = 0.0;
  double heat = 0.0;
  bool balanced = true;
};

// A result file name handed to the solver ("given" when its length was above 0).
struct NamedFile {
  std::string path;
  bool given = false;
};

struct SolverContext {
  SolverCallbacks* callbacks = nullptr;
  // Largest grid accepted, frame cells included: cell numbers are 32-bit. Tools that
  // feed arbitrary input (fuzzing) lower it to bound memory.
  long long max_framed_cells = 2147483647;

  int status = 0;         // 0 sound; else the number of the first STOP
  bool trace = false;     // trace lines on (Kestron command)
  long records_read = 0;  // of the S file, counted for the program's signs of life
  std::string keyword;    // current keyword record (16 columns, trailing blanks cut)

  std::string s_path, list_path, work_path;
  NamedFile hpt_file, pcb_file, prop_file;
  ListFile list;
  SFileInput input;

  Grid grid;
  PartTable parts;
  MaterialTable materials;
  // Per-cell conductivities of file-input materials, three per grid cell (x, y, z) in
  // cell-number order; empty unless the PROP file was read.
  std::vector<double> KAPA_CELL;
  std::vector<Region> regions;  // 1-based numbers: regions[0] is region 1
  // Region name -> number of the first region of that name.
  std::unordered_map<std::string, int> region_numbers;
  // The cells of every part as the PARTS command left them, listed at the first region
  // that needs them.
  PartCellIndex part_cells;
  ConditionCommand<AentGroup> aent;
  ConditionCommand<VentGroup> vent;
  ConditionCommand<SourceGroup> source;
  RunParameters run;
  ThermalCircuits circuits;
  PartResults results;

  int row_count = 0;  // N
  LinearSystem matrix;
  MiccgWork miccg;
  SolveOutcome solve;
  std::vector<double> VAR;  // the solution, rows 1..N at [0..N-1] (C)
  // The face results of the board result file while other threads make them, from the
  // solution's listing until the file's phase (see StartBoardFaces).
  std::unique_ptr<BoardFacesApart> board_faces;

  bool Stopped() const { return status > 0; }
};

// The version date printed in the banner and written into the heat-path file.
constexpr int kSolverReleaseDate = 20160412;
