#include "solver/miccg.h"

#include <cmath>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"

namespace {

constexpr double kRelaxation = 0.98;
constexpr double kNegligible = 1.0e-20;

inline double Significant(double value) { return std::fabs(value) >= kNegligible ? value : 0.0; }

class KernelLog {
 public:
  explicit KernelLog(SolverContext& ctx) : ctx_(ctx) {}
  void operator()(const std::string& text) { ctx_.callbacks->Log(text); }

 private:
  SolverContext& ctx_;
};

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

// y := A x; returns (x, y).
double Multiply(const LinearSystem& system, const double* x, double* y) {
  const Stencil s(system);
  double dot = 0.0;
  for (int i = 0; i < s.cells; ++i) {
    const double value = s.diag[i] * x[i] + s.ax[i] * x[i + 1] + s.ax[i - 1] * x[i - 1] +
                         s.ay[i] * x[i + s.sy] + s.ay[i - s.sy] * x[i - s.sy] +
                         s.az[i] * x[i + s.sz] + s.az[i - s.sz] * x[i - s.sz];
    y[i] = value;
    dot += x[i] * value;
  }
  for (int i = s.cells; i < s.rows; ++i) {
    y[i] = s.diag[i] * x[i];
    dot += x[i] * y[i];
  }
  if (!system.HasNodeCouplings()) return dot;
  for (int i = 0; i < s.rows; ++i)
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) y[i] += p->value * x[p->col];
  dot = 0.0;
  for (int i = 0; i < s.rows; ++i) dot += x[i] * y[i];
  return dot;
}

// The forward substitution of one row given the rows before it: z(i) := (r(i) - the
// lower couplings applied to z) x d(i).
inline double ForwardCell(const Stencil& s, const double* d, const double* z, int i, double r) {
  return (r - s.ax[i - 1] * z[i - 1] - s.ay[i - s.sy] * z[i - s.sy] - s.az[i - s.sz] * z[i - s.sz]) *
         d[i];
}

void ForwardNodes(const LinearSystem& system, const double* d, const double* r, double* z) {
  for (int i = system.Cells(); i < system.Rows(); ++i) {
    double t = r[i];
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p)
      if (p->col < i) t -= p->value * z[p->col];
    z[i] = t * d[i];
  }
}

// The backward substitution over all rows; returns (r, z).
double Backward(const LinearSystem& system, const double* d, const double* r, double* z) {
  const Stencil s(system);
  const bool nodes = system.HasNodeCouplings();
  double dot = 0.0;
  for (int i = s.rows - 1; i >= s.cells; --i) {
    double u = 0.0;
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p)
      if (p->col > i) u += p->value * z[p->col];
    z[i] -= u * d[i];
    dot += r[i] * z[i];
  }
  for (int i = s.cells - 1; i >= 0; --i) {
    double u = s.ax[i] * z[i + 1] + s.ay[i] * z[i + s.sy] + s.az[i] * z[i + s.sz];
    if (nodes)
      for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) u += p->value * z[p->col];
    z[i] -= u * d[i];
    dot += r[i] * z[i];
  }
  return dot;
}

// z := M^-1 r; returns (r, z).
double Precondition(const LinearSystem& system, const double* d, const double* r, double* z) {
  const Stencil s(system);
  for (int i = 0; i < s.cells; ++i) z[i] = ForwardCell(s, d, z, i, r[i]);
  ForwardNodes(system, d, r, z);
  return Backward(system, d, r, z);
}

struct UpdateSums {
  double old_squares = 0.0;     // S1: sum of the old x squared
  double change_squares = 0.0;  // S2: sum of the changes squared
};

// x += alpha P (summing S1 and S2), R -= alpha Q, and the forward half of Q := M^-1 R,
// in one pass over the rows: the substitution of row i reads only rows before it.
UpdateSums UpdateAndForward(const LinearSystem& system, double alpha, double* x, const double* p,
                            double* r, double* q, const double* d) {
  const Stencil s(system);
  UpdateSums sums;
  auto update = [&](int i) {
    const double old = x[i];
    const double updated = old + alpha * p[i];
    x[i] = updated;
    sums.old_squares += old * old;
    sums.change_squares += (updated - old) * (updated - old);
    r[i] -= alpha * q[i];
  };
  for (int i = 0; i < s.cells; ++i) {
    update(i);
    q[i] = ForwardCell(s, d, q, i, r[i]);
  }
  for (int i = s.cells; i < s.rows; ++i) update(i);
  ForwardNodes(system, d, r, q);
  return sums;
}

}  // namespace

SolveOutcome MATRIX_MICCG_UNS(SolverContext& ctx, std::vector<double>& x, int itr, double eqc) {
  KernelLog log(ctx);
  log("*Start MATRIX_MICCG_UNS");
  SolveOutcome outcome;
  const LinearSystem& system = ctx.matrix;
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
  for (PaddedVector* vector : {&work.D, &work.P, &work.Q, &work.R}) vector->Assign(n, padding);
  double* d = work.D.data();
  double* p = work.P.data();
  double* q = work.Q.data();
  double* r = work.R.data();

  const int bad_row = BuildPivots(system, d);
  if (bad_row >= 0) {
    StopWithMessage(ctx, 905,
                    {MessageStart("FE905") + "PIVOT OF ROW(" + FormatI(bad_row + 1, 10) +
                     ") IS NOT POSITIVE"});
    MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }

  // R := RHS - A x, with x copied into the padded P for the product.
  std::copy(x.begin(), x.end(), p);
  log(kStartMultiply);
  Multiply(system, p, q);
  log(kEndMultiply);
  for (int i = 0; i < n; ++i) r[i] = system.RHS[i] - q[i];
  log(kStartPrecondition);
  double rho = Precondition(system, d, r, p);
  log(kEndPrecondition);
  log(kStartDot);
  log(kEndDot);

  if (itr < 1) {
    outcome.status = kNotConverged;
    outcome.iterations = itr;
  }
  for (int it = 1; it <= itr; ++it) {
    outcome.iterations = it;
    log(kStartMultiply);
    const double pq = Multiply(system, p, q);
    log(kEndMultiply);
    log(kStartDot);
    log(kEndDot);
    const double alpha = rho / (pq + kNegligible);
    const UpdateSums sums = UpdateAndForward(system, alpha, x.data(), p, r, q, d);
    if (sums.old_squares != 0.0) {
      outcome.error = std::sqrt(sums.change_squares / sums.old_squares);
      if (outcome.error <= eqc) break;
    }
    log(kStartPrecondition);
    const double rho_new = Backward(system, d, r, q);
    log(kEndPrecondition);
    log(kStartDot);
    log(kEndDot);
    const double beta = rho_new / (rho + kNegligible);
    rho = rho_new;
    for (int i = 0; i < n; ++i) p[i] = q[i] + beta * p[i];
    if (it == itr) outcome.status = kNotConverged;
  }
  MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
  log("*End MATRIX_MICCG_UNS");
  return outcome;
}

void MATRIX_MICCG_UNS_WORK_DEALOC(SolverContext& ctx) {
  KernelLog log(ctx);
  log("*Start MATRIX_MICCG_UNS_WORK_DEALOC");
  WriteTrace(ctx, "MATRIX_MICCG_UNS_WORK_DEALOC");
  for (PaddedVector* vector : {&ctx.miccg.D, &ctx.miccg.P, &ctx.miccg.Q, &ctx.miccg.R})
    vector->Release();
  log("*End MATRIX_MICCG_UNS_WORK_DEALOC");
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
