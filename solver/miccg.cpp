#include "solver/miccg.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "solver/cell_table_runs.h"
#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/plane_team.h"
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
// The residual guard of the stop test: its factor on the criterion (at the default
// criterion the example boards end within 0.02 K of the converged field), and its floor
// relative to the right-hand side.
constexpr double kGuardFactor = 0.5;
constexpr double kGuardFloor = 1.0e-10;
// Rounding alone leaves about this share of the magnitude of its terms out of a sum of
// residuals.
constexpr double kRoundingShare = 1.0e-12;
// A solution whose heat balance misses more than this share of the heat (or of the
// criterion, when that is looser) is no solution of the equations.
constexpr double kImbalanceShare = 0.01;

inline double Significant(double value) { return std::fabs(value) >= kNegligible ? value : 0.0; }

const std::string kStartMultiply = "*Start V2_EQ_MXV1", kEndMultiply = "*End V2_EQ_MXV1";
const std::string kStartPrecondition = "*Start V2_EQ_IVMXV1", kEndPrecondition = "*End V2_EQ_IVMXV1";
const std::string kStartDot = "*Start INNER_PRDCT", kEndDot = "*End INNER_PRDCT";

// The structured part of the system as raw arrays over the rows; a neighbour outside the
// rows stands for zero.
struct Stencil {
  explicit Stencil(const LinearSystem& system)
      : cells(system.Cells()),
        rows(system.Rows()),
        sy(system.Stride(1)),
        sz(system.Stride(2)),
        planes(system.Stride(2) > 0 ? system.Cells() / system.Stride(2) : 0),
        lines(system.Stride(1) > 0 ? system.Stride(2) / system.Stride(1) : 0),
        diag(system.DIAG.data()),
        ax(system.UpperData(0)),
        ay(system.UpperData(1)),
        az(system.UpperData(2)) {}
  int cells, rows, sy, sz, planes, lines;
  const double* diag;
  const double* ax;
  const double* ay;
  const double* az;
};

// About how long a sweep takes over one plane: how long a waiting thread polls before it
// sleeps. A wait in the pipeline lasts about a chunk of lines; one as long as a plane means
// the thread it waits for lost its core.
std::chrono::nanoseconds PlaneWork(const Stencil& s) {
  constexpr std::int64_t kNanosecondsPerCell = 6;
  constexpr std::int64_t kLeast = 20000, kMost = 2000000;
  return std::chrono::nanoseconds(std::clamp(kNanosecondsPerCell * s.sz, kLeast, kMost));
}

// Runs the loops of the iteration over the x-y planes of the cells on a team of threads.
// The sweeps give every row the value a single pass gives it. Their sums are another
// matter: a thread alone adds them as it computes their terms, the sums that steer the
// iterates (the step and the new residual) in row order, those of the stop test (S1 and
// S2) per plane and then in plane order. A team adds the sum of the forward sweep per
// plane and those of the update per line, each in row order, and then the planes' and the
// lines' in their order. A sum in row order across the team would be a serial pass over
// all rows after the planes', longer than the sweeps themselves; and the update's sums,
// by line, leave the team free to share its rows in any way. So a team's results are the
// same to the last bit whatever its size, and differ from those of a single thread by the
// rounding of these sums.
class PlaneLoops {
 public:
  PlaneLoops(const LinearSystem& system, int threads)
      : system_(system),
        s_(system),
        zero_line_(static_cast<std::size_t>(s_.sy), 0.0),
        above_(static_cast<std::size_t>(s_.sz), 0.0),
        team_(threads, PlaneWork(s_)),
        plane_dots_(static_cast<std::size_t>(s_.planes)),
        line_sums_(static_cast<std::size_t>(s_.planes) * static_cast<std::size_t>(s_.lines)) {}

