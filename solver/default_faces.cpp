// The four default regions receive the part faces that no heat-transfer condition covers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "solver/context.h"
#include "solver/phase_shares.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// Codes of the default regions (their numbers).
enum FaceCode : std::uint8_t { kNotDefault = 0, kBoundary = 1, kFluid = 2, kSolids = 3, kSame = 4 };

// A face array of one axis: (IM+1) x JM x KM for x faces and so on, laid out in the order
// the default regions list the faces (x faces by i, k, j; y faces by j, k, i; z faces by
// k, j, i; the last fastest), so that their walk reads the array straight through.
struct FaceCodes {
  int axis = 0;  // 0 x, 1 y, 2 z
  int ni = 0, nj = 0, nk = 0;
  std::vector<std::uint8_t> codes;
  void Assign(int face_axis, int i, int j, int k) {
    axis = face_axis, ni = i, nj = j, nk = k;
    codes.assign(static_cast<std::size_t>(i) * j * k, kNotDefault);
  }
  bool Contains(int i, int j, int k) const { return i >= 1 && i <= ni && j >= 1 && j <= nj && k >= 1 && k <= nk; }
  std::size_t Index(int i, int j, int k) const {
    const std::size_t i0 = i - 1, j0 = j - 1, k0 = k - 1;
    if (axis == 0) return (i0 * nk + k0) * nj + j0;
    if (axis == 1) return (j0 * nk + k0) * ni + i0;
    return (k0 * nj + j0) * ni + i0;
  }
  std::uint8_t& At(int i, int j, int k) { return codes[Index(i, j, k)]; }
  // The (i, j, k) of the face at an index.
  RegionEntry Entry(std::size_t index) const {
    const std::size_t fast_length = LineLength(), middle_length = axis == 2 ? nj : nk;
    const int fast = static_cast<int>(index % fast_length) + 1;
    index /= fast_length;
    const int middle = static_cast<int>(index % middle_length) + 1;
    const int slow = static_cast<int>(index / middle_length) + 1;
    if (axis == 0) return {slow, fast, middle, 1};
    if (axis == 1) return {fast, slow, middle, 2};
    return {fast, middle, slow, 3};
  }
  // The axis (0..2) of the cells along which the array's fastest index runs.
  int FastAxis() const { return axis == 0 ? 1 : 0; }
  // The length of a line of the fastest index.
  int LineLength() const { return axis == 0 ? nj : ni; }
};

std::uint8_t Classify(int mat_a, int mat_b, int part_a, int part_b, int fluids) {
  if (mat_a == 0 && mat_b == 0) return kNotDefault;
  if (part_a == part_b) return kNotDefault;
  if (mat_a == 0 || mat_b == 0) return kBoundary;
  if (mat_a == mat_b) return kSame;
  if (mat_a > fluids && mat_b > fluids) return kSolids;
  return kFluid;
}

// Classifies the faces of the face planes k0 <= k < k1 (z-face planes up to KM + 1) of
// every axis. The cells are read line by line along i.
void ClassifyPlanes(const SolverContext& ctx, FaceCodes (&faces)[3], int k0, int k1) {
  const Grid& grid = ctx.grid;
  const int fluids = ctx.materials.fluid_count;
  const std::ptrdiff_t steps[3] = {1, grid.im + 2, static_cast<std::ptrdiff_t>(grid.im + 2) * (grid.jm + 2)};
  for (int axis = 0; axis < 3; ++axis) {
    FaceCodes& f = faces[axis];
    for (int k = k0; k < std::min(k1, f.nk + 1); ++k)
      for (int j = 1; j <= f.nj; ++j) {
        const std::int32_t* mat_b = &grid.MAT[grid.At(0, j, k)];
        const std::int32_t* part_b = &grid.MPA[grid.At(0, j, k)];
        const std::int32_t* mat_a = mat_b - steps[axis];
        const std::int32_t* part_a = part_b - steps[axis];
        for (int i = 1; i <= f.ni; ++i) f.At(i, j, k) = Classify(mat_a[i], mat_b[i], part_a[i], part_b[i], fluids);
      }
  }
}

// Calls visit(code, first, count) for every run of faces of one code that follow one
// another along the array's fastest index, in the order of the array.
template <class Visit>
void ForEachDefaultRun(const FaceCodes& f, Visit visit) {
  const std::uint8_t* codes = f.codes.data();
  const std::size_t size = f.codes.size(), line = static_cast<std::size_t>(f.LineLength());
  std::size_t at = 0;
  while (at < size) {
    // Most faces belong to no default region: eight of them are passed at once.
    std::uint64_t eight = 0;
    if (at + 8 <= size && (std::memcpy(&eight, codes + at, 8), eight == 0)) {
      at += 8;
      continue;
    }
    const std::uint8_t code = codes[at];
    if (code == kNotDefault) {
      ++at;
      continue;
    }
    const std::size_t line_end = (at / line + 1) * line;
    std::size_t end = at + 1;
    while (end < line_end && codes[end] == code) ++end;
    visit(code, f.Entry(at), end - at);
    at = end;
  }
}

}  // namespace

void BUILD_DEFAULT_REGION_FACES(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  const Grid& grid = ctx.grid;
  FaceCodes faces[3];
  faces[0].Assign(0, grid.im + 1, grid.jm, grid.km);
  faces[1].Assign(1, grid.im, grid.jm + 1, grid.km);
  faces[2].Assign(2, grid.im, grid.jm, grid.km + 1);
  const int shares = PhaseThreads(ctx);
  RunShares(shares, [&](int share, bool) {
    const int planes = grid.km + 1;
    ClassifyPlanes(ctx, faces, 1 + static_cast<int>(ShareStart(planes, share, shares)),
                   1 + static_cast<int>(ShareStart(planes, share + 1, shares)));
  });
  if (ctx.aent.opened) {
    for (const AentGroup& group : ctx.aent.groups)
      for (int number : group.regions) {
        const Region& region = RegionAt(ctx, number);
        if (region.type != kAreaRegion || region.name.compare(0, 4, "@UND") == 0) continue;
        for (const RegionEntry& e : region.entries) {
          const int axis = e[3] < 0 ? -e[3] : e[3];
          if (axis < 1 || axis > 3 || !faces[axis - 1].Contains(e[0], e[1], e[2])) continue;
          faces[axis - 1].At(e[0], e[1], e[2]) = kNotDefault;
        }
      }
  }
  for (int code = 1; code <= kDefaultRegionCount; ++code) {
    Region& region = RegionAt(ctx, code);
    region.type = kAreaRegion;
    region.entries.Release();
  }
  for (const FaceCodes& f : faces)
    ForEachDefaultRun(f, [&](int code, const RegionEntry& first, std::size_t count) {
      RegionAt(ctx, code).entries.PushRun(first, f.FastAxis(), count);
    });
  // The faces of a surface follow one another as runs, which take a few bytes per line of
  // faces; the lists grew by doubling and are held at their size through the solve.
  for (int code = 1; code <= kDefaultRegionCount; ++code) RegionAt(ctx, code).entries.shrink_to_fit();
}
