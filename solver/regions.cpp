// The REGION command and the region table.
#include "solver/regions.h"

#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

constexpr std::size_t kRegionNameLength = 256;

std::string_view RegionName(std::string_view name) { return name.substr(0, kRegionNameLength); }

// Face entries must name a face of the grid: 1..M+1 along their own axis, 1..M across.
bool FaceBoxInsideGrid(const Grid& grid, int d, const int box[6]) {
  if (d == 0 || d < -3 || d > 3) return false;
  const int axis = (d < 0 ? -d : d) - 1;
  const int limits[3] = {grid.im, grid.jm, grid.km};
  for (int a = 0; a < 3; ++a) {
    const int high = limits[a] + (a == axis ? 1 : 0);
    if (box[2 * a] < 1 || box[2 * a + 1] > high) return false;
  }
  return true;
}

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
    if (box[0] > box[1] || box[2] > box[3] || box[4] > box[5]) continue;
    const bool inside = FaceBoxInsideGrid(grid, d, box);
    ErrorInvalidCommandData(ctx, inside, kDetailOutOfGrid);
    if (!inside) return false;
    for (int k = box[4]; k <= box[5]; ++k)
      for (int j = box[2]; j <= box[3]; ++j)
        for (int i = box[0]; i <= box[1]; ++i) region.entries.push_back({i, j, k, d});
  }
  return false;
}

// Faces between cells of parts p1 and p2; the sign of the axis code tells on which side
// the cell of p1 lies (minus: the low-index side).
void AddPartFaces(const Grid& grid, int p1, int p2, Region& region) {
  auto test = [&](int low, int high, int i, int j, int k, int axis) {
    if (low == p1 && high == p2) region.entries.push_back({i, j, k, -axis});
    else if (low == p2 && high == p1) region.entries.push_back({i, j, k, axis});
  };
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j)
      for (int i = 1; i <= grid.im + 1; ++i)
        test(grid.MPA[grid.At(i - 1, j, k)], grid.MPA[grid.At(i, j, k)], i, j, k, 1);
  for (int k = 1; k <= grid.km; ++k)
    for (int i = 1; i <= grid.im; ++i)
      for (int j = 1; j <= grid.jm + 1; ++j)
        test(grid.MPA[grid.At(i, j - 1, k)], grid.MPA[grid.At(i, j, k)], i, j, k, 2);
  for (int j = 1; j <= grid.jm; ++j)
    for (int i = 1; i <= grid.im; ++i)
      for (int k = 1; k <= grid.km + 1; ++k)
        test(grid.MPA[grid.At(i, j, k - 1)], grid.MPA[grid.At(i, j, k)], i, j, k, 3);
}

bool ReadPartPairs(SolverContext& ctx, Region& region) {
  Tokens tokens;
  while (ReadTokens(ctx, 2, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int p1 = 0, p2 = 0;
    if (!TokenInt(ctx, tokens, 0, p1) || !TokenInt(ctx, tokens, 1, p2)) return false;
    ctx.list.Line(std::string(10, ' ') + FormatI(p1, 5) + FormatI(p2, 5));
    AddPartFaces(ctx.grid, p1, p2, region);
  }
  return false;
}

bool ReadPartCells(SolverContext& ctx, Region& region) {
  const Grid& grid = ctx.grid;
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int part = 0;
    if (!TokenInt(ctx, tokens, 0, part)) return false;
    ctx.list.Line(std::string(10, ' ') + FormatI(part, 5));
    for (int k = 1; k <= grid.km; ++k)
      for (int j = 1; j <= grid.jm; ++j)
        for (int i = 1; i <= grid.im; ++i)
          if (grid.MPA[grid.At(i, j, k)] == part) region.entries.push_back({i, j, k, 0});
  }
  return false;
}

}  // namespace

void INIT_DEFAULT_REGIONS(SolverContext& ctx) {
  ctx.regions.clear();
  for (const char* name : {"@UNDEFINEDENTB", "@UNDEFINEDENTF", "@UNDEFINEDENTS", "@UNDEFINEDENTX"})
    ctx.regions.push_back(Region{name, kAreaRegion, {}});
}

int FIND_REGION(const SolverContext& ctx, std::string_view name) {
  const std::string_view key = TrimRight(RegionName(name));
  for (std::size_t n = 0; n < ctx.regions.size(); ++n)
    if (ctx.regions[n].name == key) return static_cast<int>(n) + 1;
  return 0;
}

Region& RegionAt(SolverContext& ctx, int number) { return ctx.regions[number - 1]; }
const Region& RegionAt(const SolverContext& ctx, int number) { return ctx.regions[number - 1]; }

void READ_REGION_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ REGION DATA (" + ctx.keyword + ") +++");
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (StartsWithSlash(tokens[0])) return;
    Region region;
    region.name = std::string(TrimRight(RegionName(tokens[0])));
    const int number = static_cast<int>(ctx.regions.size()) + 1;
    ctx.list.Line("   (" + FormatI(number, 5) + ") : " + ListedName(region.name));
    if (!ReadTokens(ctx, 1, tokens)) return;
    const std::string type = tokens[0];
    ctx.list.Line("      TYPE(" + ListedName(type) + ")");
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
    if (!read) return;
    // The list grew by doubling as it was read; it is held at its size through the solve.
    region.entries.shrink_to_fit();
    ctx.regions.push_back(std::move(region));
  }
}

void REGION_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "REGION_DEALOC");
  std::vector<Region>().swap(ctx.regions);
}
