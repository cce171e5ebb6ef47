#pragma once
// The process-wide state the program keeps between calls (one struct per layer: the
// model's counters and switches and its loop builder's, the artwork import's and the
// library export's switches, the run's busy flag, test solver, warm-start fields and
// grid memory, the solver's callbacks and limits), reset to how the program starts,
// before and after each test that touches it.
#include <gtest/gtest.h>

void ResetProcessState();

class ProcessStateTest : public ::testing::Test {
 protected:
  ProcessStateTest() { ResetProcessState(); }
  ~ProcessStateTest() override { ResetProcessState(); }
};

// The same for a parametrized test.
template <typename Param>
class ProcessStateTestWithParam : public ::testing::TestWithParam<Param> {
 protected:
  ProcessStateTestWithParam() { ResetProcessState(); }
  ~ProcessStateTestWithParam() override { ResetProcessState(); }
};
