/*
 * Checks that the full name is the account comment up to its first comma, with & replaced by the
 * capitalised login name.
 */
#include <gtest/gtest.h>

#include "forms/user_name.h"

TEST(UserName, FullNameIsTheFirstFieldOfTheAccountComment) {
  struct Case {
    const char* gecos;
    const char* name;
  };
  for (const Case& c : {Case{"Ann Lee,Room 4,,", "Ann Lee"}, Case{"Ann Lee", "Ann Lee"}, Case{"", ""}, Case{",,,", ""},
                        Case{"  ", ""}, Case{"& Smith", "Bob Smith"}}) {
    EXPECT_EQ(FullNameFromGecos(c.gecos, "bob"), c.name) << c.gecos;
  }
}
