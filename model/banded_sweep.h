#pragma once
// Pairs of boxes that may meet, found without comparing every box with every other: the
// boxes are taken from left to right, each against the ones before it that still reach
// its left side. Those wait in bands of height, each box in every band its height spans,
// so that a box meets only the ones beside it in height and a long one no longer passes
// every box to its right. A pair is offered in one band only, the band of the higher of
// their lower sides, which both span when their heights overlap.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct SweptBox {
  double left, right, low, high;
};

// `boxOf(k)` gives box k; `order` lists the boxes from left to right. `visit(j, i)` is
// offered each pair, j taken before i, whose heights may overlap; it returns false to
// stop the sweep, which then returns false.
template <class BoxOf, class Visit>
bool SweepBandedPairs(const std::vector<std::size_t>& order, BoxOf boxOf, std::size_t maxBands, Visit visit) {
  if (order.empty()) return true;
  double low = boxOf(order[0]).low, high = boxOf(order[0]).high;
  for (const std::size_t k : order) {
    const SweptBox b = boxOf(k);
    low = std::min(low, b.low), high = std::max(high, b.high);
  }
  const std::size_t bands =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(static_cast<double>(order.size()))), 1, maxBands);
  const double perHeight = high > low ? static_cast<double>(bands) / (high - low) : 0.0;
  const auto band = [&](double y) {
    const double b = (y - low) * perHeight;
    if (!(b > 0)) return std::size_t{0};
    return b < static_cast<double>(bands - 1) ? static_cast<std::size_t>(b) : bands - 1;
  };
  std::vector<std::vector<std::size_t>> waiting(bands);
  for (const std::size_t i : order) {
    const SweptBox t = boxOf(i);
    const std::size_t first = band(t.low), last = band(t.high);
    for (std::size_t b = first; b <= last; ++b) {
      std::vector<std::size_t>& here = waiting[b];
      for (std::size_t w = 0; w < here.size();) {
        const std::size_t j = here[w];
        const SweptBox s = boxOf(j);
        // A box that ends before this one begins ends before every later one.
        if (s.right < t.left) {
          here[w] = here.back();
          here.pop_back();
          continue;
        }
        ++w;
        if (band(std::max(s.low, t.low)) != b) continue;
        if (!visit(j, i)) return false;
      }
      here.push_back(i);
    }
  }
  return true;
}
