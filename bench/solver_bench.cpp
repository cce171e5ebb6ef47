// The linear solve of a board-like system (thin copper and thick insulation layers,
// conductivity ratio about 1,000, convective top and bottom, a few heat sources) by the
// solver's MICCG, and the same assembled system by Eigen's conjugate gradient with
// incomplete Cholesky and with diagonal preconditioning, to the relative residual the
// MICCG solve reached. One run prints times, iterations, time per iteration, memory and
// the ratio to the fastest Eigen configuration.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "solver/context.h"
#include "solver/miccg.h"
#include "solver/phases.h"
#include "solver/plane_team.h"
#include "solver/regions.h"
#include "solver/solver_callbacks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock afresh at each call, so a caller keeps the returned value where work that
// follows must stay out of the time.
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A board of nx x ny cells of 1 mm with nz layers alternating 35 um copper (k 398) and
// 0.2 mm insulation (k 0.4); components (part 2, k 20) heat 16 spots on the top layer.
void BuildBoard(SolverContext& ctx, int nx, int ny, int nz) {
  Grid& grid = ctx.grid;
  grid.im = nx, grid.jm = ny, grid.km = nz;
  // The extents are set first and the arrays filled afterwards, with lines numbered from 0 and
  // cells from 1: nx cells have nx + 1 lines.
  GLOBAL_VARIABLES_ALOC(ctx);
  for (int i = 0; i <= nx; ++i) grid.x[i] = i * 1e-3;
  for (int j = 0; j <= ny; ++j) grid.y[j] = j * 1e-3;
  // A running sum from the z[0] that the allocation left: odd layers are copper, even ones
  // insulation, so ten layers are 5 x 0.235 = 1.175 mm thick.
  for (int k = 1; k <= nz; ++k) grid.z[k] = grid.z[k - 1] + (k % 2 ? 35e-6 : 0.2e-3);
  for (int i = 1; i <= nx; ++i) grid.dx[i] = 1e-3;
  for (int j = 1; j <= ny; ++j) grid.dy[j] = 1e-3;
  for (int k = 1; k <= nz; ++k) grid.dz[k] = grid.z[k] - grid.z[k - 1];
  MaterialTable& materials = ctx.materials;
  materials.defined = true;
  // The count leaves out entry 0, "Outside", so the tables hold one entry more than it says; the
  // same goes for the parts.
  materials.count = 3;
  materials.names = {"Outside", "copper", "fr4", "package"};
  materials.conductivity = {{0, 0, 0}, {398, 398, 398}, {0.4, 0.4, 0.4}, {20, 20, 20}};
  materials.kinds = {0, 0, 0, 0};
  ctx.parts.count = 2;
  ctx.parts.names = {"Outside", "board", "parts"};
  ctx.parts.materials = {0, 1, 3};
  for (int k = 1; k <= nz; ++k)
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        // Integer division sets the pattern: for nx = 100 the test i % 25 < 6 holds in 24 of the
        // 100 columns. Below 16 cells a side nx / 16 is 0 and nothing is heated; below 4 the
        // modulus would be zero.
        const bool spot =
            k == nz && (i * 4 / nx) * 4 + (j * 4 / ny) >= 0 && (i % (nx / 4)) < nx / 16 && (j % (ny / 4)) < ny / 16;
        // The material is set cell by cell, so insulation cells also belong to part 1, whose own
        // entry in the parts table names copper.
        grid.MAT[grid.At(i, j, k)] = spot ? 3 : (k % 2 ? 1 : 2);
        grid.MPA[grid.At(i, j, k)] = spot ? 2 : 1;
      }
  // The groups below name their regions by number, 5 for the surfaces and 6 for the spots, so the
  // default regions come first and the two added ones keep their order.
  INIT_DEFAULT_REGIONS(ctx);
  Region faces{"surfaces", kAreaRegion, {}};
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      // Faces are numbered like grid lines: 1 lies under the first layer and nz + 1 over the last,
      // giving 2 * nx * ny entries.
      faces.entries.push_back({i, j, 1, 3});
      faces.entries.push_back({i, j, nz + 1, 3});
    }
  Region spots{"spots", kVolumeRegion, {}};
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      if (grid.MPA[grid.At(i, j, nz)] == 2) spots.entries.push_back({i, j, nz, 0});
  ctx.regions.push_back(std::move(faces));
  ctx.regions.push_back(std::move(spots));
  ctx.aent.opened = true;
  ctx.aent.groups.push_back({kTransfer2, 25.0, 10.0, {5}});
  ctx.vent.opened = true;
  ctx.vent.groups.push_back({kVentSource, 8.0, 2, 0.0, 0.0, {6}});
  RGVENT_VOL(ctx);
  ctx.row_count = grid.CellCount();
}

