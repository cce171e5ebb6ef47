#include "model/result_array.h"

#include <gtest/gtest.h>

#include <numeric>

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

}  // namespace