  // w := (I + L~)^-1 (v + k t) on the scaled system (k and t may be null: w := (I + L~)^-1 v);
  // returns the sum of v(i) (t(i) + w(i)) when t is given. v and w may be one vector.
  double ForwardSweep(const double* v, const double* k, const double* t, double* w) {
    double dot = 0.0;
    if (!t) {
      Pipeline(false, [&](int plane, int begin, int end) { ForwardLines<false>(plane, begin, end, v, k, t, w, 0.0); });
    } else if (team_.Size() == 1) {
      Pipeline(false,
               [&](int plane, int begin, int end) { dot = ForwardLines<true>(plane, begin, end, v, k, t, w, dot); });
    } else {
      for (PlaneSum& sum : plane_dots_) sum.value = 0.0;
      Pipeline(false, [&](int plane, int begin, int end) {
        plane_dots_[plane].value = ForwardLines<true>(plane, begin, end, v, k, t, w, plane_dots_[plane].value);
      });
      for (int plane = 0; plane < s_.planes; ++plane) dot += plane_dots_[plane].value;
    }
    for (int i = s_.cells; i < s_.rows; ++i) {
      double value = v[i] + (k ? k[i] * t[i] : 0.0);
      for (const auto* e = system_.NodeBegin(i); e != system_.NodeEnd(i); ++e)
        if (e->col < i) value -= e->value * w[e->col];
      w[i] = value;
      if (t) dot += v[i] * (t[i] + value);
    }
    return dot;
  }

  // p := r + beta p, then t := (I + U~)^-1 p, both in one descending pass.
  void BackwardSweep(const double* r, double beta, double* p, double* t) {
    for (int i = s_.rows - 1; i >= s_.cells; --i) {
      p[i] = r[i] + beta * p[i];
      double value = p[i];
      for (const auto* e = system_.NodeBegin(i); e != system_.NodeEnd(i); ++e)
        if (e->col > i) value -= e->value * t[e->col];
      t[i] = value;
    }
    std::copy(t + s_.cells, t + std::min<std::int64_t>(s_.rows, std::int64_t{s_.cells} + s_.sz), above_.begin());
    const bool nodes = system_.HasNodeCouplings();
    Pipeline(true, [&](int plane, int begin, int end) {
      if (nodes) BackwardLines<true>(plane, begin, end, r, beta, p, t);
      else BackwardLines<false>(plane, begin, end, r, beta, p, t);
    });
  }

  struct UpdateSums {
    double old_squares = 0.0;     // S1: sum of the old x squared
    double change_squares = 0.0;  // S2: sum of the changes squared
    double residual = 0.0;        // the new (r, M^-1 r)
  };

  // x += alpha s t (summing S1 and S2), r := r - alpha (t + w).
  UpdateSums Update(double alpha, const double* scale, const double* t, const double* w, double* x, double* r) {
    UpdateSums sums;
    if (team_.Size() == 1) {
      for (int plane = 0; plane < s_.planes; ++plane) {
        UpdateSums plane_sums;
        plane_sums.residual = sums.residual;
        UpdateRows(plane * s_.sz, (plane + 1) * s_.sz, alpha, scale, t, w, x, r, plane_sums);
        sums.old_squares += plane_sums.old_squares;
        sums.change_squares += plane_sums.change_squares;
        sums.residual = plane_sums.residual;
      }
    } else {
      // Equal runs of lines, one per member, upward: about the member's slab, whose top
      // lines the backward sweep starts on.
      const int size = team_.Size();
      const std::int64_t lines = std::int64_t{s_.planes} * s_.lines;
      team_.Run([&](int member) {
        const int end = static_cast<int>(lines * (member + 1) / size);
        for (int line = static_cast<int>(lines * member / size); line < end; ++line)
          UpdateLine(line, alpha, scale, t, w, x, r);
      });
      for (const UpdateSums& line : line_sums_) {
        sums.old_squares += line.old_squares;
        sums.change_squares += line.change_squares;
        sums.residual += line.residual;
      }
    }
    UpdateRows(s_.cells, s_.rows, alpha, scale, t, w, x, r, sums);
    return sums;
  }

  // Calls rows(first, end) on the team for the rows of every line of the cells in the
  // pipeline of the forward sweep: a line once the lines before it in its plane and the
  // same line of the plane below are done. rows() returns its first row that failed, or -1;
  // returns the first of all, or -1.
  template <class Rows>
  int UpwardLines(Rows rows) {
    std::vector<int> failed(static_cast<std::size_t>(s_.planes), -1);
    Pipeline(false, [&](int plane, int begin, int end) {
      int& first_failed = failed[static_cast<std::size_t>(plane)];
      for (int line = begin; line < end; ++line) {
        const int first = plane * s_.sz + line * s_.sy;
        const int row = rows(first, first + s_.sy);
        if (row >= 0 && (first_failed < 0 || row < first_failed)) first_failed = row;
      }
    });
    int first_failed = -1;
    for (int row : failed)
      if (row >= 0 && (first_failed < 0 || row < first_failed)) first_failed = row;
    return first_failed;
  }

