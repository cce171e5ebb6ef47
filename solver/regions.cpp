// The REGION command and the region table.
#include "solver/regions.h"

#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"

namespace {

constexpr std::size_t kRegionNameLength = 256;

std::string_view RegionName(std::string_view name) { return name.substr(0, kRegionNameLength); }

// Face entries must name a face of the grid: 1..M+1 along their own axis, 1..M across.
bool FaceBoxInsideGrid(const Grid& grid, int d, const int box[6]) {
  // D is an axis number 1 to 3 with either sign; the sign plays no part in the limits.
  if (d == 0 || d < -3 || d > 3) return false;
  const int axis = (d < 0 ? -d : d) - 1;
  const int limits[3] = {grid.im, grid.jm, grid.km};
  for (int a = 0; a < 3; ++a) {
    const int high = limits[a] + (a == axis ? 1 : 0);
    // Only the low end is tested against 1 and the high end against the limit, so the caller must
    // have ruled out reversed ranges.
    if (box[2 * a] < 1 || box[2 * a + 1] > high) return false;
  }
  return true;
}

// Reads lines of D and three index ranges up to the end token. Returns false when the input runs
// out first, a token is not an integer or a box leaves the grid; entries of earlier boxes are then
// still in the region.
bool ReadFaceBoxes(SolverContext& ctx, Region& region) {
  const Grid& grid = ctx.grid;
  Tokens tokens;
  while (ReadTokens(ctx, 7, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int values[7];
    std::string line(10, ' ');
    for (int n = 0; n < 7; ++n) {
      if (!TokenInt(ctx, tokens, n, values[n])) return false;
      line += FormatI(values[n], 5);
    }
    ctx.list.Line(line);
    const int d = values[0];
    const int* box = values + 1;
    // A reversed range is an empty box: it is listed but adds nothing, and it is skipped before
    // the grid check, so its limits do not matter.
    if (box[0] > box[1] || box[2] > box[3] || box[4] > box[5]) continue;
    const bool inside = FaceBoxInsideGrid(grid, d, box);
    ErrorInvalidCommandData(ctx, inside, kDetailOutOfGrid);
    if (!inside) return false;
    // Each line of the box along i goes in as one run, with i varying fastest. For i from 3 to 7
    // the count is 7 - 3 + 1 = 5.
    for (int k = box[4]; k <= box[5]; ++k)
      for (int j = box[2]; j <= box[3]; ++j)
        region.entries.PushRun({box[0], j, k, d}, 0, static_cast<std::size_t>(box[1] - box[0]) + 1);
  }
  return false;
}

// Every pair adds its faces to the same region, so one region can span several pairs of parts.
bool ReadPartPairs(SolverContext& ctx, Region& region) {
  Tokens tokens;
  while (ReadTokens(ctx, 2, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int p1 = 0, p2 = 0;
    if (!TokenInt(ctx, tokens, 0, p1) || !TokenInt(ctx, tokens, 1, p2)) return false;
    ctx.list.Line(std::string(10, ' ') + FormatI(p1, 5) + FormatI(p2, 5));
    ctx.part_cells.AddFaces(ctx.grid, p1, p2, region.entries);
  }
  return false;
}

bool ReadPartCells(SolverContext& ctx, Region& region) {
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int part = 0;
    if (!TokenInt(ctx, tokens, 0, part)) return false;
    ctx.list.Line(std::string(10, ' ') + FormatI(part, 5));
    ctx.part_cells.AddCells(ctx.grid, part, region.entries);
  }
  return false;
}

}  // namespace

// Table and name index are cleared together, because the index holds positions in the table. The
// default regions take the numbers 1 to 4, so this has to come before other regions are added.
void INIT_DEFAULT_REGIONS(SolverContext& ctx) {
  ctx.regions.clear();
  ctx.region_numbers.clear();
  for (const char* name : {"@UNDEFINEDENTB", "@UNDEFINEDENTF", "@UNDEFINEDENTS", "@UNDEFINEDENTX"})
    AddRegion(ctx, Region{name, kAreaRegion, {}});
}

// The number is the position after appending. The name is indexed before the region is moved into
// the table, as the move may empty it.
void AddRegion(SolverContext& ctx, Region region) {
  const int number = static_cast<int>(ctx.regions.size()) + 1;
  // A later region of the same name is stored but never found: the first one keeps it.
  ctx.region_numbers.emplace(region.name, number);
  ctx.regions.push_back(std::move(region));
}

// The name is cut to 256 characters and then trimmed on the right, just as READ_REGION_COMMAND
// does before storing it; both must stay alike or names would not match. A result of 0 must not be
// passed to RegionAt.
int FIND_REGION(const SolverContext& ctx, std::string_view name) {
  const auto found = ctx.region_numbers.find(std::string(TrimRight(RegionName(name))));
  return found == ctx.region_numbers.end() ? 0 : found->second;
}

// The number is not checked. The reference may dangle after the next AddRegion, which can move the
// table.
Region& RegionAt(SolverContext& ctx, int number) { return ctx.regions[number - 1]; }
const Region& RegionAt(const SolverContext& ctx, int number) { return ctx.regions[number - 1]; }

// Reads a name, a type and the entries of that type for each region, until a name token starts
// with a slash.
void READ_REGION_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ REGION DATA (" + ctx.keyword + ") +++");
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (StartsWithSlash(tokens[0])) return;
    Region region;
    region.name = std::string(TrimRight(RegionName(tokens[0])));
    // For the list only, and worked out as AddRegion will do it, so the printed number is the one
    // the region gets.
    const int number = static_cast<int>(ctx.regions.size()) + 1;
    ctx.list.Line("   (" + FormatI(number, 5) + ") : " + ListedName(region.name));
    if (!ReadTokens(ctx, 1, tokens)) return;
    const std::string type = tokens[0];
    ctx.list.Line("      TYPE(" + ListedName(type) + ")");
    // A type that matches none of the three reads no entries, and the region is added empty.
    bool read = true;
    if (type == "A_MDR") {
      region.type = kAreaRegion;
      read = ReadFaceBoxes(ctx, region);
    } else if (type == "A_P-P") {
      region.type = kAreaRegion;
      read = ReadPartPairs(ctx, region);
    } else if (type == "V_PRT") {
      region.type = kVolumeRegion;
      read = ReadPartCells(ctx, region);
    }
    // A region whose entries could not be read is not added, although its name and type are
    // already listed.
    if (!read) return;
    // The list grew by doubling as it was read; it is held at its size through the solve.
    region.entries.shrink_to_fit();
    AddRegion(ctx, std::move(region));
  }
}

void REGION_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "REGION_DEALOC");
  // Hundreds of thousands of regions take seconds to free: from the last, with a sign
  // to the program every so many.
  constexpr std::size_t kPerSign = 1 << 15;
  while (!ctx.regions.empty()) {
    ctx.regions.pop_back();
    // With 70000 regions the sign is given at 65536, 32768 and 0 left.
    if (ctx.regions.size() % kPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
  }
  std::vector<Region>().swap(ctx.regions);
  ctx.region_numbers = {};
  ctx.part_cells.Clear();
}
