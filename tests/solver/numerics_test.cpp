// Default faces, conduction assembly, conditions and the MICCG solve: hand-derived
// temperatures, analytic slabs and a fin, a direct solve of the same system, and the
// energy balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "solver/context.h"
#include "solver/faces.h"
#include "solver/memory_budget.h"
#include "solver/miccg.h"
#include "solver/phases.h"
#include "solver/plane_team.h"
#include "solver/regions.h"
#include "solver/solver_callbacks.h"
#include "tests/solver/solver_test_util.h"

namespace {

// The third number is the iteration limit and the last the stop criterion. At 1.0e-13 the solver's
// own error is far below the 1e-8 tolerances used here, so a failing comparison points to the
// assembly or the conditions.
const std::vector<std::string> kTightSolve = {"SOLV", "5 15 10000 0 1.0e-13", "/"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// A line of count cells needs count + 1 face positions, so two cells of 0.001 give 0, 0.001 and
// 0.002. std::to_string writes six decimals, so positions must be multiples of 1e-6 or they are
// rounded and the hand-derived results no longer fit.
std::string Coordinates(int count, double width) {
  std::string line;
  for (int n = 0; n <= count; ++n) line += " " + std::to_string(n * width);
  return line;
}

// A CXYZ command for nx x ny x nz cells of the given widths.
std::vector<std::string> Cxyz(int nx, double wx, int ny, double wy, int nz, double wz) {
  return {"CXYZ", "0", Coordinates(nx, wx), "0", Coordinates(ny, wy), "0", Coordinates(nz, wz)};
}

// The command has to stand before the closing GOGO line, so it is inserted that line's six bytes
// from the end. This relies on the block file ending in exactly GOGO and a CR LF; a change to that
// ending also affects the tests below that insert at size() - 6.
std::string BlockWithTightSolve() {
  std::string bytes = BlockSFile();
  const std::string gogo = "GOGO\r\n";
  bytes.insert(bytes.size() - gogo.size(), "SOLV\r\n5 15 10000 0 1.0e-13\r\n/\r\n");
  return bytes;
}

// Heat leaving the grid (W) through the area faces of one AENT group.
double HeatLeaving(SolverContext& ctx, int group_index) {
  // The index follows the order of the AENT groups in the input: in the board model 0 is the top
  // and 1 the bottom. The tests call this after a solve, and a negative result means that heat
  // enters through the group.
  const AentGroup& group = ctx.aent.groups[group_index];
  double heat = 0.0;
  for (int number : group.regions)
    for (const RegionEntry& entry : RegionAt(ctx, number).entries) {
      FaceFlux flux;
      FACE_HEAT_FLUX(ctx, group, -1, entry, flux);
      const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
      // The flux counts as positive out of the first cell of the face. If that cell has material,
      // the sign already means leaving; if not, the material lies on the other side and the sign
      // is turned. This suits outer faces, where only one side has material.
      heat += (face.first.material >= 1 ? 1.0 : -1.0) * flux.q * face.area;
    }
  return heat;
}

// Divides the largest difference by the largest value of b, not row by row, so a row near zero
// cannot dominate. The reference goes in b, which must be at least as long as a and not all zero,
// or the division has no meaningful result.
double MaxRelativeDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double scale = 0.0, diff = 0.0;
  for (std::size_t n = 0; n < a.size(); ++n) {
    scale = std::max(scale, std::fabs(b[n]));
    diff = std::max(diff, std::fabs(a[n] - b[n]));
  }
  return diff / scale;
}

// A board of two solid materials: a chip and a pad on an anisotropic substrate, a
// convective top, a bottom held at 30 C by conduction, and two heat sources.
std::string MultiMaterialBoard() {
  // Part 1 fills the grid and later parts overwrite their cells: the chip takes 2 x 2 cells of the
  // top layer, the pad 2 x 5 of the bottom one. Three layers have faces 1 to 4 along z, so the top
  // region is face 4 and the bottom face 1. The mode after each source value tells how it is
  // spread: 2 is a total of 0.5 W for the chip, 1 a density of 1.0e5 W/m3 for the pad.
  return SFile(6, 5, 3,
               Join({{"PROPERTY", "0", "2", "1 1 anisotropy fr4", "0.4 0.4 0.3", "1 1 398 cu"},
                     Cxyz(6, 0.002, 5, 0.0015, 3, 0.0005),
                     {"PARTS",
                      "1 1 1.0 board",
                      "2 2 0.0 chip",
                      "2 3 2 3 3 3",
                      "/",
                      "3 2 0.0 pad",
                      "5 6 1 5 1 1",
                      "/",
                      "/",
                      "REGION",
                      "chip",
                      "V_PRT",
                      "2",
                      "/",
                      "pad",
                      "V_PRT",
                      "3",
                      "/",
                      "top",
                      "A_MDR",
                      "3 1 6 1 5 4 4",
                      "/",
                      "bottom",
                      "A_MDR",
                      "3 1 6 1 5 1 1",
                      "/",
                      "/",
                      "AENT_REGION",
                      "transfer2 0",
                      "25 10",
                      "top",
                      "/",
                      "conduction 0",
                      "30",
                      "bottom",
                      "/",
                      "/",
                      "VENT_REGION",
                      "source 0",
                      "0.5 2",
                      "chip",
                      "/",
                      "source 0",
                      "1.0e5 1",
                      "pad",
                      "/",
                      "/"},
                     kTightSolve}));
}

}  // namespace

