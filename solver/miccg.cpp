#include "solver/miccg.h"

#include <cmath>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"

// The preconditioner is M = (P + L) P^-1 (P + U), with L and U the strict lower and upper
// parts of the matrix and P the modified pivots. The iteration runs on the system scaled
// symmetrically by s = P^-1/2, where M becomes (I + L~)(I + U~), and uses Eisenstat's
// splitting A~ = (I + L~) + (I + U~) + K with K = diag(A~) - 2I: the product of the
// preconditioned matrix with a direction then costs one backward and one forward sweep,
// with no separate matrix product. In exact arithmetic the iterates of x are those of the
// plain preconditioned conjugate gradient.

namespace {

constexpr double kRelaxation = 0.98;
constexpr double kNegligible = 1.0e-20;

inline double Significant(double value) { return std::fabs(value) >= kNegligible ? value : 0.0; }

const std::string kStartMultiply = "*Start V2_EQ_MXV1", kEndMultiply = "*End V2_EQ_MXV1";
const std::string kStartPrecondition = "*Start V2_EQ_IVMXV1",
                  kEndPrecondition = "*End V2_EQ_IVMXV1";
const std::string kStartDot = "*Start INNER_PRDCT", kEndDot = "*End INNER_PRDCT";

// The structured part of the system as raw arrays (padded: negative offsets and reads
// one plane beyond the cells are valid).
struct Stencil {
  explicit Stencil(const LinearSystem& system)
      : cells(system.Cells()),
        rows(system.Rows()),
        sy(system.Stride(1)),
        sz(system.Stride(2)),
        diag(system.DIAG.data()),
        ax(system.UpperData(0)),
        ay(system.UpperData(1)),
        az(system.UpperData(2)) {}
  int cells, rows, sy, sz;
  const double* diag;
  const double* ax;
  const double* ay;
  const double* az;
};

// Reciprocal pivots; returns the first row whose pivot is not positive, or -1.
int BuildPivots(const LinearSystem& system, double* d) {
  const Stencil s(system);
  const bool nodes = system.HasNodeCouplings();
  const std::vector<double>& node_sums = system.CellNodeSums();
  auto node_sum = [&](int row) { return nodes && row >= 0 ? node_sums[row] : 0.0; };
  for (int i = 0; i < s.cells; ++i) {
    double t = s.diag[i];
    double a = Significant(s.ax[i - 1]);
    t -= a * d[i - 1] * (kRelaxation * a + Significant(s.ay[i - 1]) + Significant(s.az[i - 1]) +
                         node_sum(i - 1));
    a = Significant(s.ay[i - s.sy]);
    t -= a * d[i - s.sy] * (kRelaxation * a + Significant(s.az[i - s.sy]) + node_sum(i - s.sy));
    a = Significant(s.az[i - s.sz]);
    t -= a * d[i - s.sz] * (kRelaxation * a + node_sum(i - s.sz));
    if (!(t > 0.0) || !std::isfinite(t)) return i;
    d[i] = 1.0 / t;
  }
  for (int i = s.cells; i < s.rows; ++i) {
    double t = s.diag[i];
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) {
      const int c = p->col;
      if (c >= i || Significant(p->value) == 0.0) continue;
      for (const auto* q = system.NodeBegin(c); q != system.NodeEnd(c); ++q) {
        const double value = Significant(q->value);
        if (q->col == i)
          t -= p->value * kRelaxation * d[c] * value;
        else if (q->col > i)
          t -= p->value * d[c] * value;
      }
    }
    if (!(t > 0.0) || !std::isfinite(t)) return i;
    d[i] = 1.0 / t;
  }
  return -1;
}

// y := A x.
void Multiply(const LinearSystem& system, const double* x, double* y) {
  const Stencil s(system);
  for (int i = 0; i < s.cells; ++i)
    y[i] = s.diag[i] * x[i] + s.ax[i] * x[i + 1] + s.ax[i - 1] * x[i - 1] + s.ay[i] * x[i + s.sy] +
           s.ay[i - s.sy] * x[i - s.sy] + s.az[i] * x[i + s.sz] + s.az[i - s.sz] * x[i - s.sz];
  for (int i = s.cells; i < s.rows; ++i) y[i] = s.diag[i] * x[i];
  if (!system.HasNodeCouplings()) return;
  for (int i = 0; i < s.rows; ++i)
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) y[i] += p->value * x[p->col];
}

