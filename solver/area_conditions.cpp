// Heat exchange across the faces of the area regions of the condition groups, added to
// the conduction matrix. A board has hundreds of thousands of such faces, walked twice
// per group: first the conduction across each is cut, then a conduction or heat-transfer
// group couples it again. What each face gives the matrix (its cells and coefficient,
// which take most of the time) is worked out in blocks shared among the solve's threads;
// the calling thread adds each block to the matrix in the order of the faces, so the
// matrix is the same whatever the number of threads.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "solver/context.h"
#include "solver/faces.h"
#include "solver/messages.h"
#include "solver/phase_shares.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// What the matrix takes from one face entry in one of the walks.
struct FaceStep {
  enum What : std::uint8_t { kNothing, kCut, kCoupleBoth, kCoupleOne };
  int first_row = -1, second_row = -1;  // kCoupleOne: first_row is the side with material
  double g = 0.0;
  std::uint8_t axis = 0;  // 1 x, 2 y, 3 z
  What what = kNothing;
};

// The cut needs the two cells of the face only, found as FACE_NEIGHBOUR_GEOMETRY finds
// them, without their widths and conductivities.
FaceStep CutStep(const SolverContext& ctx, const RegionEntry& entry) {
  FaceStep step;
  const int d = entry[3];
  if (d == 0 || d < -3 || d > 3) return step;
  const Grid& grid = ctx.grid;
  const int axis = d < 0 ? -d : d;
  int lower[3] = {entry[0], entry[1], entry[2]};
  lower[axis - 1] -= 1;
  // A side's row, or -1 for a frame cell, when it has material; else nothing is cut.
  auto row_with_material = [&grid](int i, int j, int k, int& row) {
    if (grid.MAT[grid.At(i, j, k)] < 1) return false;
    const bool inside = i >= 1 && i <= grid.im && j >= 1 && j <= grid.jm && k >= 1 && k <= grid.km;
    row = inside ? grid.CellNumber(i, j, k) - 1 : -1;
    return true;
  };
  int upper_row = -1, lower_row = -1;
  if (!row_with_material(entry[0], entry[1], entry[2], upper_row) ||
      !row_with_material(lower[0], lower[1], lower[2], lower_row))
    return step;
  step.what = FaceStep::kCut;
  step.axis = static_cast<std::uint8_t>(axis);
  step.first_row = d > 0 ? upper_row : lower_row;
  step.second_row = d > 0 ? lower_row : upper_row;
  return step;
}

// A conduction or heat-transfer group has a rule for every face: its coefficient stops
// nothing.
FaceStep CoupleStep(const SolverContext& ctx, const AentGroup& group, const RegionEntry& entry) {
  const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
  FaceStep step;
  if (face.flag != 0) return step;
  step.g = FACE_CONDITION_COEFFICIENT(const_cast<SolverContext&>(ctx), group, face);
  step.axis = static_cast<std::uint8_t>(face.axis);
  const bool first = face.first.material >= 1, second = face.second.material >= 1;
  step.what = first && second ? FaceStep::kCoupleBoth : FaceStep::kCoupleOne;
  step.first_row = first ? face.first.row : face.second.row;
  step.second_row = face.second.row;
  return step;
}

void ApplyStep(LinearSystem& matrix, double temperature, const FaceStep& step) {
  switch (step.what) {
    case FaceStep::kNothing: return;
    case FaceStep::kCut: {
      // The conduction coupling moves into the two diagonals, so the face conducts
      // nothing until a condition couples it again.
      const int low = std::min(step.first_row, step.second_row);
      const int high = std::max(step.first_row, step.second_row);
      double& coefficient = matrix.Upper(step.axis - 1, low);
      matrix.DIAG[low] += coefficient;
      matrix.DIAG[high] += coefficient;
      coefficient = 0.0;
      return;
    }
    case FaceStep::kCoupleBoth:
      matrix.DIAG[step.first_row] += step.g;
      matrix.DIAG[step.second_row] += step.g;
      matrix.Upper(step.axis - 1, std::min(step.first_row, step.second_row)) -= step.g;
      return;
    case FaceStep::kCoupleOne:
      matrix.DIAG[step.first_row] += step.g;
      matrix.RHS[step.first_row] += step.g * temperature;
      if (step.g > 0.0) matrix.MarkTied(step.first_row);
      return;
  }
}