  // Calls rows(begin, end) on the team for equal runs of all rows, one run per member.
  template <class Rows>
  void ForEachRun(Rows rows) {
    if (team_.Size() == 1) return rows(0, s_.rows);
    team_.Run([&](int member) {
      const std::int64_t size = team_.Size();
      rows(static_cast<int>(s_.rows * member / size), static_cast<int>(s_.rows * (member + 1) / size));
    });
  }
  // Calls row(i) on the team for every row: for loops whose rows do not depend on each
  // other.
  template <class Row>
  void ForEachRow(Row row) {
    ForEachRun([&](int begin, int end) {
      for (int i = begin; i < end; ++i) row(i);
    });
  }

 private:
  // A team's members sweep slabs of consecutive planes, the first member the lowest. A
  // member sweeps its slab in chunks of a few lines: the chunk's lines of one plane, then
  // the same lines of the next plane. Only the slab's first plane in the sweep's order
  // waits, for the last plane of the slab before it; every other plane reads a neighbour
  // plane its own core has just written. Dealt a plane at a time to the members in turn,
  // every line would read a line another core had just written, and fetching those from
  // other cores' caches holds a sweep back more than the wait for a chunk does. A thread
  // alone sweeps whole planes, in row order, as its sums need.
  static constexpr int kChunkLines = 8;

  // The first plane of a member's slab; the slab ends where the next member's begins.
  int SlabBegin(int member) const { return static_cast<int>(std::int64_t{s_.planes} * member / team_.Size()); }

  // Calls lines(plane, begin, end) on the team for every line of the cells in the pipeline
  // of a sweep upward (a line once the lines before it in its plane and the same line of
  // the plane below are done) or downward (the lines after it and the same line of the
  // plane above). lines() computes its lines in that order. Each member goes through its
  // slab a chunk at a time; before a chunk its first plane waits for as many lines of the
  // slab before it, and after the chunk its last plane tells how far it has got.
  template <class Lines>
  void Pipeline(bool downward, Lines lines) {
    progress_.Reset(s_.planes, team_.Spin());
    const int chunk = team_.Size() == 1 ? s_.lines : kChunkLines;
    team_.Run([&](int member) {
      const int bottom = SlabBegin(member), top = SlabBegin(member + 1);
      const int leader = downward ? top : bottom - 1;
      const int last = downward ? bottom : top - 1;
      const bool led = leader >= 0 && leader < s_.planes;
      int seen = 0;
      for (int finished = 0; finished < s_.lines;) {
        const int next = std::min(s_.lines, finished + chunk);
        if (led) progress_.WaitFor(leader, next, seen);
        if (downward) {
          for (int plane = top - 1; plane >= bottom; --plane) lines(plane, s_.lines - next, s_.lines - finished);
        } else {
          for (int plane = bottom; plane < top; ++plane) lines(plane, finished, next);
        }
        progress_.Finished(last, next, s_.lines);
        finished = next;
      }
    });
  }

  // The rows of the lines [begin, end) of a plane, line by line. Below the first plane,
  // coefficient and value are read from a line of zeros. With a source (t given), returns
  // sum with the terms v(i) (t(i) + w(i)) added in row order.
  template <bool Source>
  double ForwardLines(int plane, int begin, int end, const double* v, const double* k, const double* t, double* w,
                      double sum) {
    const Stencil& s = s_;
    for (int line = begin; line < end; ++line) {
      const int first = plane * s.sz + line * s.sy;
      const double* az_below = plane > 0 ? s.az + (first - s.sz) : zero_line_.data();
      const double* w_below = plane > 0 ? w + (first - s.sz) : zero_line_.data();
      sum = line == 0 ? ForwardLine<Source, false>(s, first, v, k, t, az_below, w_below, w, sum)
                      : ForwardLine<Source, true>(s, first, v, k, t, az_below, w_below, w, sum);
    }
    return sum;
  }

