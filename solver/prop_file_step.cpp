// The preprocess step that reads the property file into the run's per-cell conductivities.
#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/prop_reader.h"

namespace {
// Location tags of the internal-consistency stops of this step.
constexpr std::string_view kTagNoMaterialTable = "PRPF-0002-MTBL-NONE";
constexpr std::string_view kTagCellTableExists = "PRPF-0003-KAPA-DUPL";
}  // namespace

void READ_PRP_FILE(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.prop_file.given) return;
  ErrorUnexpected(ctx, ctx.materials.defined, kTagNoMaterialTable);
  if (ctx.Stopped()) return;
  MaterialTable& materials = ctx.materials;
  const Grid& grid = ctx.grid;
  PropReadInputs inputs;
  inputs.im = grid.im;
  inputs.jm = grid.jm;
  inputs.km = grid.km;
  inputs.nfluid = materials.fluid_count;
  inputs.nmat = materials.count;
  inputs.cell_material = [&grid](int i, int j, int k) { return grid.MAT[grid.At(i, j, k)]; };
  inputs.material_kind = [&materials](int m) { return materials.kinds[m]; };
  // Without the explicit reference return type the lambda would hand out a copy, and a value set
  // through it would not reach the run's material table.
  inputs.conductivity = [&materials](int m) -> std::array<double, 3>& { return materials.conductivity[m]; };
  // Asked before the check of KAPA_CELL: on false the step ends with no trace line and the cell
  // table untouched.
  if (!PresetFileMaterials(inputs)) return;
  ErrorUnexpected(ctx, ctx.KAPA_CELL.empty(), kTagCellTableExists);
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "READ_PRP_FILE");
  // The reader gets no context: its lines reach the list through the callback, and a stop comes
  // back as a number, 0 for none, raised below.
  const PropReadStop stop =
      ReadPropFile(ctx.prop_file.path, inputs, ctx.KAPA_CELL, [&ctx](const std::string& line) { ctx.list.Line(line); });
  if (stop.number != 0) StopWithMessage(ctx, stop.number, {stop.message});
}

// material_kind passes the table's kind numbers on unconverted, so both constants must agree;
// changing one alone fails to compile.
static_assert(kMaterialKindFromFile == kFileMaterial, "one kind number for file-input materials");
