#include "solver/phase_shares.h"

#include <system_error>
#include <thread>
#include <vector>

#include "solver/context.h"
#include "solver/plane_team.h"

int PhaseThreads(const SolverContext& ctx) { return SolveThreadsFor(ctx.grid.km, ctx.grid.CellCount()); }

void RunShares(int shares, const std::function<void(int share)>& job) {
  std::vector<std::thread> threads;
  if (shares > 1) threads.reserve(static_cast<std::size_t>(shares - 1));
  for (int share = 1; share < shares; ++share) {
    try {
      threads.emplace_back(std::cref(job), share);
    } catch (const std::system_error&) {
      job(share);
    }
  }
  job(0);
  for (std::thread& thread : threads) thread.join();
}