  // The rows of one line from `first` on, with the line az_below, w_below below it. The
  // couplings of a plane's first line towards -y (not Inner) and of the line's first cell
  // towards -x lead out of the grid and are zero: they are left out rather than read from
  // a plane still at work. The row just computed is kept at hand for the next: read back
  // from memory, it would put the store's latency into the chain of rows along the line.
  // Out of line: the running sum then stays in a register along the line. Inlined into the
  // plane's loop, where it lives across the calls of the waits (which keep no floating-point
  // register), it is kept in memory, and every row waits for its store and reload.
  template <bool Source, bool Inner>
  [[gnu::noinline]] static double ForwardLine(const Stencil& s, int first, const double* v, const double* k,
                                              const double* t, const double* az_below, const double* w_below, double* w,
                                              double sum) {
    const double* ax = s.ax;
    const double* ay = s.ay;
    const int sy = s.sy, end = first + s.sy;
    auto source = [v, k, t](int i) { return Source ? v[i] + k[i] * t[i] : v[i] + 0.0; };
    double value = source(first);
    if (Inner) {
      value -= ay[first - sy] * w[first - sy] + az_below[0] * w_below[0];
      value -= ax[first - 1] * w[first - 1];
    } else {
      value = value - az_below[0] * w_below[0];
    }
    w[first] = value;
    if (Source) sum += v[first] * (t[first] + value);
    double left = value;
    for (int i = first + 1; i < end; ++i) {
      value = source(i);
      if (Inner) value -= ay[i - sy] * w[i - sy] + az_below[i - first] * w_below[i - first];
      else value -= az_below[i - first] * w_below[i - first];
      value -= ax[i - 1] * left;
      w[i] = value;
      if (Source) sum += v[i] * (t[i] + value);
      left = value;
    }
    return sum;
  }

  // The rows of the lines [begin, end) of a plane, last line first. Above the last plane
  // lie the node rows, then zeros: that plane reads them from a plane filled with them
  // (the node rows are done before the planes).
  template <bool Nodes>
  void BackwardLines(int plane, int begin, int end, const double* r, double beta, double* p, double* t) {
    const Stencil& s = s_;
    const bool last_plane = plane + 1 == s.planes;
    for (int line = end - 1; line >= begin; --line) {
      const int first = plane * s.sz + line * s.sy;
      const double* t_above = last_plane ? above_.data() + line * s.sy : t + (first + s.sz);
      if (line == s.lines - 1) BackwardLine<true, Nodes>(system_, s, first, r, beta, t_above, p, t);
      else BackwardLine<false, Nodes>(system_, s, first, r, beta, t_above, p, t);
    }
  }

  // p := r + beta p and t(i) from p(i) less the couplings towards +x, +y and +z (and the
  // nodes) over one line, last cell first. The top line's couplings towards +y and its
  // last cell's towards +x are zero.
  // Out of line like the forward sweep's lines, so that beta stays in a register.
  template <bool Top, bool Nodes>
  [[gnu::noinline]] static void BackwardLine(const LinearSystem& system, const Stencil& s, int first, const double* r,
                                             double beta, const double* t_above, double* p, double* t) {
    const double* ax = s.ax;
    const double* ay = s.ay;
    const double* az = s.az;
    const int sy = s.sy, last = first + s.sy - 1;
    const LinearSystem* nodes = &system;
    auto row = [=](int i) {
      const double pi = r[i] + beta * p[i];
      p[i] = pi;
      double value = Top ? pi - az[i] * t_above[i - first] : pi - (ay[i] * t[i + sy] + az[i] * t_above[i - first]);
      if (Nodes)
        for (const auto* e = nodes->NodeBegin(i); e != nodes->NodeEnd(i); ++e) value -= e->value * t[e->col];
      return value;
    };
    double right = Top ? row(last) : row(last) - ax[last] * t[last + 1];
    t[last] = right;
    for (int i = last - 1; i >= first; --i) {
      right = row(i) - ax[i] * right;
      t[i] = right;
    }
  }

  // A team's update of one line, with its sums kept apart.
  void UpdateLine(int line, double alpha, const double* scale, const double* t, const double* w, double* x, double* r) {
    UpdateRows(line * s_.sy, (line + 1) * s_.sy, alpha, scale, t, w, x, r, line_sums_[line] = UpdateSums());
  }

  // The rows' updates, with S1, S2 and the new residual's squares added to sums.
  static void UpdateRows(int begin, int end, double alpha, const double* scale, const double* t, const double* w,
                         double* x, double* r, UpdateSums& sums) {
    double old_squares = sums.old_squares, change_squares = sums.change_squares, residual = sums.residual;
    for (int i = begin; i < end; ++i) {
      const double old = x[i];
      const double updated = old + alpha * scale[i] * t[i];
      x[i] = updated;
      old_squares += old * old;
      change_squares += (updated - old) * (updated - old);
      const double ri = r[i] - alpha * (t[i] + w[i]);
      r[i] = ri;
      residual += ri * ri;
    }
    sums.old_squares = old_squares;
    sums.change_squares = change_squares;
    sums.residual = residual;
  }

