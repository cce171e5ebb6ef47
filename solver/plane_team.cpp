#include "solver/plane_team.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "solver/solver_files.h"
#include "solver/solver_state.h"

namespace {

constexpr int kMaxAutomaticThreads = 4;
constexpr int kCellsPerAutomaticThread = 50000;

// The load average of the last minute; 0 when the system does not tell it.
double LoadAverage() {
  std::istringstream in(GetSolverFiles().ReadSystemFile("/proc/loadavg"));
  double load = 0.0;
  return in >> load && load > 0.0 ? load : 0.0;
}

// The processors this process may run on (a program started under taskset or in a
// container has fewer than the machine); 0 when the system does not tell.
int AllowedProcessors() {
  std::istringstream in(GetSolverFiles().ReadSystemFile("/proc/self/status"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Cpus_allowed_list:", 0) != 0) continue;
    // A list of ranges: "0-3,6".
    std::istringstream ranges(line.substr(line.find(':') + 1));
    int count = 0;
    for (std::string range; std::getline(ranges, range, ',');) {
      int first = 0, last = 0;
      char dash = 0;
      std::istringstream parts(range);
      if (!(parts >> first)) return 0;
      if (parts >> dash >> last && dash == '-' && last >= first) count += last - first + 1;
      else ++count;
    }
    return count;
  }
  return 0;
}

}  // namespace

int AutomaticSolveThreads(int cores, double load, int cells) {
  // A thread of the pipeline that loses its core stalls every plane after it, so only the
  // cores the other programs leave free (by their load) are taken. But a team adds its
  // sums in another order than one thread: the load alone never takes a grid large
  // enough for a team down to one thread, so that the same board on the same machine
  // gives the same figures to the last digit, busy or not.
  const int by_size = std::max(1, cells / kCellsPerAutomaticThread);
  const int least = std::min({2, cores, by_size});
  const int free_cores = std::max(least, cores - static_cast<int>(load + 0.5));
  return std::min({kMaxAutomaticThreads, free_cores, by_size});
}

void SetSolveThreads(int threads) { GetSolverState().SolveThreads.store(std::max(0, threads)); }

int SolveThreadsFor(int planes, int cells) {
  int threads = GetSolverState().SolveThreads.load();
  if (threads == 0) {
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const int allowed = AllowedProcessors(); allowed > 0) cores = std::min(cores, allowed);
    threads = AutomaticSolveThreads(cores, LoadAverage(), cells);
  }
  // A plane is the smallest share of work; a pipeline of one plane has nothing to overlap.
  return std::max(1, std::min(threads, planes));
}

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// How long a waiting thread polls before it lets other threads run between its checks.
constexpr std::chrono::nanoseconds kPollOnly(1000);

}  // namespace

void WaitRoom::Wait(const std::function<bool()>& ready, std::chrono::nanoseconds spin) {
  // The clock is read once per batch of pauses, which last tens of nanoseconds each.
  constexpr int kPausesPerClockRead = 32;
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + spin, yield_from = start + std::min(spin, kPollOnly);
  for (;;) {
    for (int i = 0; i < kPausesPerClockRead; ++i) {
      Pause();
      if (ready()) return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) break;
    // A machine busy with other programs may have queued the thread this one waits for
    // behind it: polling on would keep that thread from running.
    if (now >= yield_from) std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  wake_.wait(lock, ready);
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

void WaitRoom::WakeSleepers() {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_.notify_all();
}

PlaneTeam::PlaneTeam(int threads, std::chrono::nanoseconds spin) : size_(std::max(1, threads)), spin_(spin) {
  for (int member = 1; member < size_; ++member) threads_.emplace_back(&PlaneTeam::Serve, this, member);
}

PlaneTeam::~PlaneTeam() {
  quit_.store(true, std::memory_order_release);
  jobs_.Wake();
  for (std::thread& thread : threads_) thread.join();
}

void PlaneTeam::Run(const std::function<void(int)>& job) {
  if (size_ == 1) {
    job(0);
    return;
  }
  job_ = &job;
  pending_.store(size_ - 1, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  jobs_.Wake();
  job(0);
  done_.Until([&] { return pending_.load(std::memory_order_acquire) == 0; }, spin_);
}

void PlaneTeam::Serve(int member) {
  std::uint64_t seen = 0;
  for (;;) {
    jobs_.Until(
        [&] { return generation_.load(std::memory_order_acquire) != seen || quit_.load(std::memory_order_acquire); },
        spin_);
    if (quit_.load(std::memory_order_acquire)) return;
    seen = generation_.load(std::memory_order_acquire);
    (*job_)(member);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.Wake();
  }
}

void PlaneProgress::Reset(int planes, std::chrono::nanoseconds spin) {
  if (planes > planes_) {
    done_.reset(new Count[static_cast<std::size_t>(planes)]);
    planes_ = planes;
  }
  for (int plane = 0; plane < planes; ++plane) done_[plane].lines.store(0, std::memory_order_relaxed);
  spin_ = spin;
}
