#include "solver/plane_team.h"

#include <algorithm>
#include <fstream>

#include "solver/solver_state.h"

namespace {

constexpr int kMaxAutomaticThreads = 4;
constexpr int kCellsPerAutomaticThread = 50000;
// Busy polls before a waiting thread gives up its core, and before a thread waiting for
// its next job goes to sleep.
constexpr int kSpinsBeforeYield = 64;
constexpr int kYieldsBeforeSleep = 2000;

// The load average of the last minute; 0 when the system does not tell it.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");  // own file: the system keeps it
  double load = 0.0;
  return in >> load && load > 0.0 ? load : 0.0;
}

}  // namespace

int AutomaticSolveThreads(int cores, double load, int cells) {
  // A thread of the pipeline that loses its core stalls every plane after it, so only the
  // cores the other programs leave free (by their load) are taken.
  const int free_cores = std::max(1, cores - static_cast<int>(load + 0.5));
  return std::min({kMaxAutomaticThreads, free_cores, std::max(1, cells / kCellsPerAutomaticThread)});
}

void SetSolveThreads(int threads) { GetSolverState().SolveThreads.store(std::max(0, threads)); }

int SolveThreadsFor(int planes, int cells) {
  int threads = GetSolverState().SolveThreads.load();
  if (threads == 0)
    threads = AutomaticSolveThreads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), LoadAverage(),
                                    cells);
  // A plane is the smallest share of work; a pipeline of one plane has nothing to overlap.
  return std::max(1, std::min(threads, planes));
}

PlaneTeam::PlaneTeam(int threads) : size_(std::max(1, threads)) {
  for (int member = 1; member < size_; ++member) threads_.emplace_back(&PlaneTeam::Serve, this, member);
}

PlaneTeam::~PlaneTeam() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_.store(true);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PlaneTeam::Run(const std::function<void(int)>& job) {
  if (size_ == 1) {
    job(0);
    return;
  }
  job_ = &job;
  pending_.store(size_ - 1, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    generation_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  job(0);
  for (int spins = 0; pending_.load(std::memory_order_acquire) != 0; ++spins)
    if (spins > kSpinsBeforeYield) std::this_thread::yield();
}

void PlaneTeam::Serve(int member) {
  std::uint64_t seen = 0;
  for (;;) {
    int spins = 0;
    while (generation_.load(std::memory_order_acquire) == seen && !quit_.load(std::memory_order_acquire)) {
      if (++spins <= kSpinsBeforeYield) continue;
      if (spins <= kSpinsBeforeYield + kYieldsBeforeSleep) {
        std::this_thread::yield();
        continue;
      }
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return generation_.load() != seen || quit_.load(); });
    }
    if (quit_.load(std::memory_order_acquire)) return;
    seen = generation_.load(std::memory_order_acquire);
    (*job_)(member);
    pending_.fetch_sub(1, std::memory_order_acq_rel);
  }
}

void PlaneProgress::Reset(int planes) {
  if (planes > planes_) {
    done_.reset(new std::atomic<int>[planes]);
    planes_ = planes;
  }
  for (int plane = 0; plane < planes; ++plane) done_[plane].store(0, std::memory_order_relaxed);
}

void PlaneProgress::WaitFor(int plane, int lines) const {
  for (int spins = 0; done_[plane].load(std::memory_order_acquire) < lines; ++spins)
    if (spins > kSpinsBeforeYield) std::this_thread::yield();
}

void PlaneChain::WaitForTurn(int plane) const {
  for (int spins = 0; next_.load(std::memory_order_acquire) != plane; ++spins)
    if (spins > kSpinsBeforeYield) std::this_thread::yield();
}
