// Preprocessing of the thermal-circuit models: checks of their regions and connections,
// the rows of their nodes, the volume of their parts and their release.
#include <algorithm>
#include <climits>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

constexpr int kNonPositiveResistance = 951;
constexpr int kNodeRegionCoupledTwice = 952;

// Also true after a stop, so one test at the top of each step covers both reasons to do nothing.
bool NoModels(const SolverContext& ctx) { return ctx.Stopped() || ctx.circuits.models.empty(); }

// Runs check(model number, model) for every model, printing the messages each failure
// returns; after the last model a failure stops the run with its number, otherwise
// "NO PROBLEM" is listed. False after the stop.
template <typename Check>
bool CheckEveryModel(SolverContext& ctx, const char* title, int number, Check check) {
  ctx.list.Line(std::string("     ") + title);
  bool failed = false;
  // The loop goes on after a failure so that one run lists the messages of all faulty models. The
  // check gets the model number counted from 1, and an empty list of lines means the model passed.
  for (std::size_t m = 0; m < ctx.circuits.models.size(); ++m) {
    const std::vector<std::string> lines = check(static_cast<int>(m) + 1, ctx.circuits.models[m]);
    if (lines.empty()) continue;
    PrintMessageLines(ctx, lines);
    failed = true;
  }
  if (failed) {
    SolverStop(ctx, number);
    return false;
  }
  ctx.list.Line("        NO PROBLEM");
  return true;
}

// The cells of a volume region.
template <typename Visit>
void ForEachRegionCell(const SolverContext& ctx, int region, Visit visit) {
  const Grid& grid = ctx.grid;
  // The first three values of an entry are used as the cell's i, j and k, which holds only for
  // volume regions; callers must have that settled beforehand.
  for (const RegionEntry& e : RegionAt(ctx, region).entries) visit(e[0], e[1], e[2], grid.At(e[0], e[1], e[2]));
}

// Number of the last AENT_REGION group whose list holds the region, 0 when none does.
int LastGroupHolding(const SolverContext& ctx, int region) {
  int holder = 0;
  for (std::size_t g = 0; g < ctx.aent.groups.size(); ++g) {
    const std::vector<int>& regions = ctx.aent.groups[g].regions;
    // There is no early exit, so a later group overrides an earlier one: a region held by groups 2
    // and 5 gives 5.
    if (std::find(regions.begin(), regions.end(), region) != regions.end()) holder = static_cast<int>(g) + 1;
  }
  return holder;
}

bool IsWallGroup(const AentGroup& group) { return group.ltype == kConduction || group.ltype == kTransfer2; }

// How often conduction and transfer2 groups list the region.
int WallListings(const SolverContext& ctx, int region) {
  int count = 0;
  // Repeats within one group count as well, so a region named twice in a single wall group gives
  // 2.
  for (const AentGroup& group : ctx.aent.groups)
    if (IsWallGroup(group)) count += static_cast<int>(std::count(group.regions.begin(), group.regions.end(), region));
  return count;
}

}  // namespace

// The three checks run in a fixed order, and a failure in one of the first two ends the step. The
// region type comes first because the other two read the region's entries as cells. The last check
// also sets model.part, which the part volumes and the temperature statistics use later.
void CHECK_TCMDL(SolverContext& ctx) {
  if (NoModels(ctx)) return;
  const Grid& grid = ctx.grid;
  ctx.list.Line(" ");
  ctx.list.Line("  CHECKING OF THERMAL CIRCUIT MODEL");
  auto message = [](const char* tag, const std::string& text) {
    return std::vector<std::string>{MessageStart(tag) + text};
  };
  if (!CheckEveryModel(ctx, "- CHECKING OF VOLUME REGION -", 405, [&](int number, CircuitModel& model) {
        if (RegionAt(ctx, model.region).type == kVolumeRegion) return std::vector<std::string>{};
        return message("FE405", "THERMAL CIRCUIT MODEL(" + FormatI(number, 5) + ") MUST BE IN A VOLUME REGION");
      }))
    return;
  if (!CheckEveryModel(ctx, "- CHECKING OF MATERIAL NO. -", 774, [&](int, CircuitModel& model) {
        bool material = false;
        // A single cell with a material is enough to fail. The temperature statistics skip cells
        // of material 0, so the model's own cells add nothing to its part there.
        ForEachRegionCell(ctx, model.region, [&](int, int, int, std::size_t at) { material |= grid.MAT[at] != 0; });
        return material ? message("FE774", "MAT NO. MUST BE ZERO") : std::vector<std::string>{};
      }))
    return;
  CheckEveryModel(ctx, "- CHECKING OF PARTS NO. -", 775, [&](int, CircuitModel& model) {
    // Cleared first so that a model that fails this check is left with part 0, which later steps
    // pass over as out of range.
    model.part = 0;
    // The starting values are reversed so that the first cell sets both. Cells of parts 4, 4 and 7
    // end with 7 and 4 and fail. A region without cells keeps the unequal starting values and
    // fails too.
    int highest = -1000000000, lowest = 1000000000;
    ForEachRegionCell(ctx, model.region, [&](int, int, int, std::size_t at) {
      highest = std::max(highest, grid.MPA[at]);
      lowest = std::min(lowest, grid.MPA[at]);
    });
    if (highest != lowest) return message("FE775", "TWO OR MORE PARTS NO. EXIST");
    model.part = highest;
    return std::vector<std::string>{};
  });
}

