// What the memory of this machine lets one thread and a team move, beside the solve that
// streams through it: each thread adds two arrays of its own into a third (a[i] = b[i] +
// s c[i]), arrays far larger than the caches, as the solve's passes do with its vectors.
// Where the solve's passes are bound by the memory, four threads gain little more over one
// than this stream does: the ratio of the two runs' rates tells what the machine gives a
// team at that moment (other programs' traffic included). It moves within minutes on a
// shared machine, so it only describes a recalculation measured right beside it.
//
// The rate counts what crosses the memory bus: the two arrays read, the one written, and
// the read of each written line before its write.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Per thread and array: 32 MB, so that three arrays of even one thread are well beyond
// the caches the threads share.
constexpr std::size_t kValuesPerArray = std::size_t{4} << 20;
constexpr int kSweepsPerRun = 10;

struct StreamArrays {
  std::vector<double> a, b, c;
};

// Fills one thread's arrays on that thread, so that their pages lie where it runs.
void FillArrays(StreamArrays& arrays) {
  arrays.a.assign(kValuesPerArray, 0.0);
  arrays.b.assign(kValuesPerArray, 1.0);
  arrays.c.assign(kValuesPerArray, 2.0);
}

void Sweep(StreamArrays& arrays) {
  double* a = arrays.a.data();
  const double* b = arrays.b.data();
  const double* c = arrays.c.data();
  for (int sweep = 0; sweep < kSweepsPerRun; ++sweep)
    for (std::size_t i = 0; i < kValuesPerArray; ++i) a[i] = b[i] + 1.5 * c[i];
}

// Calls job(member) on that many threads at once and waits for them all.
template <class Job>
void OnThreads(int threads, Job job) {
  std::vector<std::thread> team;
  for (int member = 0; member < threads; ++member) team.emplace_back(job, member);
  for (std::thread& thread : team) thread.join();
}

void BM_MemoryStream(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::vector<StreamArrays> arrays(static_cast<std::size_t>(threads));
  OnThreads(threads, [&](int member) { FillArrays(arrays[member]); });
  double checksum = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    OnThreads(threads, [&](int member) { Sweep(arrays[member]); });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    checksum += arrays[0].a[kValuesPerArray / 2];
  }
  benchmark::DoNotOptimize(checksum);
  constexpr double kBytesPerValue = 4 * sizeof(double);  // b, c, a's line fetched, a written
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * threads * kSweepsPerRun * kBytesPerValue *
                                                    static_cast<double>(kValuesPerArray)));
}
BENCHMARK(BM_MemoryStream)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