TEST(DefaultFaces, ValidationBlock) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir, BlockSFile());
  ASSERT_EQ(ctx.status, 0);
  const std::vector<RegionEntry> b = RegionAt(ctx, 1).entries.List();
  // The block has 2 x 2 x 4 cells, so its four sides have 8 faces each. 32 of them and the 4
  // bottom faces make 36; the 4 top faces are not in this list. The order of the entries is
  // checked as well as their number.
  ASSERT_EQ(b.size(), 36u);
  EXPECT_EQ(b[0], (RegionEntry{1, 1, 1, 1}));
  EXPECT_EQ(b[1], (RegionEntry{1, 2, 1, 1}));
  EXPECT_EQ(b[2], (RegionEntry{1, 1, 2, 1}));
  EXPECT_EQ(std::vector<RegionEntry>(b.end() - 4, b.end()),
            (std::vector<RegionEntry>{{1, 1, 1, 3}, {2, 1, 1, 3}, {1, 2, 1, 3}, {2, 2, 1, 3}}));
  EXPECT_TRUE(RegionAt(ctx, 2).entries.empty());
  EXPECT_EQ(RegionAt(ctx, 3).entries.List(),
            (std::vector<RegionEntry>{{1, 1, 3, 3}, {2, 1, 3, 3}, {1, 2, 3, 3}, {2, 2, 3, 3}}));
  EXPECT_TRUE(RegionAt(ctx, 4).entries.empty());
  EXPECT_EQ(RegionAt(ctx, 6).entries.size(), 4u);
  EXPECT_NEAR(ctx.vent.groups[0].volume, 2.0e-7, 1e-20);
}

TEST(DefaultFaces, SamePartFluidAndNamedRegions) {
  TempDir dir;
  SolverContext ctx;
  // Three cells along x: air (fluid, part 1), board (part 2), board again as part 3.
  ReadModel(ctx, dir,
            SFile(3, 1, 1,
                  Join({{"PROPERTY", "1", "a b c 0.026 air", "1", "1 1 0.3 fr4"},
                        Cxyz(3, 0.001, 1, 0.001, 1, 0.001),
                        {"PARTS",
                         "1 1 1.0 air",
                         "2 2 0.0 b",
                         "2 2 1 1 1 1",
                         "/",
                         "3 2 0.0 c",
                         "3 3 1 1 1 1",
                         "/",
                         "/",
                         "REGION",
                         "@UNDx",
                         "A_MDR",
                         "1 4 4 1 1 1 1",
                         "/",
                         "/",
                         "AENT_REGION",
                         "adiabatic 0",
                         "@UNDx",
                         "/",
                         "/"}})));
  // The fluid is numbered first, so air is material 1 and the board material 2. Face i = 2 lies
  // between air and board, while face i = 3 lies between parts 2 and 3, which share a material.
  // The two faces must end up in different default regions.
  ASSERT_EQ(ctx.status, 0);
  // The region named like a default one clears nothing: face i = 4 stays a boundary face.
  EXPECT_EQ(RegionAt(ctx, 2).entries.List(), (std::vector<RegionEntry>{{2, 1, 1, 1}}));
  EXPECT_EQ(RegionAt(ctx, 4).entries.List(), (std::vector<RegionEntry>{{3, 1, 1, 1}}));
  // The two end faces along x and four side faces for each of the three cells make 14.
  EXPECT_EQ(RegionAt(ctx, 1).entries.size(), 1u + 1u + 4u * 3u);
}

TEST(ConductionMatrix, FaceConductances) {
  TempDir dir;
  SolverContext ctx;
  // 3 x 3 x 3 cubes of 1 mm, k = 2: the centre cell couples with k w = 0.002 to each side.
  AssembleModel(ctx, dir,
                SFile(3, 3, 3,
                      Join({{"PROPERTY", "0", "1", "1 1 2.0 m"},
                            Cxyz(3, 0.001, 3, 0.001, 3, 0.001),
                            {"PARTS", "1 1 1.0 p", "/"}})));
  ASSERT_EQ(ctx.status, 0);
  const LinearSystem& m = ctx.matrix;
  // CellNumber counts from 1 and the matrix rows from 0. In a 3 x 3 x 3 grid the centre is row 13,
  // and its neighbours lie 1, 3 and 9 rows away along x, y and z. Six couplings of 0.002 add up to
  // the diagonal of 0.012.
  const int centre = ctx.grid.CellNumber(2, 2, 2) - 1;
  EXPECT_NEAR(m.DIAG[centre], 0.012, 1e-15);
  for (int neighbour : {centre - 1, centre + 1, centre - 3, centre + 3, centre - 9, centre + 9})
    EXPECT_NEAR(m.Coefficient(centre, neighbour), -0.002, 1e-15);
  EXPECT_NEAR(m.DIAG[0], 0.006, 1e-15);  // a corner keeps its three outer faces closed
  EXPECT_EQ(m.Coefficient(2, 3), 0.0);   // no coupling across the end of an x line

  // Widths 1 mm and 3 mm along x, k 2 and 0.5: the series conductance of the two halves.
  SolverContext pair;
  AssembleModel(pair, dir,
                SFile(2, 1, 1,
                      {"PROPERTY", "0", "2", "1 1 2.0 a", "1 1 0.5 b", "CXYZ", "0", "0 0.001 0.004", "0", "0 0.002",
                       "0", "0 0.001", "PARTS", "1 1 1.0 p", "2 2 0.0 q", "2 2 1 1 1 1", "/", "/"}));
  ASSERT_EQ(pair.status, 0);
  // Face area over the resistances of the two half cells: 2e-6 / (0.00025 + 0.003) is about
  // 6.15e-4 W/K. Averaging the conductivities instead would give a clearly different number. With
  // the outer faces closed, this one coupling is also the whole diagonal of each row.
  const double g = 0.002 * 0.001 / (0.0005 / 2 + 0.0015 / 0.5);
  EXPECT_NEAR(pair.matrix.Coefficient(0, 1), -g, 1e-18);
  EXPECT_NEAR(pair.matrix.DIAG[1], g, 1e-18);

  // Anisotropic conductivities (1, 2, 3) act along x, y and z; cells without material
  // keep the row T = 0.
  SolverContext aniso;
  AssembleModel(aniso, dir,
                SFile(2, 2, 3,
                      Join({{"PROPERTY", "0", "1", "1 1 anisotropy m", "1 2 3"},
                            Cxyz(2, 0.001, 2, 0.001, 3, 0.001),
                            {"PARTS", "1 1 1.0 p", "2 0 0.0 hole", "1 2 1 2 3 3", "/", "/"}})));
  ASSERT_EQ(aniso.status, 0);
  // The strides of this 2 x 2 x 3 grid are 1, 2 and 4, so rows 1, 2 and 4 are the neighbours of
  // row 0 along x, y and z, and a mixed-up axis shows at once. Rows 8 to 11 are the layer without
  // material: they have no coupling to row 4 below, and a diagonal of 1 keeps them solvable.
  EXPECT_NEAR(aniso.matrix.Coefficient(0, 1), -0.001, 1e-15);
  EXPECT_NEAR(aniso.matrix.Coefficient(0, 2), -0.002, 1e-15);
  EXPECT_NEAR(aniso.matrix.Coefficient(0, 4), -0.003, 1e-15);
  EXPECT_EQ(aniso.matrix.Coefficient(4, 8), 0.0);
  EXPECT_EQ(aniso.matrix.DIAG[8], 1.0);
}

