#pragma once
// A small team of threads for the solve's loops over the x-y planes of the grid, and the
// progress of each plane that lets the triangular sweeps run as a pipeline: a plane
// works on its line j only once the plane it depends on has finished its line j. Each
// row is then computed from the same values, in the same order of operations, as in a
// single pass over the rows, whatever the number of threads.
//
// The threads live for one solve. A thread that waits (for a line of another plane, for
// its next job) polls for about as long as one plane's work takes and only then sleeps
// until it is woken: a wait in the pipeline is seldom longer than a few lines, and
// sleeping and waking cost as much as sweeping them. It polls with the processor's pause
// hint for a microsecond, then lets any other thread ready to run on its core go first
// between checks: under load the member it waits for may be that thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How many threads a solve may use: 0 (the default) lets the solver choose from the
// processors this process may run on that the load average leaves free (at most four,
// and one more per 50,000 cells only: on a small grid the threads would wait for each
// other more than they work; a grid large enough for two keeps two however busy the
// machine is); 1 solves on the calling thread alone. A team of two or more
// threads gives the same results whatever its size; they differ from a single thread's
// by rounding only (it adds some sums in another order).
void SetSolveThreads(int threads);
// The automatic choice on a machine of that many cores under that load average.
int AutomaticSolveThreads(int cores, double load, int cells);
// The threads a solve of a grid of that many cells in that many x-y planes uses.
int SolveThreadsFor(int planes, int cells);

// Where threads that poll in vain go to sleep, and what wakes them. A thread that makes
// a condition true calls Wake(); it costs a system call only while someone sleeps.
class WaitRoom {
 public:
  // Returns once ready() is true: polls for up to `spin`, then sleeps between checks.
  // Only the first check is made here; the waiting is out of line, so that the loops
  // that ask keep their code as it was.
  template <class Ready>
  void Until(Ready ready, std::chrono::nanoseconds spin) {
    if (!ready()) Wait(std::function<bool()>(std::move(ready)), spin);
  }
  void Wake() {
    // Pairs with the sleeper's count taken before its last check: either it sees the
    // new state, or this sees it counted and wakes it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    WakeUnfenced();
  }
  // A wake without the fence, which waits for all stores before it to leave the core:
  // it may miss a thread that is just going to sleep, so a later Wake() must follow.
  void WakeUnfenced() {
    if (sleepers_.load(std::memory_order_relaxed) != 0) WakeSleepers();
  }

 private:
  void Wait(const std::function<bool()>& ready, std::chrono::nanoseconds spin);
  void WakeSleepers();

  std::atomic<int> sleepers_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
};

class PlaneTeam {
 public:
  // A team of that many threads, the caller's included; a waiting member polls for up
  // to `spin` before it sleeps.
  explicit PlaneTeam(int threads, std::chrono::nanoseconds spin = std::chrono::microseconds(100));
  ~PlaneTeam();
  PlaneTeam(const PlaneTeam&) = delete;
  PlaneTeam& operator=(const PlaneTeam&) = delete;

  int Size() const { return size_; }
  std::chrono::nanoseconds Spin() const { return spin_; }
  // Calls job(member) on every member (the caller is member 0) and returns when all
  // have returned.
  void Run(const std::function<void(int)>& job);

 private:
  void Serve(int member);

  int size_;
  std::chrono::nanoseconds spin_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> quit_{false};
  WaitRoom jobs_;  // members waiting for their next job
  WaitRoom done_;  // the caller waiting for the members
};

// Lines finished per plane during one sweep.
class PlaneProgress {
 public:
  // Sets every plane of planes to no line finished.
  void Reset(int planes, std::chrono::nanoseconds spin);
  // The plane has finished `lines` of its `total` lines. A sleeper is woken without the
  // fence, which would hold the sweep until the lines' stores have left the core (a
  // follower that slept is late anyway), and surely after the last line.
  void Finished(int plane, int lines, int total) {
    done_[plane].lines.store(lines, std::memory_order_release);
    if (lines == total) room_.Wake();
    else room_.WakeUnfenced();
  }
  // Returns once the plane has finished at least `lines` lines. `seen` is the
  // follower's own record of the count it last read: it reads the counter, which the other
  // thread keeps writing, only once it has used up what it saw.
  void WaitFor(int plane, int lines, int& seen) {
    if (seen >= lines) return;
    const std::atomic<int>& done = done_[plane].lines;
    room_.Until([&] { return (seen = done.load(std::memory_order_acquire)) >= lines; }, spin_);
  }

 private:
  // Each plane's count on a cache line of its own: the planes are finished by different
  // threads, a few lines at a time.
  struct alignas(64) Count {
    std::atomic<int> lines{0};
  };
  std::unique_ptr<Count[]> done_;
  int planes_ = 0;
  std::chrono::nanoseconds spin_{0};
  WaitRoom room_;
};