  const LinearSystem& system_;
  const Stencil s_;
  // One line of zeros, and a plane of the values above the last plane.
  const std::vector<double> zero_line_;
  std::vector<double> above_;
  PlaneTeam team_;
  PlaneProgress progress_;
  // A team's sums of the forward sweep by plane, each on a cache line of its own: members
  // add to them after every chunk, beside the members at work on the planes next to theirs.
  struct alignas(64) PlaneSum {
    double value = 0.0;
  };
  std::vector<PlaneSum> plane_dots_;
  std::vector<UpdateSums> line_sums_;  // and of the update by line
};

// Reciprocal pivots; returns the first row whose pivot is not positive, or -1. A pivot
// depends on those of the rows before it along x, y and z, as a row of the forward sweep
// on its neighbours: the cells' pivots are computed in its pipeline on the team.
int BuildPivots(const LinearSystem& system, PlaneLoops& loops, double* d) {
  const Stencil s(system);
  const bool nodes = system.HasNodeCouplings();
  const std::vector<double>& node_sums = system.CellNodeSums();
  auto node_sum = [&](int row) { return nodes && row >= 0 ? node_sums[row] : 0.0; };
  // The value of an array at a row, zero before the first.
  auto at = [](const double* values, int row) { return row >= 0 ? values[row] : 0.0; };
  // A row past a bad pivot reads it as zero; it is not used, as the solve stops. A
  // coupling that is zero (across the grid's edge) reads no pivot: the row it names lies
  // beyond the edge, in a line the pipeline does not wait for, which another thread may
  // be writing. Its term would be zero anyway.
  const int bad_cell = loops.UpwardLines([&](int first, int end) {
    int bad = -1;
    for (int i = first; i < end; ++i) {
      double t = s.diag[i];
      double a = Significant(at(s.ax, i - 1));
      if (a != 0.0)
        t -= a * d[i - 1] *
             (kRelaxation * a + Significant(at(s.ay, i - 1)) + Significant(at(s.az, i - 1)) + node_sum(i - 1));
      a = Significant(at(s.ay, i - s.sy));
      if (a != 0.0) t -= a * d[i - s.sy] * (kRelaxation * a + Significant(at(s.az, i - s.sy)) + node_sum(i - s.sy));
      a = Significant(at(s.az, i - s.sz));
      if (a != 0.0) t -= a * d[i - s.sz] * (kRelaxation * a + node_sum(i - s.sz));
      const bool good = t > 0.0 && std::isfinite(t);
      if (!good && bad < 0) bad = i;
      d[i] = good ? 1.0 / t : 0.0;
    }
    return bad;
  });
  if (bad_cell >= 0) return bad_cell;
  for (int i = s.cells; i < s.rows; ++i) {
    double t = s.diag[i];
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) {
      const int c = p->col;
      if (c >= i || Significant(p->value) == 0.0) continue;
      for (const auto* q = system.NodeBegin(c); q != system.NodeEnd(c); ++q) {
        const double value = Significant(q->value);
        if (q->col == i) t -= p->value * kRelaxation * d[c] * value;
        else if (q->col > i) t -= p->value * d[c] * value;
      }
    }
    if (!(t > 0.0) || !std::isfinite(t)) return i;
    d[i] = 1.0 / t;
  }
  return -1;
}

// y := (A + shift I) x, the rows shared by the team.
void Multiply(const LinearSystem& system, PlaneLoops& loops, const double* x, double* y, double shift = 0.0) {
  const Stencil s(system);
  // The coefficient towards a neighbour times its value, the value taken as zero for a
  // neighbour outside the rows (whose coupling is zero).
  auto coupled = [&](const double* upper, int row, int stride) {
    return upper[row] * (row + stride < s.rows ? x[row + stride] : 0.0);
  };
  auto coupled_below = [&](const double* upper, int row, int stride) {
    return row >= stride ? upper[row - stride] * x[row - stride] : 0.0;
  };
  loops.ForEachRun([&](int begin, int end) {
    for (int i = begin; i < std::min(end, s.cells); ++i)
      y[i] = (s.diag[i] + shift) * x[i] + coupled(s.ax, i, 1) + coupled_below(s.ax, i, 1) + coupled(s.ay, i, s.sy) +
             coupled_below(s.ay, i, s.sy) + coupled(s.az, i, s.sz) + coupled_below(s.az, i, s.sz);
    for (int i = std::max(begin, s.cells); i < end; ++i) y[i] = (s.diag[i] + shift) * x[i];
  });
  if (!system.HasNodeCouplings()) return;
  for (int i = 0; i < s.rows; ++i)
    for (const auto* p = system.NodeBegin(i); p != system.NodeEnd(i); ++p) y[i] += p->value * x[p->col];
}

