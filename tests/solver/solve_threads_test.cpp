#include "solver/plane_team.h"

#include <gtest/gtest.h>

TEST(SolveThreads, AutomaticCountTakesTheFreeCoresAtMostFourAndOnePer50000CellsButTheLoadKeepsATeam) {
  struct Case {
    int cores;
    double load;
    int cells;
    int threads;
  };
  const Case cases[] = {
      {8, 0.0, 1000000, 4},   // an idle machine: the most that pays
      {8, 0.4, 1000000, 4},   // a load under half a core leaves the core free
      {8, 5.6, 1000000, 2},   // six cores busy: two left
      {8, 14.0, 1000000, 2},  // overloaded: still a team, whose sums do not change with the load
      {1, 0.0, 1000000, 1},   // one core: the calling thread alone
      {8, 14.0, 60000, 1},    // a grid too small for a team stays with one thread
      {2, 0.0, 1000000, 2},   // no more threads than cores
      {8, 0.0, 120000, 2},    // a small grid: one thread per 50,000 cells
      {8, 0.0, 1000, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutomaticSolveThreads(c.cores, c.load, c.cells), c.threads)
        << c.cores << " cores, load " << c.load << ", " << c.cells << " cells";
}
