// The solver-input writers format millions of reals per recalculation.
#include <benchmark/benchmark.h>

#include "model/number_format.h"

static void BM_FormatReal(benchmark::State& state) {
  double v = 1.234567e-3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatReal(v));
    // Changes the digits on every pass while the magnitude hardly moves: a million passes raise
    // the value by about 10.5 percent.
    v *= 1.0000001;
  }
}
BENCHMARK(BM_FormatReal);

static void BM_FormatTextExponent(benchmark::State& state) {
  double v = 2.56e-2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatText(" %23.15e %23.15e", v, -v));
    v *= 1.0000001;
  }
}
BENCHMARK(BM_FormatTextExponent);

static void BM_ParseLeadingReal(benchmark::State& state) {
  // The input has leading blanks and a three-digit exponent, and reads as 0.001.
  for (auto _ : state) benchmark::DoNotOptimize(ParseLeadingReal("  1.000000000000000e-003"));
}
BENCHMARK(BM_ParseLeadingReal);