// Calls visit(row) with the row of every cell without material (none when the system
// comes without a grid).
template <class Visit>
void ForEachCellWithoutMaterial(const Grid& grid, Visit visit) {
  if (!grid.Allocated()) return;
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j) {
      const std::int32_t* material = &grid.MAT[grid.At(1, j, k)];
      const int first = grid.CellNumber(1, j, k) - 1;
      for (int i = 0; i < grid.im; ++i)
        if (material[i] == 0) visit(first + i);
    }
}

// What the stop test measures against: the guard of the residual and the heat of the
// system's balance.
struct StopScales {
  double residual_limit = 0.0;  // in the norm of the preconditioner, squared
  double heat = 0.0;            // W
};

// The relative change of the solution alone lets a solve that starts near its result (a
// warm start) stop at once, however large its residual still is. So the stop test also
// asks the residual, in the norm of the preconditioner, to have fallen below the
// residual the heat sources drive times a factor that scales with the criterion: the
// reduction a cold start needs, measured against the heat rather than against the fixed
// temperatures (the air), which any field near the ambient meets. A board without
// sources is driven by its ties alone: its reference is the residual of the best
// uniform temperature of the cells with material: a cell without material stays at 0
// on its own, and a uniform field that held it too would loosen the guard by as much as
// the ties lie above 0 (a board with cut-outs and no heat stopped short of the ambient
// it should match). A floor relative to the right-hand side keeps the guard
// within what the arithmetic can reach. Runs on the scaled system, with u and v as
// work vectors.
StopScales MeasureStopScales(const LinearSystem& system, const std::vector<int>& rows_without_material,
                             PlaneLoops& loops, const double* scale, double eqc, double* u, double* v) {
  const int n = system.Rows();
  const double* rhs = system.RHS.data();
  StopScales stop;
  double reference = 0.0, rhs_squares = 0.0;
  for (int i = 0; i < n; ++i) rhs_squares += (scale[i] * rhs[i]) * (scale[i] * rhs[i]);
  if (!system.Sources().empty()) {
    loops.ForEachRow([u](int i) { u[i] = 0.0; });
    for (const LinearSystem::Source& source : system.Sources()) {
      u[source.row] += scale[source.row] * source.heat;
      stop.heat += std::fabs(source.heat);
    }
    loops.ForwardSweep(u, nullptr, nullptr, u);
    for (int i = 0; i < n; ++i) reference += u[i] * u[i];
  } else {
    // v := S A 1 over the cells with material, the scaled row sums (what each row exchanges with the ties per kelvin),
    // and the mean temperature of the ties, b over A 1.
    loops.ForEachRow([u, scale](int i) { u[i] = 1.0 / scale[i]; });
    for (int row : rows_without_material) u[row] = 0.0;
    Multiply(system, loops, u, v, 2.0);
    double b = 0.0, ties = 0.0;
    for (int i = 0; i < n; ++i) {
      b += rhs[i];
      ties += v[i] / scale[i];
    }
    const double mean = ties > 0.0 ? b / ties : 0.0;
    // The heat the ties drive: half of what leaves and enters them at that mean.
    for (int i = 0; i < n; ++i) stop.heat += 0.5 * std::fabs(rhs[i] - mean * v[i] / scale[i]);
    loops.ForEachRow([u, scale, rhs](int i) { u[i] = scale[i] * rhs[i]; });
    loops.ForwardSweep(u, nullptr, nullptr, u);
    loops.ForwardSweep(v, nullptr, nullptr, v);
    double uv = 0.0, vv = 0.0;
    for (int i = 0; i < n; ++i) {
      uv += u[i] * v[i];
      vv += v[i] * v[i];
    }
    const double level = vv > 0.0 ? uv / vv : 0.0;
    for (int i = 0; i < n; ++i) reference += (u[i] - level * v[i]) * (u[i] - level * v[i]);
  }
  const double relative = kGuardFactor * eqc;
  stop.residual_limit = std::max(relative * relative * reference, kGuardFloor * kGuardFloor * rhs_squares);
  return stop;
}

// The sum of the residuals b - A x of all rows: the heat that enters the system and
// does not leave it, W. Rounding alone leaves a share of the magnitude of the terms
// (b and diag x) unbalanced.
struct HeatBalance {
  double imbalance = 0.0;
  double magnitude = 0.0;
  bool Closes(double share, double heat) const {
    return std::fabs(imbalance) <= std::max(share * heat, kRoundingShare * magnitude);
  }
};