TEST(Conditions, CutCoupleSourcesAndFixedTemperatures) {
  TempDir dir;
  SolverContext ctx;
  // Two cells along x, k = 1, cubes of 1 mm. The face between them: conduction, then
  // transfer2 (only the last remains); the outer face i = 3: both groups add up.
  AssembleModel(ctx, dir,
                SFile(2, 1, 1,
                      Join({{"PROPERTY", "0", "1", "1 1 1.0 m"},
                            Cxyz(2, 0.001, 1, 0.001, 1, 0.001),
                            {"PARTS",
                             "1 1 1.0 p",
                             "/",
                             "REGION",
                             "mid",
                             "A_MDR",
                             "1 2 2 1 1 1 1",
                             "/",
                             "end",
                             "A_MDR",
                             "1 3 3 1 1 1 1",
                             "/",
                             "both",
                             "V_PRT",
                             "1",
                             "/",
                             "/",
                             "AENT_REGION",
                             "conduction 0",
                             "50",
                             "mid",
                             "end",
                             "/",
                             "transfer2 0",
                             "20 10",
                             "mid",
                             "end",
                             "/",
                             "/",
                             "VENT_REGION",
                             "source 0",
                             "2.5 2",
                             "both",
                             "/",
                             "source 0",
                             "1000 1",
                             "both",
                             "/",
                             "/",
                             "SOURCE_REGION",
                             "source_cv",
                             "4",
                             "7 7",
                             "both",
                             "/",
                             "/"}})));
  ASSERT_EQ(ctx.status, 0);
  const LinearSystem& m = ctx.matrix;
  const double area = 1e-6, half = 0.0005;
  // Conductances in W/K from the area over resistances in series. The inner face has a half cell
  // on both sides, the outer face only one, so the film of 10 W/(m2 K) gives 1e-6 / 0.101 inside
  // and 1e-6 / 0.1005 at the end. The plain conduction value of the inner face would be 1e-3,
  // about a hundred times larger, so a condition left over from the first group cannot go
  // unnoticed.
  const double conduction = area / (2 * half), transfer = area / (1.0 / 10 + 2 * half);
  const double end_conduction = area / half, end_transfer = area / (1.0 / 10 + half);
  EXPECT_NEAR(m.Coefficient(0, 1), -transfer, 1e-18);
  EXPECT_NEAR(m.DIAG[0], transfer, 1e-18);
  EXPECT_NEAR(m.DIAG[1], transfer + end_conduction + end_transfer, 1e-18);
  // The 2.5 W are a total shared by two equal cells, 1.25 W each; the 1000 W/m3 act on 1e-9 m3 per
  // cell. The temperature of 20 given for the inner face appears in neither row, as there the
  // condition only couples the two cells.
  EXPECT_NEAR(m.RHS[0], 1.25 + 1000 * 1e-9, 1e-15);
  // At the outer face both groups add up, so each contributes its own temperature times its own
  // conductance.
  EXPECT_NEAR(m.RHS[1], 1.25 + 1000 * 1e-9 + 50 * end_conduction + 20 * end_transfer, 1e-15);
  (void)conduction;

  SolverContext fixed;
  SolveModel(fixed, dir,
             SFile(2, 1, 1,
                   Join({{"PROPERTY", "0", "1", "1 1 1.0 m"},
                         Cxyz(2, 0.001, 1, 0.001, 1, 0.001),
                         {"PARTS",
                          "1 1 1.0 p",
                          "2 1 0.0 q",
                          "2 2 1 1 1 1",
                          "/",
                          "/",
                          "REGION",
                          "q",
                          "V_PRT",
                          "2",
                          "/",
                          "end",
                          "A_MDR",
                          "1 1 1 1 1 1 1",
                          "/",
                          "/",
                          "AENT_REGION",
                          "conduction 0",
                          "0",
                          "end",
                          "/",
                          "/",
                          "VENT_REGION",
                          "fixT 0",
                          "80",
                          "q",
                          "q",
                          "/",
                          "fixT 0",
                          "100",
                          "q",
                          "/",
                          "/"},
                         kTightSolve})));
  ASSERT_EQ(fixed.status, 0);
  // Listed three times, the cell is held once, at the last temperature.
  EXPECT_NEAR(fixed.VAR[1], 100.0, 1e-6);
  // The first cell centre is half a cell from the face at 0 and a whole cell from the held centre
  // at 100, so it takes 0.5 / 1.5 of the difference.
  EXPECT_NEAR(fixed.VAR[0], 100.0 / 3.0, 1e-6);
}

