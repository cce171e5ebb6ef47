/*
 * Answers questions about the input straight from the solver context, which it holds by reference:
 * the context must outlive the view, and later changes to it show in the answers. The exception is
 * the pair of region tables, built by the first ConditionOf that finds its region and kept from
 * then on. The per-part sums return one slot per part number, with slot 0 for no part, and skip
 * numbers outside the table.
 */
#include "solver/input_view.h"

#include "solver/context.h"
#include "solver/regions.h"

SolverInputView::SolverInputView(const SolverContext& context) : ctx_(context) {}

int SolverInputView::CellsX() const { return ctx_.grid.im; }
int SolverInputView::CellsY() const { return ctx_.grid.jm; }
int SolverInputView::CellsZ() const { return ctx_.grid.km; }

int SolverInputView::PartOf(int i, int j, int k) const { return ctx_.grid.MPA[ctx_.grid.At(i, j, k)]; }
int SolverInputView::MaterialOf(int i, int j, int k) const { return ctx_.grid.MAT[ctx_.grid.At(i, j, k)]; }

std::vector<long long> SolverInputView::CellsOfParts() const {
  const Grid& grid = ctx_.grid;
  // A negative part count is taken as 0, which still leaves the slot for cells of no part.
  std::vector<long long> cells(static_cast<std::size_t>(std::max(ctx_.parts.count, 0)) + 1, 0);
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j) {
      // Relies on the cells of a line along x lying next to each other in MPA; line[0] is cell i =
      // 1.
      const std::int32_t* line = &grid.MPA[grid.At(1, j, k)];
      for (int i = 0; i < grid.im; ++i) {
        const std::int32_t part = line[i];
        // A part beyond the table is the solver's own fault to tell (FE902).
        if (part >= 0 && static_cast<std::size_t>(part) < cells.size()) ++cells[part];
      }
    }
  return cells;
}

int SolverInputView::PartCount() const { return ctx_.parts.count; }

const std::string& SolverInputView::PartName(int part) const {
  // A reference is returned, so the empty name needs an object that outlives the call.
  static const std::string none;
  if (part < 0 || part >= static_cast<int>(ctx_.parts.names.size())) return none;
  return ctx_.parts.names[part];
}

int SolverInputView::PartMaterial(int part) const {
  // Part 0 gives 0 as well, the same answer as a number beyond the table.
  if (part < 1 || part >= static_cast<int>(ctx_.parts.materials.size())) return 0;
  return ctx_.parts.materials[part];
}

int SolverInputView::MaterialCount() const { return ctx_.materials.count; }

bool SolverInputView::PerCellMaterial(int material) const {
  // The range is tested first, so that kinds is not read outside its entries.
  return material >= 1 && material <= ctx_.materials.count && ctx_.materials.kinds[material] == kFileMaterial;
}

std::array<double, 3> SolverInputView::MaterialConductivity(int material) const {
  if (material < 1 || material > ctx_.materials.count || PerCellMaterial(material)) return {0, 0, 0};
  return ctx_.materials.conductivity[material];
}

std::array<double, 3> SolverInputView::CellConductivity(int i, int j, int k) const {
  const int material = MaterialOf(i, j, k);
  if (!PerCellMaterial(material)) return MaterialConductivity(material);
  // Three values per cell, with cells numbered from 1: cell 1 has entries 0 to 2 and cell 5 has 12
  // to 14. A table too short for the cell gives zeros.
  const std::size_t at = 3 * static_cast<std::size_t>(ctx_.grid.CellNumber(i, j, k) - 1);
  if (ctx_.KAPA_CELL.size() < at + 3) return {0, 0, 0};
  return {ctx_.KAPA_CELL[at], ctx_.KAPA_CELL[at + 1], ctx_.KAPA_CELL[at + 2]};
}

