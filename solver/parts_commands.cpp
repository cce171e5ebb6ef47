// PARTS (part and material number of every cell) and CXYZ (node coordinates).
#include <algorithm>

#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

// Part numbers index per-part lists; a number beyond this is taken as bad input.
constexpr int kMaxPartNumber = 1000000;

// Reads a header or part line: part number, material number, an unused real, name.
bool ReadPartLine(SolverContext& ctx, const Tokens& tokens, int& part, int& material, std::string& name) {
  double unused = 0.0;
  if (!TokenInt(ctx, tokens, 0, part) || !TokenInt(ctx, tokens, 1, material) || !TokenReal(ctx, tokens, 2, unused))
    return false;
  if (tokens.size() < 4) {
    ErrorInvalidCommandData(ctx, false, kDetailMissingValue);
    return false;
  }
  const bool sound = part >= 1 && part <= kMaxPartNumber;
  ErrorInvalidCommandData(ctx, sound, kDetailBadPart);
  name = tokens[3];
  return sound;
}

void NamePart(PartTable& parts, int part, int material, const std::string& name) {
  parts.count = std::max(parts.count, part);
  if (static_cast<int>(parts.names.size()) <= parts.count) {
    parts.names.resize(parts.count + 1);
    parts.materials.resize(parts.count + 1, 0);
  }
  parts.names[part] = name;
  parts.materials[part] = material;
}

// A box that is not empty must lie inside the grid: the frame around it stays zero.
bool BoxInsideGrid(const Grid& grid, const int box[6]) {
  const int limits[3] = {grid.im, grid.jm, grid.km};
  for (int axis = 0; axis < 3; ++axis)
    if (box[2 * axis] > box[2 * axis + 1]) return true;
  for (int axis = 0; axis < 3; ++axis)
    if (box[2 * axis] < 1 || box[2 * axis + 1] > limits[axis]) return false;
  return true;
}

// An empty box (empty along any axis) fills nothing: its other bounds were not checked
// against the grid, and a loop up to the largest int would never end.
void FillBox(Grid& grid, const int box[6], int part, int material) {
  if (box[0] > box[1] || box[2] > box[3] || box[4] > box[5]) return;
  const std::size_t length = static_cast<std::size_t>(box[1] - box[0]) + 1;
  for (int k = box[4]; k <= box[5]; ++k)
    for (int j = box[2]; j <= box[3]; ++j) {
      const std::size_t at = grid.At(box[0], j, k);
      std::fill_n(grid.MPA.begin() + at, length, part);
      std::fill_n(grid.MAT.begin() + at, length, material);
    }
}

// Reads box lines up to "/" and gives their cells the part and material.
bool ReadBoxes(SolverContext& ctx, int part, int material) {
  Tokens tokens;
  while (ReadTokens(ctx, 7, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    int box[6];
    std::string line = "     ";
    for (int n = 0; n < 6; ++n) {
      if (!TokenInt(ctx, tokens, n, box[n])) return false;
      line += FormatI(box[n], 7);
    }
    ctx.list.Line(line);
    const bool inside = BoxInsideGrid(ctx.grid, box);
    ErrorInvalidCommandData(ctx, inside, kDetailOutOfGrid);
    if (!inside) return false;
    FillBox(ctx.grid, box, part, material);
  }
  return false;
}

void ListCoordinates(SolverContext& ctx, const char* title, const std::vector<double>& values) {
  ctx.list.Line(std::string("    ") + title);
  for (std::size_t first = 0; first < values.size(); first += 10) {
    std::string line = "   ";
    for (std::size_t n = first; n < values.size() && n < first + 10; ++n) line += FormatE(values[n], 12, 4);
    ctx.list.Line(line);
  }
}

// An unused integer, then count coordinates, each read starting on a new line.
bool ReadAxis(SolverContext& ctx, int count, std::vector<double>& values) {
  int unused = 0;
  return ReadFreeInt(ctx, unused) && ReadFreeReals(ctx, count, values);
}

}  // namespace

void READ_PARTS_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  // The cells of each part are listed again from what this command leaves.
  ctx.part_cells.Clear();
  PartTable& parts = ctx.parts;
  Grid& grid = ctx.grid;
  parts.count = 0;
  ctx.list.Line(" +++ PARTS DATA (" + ctx.keyword + ") +++");
  Tokens tokens;
  int part = 0, material = 0;
  std::string name;
  if (!ReadTokens(ctx, 4, tokens) || !ReadPartLine(ctx, tokens, part, material, name)) return;
  NamePart(parts, part, material, name);
  ctx.list.Line(" (" + ListedName(name) + ")");
  ctx.list.Line("   DEFAULT PARTS    NUMBER:" + FormatI(part, 10));
  ctx.list.Line("   DEFAULT MATERIAL NUMBER:" + FormatI(material, 10));
  const int whole[6] = {1, grid.im, 1, grid.jm, 1, grid.km};
  FillBox(grid, whole, part, material);
  while (ReadTokens(ctx, 4, tokens)) {
    if (StartsWithSlash(tokens[0])) {
      parts.names[0] = "Outside";
      return;
    }
    if (!ReadPartLine(ctx, tokens, part, material, name)) return;
    NamePart(parts, part, material, name);
    ctx.list.Line(" (" + ListedName(name) + ")");
    ctx.list.Line("   PARTS    NUMBER:" + FormatI(part, 10));
    ctx.list.Line("   MATERIAL NUMBER:" + FormatI(material, 10));
    ctx.list.Line("          IS     IE     JS     JE     KS     KE");
    if (!ReadBoxes(ctx, part, material)) return;
  }
}

void READ_CXYZ_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  Grid& grid = ctx.grid;
  ctx.list.Line(" +++ COORDNATES DATA (" + ctx.keyword + ") +++");
  if (!ReadAxis(ctx, grid.im + 1, grid.x) || !ReadAxis(ctx, grid.jm + 1, grid.y) || !ReadAxis(ctx, grid.km + 1, grid.z))
    return;
  ListCoordinates(ctx, "X-COORDINATE", grid.x);
  ListCoordinates(ctx, "Y-COORDINATE", grid.y);
  ListCoordinates(ctx, "Z-COORDINATE", grid.z);
  for (int i = 1; i <= grid.im; ++i) grid.dx[i] = grid.x[i] - grid.x[i - 1];
  for (int j = 1; j <= grid.jm; ++j) grid.dy[j] = grid.y[j] - grid.y[j - 1];
  for (int k = 1; k <= grid.km; ++k) grid.dz[k] = grid.z[k] - grid.z[k - 1];
}