TEST(Solve, ValidationBlockLayerTemperatures) {
  for (const std::string& bytes : {BlockSFile(), BlockWithTightSolve()}) {
    TempDir dir;
    SolverContext ctx;
    SolveModel(ctx, dir, bytes);
    ASSERT_EQ(ctx.status, 0);
    // The criterion read from the file tells the two inputs apart: only the one with the added
    // SOLV command can be held to 1e-8.
    const double tolerance = ctx.run.EQC < 1e-10 ? 1e-8 : 0.01;
    const double layers[4] = {60.0, 50.0, 37.5, 32.5};
    // Four rows make one layer, so rows 0 to 3 are the lowest layer at 60 and rows 12 to 15 the
    // top one at 32.5.
    for (int row = 0; row < 16; ++row) EXPECT_NEAR(ctx.VAR[row], layers[row / 4], tolerance) << row;
    EXPECT_EQ(ctx.solve.status, kConverged);
    if (tolerance < 0.01) {
      EXPECT_NEAR(HeatLeaving(ctx, 0), 1.0, 1e-8);
    }
  }
}

TEST(Solve, ListsSolverInformation) {
  TempDir dir;
  const SolverRun run = RunSolver(dir, BlockSFile());
  ASSERT_EQ(run.status, 0);
  const auto at = std::find(run.list.begin(), run.list.end(), "  MATRIX SOLVER INFORMATION");
  ASSERT_NE(at, run.list.end());
  EXPECT_EQ(*(at - 1), "");
  EXPECT_EQ(*(at + 1), "      [CONVERGED]");
  // Only the first 19 characters are compared, because the numbers after the label depend on the
  // course of the solve.
  EXPECT_EQ(at[2].substr(0, 19), "        ITERATION :");
  EXPECT_EQ(at[3].substr(0, 19), "        ERROR     :");
}

// The stop test asks for more than a small change of the solution: a start close to
// the result (as a warm start gives) goes on until the residual and the heat balance
// are as small as the criterion asks.
TEST(Solve, AStartNearTheResultStillMeetsTheCriterion) {
  TempDir dir;
  SolverContext exact;
  SolveModel(exact, dir, BlockWithTightSolve());
  ASSERT_EQ(exact.status, 0);
  struct NearStart : SolverCallbacks {
    std::vector<double> field;
    void InitField(const std::int32_t*, double* unknowns, int rows) override {
      // Stretches the distance from 20 by 1.02 in odd rows and shrinks it by 0.99 in even ones. A
      // layer at 60 starts as 59.6 and 60.8 side by side: close to the result, but with large heat
      // flows between neighbours that a test on small changes alone would miss.
      for (int r = 0; r < rows; ++r) unknowns[r] = 20 + (field[r] - 20) * (r % 2 ? 1.02 : 0.99);
    }
  } start;
  // The field must be filled before the run, because InitField reads one value for each row it is
  // given.
  start.field = exact.VAR;
  SetSolverCallbacks(&start);
  std::string bytes = BlockSFile();
  bytes.insert(bytes.size() - 6, "SOLV\r\n5 15 1000 0 1.0e-3\r\n/\r\n");  // the program's default
  SolverContext near;
  ReadModel(near, dir, bytes);
  BRENIC_PCB_PROCESS(near);
  // The registered object is a local, so it is taken out again before the ASSERT below, which
  // could leave the test early and let later tests call into a dead object.
  SetSolverCallbacks(nullptr);
  ASSERT_EQ(near.status, 0);
  EXPECT_GT(near.solve.iterations, 1);
  double worst = 0;
  for (std::size_t r = 0; r < exact.VAR.size(); ++r) worst = std::max(worst, std::fabs(near.VAR[r] - exact.VAR[r]));
  EXPECT_LT(worst, 0.05);
  // The heat not accounted for is measured against the heat put in, with the same 1.0e-3 that the
  // input asks for.
  EXPECT_LT(std::fabs(near.solve.imbalance), 1e-3 * near.solve.heat);
  EXPECT_EQ(near.solve.heat, 1.0);
}

// A solution that leaves heat unaccounted for is no result: an iteration limit far too
// low ends with FE909 instead of results.
TEST(Solve, AnUnbalancedSolutionStops) {
  std::string bytes = BlockSFile();
  // Differs from the run above in the iteration limit, 1 instead of 1000.
  bytes.insert(bytes.size() - 6, "SOLV\r\n5 15 1 0 1.0e-3\r\n/\r\n");
  TempDir dir;
  const SolverRun run = RunSolver(dir, bytes);
  EXPECT_EQ(run.status, 909);
  EXPECT_NE(std::find_if(run.list.begin(), run.list.end(),
                         [](const std::string& line) { return line.find("//FE909//") != std::string::npos; }),
            run.list.end());
}

