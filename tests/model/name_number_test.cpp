/*
 * Runs a table through IncrementNameNumber, which raises the number ending a name, dropping its
 * leading zeros, or appends 2 if there is none; twenty digits work too.
 */
#include "model/name_number.h"

#include <gtest/gtest.h>

namespace {

TEST(IncrementNameNumber, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "2"},
      {"Part", "Part2"},
      {"A1B", "A1B2"},
      {"12", "13"},
      {"Part9", "Part10"},
      {"Part007", "Part8"},
      {"Part000", "Part1"},
      {"x0", "x1"},
      {"IC 99", "IC 100"},
      {"C99999999999999999999", "C100000000000000000000"},
  };
  for (const auto& c : cases) {
    std::string name = c.in;
    IncrementNameNumber(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

}  // namespace