bool CouplesFaces(const AentGroup& group) { return group.ltype == kConduction || group.ltype == kTransfer2; }

const RegionEntries kNoEntries;

// A walk over the entries of a group's area regions, in list order, that can jump ahead.
class GroupWalk {
 public:
  GroupWalk(const SolverContext& ctx, const std::vector<int>& regions)
      : ctx_(&ctx), regions_(&regions), at_(kNoEntries.begin()) {
    Settle();
  }
  // Moves count entries ahead (or to the end).
  void Skip(std::size_t count) {
    while (count > 0 && left_ > 0) {
      const std::size_t n = std::min(count, left_);
      at_.Skip(n);
      left_ -= n;
      count -= n;
      if (left_ == 0) Next();
    }
  }
  // Calls visit(entry, node_region) for up to count next entries, node_region telling
  // whether the region is that of a thermal-circuit node; returns how many there were.
  template <class Visit>
  std::size_t Take(std::size_t count, Visit visit) {
    std::size_t taken = 0;
    while (taken < count && left_ > 0) {
      visit(*at_, node_region_);
      ++at_;
      ++taken;
      if (--left_ == 0) Next();
    }
    return taken;
  }

 private:
  void Next() {
    ++index_;
    Settle();
  }
  // Stops at the first region from index_ on with entries to walk.
  void Settle() {
    for (; index_ < regions_->size(); ++index_) {
      const int number = (*regions_)[index_];
      const Region& region = RegionAt(*ctx_, number);
      if (region.type != kAreaRegion || region.entries.empty()) continue;
      at_ = region.entries.begin();
      left_ = region.entries.size();
      node_region_ = FIND_TCMDL_NODE(*ctx_, number).row != 0;
      return;
    }
    left_ = 0;
  }

  const SolverContext* ctx_;
  const std::vector<int>* regions_;
  std::size_t index_ = 0;
  RegionEntries::const_iterator at_;
  std::size_t left_ = 0;
  bool node_region_ = false;
};

std::size_t AreaEntryCount(const SolverContext& ctx, const AentGroup& group) {
  std::size_t count = 0;
  for (int number : group.regions) {
    const Region& region = RegionAt(ctx, number);
    if (region.type == kAreaRegion) count += region.entries.size();
  }
  return count;
}

// One walk over a group's faces: the walks follow one another, each group's cut, then
// its coupling.
struct Walk {
  const AentGroup* group;
  bool couple;
  std::size_t start, count;  // position of its first step among all, and its steps
};

std::vector<Walk> Walks(const SolverContext& ctx) {
  std::vector<Walk> walks;
  std::size_t start = 0;
  for (const AentGroup& group : ctx.aent.groups) {
    const std::size_t count = AreaEntryCount(ctx, group);
    walks.push_back({&group, false, start, count});
    start += count;
    if (!CouplesFaces(group)) continue;
    walks.push_back({&group, true, start, count});
    start += count;
  }
  return walks;
}

// Calls visit(walk, from, to) for the part of every walk among the steps from `from` to
// `to`, positions within the walk.
template <class Visit>
void ForEachWalkPart(const std::vector<Walk>& walks, std::size_t from, std::size_t to, Visit visit) {
  for (const Walk& walk : walks) {
    const std::size_t low = std::max(from, walk.start), high = std::min(to, walk.start + walk.count);
    if (low < high) visit(walk, low - walk.start, high - walk.start);
  }
}

// What an entry of the walk gives the matrix. Faces of a thermal-circuit node's region
// exchange heat with the node instead of by the group's coupling.
FaceStep StepOf(const SolverContext& ctx, const Walk& walk, const RegionEntry& entry, bool node_region) {
  if (!walk.couple) return CutStep(ctx, entry);
  return node_region ? FaceStep() : CoupleStep(ctx, *walk.group, entry);
}