TEST(Solve, SlabWithSourceAndConvectiveFace) {
  // Heat q''' in a slab of length L, adiabatic at x = 0, convective at x = L. The
  // discrete solution is the exact one plus q dx^2 / (8 k) in every cell.
  const int cells = 20;
  // These values are repeated as text in the input: face 21 is cells + 1, "25 50" is the ambient
  // and h, "2.0e5 1" is q as a density. Change both places together, or the formula below
  // describes another slab.
  const double length = 0.02, k = 2.0, h = 50.0, q = 2.0e5, ambient = 25.0;
  const double dx = length / cells;
  TempDir dir;
  SolverContext ctx;
  SolveModel(
      ctx, dir,
      SFile(
          cells, 1, 1,
          Join({{"PROPERTY", "0", "1", "1 1 2.0 m"},
                Cxyz(cells, dx, 1, 0.001, 1, 0.001),
                {"PARTS", "1 1 1.0 slab",    "/",        "REGION",  "all",         "V_PRT",       "1",     "/",   "end",
                 "A_MDR", "1 21 21 1 1 1 1", "/",        "/",       "AENT_REGION", "transfer2 0", "25 50", "end", "/",
                 "/",     "VENT_REGION",     "source 0", "2.0e5 1", "all",         "/",           "/"},
                kTightSolve})));
  ASSERT_EQ(ctx.status, 0);
  for (int i = 1; i <= cells; ++i) {
    const double x = (i - 0.5) * dx;
    const double exact = ambient + q * length / h + q / (2 * k) * (length * length - x * x);
    // The face sits q L / h = 80 K above ambient, and conduction adds up to q L^2 / (2 k) = 20 K
    // towards x = 0. With dx = 0.001 the constant offset of the discrete solution is 0.0125 K, far
    // more than the tolerance of 1e-8, so it has to be part of the expected value.
    EXPECT_NEAR(ctx.VAR[i - 1], exact + q * dx * dx / (8 * k), 1e-8) << i;
  }
  // In a steady state all heat generated must leave: 2.0e5 W/m3 over 0.02 m and a cross-section of
  // 1e-6 m2 is 0.004 W.
  EXPECT_NEAR(HeatLeaving(ctx, 0), q * length * 1e-6, 1e-8 * q * length * 1e-6);
}

TEST(Solve, TwoMaterialWall) {
  // Fixed 100 C and 0 C faces, k 2 then 0.5: exact at every cell centre.
  const int cells = 10;
  const double dx = 0.001, k1 = 2.0, k2 = 0.5;
  TempDir dir;
  SolverContext ctx;
  SolveModel(ctx, dir,
             SFile(cells, 1, 1,
                   Join({{"PROPERTY", "0", "2", "1 1 2.0 a", "1 1 0.5 b"},
                         Cxyz(cells, dx, 1, 0.001, 1, 0.001),
                         {"PARTS",
                          "1 1 1.0 left",
                          "2 2 0.0 right",
                          "6 10 1 1 1 1",
                          "/",
                          "/",
                          "REGION",
                          "hot",
                          "A_MDR",
                          "1 1 1 1 1 1 1",
                          "/",
                          "cold",
                          "A_MDR",
                          "1 11 11 1 1 1 1",
                          "/",
                          "/",
                          "AENT_REGION",
                          "conduction 0",
                          "100",
                          "hot",
                          "/",
                          "conduction 0",
                          "0",
                          "cold",
                          "/",
                          "/"},
                         kTightSolve})));
  ASSERT_EQ(ctx.status, 0);
  const double half_length = 5 * dx;
  // 100 / (0.0025 + 0.01) = 8000 W/m2, which puts the interface at 80 C. The material changes
  // exactly on the face between cells 5 and 6, so the series conductance used there brings no
  // discretisation error.
  const double flux = 100.0 / (half_length / k1 + half_length / k2);
  for (int i = 1; i <= cells; ++i) {
    const double x = (i - 0.5) * dx;
    const double exact =
        x < half_length ? 100.0 - flux * x / k1 : 100.0 - flux * (half_length / k1 + (x - half_length) / k2);
    EXPECT_NEAR(ctx.VAR[i - 1], exact, 1e-8) << i;
  }
  // Group 0 is the hot face and gives a negative value, as heat enters there; the cold face must
  // pass on the same amount.
  EXPECT_NEAR(HeatLeaving(ctx, 0), -HeatLeaving(ctx, 1), 1e-12);
}