std::vector<double> SolverInputView::SourceHeatOfParts() const {
  const Grid& grid = ctx_.grid;
  std::vector<double> heat(static_cast<std::size_t>(std::max(ctx_.parts.count, 0)) + 1, 0.0);
  const auto volume = [&](const RegionEntry& cell) { return grid.dx[cell[0]] * grid.dy[cell[1]] * grid.dz[cell[2]]; };
  for (const VentGroup& group : ctx_.vent.groups) {
    if (group.ltype != kVentSource) continue;
    // As the solver spreads it: a total over the group's volume, or a density.
    const double density = group.IUNT == 2 ? (group.volume > 0 ? group.HSOC / group.volume : 0.0) : group.HSOC;
    // With a total of 10 W over a volume of 2 m3 the density is 5, and a cell of 0.1 m3 adds 0.5 W
    // to its part. A cell listed by two regions of the group adds its heat twice.
    for (const int number : group.regions) {
      const Region& region = RegionAt(ctx_, number);
      if (region.type != kVolumeRegion) continue;
      for (const RegionEntry& cell : region.entries) {
        const std::size_t at = grid.At(cell[0], cell[1], cell[2]);
        const int part = grid.MPA[at];
        // A cell without material adds nothing, and its share is not passed on to the other cells
        // here. The parts' sum can therefore be below a group's total if group.volume counts such
        // cells.
        if (grid.MAT[at] != 0 && part >= 0 && static_cast<std::size_t>(part) < heat.size())
          heat[part] += density * volume(cell);
      }
    }
  }
  return heat;
}

std::vector<double> SolverInputView::CircuitHeatOfParts() const {
  std::vector<double> heat(static_cast<std::size_t>(std::max(ctx_.parts.count, 0)) + 1, 0.0);
  for (const CircuitModel& model : ctx_.circuits.models) {
    // Models of part 0 are skipped although the slot exists, so heat[0] stays 0 in this sum.
    if (model.part < 1 || static_cast<std::size_t>(model.part) >= heat.size()) continue;
    for (const CircuitNode& node : model.nodes) heat[model.part] += node.QNOD;
  }
  return heat;
}

FaceConditionRead SolverInputView::ConditionOf(std::string_view name) const {
  FaceConditionRead read;
  const int number = FIND_REGION(ctx_, name);
  // Region numbers start at 1, so 0 means that no region has the name; the defaults then go back
  // with regionFound false.
  if (number == 0) return read;
  read.regionFound = true;
  const Region& region = RegionAt(ctx_, number);
  const Grid& grid = ctx_.grid;
  for (const RegionEntry& face : region.entries) {
    ++read.faces;
    const auto width = [&](const std::vector<double>& widths, int n) {
      // A face index outside the grid gives width 0: the face is still counted but adds no area.
      return n >= 1 && n < static_cast<int>(widths.size()) ? widths[n] : 0.0;
    };
    // The sign of the fourth entry does not matter for the area, only the axis the face is normal
    // to: -2 is a face across y and adds dx * dz.
    switch (face[3] < 0 ? -face[3] : face[3]) {
      case 1: read.area += width(grid.dy, face[1]) * width(grid.dz, face[2]); break;
      case 2: read.area += width(grid.dx, face[0]) * width(grid.dz, face[2]); break;
      case 3: read.area += width(grid.dx, face[0]) * width(grid.dy, face[1]); break;
      default: break;
    }
  }
  // Built once, so that asking for many names does not search all the groups each time. The tables
  // have one slot more than there are regions, so empty() can only mean not yet built. Groups
  // changed later are not seen, and as a const call fills the tables, the first use must not run
  // on two threads at once.
  if (regionGroups_.empty()) {
    regionGroups_.assign(ctx_.regions.size() + 1, -1);
    regionGroupCounts_.assign(ctx_.regions.size() + 1, 0);
    for (std::size_t g = 0; g < ctx_.aent.groups.size(); ++g)
      for (const int r : ctx_.aent.groups[g].regions) {
        if (r < 1 || r >= static_cast<int>(regionGroups_.size())) continue;
        // The first group to list a region keeps it, while the count goes up with every listing.
        // If groups 0 and 3 both list region 7, its entry stays 0 and its count becomes 2.
        if (regionGroups_[r] < 0) regionGroups_[r] = static_cast<int>(g);
        ++regionGroupCounts_[r];
      }
  }
  read.groups = regionGroupCounts_[number];
  // No group lists the region: the faces and area are returned with kind None.
  if (regionGroups_[number] < 0) return read;
  const AentGroup& group = ctx_.aent.groups[regionGroups_[number]];
  switch (group.ltype) {
    case kAdiabatic: read.kind = FaceConditionKind::Adiabatic; break;
    case kConduction: read.kind = FaceConditionKind::Conduction; break;
    case kTransfer2: read.kind = FaceConditionKind::Transfer; break;
    default: read.kind = FaceConditionKind::Other; break;
  }
  // Copied whatever the kind, so a caller should look at kind before using these two values.
  read.temperature = group.TCOR;
  read.coefficient = group.HTRC;
  return read;
}
