// The S-file head, the grid arrays, part volumes and the row count.
#include <climits>

#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/memory_budget.h"
#include "solver/messages.h"
#include "solver/phases.h"

// Inverse of the cell numbering, which starts at 1 and runs along i first, then j, then k. With im
// = 4 and jm = 3, number 18 gives plane = 12, k = 17 / 12 + 1 = 2, rest = 5, j = 5 / 4 + 1 = 2 and
// i = 5 % 4 + 1 = 2.
void Grid::CellIjk(int number, int& i, int& j, int& k) const {
  const int plane = im * jm;
  k = (number - 1) / plane + 1;
  const int rest = (number - 1) % plane;
  j = rest / im + 1;
  i = rest % im + 1;
}

namespace {

// Cell numbers and the frame-inclusive arrays must fit 32-bit indices.
bool GridSizeIsSound(const SolverContext& ctx, int im, int jm, int km) {
  if (im < 1 || jm < 1 || km < 1) return false;
  // Multiplied side by side against the bound: three sides near the largest int would
  // overflow any integer type.
  long long framed = 1;
  for (const long long side : {im + 2LL, jm + 2LL, km + 2LL}) {
    // Dividing the bound tests the product before it is formed. With a bound of 1000 and three
    // sides of 12, the quotient is 83: 1 and 12 pass, then 144 exceeds it and the grid is refused.
    if (framed > ctx.max_framed_cells / side) return false;
    framed *= side;
  }
  return true;
}

// The arrays of a grid are sized from its cell count before any is taken: a grid the
// machine cannot hold stops the run with a message instead of failing on the way.
bool MemoryFitsGrid(SolverContext& ctx, int im, int jm, int km) {
  // Needs sizes that GridSizeIsSound has accepted. The casts make the products 64 bits wide, as
  // the byte count can pass the 32-bit range even when the cell count does not.
  const std::uint64_t cells = static_cast<std::uint64_t>(im) * jm * km;
  const std::uint64_t framed = (static_cast<std::uint64_t>(im) + 2) * (jm + 2) * (km + 2);
  const std::uint64_t needed = framed * kSolverBytesPerCell;
  const std::uint64_t available = AvailableMemoryBytes();
  if (needed <= available) return true;
  StopWithMessage(
      ctx, 960,
      {MessageStart("FE960") + "NOT ENOUGH MEMORY FOR" + FormatI(static_cast<long long>(cells), 12) + " CELLS (" +
       std::to_string(needed >> 20) + " MB NEEDED, " + std::to_string(available >> 20) + " MB AVAILABLE)"});
  return false;
}

}  // namespace

void ReadSFileHead(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.keyword.clear();
  std::string_view line;
  // The lines and numbers before the sizes are read only to move the input forward, so each read
  // must stay in its place.
  for (int n = 0; n < 4; ++n)
    if (!ReadLine(ctx, line)) return;
  Tokens tokens;
  do {
    if (!ReadTokens(ctx, 1, tokens)) return;
  } while (!IsEndToken(tokens[0]));
  if (!ReadLine(ctx, line)) return;
  int unused = 0;
  if (!ReadTokens(ctx, 1, tokens) || !TokenInt(ctx, tokens, 0, unused)) return;
  std::vector<int> sizes;
  if (!ReadFreeInts(ctx, 3, sizes) || !ReadFreeInt(ctx, unused)) return;
  const bool sound = GridSizeIsSound(ctx, sizes[0], sizes[1], sizes[2]);
  ErrorInvalidCommandData(ctx, sound, kDetailBadCount);
  // The sizes go into ctx.grid only after both checks, so a refused grid leaves the former sizes
  // there and no later phase sees half of a new set.
  if (!sound || !MemoryFitsGrid(ctx, sizes[0], sizes[1], sizes[2])) return;
  ctx.grid.im = sizes[0];
  ctx.grid.jm = sizes[1];
  ctx.grid.km = sizes[2];
  ctx.list.Line(" +++ ELEMENTS INFORMATION +++");
  ctx.list.Line("    IM =" + FormatI(ctx.grid.im, 10));
  ctx.list.Line("    JM =" + FormatI(ctx.grid.jm, 10));
  ctx.list.Line("    KM =" + FormatI(ctx.grid.km, 10));
}

void GLOBAL_VARIABLES_ALOC(SolverContext& ctx) {
  Grid& grid = ctx.grid;
  // Emptied before the stop test, so a stopped run does not keep the arrays of an earlier grid.
  grid.x.clear(), grid.y.clear(), grid.z.clear();
  grid.dx.clear(), grid.dy.clear(), grid.dz.clear();
  grid.MAT.clear(), grid.MPA.clear();
  ctx.KAPA_CELL.clear();
  if (ctx.Stopped()) return;
  grid.x.assign(grid.im + 1, 0.0);
  grid.y.assign(grid.jm + 1, 0.0);
  grid.z.assign(grid.km + 1, 0.0);
  grid.dx.assign(grid.im + 1, 0.0);
  grid.dy.assign(grid.jm + 1, 0.0);
  grid.dz.assign(grid.km + 1, 0.0);
  // The framed layers run from 0 to km + 1, so the index of the first cell of layer km + 2 is the
  // number of elements needed. The zero fill also gives the frame its material 0, on which the
  // face routines rely.
  const std::size_t framed = grid.At(0, 0, grid.km + 2);
  grid.MAT.assign(framed, 0);
  grid.MPA.assign(framed, 0);
}

void GLOBAL_VARIABLES_DEALOC(SolverContext& ctx) {
  WriteTrace(ctx, "GLOBAL_VARIABLES_DEALOC");
  Grid& grid = ctx.grid;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  for (auto* values : {&grid.x, &grid.y, &grid.z, &grid.dx, &grid.dy, &grid.dz}) std::vector<double>().swap(*values);
  std::vector<std::int32_t>().swap(grid.MAT);
  std::vector<std::int32_t>().swap(grid.MPA);
  std::vector<std::string>().swap(ctx.parts.names);
  std::vector<int>().swap(ctx.parts.materials);
  std::vector<double>().swap(ctx.VAR);
  std::vector<double>().swap(ctx.KAPA_CELL);
  std::vector<double>().swap(ctx.parts.volumes);
}

void PARTS_VOLUME(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  const Grid& grid = ctx.grid;
  PartTable& parts = ctx.parts;
  parts.volumes.assign(parts.count + 1, 0.0);
  double* volumes = parts.volumes.data();
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j) {
      // Both pointers start at the frame cell i = 0 of the row, so the loop can index them
      // directly with i from 1.
      const std::int32_t* materials = &grid.MAT[grid.At(0, j, k)];
      const std::int32_t* cell_parts = &grid.MPA[grid.At(0, j, k)];
      for (int i = 1; i <= grid.im; ++i) {
        const int part = cell_parts[i];
        // Cells without material or with a part number outside 1 to count add to no volume, which
        // also keeps the index within the array; volumes[0] stays 0.
        if (materials[i] != 0 && part >= 1 && part <= parts.count)
          volumes[part] += grid.dx[i] * grid.dy[j] * grid.dz[k];
      }
    }
  TCMDL_PARTS_VOLUME(ctx);
}

void PRINT_NUMBER_OF_ROWS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  // Needs the grid sizes and the circuit nodes to be known already, since the cells and the nodes
  // share one set of rows.
  ctx.row_count = ctx.grid.CellCount() + ctx.circuits.node_count;
  ctx.list.Line(" ");
  ctx.list.Line("  THE NUMBER OF ROWS :" + FormatI(ctx.row_count, 10));
}
