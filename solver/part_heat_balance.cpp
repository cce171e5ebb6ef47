// The heat balance of each part by phenomenon: heat through walls shared with other parts,
// volume heat sources (including what a fixed temperature injects) and the heat generated
// in thermal-circuit nodes.
#include "solver/context.h"
#include "solver/heat_between_parts.h"
#include "solver/listing.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// Builds one row of heat figures per part number in ctx.results.balance and prints it as a table.
// HBAL_PARTS_EXEC sums wall heat from ctx.results.neighbours, which must be filled beforehand,
// then adds sources and vents, derives the heat of fixed-temperature parts from the wall sums, and
// adds circuit nodes last. A stop found in AddSources or AddVents ends the work before anything is
// listed. The rows then stay in the context until HBAL_PARTS_DEALOC.
constexpr std::string_view kTagSourceType = "HBAL-0016-SRCE-TYPE";
constexpr std::string_view kTagVentType = "HBAL-0017-VENT-TYPE";
const char* const kPhenomenonListNames[kHeatPhenomenonCount] = {"heat transfer", "heat source(V)", "thermal circuit"};
// A fixed-temperature cell's part, whose injected heat follows from the wall balance.
constexpr int kFlagFromWalls = -1;
constexpr int kVentSourceEquation = 5;

using PartBalance = std::array<PhenomenonHeat, kHeatPhenomenonCount>;

// Keeps dif equal to in minus out, with out held as a positive amount: adding 5 and then -3 gives
// in 5, out 3, dif 2. A zero still marks the phenomenon as contributing.
void Accumulate(PhenomenonHeat& h, double x) {
  h.flag = 1;
  h.dif += x;
  if (x > 0.0) h.in += x;
  else h.out -= x;
}

// Calls visit(part, i, j, k, volume) for every cell with material and a part of the
// regions of a group.
template <typename Visit>
void ForEachPartCell(const SolverContext& ctx, const std::vector<int>& regions, Visit visit) {
  const Grid& g = ctx.grid;
  for (int region : regions)
    for (const RegionEntry& e : RegionAt(ctx, region).entries) {
      const std::size_t at = g.At(e[0], e[1], e[2]);
      const int part = g.MPA[at];
      // The bounds on part protect the callers' index into balance, which has parts.count + 1
      // rows.
      if (g.MAT[at] == 0 || part < 1 || part > ctx.parts.count) continue;
      visit(part, e[0], e[1], e[2], g.dx[e[0]] * g.dy[e[1]] * g.dz[e[2]]);
    }
}

bool AddSources(SolverContext& ctx, std::vector<PartBalance>& balance) {
  WriteTrace(ctx, "HBAL_PARTS_SOURCE");
  for (const SourceGroup& group : ctx.source.groups) {
    if (group.equation != kVentSourceEquation) continue;
    ErrorUnexpected(ctx, group.ltype == kSourceCv, kTagSourceType);
    if (ctx.Stopped()) return false;
    ForEachPartCell(ctx, group.regions, [&](int part, int i, int j, int k, double volume) {
      // CellNumber counts from 1, VAR from 0.
      const double t = ctx.VAR[ctx.grid.CellNumber(i, j, k) - 1];
      // Heat enters while the cell is colder than SRCV and leaves once it is warmer: SRCV 100, t
      // 60, SRCC 2 and volume 0.5 give +40, while t 110 gives -10.
      Accumulate(balance[part][kHeatSourceVolume], (group.SRCV - t) * group.SRCC * volume);
    });
  }
  return true;
}

bool AddVents(SolverContext& ctx, std::vector<PartBalance>& balance) {
  WriteTrace(ctx, "HBAL_PARTS_VENT");
  for (const VentGroup& group : ctx.vent.groups) {
    ErrorUnexpected(ctx, group.ltype == kVentSource || group.ltype == kVentFixedTemperature, kTagVentType);
    if (ctx.Stopped()) return false;
    ForEachPartCell(ctx, group.regions, [&](int part, int, int, int, double volume) {
      PhenomenonHeat& h = balance[part][kHeatSourceVolume];
      if (group.ltype == kVentFixedTemperature) {
        // Only a mark is left here, as the heat is not known from the group; CompleteFromWalls
        // replaces it with figures.
        h.flag = kFlagFromWalls;
        return;
      }
      // A group total (IUNT 2) is spread by volume; cells exist here, so the volume is not 0.
      const double density = group.IUNT == 2 ? group.HSOC / group.volume : group.HSOC;
      Accumulate(h, density * volume);
    });
  }
  return true;
}

