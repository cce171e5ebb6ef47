#pragma once
// Sharing a phase's loop among the threads the solve has. Each share is a slice of the
// loop that writes only its own part of storage the calling thread took beforehand: the
// other threads take no memory (a thread's first allocation gives it an arena of its own,
// which stays), and the results do not depend on how many threads there are. The threads
// end before the call returns.
#include <cstddef>
#include <functional>
#include <future>

struct SolverContext;

// The threads the phases of this run share their loops among (1: the calling thread).
int PhaseThreads(const SolverContext& ctx);

// Calls job(share, on_caller) for every share 0..shares-1, share 0 on the calling thread,
// and returns when all have returned; on_caller tells a job whether it runs on the calling
// thread (only that one may call back into the program). A share whose thread cannot be
// had runs on the caller. While the caller waits for the other threads it calls waiting()
// (when given) every 50 ms.
void RunShares(int shares, const std::function<void(int share, bool on_caller)>& job,
               const std::function<void()>& waiting = {});

// Waits for the work of another thread (nothing when `done` holds none) and passes its
// exception on; calls waiting() (when given) every 50 ms meanwhile, so that the program
// hears that the run still works.
void AwaitTelling(std::future<void>& done, const std::function<void()>& waiting);

// The first of count items that share `share` of `shares` takes (share == shares gives
// count): shares of equal size, in order.
inline std::size_t ShareStart(std::size_t count, int share, int shares) {
  return count * static_cast<std::size_t>(share) / static_cast<std::size_t>(shares);
}
