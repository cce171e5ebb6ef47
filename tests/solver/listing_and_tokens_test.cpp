// Number layouts of the list file, token lines and free-format number conversion.
#include <gtest/gtest.h>

#include "solver/listing.h"
#include "solver/s_file_input.h"

// Numbers are right-aligned in the width. A three-digit exponent drops the E, so 1.0e150 ends in
// +150. With a minus sign that text is 11 characters long, and a width of 10 is filled with
// asterisks instead.
TEST(ListingFormat, FortranLayouts) {
  EXPECT_EQ(FormatE(0.00125, 12, 4), "  1.2500E-03");
  EXPECT_EQ(FormatE(1.5, 12, 4), "  1.5000E+00");
  EXPECT_EQ(FormatE(0.0, 12, 4), "  0.0000E+00");
  EXPECT_EQ(FormatE(-2.5e-7, 12, 4), " -2.5000E-07");
  EXPECT_EQ(FormatE(1.0e-6, 10, 3), " 1.000E-06");
  EXPECT_EQ(FormatE(1.0e150, 12, 4), "  1.0000+150");
  EXPECT_EQ(FormatE(-1.0e150, 10, 4), "**********");
  EXPECT_EQ(FormatI(12, 10), "        12");
  EXPECT_EQ(FormatI(123456, 5), "*****");
  EXPECT_EQ(FormatF(20.0, 12, 4), "     20.0000");
  // From 0.1 up to 99999 the value shows five significant digits and four blanks where an exponent
  // would stand; 0.05 and 2500000 fall outside and take the exponent form with five decimals.
  EXPECT_EQ(FormatG12(25.0), "  25.000    ");
  EXPECT_EQ(FormatG12(1000.0), "  1000.0    ");
  EXPECT_EQ(FormatG12(1.0), "  1.0000    ");
  EXPECT_EQ(FormatG12(0.1), " 0.10000    ");
  EXPECT_EQ(FormatG12(99999.0), "  99999.    ");
  EXPECT_EQ(FormatG12(2500000.0), " 2.50000E+06");
  EXPECT_EQ(FormatG12(0.05), " 5.00000E-02");
  EXPECT_EQ(FormatG12(0.0), "  0.0000    ");
}

TEST(TokenLines, SplittingRules) {
  struct Case {
    std::string line;
    int max_tokens;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
      {"  12,34\t56 ! comment", 10, {"12", "34", "56"}},
      {",,, ! x", 10, {}},
      {"", 10, {}},
      {"A_MDR two more", 1, {"A_MDR"}},
      {"a!b c", 10, {"a"}},
      {"x\r", 10, {"x\r"}},
      {std::string(1030, 'q'), 10, {std::string(1024, 'q')}},
  };
  for (const Case& c : cases) {
    // The old entry proves that the result replaces the vector's content, even when a line has no
    // tokens. The splitter itself keeps a carriage return.
    std::vector<std::string> tokens = {"old"};
    SplitTokens(c.line, c.max_tokens, tokens);
    EXPECT_EQ(tokens, c.tokens) << c.line;
  }
}

TEST(TokenLines, ReaderSkipsLinesWithoutTokensAndStripsCr) {
  SFileInput input;
  input.LoadText("\r\n  ,, ! only a comment\r\nGOGO\r\nlast");
  std::vector<std::string> tokens;
  ASSERT_TRUE(input.NextTokenLine(5, tokens));
  EXPECT_EQ(tokens, (std::vector<std::string>{"GOGO"}));
  std::string_view line;
  // NextLine goes on right after the line the token reader took, and a last line without a line
  // end still counts.
  ASSERT_TRUE(input.NextLine(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(input.NextLine(line));
  EXPECT_FALSE(input.NextTokenLine(5, tokens));
}

TEST(TokenLines, FreeFormatItemsSpanLinesAndSkipTheRest) {
  SFileInput input;
  input.LoadText("1 2\n\n3 4 5\n6\n");
  std::vector<std::string> items;
  // Takes 1 and 2, passes the blank line and takes 3; the unused 4 and 5 are dropped, so the next
  // call starts at 6 and returns the short count 1.
  EXPECT_EQ(input.NextItems(3, items), 3);
  EXPECT_EQ(items, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(input.NextItems(2, items), 1);
  EXPECT_EQ(items, (std::vector<std::string>{"6"}));
}

TEST(TokenLines, NumberConversion) {
  double real = 0.0;
  int integer = 0;
  const std::vector<std::pair<std::string, double>> reals = {
      {"2.000000e+001", 20.0}, {"1.0E10", 1e10}, {"-3", -3.0}, {"+.5", 0.5}, {"1.5d-3", 1.5e-3}};
  for (const auto& [text, value] : reals) {
    ASSERT_TRUE(ParseTokenReal(text, real)) << text;
    EXPECT_EQ(real, value) << text;
  }
  // Text must be a finite number to its last character: 1.0x has a rest and 1e999 overflows a
  // double.
  for (const char* text : {"", "abc", "1.0x", "inf", "nan", "1e999", "--1", "+"})
    EXPECT_FALSE(ParseTokenReal(text, real)) << text;
  ASSERT_TRUE(ParseTokenInt("+42", integer));
  EXPECT_EQ(integer, 42);
  // 2147483648 is one more than a 32-bit int can hold.
  for (const char* text : {"1.0", "2147483648", "x", "", "1e3"}) EXPECT_FALSE(ParseTokenInt(text, integer)) << text;
}
