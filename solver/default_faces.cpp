// The four default regions receive the part faces that no heat-transfer condition covers.
#include <cstdint>
#include <vector>

#include "solver/context.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// Codes of the default regions (their numbers).
enum FaceCode : std::uint8_t { kNotDefault = 0, kBoundary = 1, kFluid = 2, kSolids = 3, kSame = 4 };

// A face array of one axis: (IM+1) x JM x KM for x faces and so on, i fastest.
struct FaceCodes {
  int ni = 0, nj = 0, nk = 0;
  std::vector<std::uint8_t> codes;
  void Assign(int i, int j, int k) {
    ni = i, nj = j, nk = k;
    codes.assign(static_cast<std::size_t>(i) * j * k, kNotDefault);
  }
  bool Contains(int i, int j, int k) const { return i >= 1 && i <= ni && j >= 1 && j <= nj && k >= 1 && k <= nk; }
  std::uint8_t& At(int i, int j, int k) {
    return codes[(static_cast<std::size_t>(k - 1) * nj + (j - 1)) * ni + (i - 1)];
  }
};

std::uint8_t Classify(const SolverContext& ctx, std::size_t a, std::size_t b) {
  const Grid& grid = ctx.grid;
  const int mat_a = grid.MAT[a], mat_b = grid.MAT[b];
  if (mat_a == 0 && mat_b == 0) return kNotDefault;
  if (grid.MPA[a] == grid.MPA[b]) return kNotDefault;
  if (mat_a == 0 || mat_b == 0) return kBoundary;
  if (mat_a == mat_b) return kSame;
  const int fluids = ctx.materials.fluid_count;
  if (mat_a > fluids && mat_b > fluids) return kSolids;
  return kFluid;
}

// Calls visit(code, i, j, k, axis) for every face of a default region: x faces by i
// (outermost), k, j; y faces by j, k, i; z faces by k, j, i.
template <class Visit>
void ForEachDefaultFace(FaceCodes (&faces)[3], Visit visit) {
  for (int i = 1; i <= faces[0].ni; ++i)
    for (int k = 1; k <= faces[0].nk; ++k)
      for (int j = 1; j <= faces[0].nj; ++j)
        if (const int code = faces[0].At(i, j, k)) visit(code, i, j, k, 1);
  for (int j = 1; j <= faces[1].nj; ++j)
    for (int k = 1; k <= faces[1].nk; ++k)
      for (int i = 1; i <= faces[1].ni; ++i)
        if (const int code = faces[1].At(i, j, k)) visit(code, i, j, k, 2);
  for (int k = 1; k <= faces[2].nk; ++k)
    for (int j = 1; j <= faces[2].nj; ++j)
      for (int i = 1; i <= faces[2].ni; ++i)
        if (const int code = faces[2].At(i, j, k)) visit(code, i, j, k, 3);
}

}  // namespace

void BUILD_DEFAULT_REGION_FACES(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  const Grid& grid = ctx.grid;
  FaceCodes faces[3];
  faces[0].Assign(grid.im + 1, grid.jm, grid.km);
  faces[1].Assign(grid.im, grid.jm + 1, grid.km);
  faces[2].Assign(grid.im, grid.jm, grid.km + 1);
  for (int axis = 0; axis < 3; ++axis) {
    FaceCodes& f = faces[axis];
    const int di = axis == 0, dj = axis == 1, dk = axis == 2;
    for (int k = 1; k <= f.nk; ++k)
      for (int j = 1; j <= f.nj; ++j)
        for (int i = 1; i <= f.ni; ++i)
          f.At(i, j, k) = Classify(ctx, grid.At(i - di, j - dj, k - dk), grid.At(i, j, k));
  }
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
  ForEachDefaultFace(faces, [&](int code, int i, int j, int k, int axis) {
    RegionAt(ctx, code).entries.push_back({i, j, k, axis});
  });
  // The faces of a surface follow one another as runs, which take a few bytes per line of
  // faces; the lists grew by doubling and are held at their size through the solve.
  for (int code = 1; code <= kDefaultRegionCount; ++code) RegionAt(ctx, code).entries.shrink_to_fit();
}