namespace {

// The largest error of the fin's cell temperatures against the continuous solution.
double FinError(int cells) {
  // Only the cell count may vary between calls. It has to divide the length into widths that six
  // decimals can express: 20 cells give 0.001 and 40 give 0.0005.
  const double length = 0.02, t = 0.001, k = 200.0, h = 50.0, base = 100.0, ambient = 20.0;
  const double dx = length / cells;
  const std::string n = std::to_string(cells);
  TempDir dir;
  SolverContext ctx;
  SolveModel(ctx, dir,
             SFile(cells, 1, 1,
                   Join({{"PROPERTY", "0", "1", "1 1 200 al"},
                         Cxyz(cells, dx, 1, t, 1, t),
                         {"PARTS",
                          "1 1 1.0 fin",
                          "/",
                          "REGION",
                          "base",
                          "A_MDR",
                          "1 1 1 1 1 1 1",
                          "/",
                          "sides",
                          "A_MDR",
                          "2 1 " + n + " 1 1 1 1",
                          "2 1 " + n + " 2 2 1 1",
                          "3 1 " + n + " 1 1 1 1",
                          "3 1 " + n + " 1 1 2 2",
                          "/",
                          "/",
                          "AENT_REGION",
                          "conduction 0",
                          "100",
                          "base",
                          "/",
                          "transfer2 0",
                          "20 50",
                          "sides",
                          "/",
                          "/"},
                         kTightSolve})));
  // An ASSERT cannot be used here, because it returns without a value and this function returns a
  // double.
  EXPECT_EQ(ctx.status, 0);
  // The grid has a single cell across the fin, so heat crosses half the thickness before it meets
  // the film. Putting t / (2 k) in series with 1 / h makes the continuous formula describe the
  // same fin; without it a small error would remain however fine the cells are, and spoil the
  // measured order.
  const double h_eff = 1.0 / (1.0 / h + t / (2 * k));
  // Perimeter 4 t over cross-section t^2 leaves 4 / t, giving m of about 31.6 per metre. The cosh
  // profile below belongs to an adiabatic tip, which holds because the end face at x = L has no
  // condition.
  const double m = std::sqrt(4 * h_eff / (k * t));
  double error = 0.0;
  for (int i = 1; i <= cells; ++i) {
    const double x = (i - 0.5) * dx;
    const double exact = ambient + (base - ambient) * std::cosh(m * (length - x)) / std::cosh(m * length);
    error = std::max(error, std::fabs(ctx.VAR[i - 1] - exact));
  }
  // All heat entering at the base leaves through the sides.
  EXPECT_NEAR(HeatLeaving(ctx, 0), -HeatLeaving(ctx, 1), 1e-10 * std::fabs(HeatLeaving(ctx, 1)));
  return error;
}

}  // namespace

TEST(Solve, ConvectivePinFinConvergesAtSecondOrder) {
  const double coarse = FinError(20), fine = FinError(40);
  EXPECT_LT(fine, 0.01);
  // Halving the cell width divides a second-order error by about four, and log2(4) is 2. First
  // order would give 1 and fail the lower bound.
  const double order = std::log2(coarse / fine);
  EXPECT_GT(order, 1.8);
  EXPECT_LT(order, 2.2);
}

TEST(Solve, MultiMaterialBoardMatchesDirectSolveAndBalances) {
  TempDir dir;
  SolverContext assembled;
  AssembleModel(assembled, dir, MultiMaterialBoard());
  ASSERT_EQ(assembled.status, 0);
  // Both solvers work on the same assembled matrix, so this comparison judges the iteration alone.
  // The heat balance further down also covers the sources and the face conditions.
  const std::vector<double> direct = DirectSolve(assembled.matrix);
  MATRIX_SOLVING(assembled);
  ASSERT_EQ(assembled.status, 0);
  EXPECT_LT(MaxRelativeDifference(assembled.VAR, direct), 1e-8);

  // Ten pad cells make 1.5e-8 m3, so the density adds 0.0015 W to the chip's 0.5 W. All of it has
  // to leave through the top and the bottom, the only faces with a condition.
  const double pad_volume = 2 * 0.002 * 5 * 0.0015 * 0.0005;
  const double generated = 0.5 + 1.0e5 * pad_volume;
  const double leaving = HeatLeaving(assembled, 0) + HeatLeaving(assembled, 1);
  EXPECT_NEAR(leaving, generated, 1e-8 * generated);
}

TEST(Solve, NodeCouplingsMatchDirectSolve) {
  // A 4 x 3 x 2 block with two extra rows coupled to cells and to each other, as the
  // thermal-circuit models couple their nodes.
  SolverCallbacks callbacks;
  SolverContext ctx;
  ctx.callbacks = &callbacks;
  LinearSystem& m = ctx.matrix;
  // The last argument adds two rows behind the 24 cells, so the nodes are rows 24 and 25 and every
  // solution vector needs 26 values.
  m.Allocate(4, 3, 2, 2);
  for (int r = 0; r < 24; ++r) {
    // A positive surplus on each cell's diagonal keeps the matrix positive definite, since the
    // couplings below add only as much to the diagonals as they take off beside them. The node
    // rows get no surplus of their own and rely on their links to cells.
    m.DIAG[r] = 0.1 + 0.01 * (r % 5);
    m.RHS[r] = r % 3;
  }
  // A cell coupling is stored once, at the lower row, and stands for both directions; the
  // conductance goes to both diagonals.
  auto couple = [&](int axis, int row, double g) {
    m.Upper(axis, row) -= g;
    m.DIAG[row] += g;
    m.DIAG[row + m.Stride(axis)] += g;
  };
  for (int r = 0; r < 24; ++r) {
    // The conditions leave out the last cell of each x line, the last line of each plane and the
    // last plane, which have no neighbour in that direction.
    if (r % 4 != 3) couple(0, r, 1.0 + r * 0.1);
    if (r % 12 < 8) couple(1, r, 0.5);
    if (r < 12) couple(2, r, 2.0);
  }
  // Unlike a cell coupling, a node coupling is entered in both directions. Leaving one out would
  // make the matrix unsymmetric, which a conjugate gradient method cannot handle.
  auto node = [&](int a, int b, double g) {
    m.AddNodeCoefficient(a, b, -g);
    m.AddNodeCoefficient(b, a, -g);
    m.DIAG[a] += g;
    m.DIAG[b] += g;
  };
  node(24, 5, 0.3);
  node(24, 17, 0.2);
  node(25, 24, 0.7);
  node(25, 24, 0.1);  // a parallel link merges with the first
  node(25, 23, 0.05);
  m.RHS[25] = 1.5;
  // Comes after the last node coupling and before the matrix is read; the two links between 25 and
  // 24 then count as one coefficient of -0.8.
  m.FinishNodeCouplings();
  EXPECT_NEAR(m.Coefficient(25, 24), -0.8, 1e-15);
  const std::vector<double> direct = DirectSolve(m);
  std::vector<double> x(26, 0.0);
  const SolveOutcome outcome = MATRIX_MICCG_UNS(ctx, x, 1000, 1e-14);
  EXPECT_EQ(outcome.status, kConverged);
  EXPECT_LT(MaxRelativeDifference(x, direct), 1e-9);
}

