// The solver's tests run it as the program does: on the road the program hands it for
// its files.
#include <gtest/gtest.h>

#include "run/solver_file_road.h"

namespace {

class SolverFileRoad : public ::testing::Environment {
 public:
  void SetUp() override { HandTheSolverTheRoad(); }
};

[[maybe_unused]] ::testing::Environment* const kSolverFileRoad =
    ::testing::AddGlobalTestEnvironment(new SolverFileRoad);

}  // namespace