// What the heat balance needs of the right-hand side, measured before the solve takes its
// storage over for the residual: its sum and the sum of its magnitudes.
struct RightHandSideSums {
  explicit RightHandSideSums(const LinearSystem& system) {
    for (int i = 0; i < system.Rows(); ++i) {
      sum += system.RHS[i];
      magnitude += std::fabs(system.RHS[i]);
    }
  }
  double sum = 0.0;
  double magnitude = 0.0;
};

// The heat balance of x, from the scaled system (whose diagonal holds K = diag - 2); t
// and w are work vectors.
HeatBalance MeasureHeatBalance(const LinearSystem& system, PlaneLoops& loops, const RightHandSideSums& rhs,
                               const double* scale, const double* x, double* t, double* w) {
  const int n = system.Rows();
  loops.ForEachRow([t, x, scale](int i) { t[i] = x[i] / scale[i]; });
  Multiply(system, loops, t, w, 2.0);
  double leaving = 0.0, magnitude = 0.0;
  for (int i = 0; i < n; ++i) {
    leaving += w[i] / scale[i];
    magnitude += (system.DIAG[i] + 2.0) * std::fabs(t[i]) / scale[i];
  }
  HeatBalance balance;
  balance.imbalance = rhs.sum - leaving;
  balance.magnitude = rhs.magnitude + magnitude;
  return balance;
}

// A cell without material stands alone with the equation T = 0, whatever a start field
// put there.
void ClearInactiveCells(const Grid& grid, std::vector<double>& x) {
  ForEachCellWithoutMaterial(grid, [&x](int row) { x[row] = 0.0; });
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
  for (int i = 0; i < n; ++i) rhs_sum += std::fabs(system.RHS[i]);
  if (rhs_sum == 0.0) {
    std::fill(x.begin(), x.end(), 0.0);
    outcome.status = kZeroRightHandSide;
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }
  // Of the grid the iteration needs only the cells without material, and only for a
  // board without heat sources; its tables give their memory to the work vectors.
  std::vector<int> rows_without_material;
  if (system.Sources().empty())
    ForEachCellWithoutMaterial(ctx.grid, [&](int row) { rows_without_material.push_back(row); });
  const CellTablesAsRuns cell_tables(ctx);
  MiccgWork& work = ctx.miccg;
  for (RowVector* vector : {&work.D, &work.P, &work.Q, &work.T}) vector->Assign(n);
  double* scale = work.D.data();
  double* p = work.P.data();
  double* w = work.Q.data();
  double* t = work.T.data();
  const Stencil stencil(system);
  PlaneLoops loops(system, SolveThreadsFor(stencil.planes, stencil.cells));

  const int bad_row = BuildPivots(system, loops, scale);
  if (bad_row >= 0) {
    StopWithMessage(ctx, 905,
                    {MessageStart("FE905") + "PIVOT OF ROW(" + FormatI(bad_row + 1, 10) + ") IS NOT POSITIVE"});
    MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
    log("*End MATRIX_MICCG_UNS");
    return outcome;
  }

  // The residual of the initial guess, on the system as assembled (held in w until the
  // right-hand side has been measured).
  const double* start = x.data();
  loops.ForEachRow([t, start](int i) { t[i] = start[i]; });
  log(kStartMultiply);
  Multiply(system, loops, t, w);
  log(kEndMultiply);
  const double* assembled_rhs = system.RHS.data();
  loops.ForEachRow([w, assembled_rhs](int i) { w[i] = assembled_rhs[i] - w[i]; });

  // From here on the system is the scaled one, with K in place of the diagonal.
  loops.ForEachRow([scale](int i) { scale[i] = std::sqrt(scale[i]); });
  loops.ForEachRun([&system, scale](int begin, int end) { system.ScaleRows(scale, begin, end); });
  system.ScaleNodeCouplings(scale);
  double* k_diagonal = system.DIAG.data();
  loops.ForEachRow([k_diagonal](int i) { k_diagonal[i] -= 2.0; });
  const StopScales stop = MeasureStopScales(system, rows_without_material, loops, scale, eqc, p, t);
  outcome.heat = stop.heat;
  loops.ForEachRow([p, t](int i) { p[i] = t[i] = 0.0; });

  // The residual takes the storage of the right-hand side over.
  const RightHandSideSums rhs_sums(system);
  work.R.Swap(system.RHS);
  double* r = work.R.data();
  loops.ForEachRow([r, w, scale](int i) { r[i] = w[i] * scale[i]; });
  log(kStartPrecondition);
  loops.ForwardSweep(r, nullptr, nullptr, r);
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
  HeatBalance balance;
  bool measured = false;
  const double* k = system.DIAG.data();
  // The residual the program is told of, relative to the first one (a solve that starts
  // at its result has none to tell).
  const double first_rho = rho;
  for (int it = 1; it <= itr; ++it) {
    outcome.iterations = it;
    log(kStartMultiply);
    loops.BackwardSweep(r, beta, p, t);
    const double pq = loops.ForwardSweep(p, k, t, w);
    log(kEndMultiply);
    log(kStartDot);
    log(kEndDot);
    const double alpha = rho / (pq + kNegligible);
    const PlaneLoops::UpdateSums sums = loops.Update(alpha, scale, t, w, x.data(), r);
    if (first_rho > 0.0 && ctx.callbacks)
      ctx.callbacks->Iterated(it, itr, std::sqrt(std::max(sums.residual, 0.0) / first_rho),
                              std::sqrt(std::max(stop.residual_limit, 0.0) / first_rho));
    if (sums.old_squares != 0.0) {
      outcome.error = std::sqrt(sums.change_squares / sums.old_squares);
      // The heat balance is checked last: it costs a product.
      if (outcome.error <= eqc && sums.residual <= stop.residual_limit) {
        balance = MeasureHeatBalance(system, loops, rhs_sums, scale, x.data(), t, w);
        measured = true;
        if (balance.Closes(eqc, outcome.heat)) break;
        measured = false;
      }
    }
    log(kStartPrecondition);
    log(kEndPrecondition);
    log(kStartDot);
    log(kEndDot);
    beta = sums.residual / (rho + kNegligible);
    rho = sums.residual;
    if (it == itr) outcome.status = kNotConverged;
  }
  if (!measured) balance = MeasureHeatBalance(system, loops, rhs_sums, scale, x.data(), t, w);
  outcome.imbalance = balance.imbalance;
  outcome.balanced = balance.Closes(std::max(kImbalanceShare, eqc), outcome.heat);
  MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
  log("*End MATRIX_MICCG_UNS");
  return outcome;
}