TEST(Solve, SingleEquationCases) {
  SolverCallbacks callbacks;
  struct Case {
    int itr;
    double rhs, start;
    double x;
    int iterations, status;
  };
  // The equation is 4 x = rhs. One iteration already reaches x = 2, yet the solve reports
  // convergence only after a second, so a limit of 1 ends as not converged with the exact value. A
  // limit of 0 leaves the start untouched. A zero right-hand side is answered with 0 at once,
  // whatever the start.
  const std::vector<Case> cases = {
      {1000, 8.0, 0.0, 2.0, 2, kConverged},
      {1, 8.0, 0.0, 2.0, 1, kNotConverged},
      {0, 8.0, 5.0, 5.0, 0, kNotConverged},
      {1000, 0.0, 25.0, 0.0, 0, kZeroRightHandSide},
  };
  for (const Case& c : cases) {
    SolverContext ctx;
    ctx.callbacks = &callbacks;
    ctx.matrix.Allocate(1, 1, 1, 0);
    ctx.matrix.DIAG[0] = 4.0;
    ctx.matrix.RHS[0] = c.rhs;
    ctx.matrix.FinishNodeCouplings();
    std::vector<double> x = {c.start};
    const SolveOutcome outcome = MATRIX_MICCG_UNS(ctx, x, c.itr, 1e-6);
    EXPECT_EQ(x[0], c.x) << c.itr;
    EXPECT_EQ(outcome.iterations, c.iterations) << c.itr;
    EXPECT_EQ(outcome.status, c.status) << c.itr;
    EXPECT_EQ(outcome.error, 0.0) << c.itr;
  }
}

TEST(Solve, BadInputStopsBeforeTheSolve) {
  struct Case {
    std::vector<std::string> body;
    int status;
  };
  const auto base = Join({{"PROPERTY", "0", "1", "1 1 1.0 m"}, Cxyz(2, 0.001, 1, 0.001, 1, 0.001)});
  // Two cells have faces 1 to 3 along x, so a region on face 4 is refused, as is an axis of 0.
  // Condition names must match exactly, including case: "Source" is no "source". The 903 comes
  // from a repeated coordinate, which makes a cell of no width, and the 904 from a conductivity of
  // zero.
  const std::vector<Case> cases = {
      {Join({base, {"PARTS", "1 3 1.0 p", "/"}}), 901},
      // A part named again with a material PROPERTY never defined, its cells keeping
      // the first one: the part's own number names its material in the listings.
      {Join({base, {"PARTS", "1 1 1.0 p", "2 1 0.0 q", "1 1 1 1 1 1", "/", "2 9 0.0 q", "/", "/"}}), 901},
      {Join({{"PROPERTY", "0", "1", "1 1 1.0 m", "CXYZ", "0", "0 0.001 0.001", "0", "0 1", "0", "0 1"},
             {"PARTS", "1 1 1.0 p", "/"}}),
       903},
      {Join({{"PROPERTY", "0", "1", "1 1 0.0 m"}, Cxyz(2, 0.001, 1, 0.001, 1, 0.001), {"PARTS", "1 1 1.0 p", "/"}}),
       904},
      // A heated cell with material and no coupling at all: its heat has no way out.
      {Join({base,
             {"PARTS", "1 1 1.0 p", "2 0 0.0 void", "2 2 1 1 1 1", "/", "/", "REGION", "v", "V_PRT", "1", "/", "/",
              "VENT_REGION", "source 0", "1 2", "v", "/", "/"}}),
       908},
      {Join({base, {"PARTS", "1 1 1.0 p", "/", "REGION", "f", "A_MDR", "1 1 4 1 1 1 1", "/", "/"}}), 458},
      {Join({base, {"PARTS", "1 1 1.0 p", "/", "REGION", "f", "A_MDR", "0 1 1 1 1 1 1", "/", "/"}}), 458},
      {Join({base, {"PARTS", "1 1 1.0 p", "/", "AENT_REGION", "loglaw 0", "/", "/"}}), 458},
      {Join({base, {"PARTS", "1 1 1.0 p", "/", "VENT_REGION", "Source 0", "/", "/"}}), 458},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const SolverRun run = RunSolver(dir, SFile(2, 1, 1, c.body));
    EXPECT_EQ(run.status, c.status) << c.body.back();
    // However a run fails, the last line of the list names the status it returned.
    EXPECT_EQ(run.list.back(), " STOP NO.=  " + std::to_string(c.status));
  }
  // An unheated cell with no coupling beside a heated one held at a fixed temperature:
  // nothing flows, but its pivot is zero.
  TempDir dir;
  const SolverRun run = RunSolver(dir, SFile(3, 1, 1,
                                             Join({{"PROPERTY", "0", "1", "1 1 1.0 m"},
                                                   Cxyz(3, 0.001, 1, 0.001, 1, 0.001),
                                                   {"PARTS",
                                                    "1 1 1.0 p",
                                                    "2 0 0.0 void",
                                                    "2 2 1 1 1 1",
                                                    "/",
                                                    "3 1 0.0 hot",
                                                    "3 3 1 1 1 1",
                                                    "/",
                                                    "/",
                                                    "REGION",
                                                    "h",
                                                    "V_PRT",
                                                    "3",
                                                    "/",
                                                    "/",
                                                    "VENT_REGION",
                                                    "fixT 0",
                                                    "20",
                                                    "h",
                                                    "/",
                                                    "source 0",
                                                    "1 2",
                                                    "h",
                                                    "/",
                                                    "/"}})));
  // The empty middle cell cuts cell 1 off, and its outer faces are closed, so its diagonal is
  // zero. The heated cell 3 is held at a temperature and therefore does not raise the 908 of the
  // case above.
  EXPECT_EQ(run.status, 905);
}

