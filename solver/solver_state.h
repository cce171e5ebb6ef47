#pragma once
// What the solver keeps process-wide between its calls, in one place so that tests can
// reset it: the callbacks the program registered, and the limits tools and benchmarks
// set. (The status word of the last run belongs to the C entry points, which have no
// other way to hand it over.)
#include <atomic>
#include <cstdint>

class SolverCallbacks;
class SolverFiles;

struct SolverState {
  // The program's callbacks for every later run; null: the solver's defaults.
  std::atomic<SolverCallbacks*> Callbacks{nullptr};
  // The program's road to the files (SetSolverFiles). Kept by Reset: it is the same
  // road for every run of the process, not a setting of one.
  std::atomic<SolverFiles*> Files{nullptr};
  // Threads a solve may use (SetSolveThreads); 0: the solver's own choice.
  std::atomic<int> SolveThreads{0};
  // A cap on the memory a calculation may take (SetMemoryCap); 0: none.
  std::atomic<std::uint64_t> MemoryCap{0};

  void Reset() {
    Callbacks = nullptr;
    SolveThreads = 0;
    MemoryCap = 0;
  }
};

SolverState& GetSolverState();