// A step kept in a block of doubles, as its bytes.
constexpr std::size_t kDoublesPerStep = 3;
static_assert(sizeof(FaceStep) == kDoublesPerStep * sizeof(double), "a step fills three doubles");
static_assert(std::is_trivially_copyable<FaceStep>::value, "a step is kept as its bytes");

void StoreStep(const FaceStep& step, double* at) { std::memcpy(at, &step, sizeof step); }
FaceStep LoadStep(const double* at) {
  FaceStep step;
  std::memcpy(static_cast<void*>(&step), at, sizeof step);
  return step;
}

// The steps from `from` to `to`, into out.
void WorkOutSteps(const SolverContext& ctx, const std::vector<Walk>& walks, std::size_t from, std::size_t to,
                  double* out) {
  ForEachWalkPart(walks, from, to, [&](const Walk& walk, std::size_t low, std::size_t high) {
    GroupWalk entries(ctx, walk.group->regions);
    entries.Skip(low);
    entries.Take(high - low, [&](const RegionEntry& entry, bool node_region) {
      StoreStep(StepOf(ctx, walk, entry, node_region), out);
      out += kDoublesPerStep;
    });
  });
}

// Steps the threads work out in pieces of kPiece, taking turns.
constexpr std::size_t kPiece = 1 << 11;

}  // namespace

void RGAENT(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.aent.opened) return;
  WriteTrace(ctx, "RGAENT");
  const std::vector<Walk> walks = Walks(ctx);
  const std::size_t total = walks.empty() ? 0 : walks.back().start + walks.back().count;
  const int shares = PhaseThreads(ctx);
  if (shares == 1) {
    // Each step is added as soon as it is worked out: no block to hold them.
    for (const Walk& walk : walks) {
      GroupWalk entries(ctx, walk.group->regions);
      entries.Take(walk.count, [&](const RegionEntry& entry, bool node_region) {
        ApplyStep(ctx.matrix, walk.group->TCOR, StepOf(ctx, walk, entry, node_region));
      });
      if (ctx.Stopped()) return;
    }
    return;
  }
  // The blocks lie in the unknowns, which are set only for the solve (zero until then): a
  // block of its own, once freed, would raise the size from which the C library maps
  // blocks apart, and later blocks up to that size would stay in the heap. The other
  // threads take no memory.
  std::vector<double>& unknowns = ctx.VAR;
  const std::size_t room = unknowns.size() / kDoublesPerStep;
  // As many steps per round as the unknowns hold: the threads are started anew for each
  // round, and on a busy machine a thread may wait for a core before it starts.
  const std::size_t round = std::max<std::size_t>(room, 1);
  std::vector<double> own_block;
  double* block = unknowns.data();
  if (room == 0) {
    own_block.resize(kDoublesPerStep);
    block = own_block.data();
  }
  for (std::size_t from = 0; from < total; from += round) {
    const std::size_t to = std::min(total, from + round);
    // The shares take turns by pieces: a cut costs less than a coupling, and a share of
    // one block could hold the cuts of a group, the next its couplings.
    RunShares(shares, [&](int share, bool) {
      for (std::size_t low = from + share * kPiece; low < to; low += shares * kPiece)
        WorkOutSteps(ctx, walks, low, std::min(to, low + kPiece), block + (low - from) * kDoublesPerStep);
    });
    ForEachWalkPart(walks, from, to, [&](const Walk& walk, std::size_t low, std::size_t high) {
      const double* at = block + (walk.start + low - from) * kDoublesPerStep;
      for (std::size_t n = low; n < high; ++n, at += kDoublesPerStep)
        ApplyStep(ctx.matrix, walk.group->TCOR, LoadStep(at));
    });
    if (ctx.Stopped()) break;
  }
  // The unknowns are left as they were found.
  std::fill_n(unknowns.begin(), std::min(total, round) * kDoublesPerStep, 0.0);
}