// Expands the solver's diagonal and three upper coefficients per row into a full symmetric matrix
// by entering each coupling twice. A row thus has at most 7 entries: itself and two neighbours on
// each axis.
Eigen::SparseMatrix<double, Eigen::RowMajor> ToEigen(const LinearSystem& system) {
  std::vector<Eigen::Triplet<double>> entries;
  entries.reserve(static_cast<std::size_t>(system.Rows()) * 7);
  for (int r = 0; r < system.Rows(); ++r) {
    entries.emplace_back(r, r, system.DIAG[r]);
    for (int axis = 0; axis < 3; ++axis) {
      const double value = system.Upper(axis, r);
      // Besides saving entries, this skips the outer cells, whose r + Stride could lie past the
      // last row; it relies on their coefficient being zero.
      if (value == 0.0) continue;
      entries.emplace_back(r, r + system.Stride(axis), value);
      entries.emplace_back(r + system.Stride(axis), r, value);
    }
  }
  Eigen::SparseMatrix<double, Eigen::RowMajor> matrix(system.Rows(), system.Rows());
  matrix.setFromTriplets(entries.begin(), entries.end());
  return matrix;
}

// Linux gives ru_maxrss in kilobytes. It is a peak over the life of the process and never falls,
// so memory used by earlier benchmarks counts too.
double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Time of one pass reading the matrix and the vectors the MICCG iteration touches
// (diagonal, three coefficient arrays, pivots, x, P, Q, R).
double StreamPassSeconds(int n) {
  std::vector<std::vector<double>> arrays(9, std::vector<double>(n, 1.0));
  double best = 1e30, sum = 0.0;
  for (int repeat = 0; repeat < 5; ++repeat) {
    const auto start = Clock::now();
    // The rows form the outer loop, so all nine arrays are walked side by side, 72 bytes a row,
    // rather than one after the other.
    for (int i = 0; i < n; ++i)
      for (const auto& a : arrays) sum += a[i];
    // The shortest of five passes counts, since the first ones may still be filling caches and
    // others may be disturbed.
    best = std::min(best, Seconds(start));
  }
  // Without a use of the sum the compiler could drop the loops being timed.
  benchmark::DoNotOptimize(sum);
  return best;
}

// Times the preconditioner's set-up and the solve together, then works out the residual from b and
// x outside the timed span. `fastest` is carried from call to call and only ever lowered. The
// printed factor is Eigen's time over MICCG's: 3 s against 2 s gives 1.50x.
template <class Solver>
void SolveWithEigen(const char* name, const Eigen::SparseMatrix<double, Eigen::RowMajor>& a, const Eigen::VectorXd& b,
                    double tolerance, double miccg_seconds, double& fastest) {
  const auto start = Clock::now();
  Solver solver;
  solver.setTolerance(tolerance);
  solver.setMaxIterations(100000);
  solver.compute(a);
  const Eigen::VectorXd x = solver.solve(b);
  const double seconds = Seconds(start);
  const double residual = (b - a * x).norm() / b.norm();
  fastest = std::min(fastest, seconds);
  std::printf("  %-34s %8.3f s %7ld it %8.3f ms/it  residual %.2e  MICCG is %.2fx faster\n", name, seconds,
              static_cast<long>(solver.iterations()), 1e3 * seconds / std::max<long>(1, solver.iterations()), residual,
              seconds / miccg_seconds);
}

