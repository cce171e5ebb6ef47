/*
 * Splits a loop over std::async threads and the caller; the futures both join the threads and
 * carry their exceptions, and the caller waits on them one by one in share order.
 */
#include "solver/phase_shares.h"

#include <chrono>
#include <system_error>
#include <vector>

#include "solver/context.h"
#include "solver/plane_team.h"

int PhaseThreads(const SolverContext& ctx) { return SolveThreadsFor(ctx.grid.km, ctx.grid.CellCount()); }

void RunShares(int shares, const std::function<void(int share, bool on_caller)>& job,
               const std::function<void()>& waiting) {
  std::vector<std::future<void>> others;
  if (shares > 1) others.reserve(static_cast<std::size_t>(shares - 1));
  for (int share = 1; share < shares; ++share) {
    try {
      others.push_back(std::async(std::launch::async, std::cref(job), share, false));
    } catch (const std::system_error&) {
      job(share, true);  // no thread to be had: the caller does that share too
    }
  }
  // Should this throw, the destructors of the std::async futures still wait for their threads, so
  // job outlives its uses through std::cref.
  job(0, true);
  for (std::future<void>& done : others) AwaitTelling(done, waiting);
}

void AwaitTelling(std::future<void>& done, const std::function<void()>& waiting) {
  if (!done.valid()) return;
  if (waiting)
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) waiting();
  done.get();
}
