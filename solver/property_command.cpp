// PROPERTY: material names and conductivities, fluids first, then solids.
#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

// Handed to CheckCount for the fluids and for the solids separately, not for their sum.
constexpr int kMaxMaterials = 1000000;

void ListMaterialName(SolverContext& ctx, int number, const std::string& name) {
  ctx.list.Line("    MAT(" + FormatI(number, 7) + ")   :  " + ListedName(name));
}

void ListConductivity(SolverContext& ctx, const char* label, double value) {
  ctx.list.Line(std::string(8, ' ') + label + FormatE(value, 12, 4));
}

// Fills entries 1..count from lines of five tokens, of which the fourth is the conductivity and
// the fifth the name. On false the table may be partly filled.
bool ReadFluids(SolverContext& ctx, int count, MaterialTable& table) {
  Tokens tokens;
  for (int m = 1; m <= count; ++m) {
    if (!ReadTokens(ctx, 5, tokens)) return false;
    if (tokens.size() < 5) {
      ErrorInvalidCommandData(ctx, false, kDetailMissingValue);
      return false;
    }
    ListMaterialName(ctx, m, tokens[4]);
    double kapa = 0.0;
    if (!TokenReal(ctx, tokens, 3, kapa)) return false;
    ListConductivity(ctx, "constant   :  KAPA=", kapa);
    table.names[m] = tokens[4];
    table.conductivity[m] = {kapa, kapa, kapa};
    table.kinds[m] = kConstantMaterial;
    // A boussinesq fluid is followed by two more reals. They are not kept, but must be consumed so
    // that the next read starts at the next item.
    std::vector<double> dropped;
    if (tokens[0] == "boussinesq" && !ReadFreeReals(ctx, 2, dropped)) return false;
  }
  return true;
}

// The third token selects the case: "anisotropy" takes three values from a further line, "file"
// leaves them to the property file, and anything else must be a number used for all three axes.
bool ReadSolid(SolverContext& ctx, int m, MaterialTable& table) {
  Tokens tokens;
  if (!ReadTokens(ctx, 4, tokens)) return false;
  if (tokens.size() < 4) {
    ErrorInvalidCommandData(ctx, false, kDetailMissingValue);
    return false;
  }
  ListMaterialName(ctx, m, tokens[3]);
  table.names[m] = tokens[3];
  double dropped = 0.0;
  // These two values are not used, yet they must parse as reals or the command ends.
  if (!TokenReal(ctx, tokens, 0, dropped) || !TokenReal(ctx, tokens, 1, dropped)) return false;
  table.kinds[m] = kConstantMaterial;
  if (tokens[2] == "anisotropy") {
    table.kinds[m] = kAnisotropicMaterial;
    Tokens values;
    if (!ReadTokens(ctx, 3, values)) return false;
    std::array<double, 3>& kapa = table.conductivity[m];
    for (int axis = 0; axis < 3; ++axis)
      if (!TokenReal(ctx, values, axis, kapa[axis])) return false;
    ListConductivity(ctx, "anisotropy : KAPAX=", kapa[0]);
    ListConductivity(ctx, "anisotropy : KAPAY=", kapa[1]);
    ListConductivity(ctx, "anisotropy : KAPAZ=", kapa[2]);
  } else if (tokens[2] == "file") {
    // No conductivity is stored in this case, so the triple keeps the zeros from Allocate.
    table.kinds[m] = kFileMaterial;
    ctx.list.Line("        anisotropy : KAPAX,Y,Z= file input");
    if (!ctx.prop_file.given) {
      StopWithMessage(ctx, 459, {" //FE459//.. PROP FILE IS NOT SPECIFIED."});
      return false;
    }
  } else {
    double kapa = 0.0;
    if (!TokenReal(ctx, tokens, 2, kapa)) return false;
    ListConductivity(ctx, "constant   :  KAPA=", kapa);
    table.conductivity[m] = {kapa, kapa, kapa};
  }
  return true;
}

// Sizes the arrays one larger than count so that material numbers index them directly; slot 0
// stands for the outside. With 2 fluids and 3 solids there are 6 slots, and the solids are 3 to 5.
void Allocate(MaterialTable& table, int count) {
  table.defined = true;
  table.count = count;
  table.names.assign(count + 1, std::string());
  table.names[0] = "Outside";
  table.conductivity.assign(count + 1, {0.0, 0.0, 0.0});
  table.kinds.assign(count + 1, kConstantMaterial);
}

}  // namespace

// The table in the context is replaced only once the fluids and the solid count have been read. A
// failure before that leaves it as it was; a failure in a solid leaves it with the later solids at
// their initial values.
void READ_PROPERTY_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  MaterialTable& table = ctx.materials;
  ctx.list.Line(" +++ PROPERTY DATA (" + ctx.keyword + ") +++");
  int fluids = 0;
  if (!ReadFreeInt(ctx, fluids) || !CheckCount(ctx, fluids, kMaxMaterials)) return;
  // The fluids are read before the solid count is known; they move into the table then.
  MaterialTable fluid_table;
  Allocate(fluid_table, fluids);
  if (!ReadFluids(ctx, fluids, fluid_table)) return;
  int solids = 0;
  if (!ReadFreeInt(ctx, solids) || !CheckCount(ctx, solids, kMaxMaterials)) return;
  Allocate(table, fluids + solids);
  table.fluid_count = fluids;
  // The kinds need no copying: Allocate has already set kConstantMaterial, the same kind
  // ReadFluids gives.
  for (int m = 1; m <= fluids; ++m) {
    table.names[m] = fluid_table.names[m];
    table.conductivity[m] = fluid_table.conductivity[m];
  }
  for (int m = fluids + 1; m <= table.count; ++m)
    if (!ReadSolid(ctx, m, table)) return;
}

void PROPERTY_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "PROPERTY_DEALOC");
  ctx.materials = {};
}