void MATRIX_MICCG_UNS_WORK_DEALOC(SolverContext& ctx) {
  ctx.callbacks->Log("*Start MATRIX_MICCG_UNS_WORK_DEALOC");
  WriteTrace(ctx, "MATRIX_MICCG_UNS_WORK_DEALOC");
  MiccgWork& work = ctx.miccg;
  for (RowVector* vector : {&work.D, &work.P, &work.Q, &work.R, &work.T}) vector->Release();
  ctx.callbacks->Log("*End MATRIX_MICCG_UNS_WORK_DEALOC");
}
void MATRIX_SOLVING(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.callbacks->Log("*Start MATRIX_SOLVING");
  WriteTrace(ctx, "MATRIX_SOLVING");
  ctx.matrix.FinishNodeCouplings();
  CHECK_HEAT_PATHS(ctx);
  if (ctx.Stopped()) return;
  std::fill(ctx.VAR.begin(), ctx.VAR.end(), 0.0);
  ctx.callbacks->InitField(ctx.grid.MAT.data(), ctx.VAR.data(), ctx.row_count);
  ClearInactiveCells(ctx.grid, ctx.VAR);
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
  if (solve.status == kNotConverged) Warn(ctx, {MessageStart("WN901") + "ITERATION LIMIT REACHED BEFORE CONVERGENCE"});
  bool finite = true;
  for (double value : ctx.VAR) finite = finite && std::isfinite(value);
  if (!finite) StopWithMessage(ctx, 907, {MessageStart("FE907") + "THE SOLUTION IS NOT A NUMBER"});
  // What the check before the solve cannot see (a group tied to the outside by next to
  // nothing, an iteration that broke down) shows in the heat balance of the solution.
  if (solve.status != kZeroRightHandSide && !solve.balanced)
    StopWithMessage(ctx, 909,
                    {MessageStart("FE909") + "THE HEAT BALANCE OF THE SOLUTION DOES NOT CLOSE:",
                     "        " + FormatE(solve.imbalance, 12, 4) + " W OF" + FormatE(solve.heat, 12, 4) +
                         " W STAY IN THE SYSTEM"});
  ctx.callbacks->Log("*End MATRIX_SOLVING");
}