// w := (I + L~)^-1 (v + k t) on the scaled system (k and t may be null: w := (I + L~)^-1 v);
// returns the sum of v(i) (t(i) + w(i)) when t is given.
double ForwardSweep(const LinearSystem& system, const double* v, const double* k, const double* t,
                    double* w) {
  const Stencil s(system);
  double dot = 0.0;
  for (int i = 0; i < s.cells; ++i) {
    double value = v[i] + (k ? k[i] * t[i] : 0.0);
    value -= s.ay[i - s.sy] * w[i - s.sy] + s.az[i - s.sz] * w[i - s.sz];
    value -= s.ax[i - 1] * w[i - 1];
    w[i] = value;
    if (t) dot += v[i] * (t[i] + value);
  }
  for (int i = s.cells; i < s.rows; ++i) {
    double value = v[i] + (k ? k[i] * t[i] : 0.0);
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p)
      if (p->col < i) value -= p->value * w[p->col];
    w[i] = value;
    if (t) dot += v[i] * (t[i] + value);
  }
  return dot;
}

// p := r + beta p, then t := (I + U~)^-1 p, both in one descending pass.
void BackwardSweep(const LinearSystem& system, const double* r, double beta, double* p, double* t) {
  const Stencil s(system);
  for (int i = s.rows - 1; i >= s.cells; --i) {
    p[i] = r[i] + beta * p[i];
    double value = p[i];
    for (const auto* e = system.NodeBegin(i); e != system.NodeEnd(i); ++e)
      if (e->col > i) value -= e->value * t[e->col];
    t[i] = value;
  }
  const bool nodes = system.HasNodeCouplings();
  for (int i = s.cells - 1; i >= 0; --i) {
    p[i] = r[i] + beta * p[i];
    double value = p[i] - (s.ay[i] * t[i + s.sy] + s.az[i] * t[i + s.sz]);
    if (nodes)
      for (const auto* e = system.NodeBegin(i); e != system.NodeEnd(i); ++e) value -= e->value * t[e->col];
    t[i] = value - s.ax[i] * t[i + 1];
  }
}

struct UpdateSums {
  double old_squares = 0.0;     // S1: sum of the old x squared
  double change_squares = 0.0;  // S2: sum of the changes squared
  double residual = 0.0;        // the new (r, M^-1 r)
};

// x += alpha s t (summing S1 and S2), r := r - alpha (t + w).
UpdateSums Update(int rows, double alpha, const double* scale, const double* t, const double* w,
                  double* x, double* r) {
  UpdateSums sums;
  for (int i = 0; i < rows; ++i) {
    const double old = x[i];
    const double updated = old + alpha * scale[i] * t[i];
    x[i] = updated;
    sums.old_squares += old * old;
    sums.change_squares += (updated - old) * (updated - old);
    const double residual = r[i] - alpha * (t[i] + w[i]);
    r[i] = residual;
    sums.residual += residual * residual;
  }
  return sums;
}

}  // namespace

