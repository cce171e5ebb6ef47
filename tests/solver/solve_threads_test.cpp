#include "solver/plane_team.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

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

// A pipeline as the sweeps run it, with followers that sleep at once whenever the line
// they need is not done yet: each line must see the finished line of the plane below
// (a late or lost wake would hang the team or show a stale value).
TEST(PlaneTeam, PipelinedPlanesSeeTheLinesBelowThemEvenWhenTheFollowersSleep) {
  constexpr int kPlanes = 7, kLines = 40, kRounds = 100;
  const std::chrono::nanoseconds noPolling(0);
  for (int threads : {2, 3, 4}) {
    PlaneTeam team(threads, noPolling);
    PlaneProgress progress;
    std::vector<long> values(kPlanes * kLines);
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
      progress.Reset(kPlanes, noPolling);
      std::vector<int> wrongByMember(threads, 0);
      team.Run([&](int member) {
        for (int plane = member; plane < kPlanes; plane += threads) {
          int seen = 0;
          for (int line = 0; line < kLines; ++line) {
            long below = 1000L * round + line;
            if (plane > 0) {
              progress.WaitFor(plane - 1, line + 1, seen);
              below = values[(plane - 1) * kLines + line];
              if (below != 1000L * round + line + plane) ++wrongByMember[member];  // one more per plane
            }
            values[plane * kLines + line] = below + 1;
            progress.Finished(plane, line + 1, kLines);
          }
        }
      });
      for (int count : wrongByMember) wrong += count;
    }
    EXPECT_EQ(wrong, 0) << threads << " threads";
  }
}