// What a fixed temperature injects is what the part's walls carry away.
void CompleteFromWalls(std::vector<PartBalance>& balance) {
  // Must run after the wall sums are complete and before the listing, which skips a flag other
  // than 1. A wall dif of -12 becomes a source of +12 under in; a wall dif of 4 becomes -4, with 4
  // under out.
  for (PartBalance& part : balance) {
    PhenomenonHeat& h = part[kHeatSourceVolume];
    if (h.flag != kFlagFromWalls) continue;
    const double walls = part[kHeatTransfer].dif;
    h.flag = 1;
    h.dif = -walls;
    if (-walls >= 0.0) h.in = -walls;
    else h.out = walls;
  }
}

void ListBalances(SolverContext& ctx) {
  ctx.list.Line(" ");
  ctx.list.Line("  HEAT FLUX OF EACH PART");
  const std::string indent(6, ' ');
  for (int p = 1; p <= ctx.parts.count; ++p) {
    const PartBalance& part = ctx.results.balance[p];
    // Circuit heat alone does not get a part listed, though its row keeps the figures.
    if (part[kHeatTransfer].flag == 0 && part[kHeatSourceVolume].flag == 0) continue;
    double in = 0.0, out = 0.0, dif = 0.0;
    bool listed = false;
    for (int k = 0; k < kHeatPhenomenonCount; ++k) {
      const PhenomenonHeat& h = part[k];
      if (h.flag != 1) continue;
      if (!listed) {
        ctx.list.Line("    " + PartLabel(ctx, p));
        // Each heading is padded to 12 characters (10 + 2 for IN, 9 + 3 for the others) to stand
        // over the FormatE columns of width 12.
        ctx.list.Line(indent + PadRight("PHENOMENON", 20) + std::string(10, ' ') + "IN" + std::string(9, ' ') + "OUT" +
                      std::string(9, ' ') + "DIF");
        listed = true;
      }
      ctx.list.Line(indent + PadRight(kPhenomenonListNames[k], 20) + FormatE(h.in, 12, 4) + FormatE(h.out, 12, 4) +
                    FormatE(h.dif, 12, 4));
      in += h.in;
      out += h.out;
      dif += h.dif;
    }
    if (listed)
      ctx.list.Line(indent + PadRight("(TOTAL)", 20) + FormatE(in, 12, 4) + FormatE(out, 12, 4) + FormatE(dif, 12, 4));
  }
}

}  // namespace

void HBAL_PARTS_EXEC(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "HBAL_PARTS_EXEC");
  std::vector<PartBalance>& balance = ctx.results.balance;
  // Resets every row, so a repeated call does not add to earlier sums.
  balance.assign(ctx.parts.count + 1, PartBalance{});
  for (int p = 1; p < static_cast<int>(ctx.results.neighbours.size()); ++p) {
    // Without neighbours the flag stays 0 and the listing omits the heat transfer line.
    if (ctx.results.neighbours[p].empty()) continue;
    PhenomenonHeat& h = balance[p][kHeatTransfer];
    h.flag = 1;
    for (const WallNeighbour& n : ctx.results.neighbours[p]) {
      h.in += n.in;
      h.out += n.out;
      h.dif += n.in - n.out;
    }
  }
  if (ctx.source.opened && !AddSources(ctx, balance)) return;
  if (ctx.vent.opened && !AddVents(ctx, balance)) return;
  CompleteFromWalls(balance);
  for (const CircuitModel& model : ctx.circuits.models) {
    if (model.part < 1 || model.part > ctx.parts.count) continue;
    for (const CircuitNode& node : model.nodes) Accumulate(balance[model.part][kThermalCircuitHeat], node.QNOD);
  }
  ListBalances(ctx);
}

void HBAL_PARTS_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "HBAL_PARTS_DEALOC");
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<PartBalance>().swap(ctx.results.balance);
}