// The library's own time spans the whole loop body, with board building and the Eigen solves, so
// the figures to compare are the printed lines and the counters.
void BM_BoardSolve(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0)), ny = static_cast<int>(state.range(1)),
            nz = static_cast<int>(state.range(2));
  for (auto _ : state) {
    // Declared before the context that points to it, so it is destroyed after it.
    SolverCallbacks callbacks;
    SolverContext ctx;
    ctx.callbacks = &callbacks;
    BuildBoard(ctx, nx, ny, nz);
    const int n = ctx.row_count;
    auto start = Clock::now();
    MATRIX_ALOC(ctx);
    VARIABLES_ALOC(ctx);
    BASIC_MATRIX(ctx);
    ADD_CONDITIONS(ctx);
    ctx.matrix.FinishNodeCouplings();
    const double assembly = Seconds(start);
    const auto a = ToEigen(ctx.matrix);
    // Copied out of the system before MICCG runs, like the matrix, so both sides are judged
    // against the same untouched equations.
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(ctx.matrix.RHS.data(), n);

    // Eigen's solve also starts from zero, so neither side gets a better first guess.
    std::fill(ctx.VAR.begin(), ctx.VAR.end(), 0.0);
    const double rss_before = PeakRssMegabytes();
    start = Clock::now();
    const SolveOutcome outcome = MATRIX_MICCG_UNS(ctx, ctx.VAR, 10000, 1e-6);
    const double miccg = Seconds(start);
    // Beside the matrix, six vectors of n doubles are counted, 48 bytes per cell.
    const double solver_bytes = static_cast<double>(ctx.matrix.Bytes()) + 5.0 * n * sizeof(double) + n * sizeof(double);
    const Eigen::VectorXd x = Eigen::Map<const Eigen::VectorXd>(ctx.VAR.data(), n);
    // This measured value, not the 1e-6 of the call, becomes Eigen's tolerance, so Eigen has to
    // get as close as MICCG did.
    const double residual = (b - a * x).norm() / b.norm();
    const double stream = StreamPassSeconds(n);
    const double per_iteration = miccg / std::max(1, outcome.iterations);

    std::printf("\nBoard %d x %d x %d = %d cells (assembly %.3f s)\n", nx, ny, nz, n, assembly);
    std::printf("  %-34s %8.3f s %7d it %8.3f ms/it  residual %.2e  (status %d)\n", "MICCG (EQC 1e-6)", miccg,
                outcome.iterations, 1e3 * per_iteration, residual, outcome.status);
    std::printf("  one streaming pass of matrix and vectors: %.3f ms; an iteration costs %.2f passes\n", 1e3 * stream,
                per_iteration / stream);
    std::printf("  solve memory: %.1f bytes per cell (process peak before Eigen %.0f MB)\n", solver_bytes / n,
                rss_before);
    double fastest = 1e30;
    // Lower | Upper makes Eigen use both triangles, which ToEigen has filled.
    SolveWithEigen<Eigen::ConjugateGradient<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::Lower | Eigen::Upper,
                                            Eigen::IncompleteCholesky<double>>>("Eigen CG + IncompleteCholesky", a, b,
                                                                                residual, miccg, fastest);
    SolveWithEigen<Eigen::ConjugateGradient<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::Lower | Eigen::Upper,
                                            Eigen::DiagonalPreconditioner<double>>>("Eigen CG + DiagonalPreconditioner",
                                                                                    a, b, residual, miccg, fastest);
    // The inverse of the factor in the lines above: 2 s against 3 s prints 0.67 here.
    std::printf("  MICCG / fastest Eigen time: %.2f (below 1 means MICCG is faster)\n", miccg / fastest);
    state.counters["cells"] = n;
    state.counters["miccg_s"] = miccg;
    state.counters["iterations"] = outcome.iterations;
    state.counters["fastest_eigen_s"] = fastest;
    state.counters["bytes_per_cell"] = solver_bytes / n;
  }
}
// 100,000 and 1,000,000 cells; the single iteration prints each report once.
BENCHMARK(BM_BoardSolve)->Args({100, 100, 10})->Args({250, 200, 20})->Iterations(1)->Unit(benchmark::kSecond);

// MICCG alone on the same board by the number of threads the solve may use: the time per
// iteration shows how the sweeps scale.
void BM_MiccgThreads(benchmark::State& state) {
  // The setting outlives this function, hence the return to 0 at the end.
  SetSolveThreads(static_cast<int>(state.range(3)));
  for (auto _ : state) {
    // Keeps building and assembly out of the library's time. The context is still destroyed with
    // the timer running, so ms_per_iteration uses a clock of its own.
    state.PauseTiming();
    SolverCallbacks callbacks;
    SolverContext ctx;
    ctx.callbacks = &callbacks;
    BuildBoard(ctx, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    MATRIX_ALOC(ctx);
    VARIABLES_ALOC(ctx);
    BASIC_MATRIX(ctx);
    ADD_CONDITIONS(ctx);
    ctx.matrix.FinishNodeCouplings();
    std::fill(ctx.VAR.begin(), ctx.VAR.end(), 0.0);
    state.ResumeTiming();
    const auto start = Clock::now();
    const SolveOutcome outcome = MATRIX_MICCG_UNS(ctx, ctx.VAR, 10000, 1e-6);
    state.counters["iterations"] = outcome.iterations;
    state.counters["ms_per_iteration"] = 1e3 * Seconds(start) / std::max(1, outcome.iterations);
  }
  SetSolveThreads(0);
}
// The same million-cell board each time, so only the thread count differs between the rows.
BENCHMARK(BM_MiccgThreads)
    ->ArgNames({"nx", "ny", "nz", "threads"})
    ->Args({250, 200, 20, 1})
    ->Args({250, 200, 20, 2})
    ->Args({250, 200, 20, 3})
    ->Args({250, 200, 20, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