// The first pass ties each node that has a region to its wall group and reports all unconnected
// nodes before stopping. The second pass runs only when every such node is connected, and stops at
// the first bad resistance or doubly listed region.
void CHECK_TCMDL_CONNECTION(SolverContext& ctx) {
  if (NoModels(ctx)) return;
  bool failed = false;
  for (std::size_t m = 0; m < ctx.circuits.models.size(); ++m) {
    std::vector<CircuitNode>& nodes = ctx.circuits.models[m].nodes;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      CircuitNode& node = nodes[n];
      // A node with region 0 has no region to connect, so it needs no group.
      if (node.region == 0) continue;
      const int group = LastGroupHolding(ctx, node.region);
      // Only the last group holding the region decides. If a wall group is followed by a group of
      // another kind with the same region, the node counts as not connected.
      if (group != 0 && IsWallGroup(ctx.aent.groups[group - 1])) {
        node.group = group;
        continue;
      }
      const std::string indent(10, ' ');
      PrintMessageLines(ctx, {MessageStart("FE776") + "THERMAL CIRCUIT MODEL IS NOT CONNECTED WITH B.C.",
                              indent + " MODEL:" + FormatI(static_cast<long long>(m) + 1, 10),
                              indent + "  NODE:" + FormatI(static_cast<long long>(n) + 1, 10),
                              indent + "REGION:" + FormatI(node.region, 10)});
      failed = true;
    }
  }
  if (failed) {
    SolverStop(ctx, 776);
    return;
  }
  // A resistance of 0 or below has no conductance; a node region listed by more than one
  // wall condition would be coupled to its node twice.
  for (const CircuitModel& model : ctx.circuits.models) {
    for (const CircuitLink& link : model.links) {
      if (link.RL12 > 0.0) continue;
      // node1 and node2 count from 1 within their own model, hence the subtraction.
      StopWithMessage(
          ctx, kNonPositiveResistance,
          {MessageStart("FE951") + "THERMAL RESISTANCE MUST BE POSITIVE (" +
           ListedName(model.nodes[link.node1 - 1].name) + "-" + ListedName(model.nodes[link.node2 - 1].name) + ")"});
      return;
    }
    for (const CircuitNode& node : model.nodes) {
      // The group lookup above cannot notice this case because it returns just one group. With
      // wall groups 2 and 5 both listing the region, the node was given group 5 and passed; the
      // count of 2 stops the run here.
      if (node.region == 0 || WallListings(ctx, node.region) <= 1) continue;
      StopWithMessage(ctx, kNodeRegionCoupledTwice,
                      {MessageStart("FE952") + "NODE REGION IS LISTED BY MORE THAN ONE CONDITION (" +
                       ListedName(RegionAt(ctx, node.region).name) + ")"});
      return;
    }
  }
}

void NUMBER_TCMDL_NODES(SolverContext& ctx) {
  if (NoModels(ctx)) return;
  // Node rows follow the cell rows without a gap, in model order. With 1000 cells and models of 3
  // and 2 nodes, the rows are 1001 to 1003 and 1004 to 1005, and node_count becomes 5. Rows count
  // from 1, so the solution is read at row - 1.
  int row = ctx.grid.CellCount();
  for (CircuitModel& model : ctx.circuits.models)
    for (CircuitNode& node : model.nodes) node.row = ++row;
  ctx.circuits.node_count = row - ctx.grid.CellCount();
}

void TCMDL_PARTS_VOLUME(SolverContext& ctx) {
  if (NoModels(ctx)) return;
  const Grid& grid = ctx.grid;
  for (const CircuitModel& model : ctx.circuits.models) {
    // The part number is used as an index below, so a model without a valid part is left out.
    if (model.part < 1 || model.part > ctx.parts.count) continue;
    double volume = 0.0;
    ForEachRegionCell(ctx, model.region,
                      [&](int i, int j, int k, std::size_t) { volume += grid.dx[i] * grid.dy[j] * grid.dz[k]; });
    // This replaces the stored volume rather than adding to it. When two models share a part, the
    // later one wins, as in the temperature statistics.
    ctx.parts.volumes[model.part] = volume;
  }
}

void TCMDL_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "TCMDL_DEALOC");
  // There is no stop check, so this also works in the release after a stop. Assigning an empty
  // value drops the models with their nodes and links and resets the node count.
  ctx.circuits = {};
}