// The pivots are computed plane by plane on a team of threads: whatever its size, the solve
// names the first row whose pivot is not positive, wherever that lies among the planes.
TEST(Solve, ATeamNamesTheFirstRowWithoutAPositivePivot) {
  struct Case {
    std::vector<int> bad_rows;  // of a 3 x 2 x 5 block, 6 rows to a plane
    int threads;
  };
  // With six rows to a plane, rows 27, 9 and 20 lie in planes 4, 1 and 3, so different threads can
  // meet a bad pivot in any order; row 9 must be named each time. The bad rows are also listed out
  // of order, and two of them share a plane in one case.
  const Case cases[] = {{{4}, 1},  {{4}, 3},      {{16}, 2}, {{16, 28}, 4},    {{28, 16}, 3},   {{29}, 2},
                        {{29}, 4}, {{10, 11}, 2}, {{0}, 4},  {{27, 9, 20}, 3}, {{27, 9, 20}, 1}};
  for (const Case& c : cases) {
    TempDir dir;
    SolverCallbacks callbacks;
    SolverContext ctx;
    ctx.callbacks = &callbacks;
    ASSERT_TRUE(ctx.list.Open((dir / "pivots.lst").string()));
    LinearSystem& m = ctx.matrix;
    m.Allocate(3, 2, 5, 0);
    for (int r = 0; r < 30; ++r) {
      m.DIAG[r] = 0.1;
      m.RHS[r] = 1.0;
    }
    for (int r = 0; r < 30; ++r)
      for (int axis = 0; axis < 3; ++axis) {
        // Along x the third cell of a line has no next neighbour, along y the second line of a
        // plane, along z the last six rows.
        const bool inside = axis == 0 ? r % 3 != 2 : axis == 1 ? r % 6 < 3 : r < 24;
        if (!inside) continue;
        m.Upper(axis, r) -= 1.0;
        m.DIAG[r] += 1.0;
        m.DIAG[r + m.Stride(axis)] += 1.0;
      }
    // Has to follow the coupling loop, which would otherwise add to these diagonals and could make
    // them positive again.
    for (int row : c.bad_rows) m.DIAG[row] = -1.0;
    SetSolveThreads(c.threads);
    std::vector<double> x(30, 0.0);
    MATRIX_MICCG_UNS(ctx, x, 100, 1e-10);
    // The thread count outlives the solver context, so it is put back before anything is checked
    // and later tests start from the usual setting.
    SetSolveThreads(0);
    // The list is closed before its file is read back, so that the message is in it.
    ctx.list.Close();
    EXPECT_EQ(ctx.status, 905) << c.threads << " threads";
    // The list counts rows from 1, so the smallest bad row goes up by one. It is printed
    // right-aligned in ten places: row 4 appears as nine blanks and a 5.
    const int first = *std::min_element(c.bad_rows.begin(), c.bad_rows.end()) + 1;
    const std::string named =
        "PIVOT OF ROW(" + std::string(10 - std::to_string(first).size(), ' ') + std::to_string(first) + ")";
    const std::string text = TempDir::Read(dir / "pivots.lst");
    EXPECT_NE(text.find(named), std::string::npos) << c.threads << " threads, " << named << " in:\n" << text;
  }
}

TEST(Solve, UnknownRegionNameWarnsAndGoesOn) {
  TempDir dir;
  std::string bytes = BlockSFile();
  // Puts the misspelt name in front of the real one in the same list, so the valid region still
  // gets its condition. If the text were not found, insert would throw and the test would fail
  // there.
  const std::size_t at = bytes.find("   top\r\n   /");
  bytes.insert(at, "   topp\r\n");
  const SolverRun run = RunSolver(dir, bytes);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(std::find(run.list.begin(), run.list.end(), "WN) UNDEFINED REGION NAME (topp)"), run.list.end());
}

TEST(Solve, AGridTheMachineCannotHoldIsRefusedBeforeItsArraysAreTaken) {
  // The cap of 64 MiB is far below what 2000 x 2000 x 100 cells need: one 4-byte number per cell
  // is already 1.6 GB. The refusal therefore does not depend on the memory of the machine running
  // the test.
  SetMemoryCap(64u << 20);
  TempDir dir;
  const SolverRun run = RunSolver(dir, SFile(2000, 2000, 100, {"PROPERTY", "0", "1", "1 1 1.0 m"}));
  // Set back before the checks, because a failing ASSERT leaves the test and the cap would stay in
  // force for the tests after it.
  SetMemoryCap(0);
  EXPECT_EQ(run.status, 960);
  ASSERT_GE(run.list.size(), 2u);
  // rfind with position 0 tests only the start of the line, as the amounts after the bracket may
  // vary. The size check above makes sure that there are two lines to take.
  EXPECT_EQ(Tail(run.list, 2)[0].rfind(" //FE960//..  NOT ENOUGH MEMORY FOR   400000000 CELLS (", 0), 0u)
      << Tail(run.list, 2)[0];
}
