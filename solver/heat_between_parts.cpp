/*
 * Sums the heat that passes through the walls between parts and lists it part by part.
 * ForEachWallFace turns condition faces into WallFace records, NeighboursOfParts books each record
 * for the parts on both sides, and ListNeighbours prints the outcome. HBAL_BTW_PARTS_EXEC needs
 * the solved temperatures and leaves its table in ctx.results.neighbours, where it stays until
 * HBAL_BTW_PARTS2_DEALOC.
 */
#include "solver/heat_between_parts.h"

#include <algorithm>
#include <map>

#include "solver/context.h"
#include "solver/condition_faces.h"
#include "solver/listing.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

// Running totals of one part against one neighbour. Gains and losses are kept apart, both as
// positive numbers: faces that receive 5 and -2 give in = 5 and out = 2.
struct NeighbourSums {
  double area = 0.0, in = 0.0, out = 0.0;
  double highest = 0.0, lowest = 0.0, area_temperature = 0.0;
  bool has_wall = false;

  void Add(double face_area, double received, double wall) {
    area += face_area;
    if (received > 0.0) in += received;
    if (received < 0.0) out -= received;
    // The first wall replaces the initial 0, which would otherwise stay as the lowest value of
    // walls that are all warmer than 0.
    highest = has_wall ? std::max(highest, wall) : wall;
    lowest = has_wall ? std::min(lowest, wall) : wall;
    has_wall = true;
    area_temperature += face_area * wall;
  }
};

void ListNeighbours(SolverContext& ctx) {
  ctx.list.Line(" ");
  ctx.list.Line("  HEAT FLUX BETWEEN PARTS BY WALL HEAT TRANSFER");
  for (int p = 1; p <= ctx.parts.count; ++p) {
    const std::vector<WallNeighbour>& neighbours = ctx.results.neighbours[p];
    if (neighbours.empty()) continue;
    ctx.list.Line("    " + PartLabel(ctx, p));
    ctx.list.Line("                IN         OUT         DIF        AREA  CORRESPONDING PARTS");
    double in = 0.0, out = 0.0, area = 0.0;
    for (const WallNeighbour& n : neighbours) {
      ctx.list.Line("      " + FormatE(n.in, 12, 4) + FormatE(n.out, 12, 4) + FormatE(n.in - n.out, 12, 4) +
                    FormatE(n.area, 12, 4) + "  " + PartLabel(ctx, n.part));
      in += n.in;
      out += n.out;
      area += n.area;
    }
    ctx.list.Line("      " + FormatE(in, 12, 4) + FormatE(out, 12, 4) + FormatE(in - out, 12, 4) +
                  FormatE(area, 12, 4) + "  (TOTAL)");
  }
}

}  // namespace

std::string PartLabel(const SolverContext& ctx, int part) {
  // Part 0 can appear as a neighbour and takes material 0. The part number must lie within the
  // table, which NeighboursOfParts ensures for the numbers it stores.
  const int material = part >= 1 ? ctx.parts.materials[part] : 0;
  return ListedName(ctx.parts.names[part]) + "[" + ListedName(ctx.materials.names[material]) + "]";
}

namespace {

// Calls visit(face) for every wall face in the order of the condition faces.
template <class Visit>
void ForEachWallFace(SolverContext& ctx, Visit visit) {
  const Grid& grid = ctx.grid;
  ForEachConditionFace(ctx, [&](const AentGroup& group, int node_row, const RegionEntry&, const FaceGeometry& face) {
    const int part_a = grid.MPA[grid.At(face.first.i, face.first.j, face.first.k)];
    const int part_b = grid.MPA[grid.At(face.second.i, face.second.j, face.second.k)];
    const bool material_a = face.first.material >= 1, material_b = face.second.material >= 1;
    // Two sides with material of one part are no wall; a side without material always is.
    if (material_a && material_b && part_a == part_b) return;
    const FaceFlux flux = ConditionFaceFlux(ctx, group, node_row, face);
    const double heat = flux.q * face.area;  // from side a to side b
    // The heat of a WallFace is what its first part receives, and the side with material goes
    // first. With q = 200 over 0.01 m2, heat is 2: side a receives -2, or, when a has no material,
    // b is put first and receives 2.
    if (material_a) visit(WallFace{part_a, part_b, face.area, -heat, flux.first_surface, flux.second_surface});
    else visit(WallFace{part_b, part_a, face.area, heat, flux.second_surface, flux.first_surface});
  });
}

}  // namespace

std::vector<std::vector<WallNeighbour>> NeighboursOfParts(SolverContext& ctx) {
  const int parts = ctx.parts.count;
  auto in_table = [&](int part) { return part >= 0 && part <= parts; };
  std::vector<std::map<int, NeighbourSums>> sums(parts + 1);
  std::vector<bool> carries_heat(parts + 1, false);
  ForEachWallFace(ctx, [&](const WallFace& f) {
    // Part numbers index sums directly, so a face with a number outside 0 to count is left out on
    // both sides.
    if (!in_table(f.part1) || !in_table(f.part2)) return;
    sums[f.part1][f.part2].Add(f.area, f.heat, f.wall1);
    carries_heat[f.part1] = carries_heat[f.part1] || f.heat != 0.0;
    // A face with the same part on both sides is booked once.
    if (f.part2 == f.part1) return;
    // The same face seen from the other part: what one receives the other gives, so the sign turns
    // and the wall temperature is that of the second side.
    sums[f.part2][f.part1].Add(f.area, -f.heat, f.wall2);
    carries_heat[f.part2] = carries_heat[f.part2] || f.heat != 0.0;
  });
  std::vector<std::vector<WallNeighbour>> neighbours(parts + 1);
  for (int p = 1; p <= parts; ++p) {
    // A part is dropped only if none of its faces carries heat; gains and losses that cancel still
    // count. Once kept, it also lists its neighbours with zero heat, in rising part number as the
    // map orders them.
    if (!carries_heat[p]) continue;
    for (const auto& [n, s] : sums[p]) {
      if (s.area <= 0.0) continue;
      // The mean wall temperature is weighted by area: 0.01 m2 at 60 and 0.03 m2 at 40 give 1.8 /
      // 0.04 = 45.
      neighbours[p].push_back({n, s.area, {s.highest, s.lowest, s.area_temperature / s.area}, s.in, s.out});
    }
  }
  return neighbours;
}

void HBAL_BTW_PARTS_EXEC(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "HBAL_BTW_PARTS_EXEC");
  // This trace and the closing one only mark the phase in the trace output; the table is built by
  // NeighboursOfParts.
  if (ctx.aent.opened) WriteTrace(ctx, "HBAL_BTW_PARTS_ALOC");
  WriteTrace(ctx, "HBAL_BTW_PARTS_AENT");
  ctx.results.neighbours = NeighboursOfParts(ctx);
  ListNeighbours(ctx);
  if (ctx.aent.opened) WriteTrace(ctx, "HBAL_BTW_PARTS1_DEALOC");
}

void HBAL_BTW_PARTS2_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "HBAL_BTW_PARTS2_DEALOC");
  // Must run after the last reader of the neighbour table, since the swap frees it at once.
  std::vector<std::vector<WallNeighbour>>().swap(ctx.results.neighbours);
}
