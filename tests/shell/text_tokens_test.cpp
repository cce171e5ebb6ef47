/*
 * Checks the functions that cut a line into blank-separated tokens or CSV fields, and two small
 * helpers for digits and file names. GetToken and GetCsvField are called alike: index -1 asks for
 * the count, and an index from 0 up fills the output and returns a byte position in the line. They
 * differ past the last item, where GetToken returns -1 and GetCsvField 0.
 */
#include "model/text_tokens.h"

#include <gtest/gtest.h>

TEST(GetToken, SplitsAtBlanksAndTabsWithQuotesDropped) {
  const std::string line = "  KEY\t\"a b\"  c";
  EXPECT_EQ(GetToken(line, -1, nullptr, 0), 3);
  std::string out;
  EXPECT_EQ(GetToken(line, 0, &out, 100), 2);
  EXPECT_EQ(out, "KEY");
  // A quoted token keeps its blank, loses its quotes and starts at the opening quote.
  EXPECT_EQ(GetToken(line, 1, &out, 100), 6);
  EXPECT_EQ(out, "a b");
  EXPECT_EQ(GetToken(line, 2, &out, 100), 13);
  EXPECT_EQ(out, "c");
  EXPECT_EQ(GetToken(line, 3, &out, 100), -1);
  EXPECT_EQ(out, "");
  // Without an output the length comes back.
  EXPECT_EQ(GetToken(line, 1, nullptr, 0), 3);
}

TEST(GetToken, CutsTokensThatDoNotFit) {
  std::string out;
  // One place of the size is held back, as for a C string's terminator: 4 keeps three characters.
  // The -1 reports the cut, yet the output still holds the part that fits.
  EXPECT_EQ(GetToken("abcdef", 0, &out, 4), -1);
  EXPECT_EQ(out, "abc");
  // Characters, not bytes, are counted, and none is split.
  EXPECT_EQ(GetToken("表示です", 0, &out, 3), -1);
  EXPECT_EQ(out, "表示");
  // An empty pair of quotes counts as a token, so y is number 2.
  EXPECT_EQ(TokenAt("x \"\" y", 1), "");
  EXPECT_EQ(TokenAt("x \"\" y", 2), "y");
  EXPECT_EQ(GetToken("", -1, nullptr, 0), 0);
}

TEST(GetCsvField, KeepsQuotesAndTrimsBlanks) {
  const std::string line = " a b ,\"x,y\",,last ";
  EXPECT_EQ(GetCsvField(line, -1, nullptr, 0), 4);
  std::string out;
  // The position is where the field starts before trimming: 0 is the leading blank, although the a
  // stands at 1.
  EXPECT_EQ(GetCsvField(line, 0, &out, 100), 0);
  EXPECT_EQ(out, "a b");
  EXPECT_EQ(GetCsvField(line, 1, &out, 100), 6);
  EXPECT_EQ(out, "\"x,y\"");
  EXPECT_EQ(GetCsvField(line, 2, &out, 100), 12);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetCsvField(line, 3, &out, 100), 13);
  EXPECT_EQ(out, "last");
  // The first field also starts at 0, so this result alone does not tell a caller that the field
  // is absent.
  EXPECT_EQ(GetCsvField(line, 4, &out, 100), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetCsvField("a,,b", -1, nullptr, 0), 3);
  EXPECT_EQ(GetCsvField("abcdef", 0, &out, 4), 0);
  EXPECT_EQ(out, "abc");
}

TEST(TextTests, IsAllDigits) {
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_FALSE(IsAllDigits("１２"));  // full-width digits
  EXPECT_FALSE(IsAllDigits("-1"));
}

TEST(TextTests, InsertSuffixBeforeExtension) {
  const struct {
    const char* path;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"a.xml", "_x", "a_x.xml"},
      {"dir/a.b.xml", "_x", "dir/a.b_x.xml"},
      {"noext", "_x", "noext"},
      {"a.xml", "", "a.xml"},
      // A dot in a folder name is not an extension.
      {"my.dir/file", "_x", "my.dir/file"},
      {"C:\\my.dir\\file", "_x", "C:\\my.dir\\file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InsertSuffixBeforeExtension(c.path, c.suffix), c.expected) << c.path;
  }
}