SolveOutcome MATRIX_MICCG_UNS(SolverContext& ctx, std::vector<double>& x, int itr, double eqc) {
  auto log = [&ctx](const std::string& text) { ctx.callbacks->Log(text); };
  log("*Start MATRIX_MICCG_UNS");
  SolveOutcome outcome;
  LinearSystem& system = ctx.matrix;
  const int n = system.Rows();
  if (n < 1) {
    outcome.status = kZeroRightHandSide;
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }
  outcome.status = kConverged;
  double rhs_sum = 0.0;
  for (double value : system.RHS) rhs_sum += std::fabs(value);
  if (rhs_sum == 0.0) {
    std::fill(x.begin(), x.end(), 0.0);
    outcome.status = kZeroRightHandSide;
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }
  MiccgWork& work = ctx.miccg;
  const int padding = system.Padding();
  for (PaddedVector* vector : {&work.D, &work.P, &work.Q, &work.R, &work.T})
    vector->Assign(n, padding);
  double* scale = work.D.data();
  double* p = work.P.data();
  double* w = work.Q.data();
  double* r = work.R.data();
  double* t = work.T.data();

  const int bad_row = BuildPivots(system, scale);
  if (bad_row >= 0) {
    StopWithMessage(ctx, 905,
                    {MessageStart("FE905") + "PIVOT OF ROW(" + FormatI(bad_row + 1, 10) +
                     ") IS NOT POSITIVE"});
    MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }

  // The residual of the initial guess, on the system as assembled.
  std::copy(x.begin(), x.end(), t);
  log(kStartMultiply);
  Multiply(system, t, w);
  log(kEndMultiply);
  for (int i = 0; i < n; ++i) r[i] = system.RHS[i] - w[i];
  std::fill(t, t + n, 0.0);

  // From here on the system is the scaled one, with K in place of the diagonal.
  for (int i = 0; i < n; ++i) scale[i] = std::sqrt(scale[i]);
  system.ScaleSymmetric(scale);
  for (int i = 0; i < n; ++i) {
    system.DIAG[i] -= 2.0;
    r[i] *= scale[i];
  }
  log(kStartPrecondition);
  ForwardSweep(system, r, nullptr, nullptr, r);
  log(kEndPrecondition);
  log(kStartDot);
  double rho = 0.0;
  for (int i = 0; i < n; ++i) rho += r[i] * r[i];
  log(kEndDot);

  if (itr < 1) {
    outcome.status = kNotConverged;
    outcome.iterations = itr;
  }
  double beta = 0.0;
  const double* k = system.DIAG.data();
  for (int it = 1; it <= itr; ++it) {
    outcome.iterations = it;
    log(kStartMultiply);
    BackwardSweep(system, r, beta, p, t);
    const double pq = ForwardSweep(system, p, k, t, w);
    log(kEndMultiply);
    log(kStartDot);
    log(kEndDot);
    const double alpha = rho / (pq + kNegligible);
    const UpdateSums sums = Update(n, alpha, scale, t, w, x.data(), r);
    if (sums.old_squares != 0.0) {
      outcome.error = std::sqrt(sums.change_squares / sums.old_squares);
      if (outcome.error <= eqc) break;
    }
    log(kStartPrecondition);
    log(kEndPrecondition);
    log(kStartDot);
    log(kEndDot);
    beta = sums.residual / (rho + kNegligible);
    rho = sums.residual;
    if (it == itr) outcome.status = kNotConverged;
  }
  MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
  log("*End MATRIX_MICCG_UNS");
  return outcome;
}

void MATRIX_MICCG_UNS_WORK_DEALOC(SolverContext& ctx) {
  ctx.callbacks->Log("*Start MATRIX_MICCG_UNS_WORK_DEALOC");
  WriteTrace(ctx, "MATRIX_MICCG_UNS_WORK_DEALOC");
  MiccgWork& work = ctx.miccg;
  for (PaddedVector* vector : {&work.D, &work.P, &work.Q, &work.R, &work.T}) vector->Release();
  ctx.callbacks->Log("*End MATRIX_MICCG_UNS_WORK_DEALOC");
}
void MATRIX_SOLVING(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.callbacks->Log("*Start MATRIX_SOLVING");
  WriteTrace(ctx, "MATRIX_SOLVING");
  ctx.matrix.FinishNodeCouplings();
  std::fill(ctx.VAR.begin(), ctx.VAR.end(), 0.0);
  ctx.callbacks->InitField(ctx.grid.MAT.data(), ctx.VAR.data(), ctx.row_count);
  ctx.solve = MATRIX_MICCG_UNS(ctx, ctx.VAR, ctx.run.ITR, ctx.run.EQC);
  if (ctx.Stopped()) return;
  ctx.callbacks->KeepField(ctx.grid.MAT.data(), ctx.VAR.data());
  MATRIX_DEALOC(ctx);
  const SolveOutcome& solve = ctx.solve;
  ctx.list.Line(" ");
  ctx.list.Line("  MATRIX SOLVER INFORMATION");
  ctx.list.Line(solve.status == kConverged           ? "      [CONVERGED]"
                : solve.status == kZeroRightHandSide ? "      [CONVERGED. HOWEVER R.H.S. WAS ZERO.]"
                                                     : "      [COULD NOT CONVERGE]");
  ctx.list.Line("        ITERATION :" + FormatI(solve.iterations, 10));
  ctx.list.Line("        ERROR     :" + FormatE(solve.error, 12, 4));
  if (solve.status == kNotConverged)
    Warn(ctx, {MessageStart("WN901") + "ITERATION LIMIT REACHED BEFORE CONVERGENCE"});
  bool finite = true;
  for (double value : ctx.VAR) finite = finite && std::isfinite(value);
  if (!finite) StopWithMessage(ctx, 907, {MessageStart("FE907") + "THE SOLUTION IS NOT A NUMBER"});
  ctx.callbacks->Log("*End MATRIX_SOLVING");
}
