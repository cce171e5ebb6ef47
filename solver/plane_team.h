#pragma once
// A small team of threads for the solve's loops over the x-y planes of the grid, and the
// progress of each plane that lets the triangular sweeps run as a pipeline: a plane
// works on its line j only once the plane it depends on has finished its line j. Each
// row is then computed from the same values, in the same order of operations, as in a
// single pass over the rows, whatever the number of threads.
//
// The threads live for one solve. Between jobs they spin briefly, then sleep.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How many threads a solve may use: 0 (the default) lets the solver choose from the
// machine's cores that the load average leaves free (at most four, and one more per
// 50,000 cells only: on a small grid the threads would wait for each other more than
// they work); 1 solves on the calling thread alone. The results are the same whatever
// the count.
void SetSolveThreads(int threads);
// The automatic choice on a machine of that many cores under that load average.
int AutomaticSolveThreads(int cores, double load, int cells);
// The threads a solve of a grid of that many cells in that many x-y planes uses.
int SolveThreadsFor(int planes, int cells);

class PlaneTeam {
 public:
  // A team of that many threads, the caller's included.
  explicit PlaneTeam(int threads);
  ~PlaneTeam();
  PlaneTeam(const PlaneTeam&) = delete;
  PlaneTeam& operator=(const PlaneTeam&) = delete;

  int Size() const { return size_; }
  // Calls job(member) on every member (the caller is member 0) and returns when all
  // have returned.
  void Run(const std::function<void(int)>& job);

 private:
  void Serve(int member);

  int size_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> quit_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

// A sum over the rows of the planes taken plane after plane, each plane adding its rows in
// row order: the same additions in the same order as one pass over the rows, so the sum
// is the same to the last bit, while the terms of later planes are computed at the same
// time. A plane waits until the plane before it has added its share.
class PlaneChain {
 public:
  void Reset() {
    next_.store(0, std::memory_order_relaxed);
    sum_ = 0.0;
  }
  template <class Term>
  void Add(int plane, int begin, int end, Term term) {
    WaitForTurn(plane);
    double sum = sum_;
    for (int row = begin; row < end; ++row) sum += term(row);
    sum_ = sum;
    next_.store(plane + 1, std::memory_order_release);
  }
  // The sum once every plane has added its share.
  double Sum() const { return sum_; }

 private:
  void WaitForTurn(int plane) const;
  std::atomic<int> next_{0};
  double sum_ = 0.0;
};

// Lines finished per plane during one sweep.
class PlaneProgress {
 public:
  // Sets every plane of planes to no line finished.
  void Reset(int planes);
  void Finished(int plane, int lines) { done_[plane].store(lines, std::memory_order_release); }
  // Returns once the plane has finished at least that many lines.
  void WaitFor(int plane, int lines) const;

 private:
  std::unique_ptr<std::atomic<int>[]> done_;
  int planes_ = 0;
};
