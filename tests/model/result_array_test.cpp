#include "model/result_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "model/result_cell_field.h"

namespace {

// A million and a half values: more than the size from which arrays are mappings.
constexpr std::size_t kLarge = 3 << 19;

// A result array keeps its values while it grows from the heap into a mapping of its
// own and shrinks back, and a dropped result gives its mappings back whole.
TEST(ResultArray, GrowsIntoAMappingAndGivesItBackWhenDropped) {
  const std::size_t mappedBefore = MappedResultArrayBytes();
  ResultCellField field;
  field.NodeFluxX = {1.5, 2.5};
  field.NodeFluxX.resize(kLarge, 0.0);
  std::iota(field.NodeFluxX.begin() + 2, field.NodeFluxX.end(), 3.0);
  EXPECT_GE(MappedResultArrayBytes(), mappedBefore + kLarge * sizeof(double));
  field.PartFaceDir.assign(kLarge, -3);

  // A copy is an array of its own; shrunk, an array is back in the heap.
  ResultArray<double> copy = field.NodeFluxX;
  copy.resize(3);
  copy.shrink_to_fit();
  EXPECT_EQ(copy, (ResultArray<double>{1.5, 2.5, 3.0}));
  EXPECT_EQ(field.NodeFluxX[kLarge - 1], static_cast<double>(kLarge));
  EXPECT_EQ(field.PartFaceDir.front(), -3);

  field.Clear();
  EXPECT_TRUE(field.NodeFluxX.empty());
  EXPECT_EQ(MappedResultArrayBytes(), mappedBefore);
}

// Large arrays start on a huge page boundary whatever their size, and the memory trimmed
// around one mapping is never another array's: each keeps its values while the others
// are given back.
TEST(ResultArray, MappingsOfOddSizesStartOnHugePagesAndStayApart) {
  const std::size_t sizes[] = {(1u << 20) / sizeof(double), (1u << 20) / sizeof(double) + 1, (5u << 20) / 8 + 3,
                               (2u << 20) / sizeof(double) - 1, (9u << 20) / 8 + 511};
  std::vector<ResultArray<double>> arrays;
  for (std::size_t n : sizes) {
    arrays.emplace_back(n, static_cast<double>(n));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.back().data()) % (2u << 20), 0u) << n;
  }
  for (std::size_t a = 0; a < arrays.size(); a += 2) ResultArray<double>().swap(arrays[a]);
  for (std::size_t a = 1; a < arrays.size(); a += 2) {
    const double want = static_cast<double>(sizes[a]);
    EXPECT_EQ(arrays[a].front(), want);
    EXPECT_EQ(arrays[a].back(), want);
    EXPECT_EQ(std::count(arrays[a].begin(), arrays[a].end(), want), static_cast<std::ptrdiff_t>(sizes[a]));
  }
}

}  // namespace
