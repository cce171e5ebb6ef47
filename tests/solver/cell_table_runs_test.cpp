// While the solve runs, the grid's material and part tables are held as runs and given back
// exactly; a table without runs stays as it is, and a solver that stops meanwhile keeps its
// grid released.
#include "solver/cell_table_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solver/context.h"

namespace {

TEST(CellTablesAsRuns, TablesWithRunsAreReleasedAndGivenBackExactly) {
  SolverContext ctx;
  std::vector<std::int32_t> materials, parts;
  for (int cell = 0; cell < 5000; ++cell) {
    materials.push_back(cell < 1200 ? 0 : cell < 4000 ? 3 : 7);
    parts.push_back(cell % 2 ? cell : -cell);  // no two alike in a row
  }
  ctx.grid.MAT = materials;
  ctx.grid.MPA = parts;
  {
    const CellTablesAsRuns held(ctx);
    EXPECT_TRUE(ctx.grid.MAT.empty());
    EXPECT_EQ(ctx.grid.MAT.capacity(), 0u);
    EXPECT_EQ(ctx.grid.MPA, parts);  // runs would take more memory than the table
  }
  EXPECT_EQ(ctx.grid.MAT, materials);
  EXPECT_EQ(ctx.grid.MPA, parts);
}

TEST(CellTablesAsRuns, AStopMeanwhileLeavesTheGridReleased) {
  SolverContext ctx;
  ctx.grid.MAT.assign(3000, 2);
  ctx.grid.MPA.assign(3000, 1);
  {
    const CellTablesAsRuns held(ctx);
    ctx.status = 905;
  }
  EXPECT_TRUE(ctx.grid.MAT.empty());
  EXPECT_TRUE(ctx.grid.MPA.empty());
}

}  // namespace
