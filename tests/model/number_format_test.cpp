/*
 * Pins how numbers become text and are read back. FormatReal writes sixteen significant digits, or
 * seventeen where sixteen would read back as another value, and ParseReal has to return the same
 * bits. FormatText follows printf but gives exponents at least three digits. ParseReal and
 * ParseInt want the whole text to be a number, apart from blanks around it, while the ParseLeading
 * functions take what stands at the front. The random tests use fixed seeds, so a failure can be
 * repeated.
 */
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(NumberFormat, RealsAsPersistentTextWritesThem) {
  // For 0.1 + 0.2 sixteen digits give 0.3, which is a different double, so seventeen are written;
  // 2.0 / 3.0 survives with sixteen and stays shorter.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1e20, "1e+020"},
      {1e-5, "1e-005"},
      {0.1, "0.1"},
      {3.35, "3.35"},
      {-1, "-1"},
      {0, "0"},
      {1e300, "1e+300"},  // Sixteen digits would read back as another value: seventeen are written.
      {123456789012345678.0, "1.2345678901234568e+017"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2.0 / 3.0, "0.6666666666666666"},
      {1.0000000000000002e-300, "1.0000000000000002e-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << c.value;
}

// Every real reads back bit for bit, and a real that sixteen digits already gave back
// keeps the text it was written with before.
TEST(NumberFormat, EveryRealReadsBackExactlyAndOldTextsStay) {
  std::mt19937_64 random(71);
  for (int i = 0; i < 200000; ++i) {
    double value = 0;
    // Random bits instead of random values reach the whole range of exponents, both signs and the
    // subnormal numbers.
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = FormatReal(value);
    double back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    // Compares bits because == would take -0.0 for 0.0.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    const std::string old = FormatText("%.16g", value);
    double oldBack = 0;
    if (ParseReal(old, oldBack) && oldBack == value) {
      ASSERT_EQ(text, old);
    }
  }
}

// The text is printf's "%.16g" when that reads back, else "%.17g", byte for byte: for
// random bits, for the coordinates of fine outlines, and at the ends of the range.
TEST(NumberFormat, RealsAreWrittenAsPrintfWritesThem) {
  // The reference to compare with. A value that isn't finite keeps the first form at once: NaN
  // equals nothing, itself included, so the read-back test could not pass for it.
  const auto printfText = [](double value) {
    const std::string sixteen = FormatText("%.16g", value);
    double back = 0;
    return !std::isfinite(value) || (ParseReal(sixteen, back) && back == value) ? sixteen : FormatText("%.17g", value);
  };
  // Includes both sides of the places where %g changes its form: 1e15 is written out in digits and
  // 1e16 with an exponent, and 0.5e-4 is small enough for an exponent too.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1e-7,
                                0.5e-4,
                                123456.5,
                                1e16,
                                1e15,
                                9.999999999999999e15,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Points on a circle of radius 100 and multiples of small steps carry rounding errors in their
  // last digits, which is where sixteen and seventeen digits differ.
  for (int i = 0; i < 100000; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / 100000;
    values.push_back(100 + 100 * std::cos(angle));
    values.push_back(0.001 * i);
    values.push_back(i * 25.4 / 1000);
  }
  std::mt19937_64 random(72);
  for (int i = 0; i < 100000; ++i) {
    double value = 0;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  for (const double value : values) ASSERT_EQ(FormatReal(value), printfText(value)) << printfText(value);
}

TEST(NumberFormat, PrintfConversionsWidenExponentBeforePadding) {
  EXPECT_EQ(FormatText("%e", 0.0256), "2.560000e-002");
  EXPECT_EQ(FormatText("%e", -1.5e-300), "-1.500000e-300");
  // The number with its three-digit exponent has 22 characters, so a width of 23 adds one blank to
  // the one in the format. Padding first and widening afterwards would make the field 24 wide.
  EXPECT_EQ(FormatText(" %23.15e", 0.001), "  1.000000000000000e-003");
  // 1.2345 lies exactly between two results and goes to the even digit, 1.234.
  EXPECT_EQ(FormatText("%-14.3E|", 12345.0), "1.234E+004    |");
  // The padding zero goes between the sign and the digits.
  EXPECT_EQ(FormatText("%012.3e", -2.0), "-02.000e+000");
  EXPECT_EQ(FormatText("%08X|%05d|%#06x", 0xBEEFu, -42, 255), "0000BEEF|-0042|0x00ff");
  EXPECT_EQ(FormatText("%g", 1e-7), "1e-007");
  EXPECT_EQ(FormatText("%G", 2.5e30), "2.5E+030");
  // Conversions without exponent, and other types, are untouched.
  EXPECT_EQ(FormatText("%8.3f|%5d|%-4s|%x|%%", 3.14159, 42, "ab", 255), "   3.142|   42|ab  |ff|%");
  // Each star takes an argument: 5 is the width for 7, and 2 the precision for 1.005, whose double
  // lies just below and so gives 1.00.
  EXPECT_EQ(FormatText("%*d|%.*f", 5, 7, 2, 1.005), "    7|1.00");
  EXPECT_EQ(FormatText("%ld %lld %zu", 5L, 6LL, std::size_t{7}), "5 6 7");
}

// Where the German locale isn't installed, setlocale returns null, and the checks then run in the
// locale already set.
TEST(NumberFormat, ParsingIsLocaleIndependentAndTakesBothExponentWidths) {
  // A decimal-comma locale must not change how numbers are read.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  double v = 0;
  EXPECT_TRUE(ParseReal("1e+020", v));
  EXPECT_EQ(v, 1e20);
  EXPECT_TRUE(ParseReal("1e+20", v));
  EXPECT_EQ(v, 1e20);
  EXPECT_TRUE(ParseReal(" 2.560000e-002 ", v));
  EXPECT_EQ(v, 0.0256);
  EXPECT_TRUE(ParseReal("+3.35", v));
  EXPECT_EQ(v, 3.35);
  EXPECT_FALSE(ParseReal("3,35", v));
  EXPECT_FALSE(ParseReal("", v));
  // Either answer is accepted for a missing exponent, refusal or the value 1, but no other value.
  EXPECT_FALSE(ParseReal("1e", v) && v != 1);
  if (previous) std::setlocale(LC_NUMERIC, "C");

  EXPECT_EQ(ParseLeadingReal(" 12abc"), 12);
  EXPECT_EQ(ParseLeadingReal("abc"), 0);
  EXPECT_EQ(ParseLeadingReal("3.35"), 3.35);
  EXPECT_EQ(ParseLeadingReal("-1e-005x"), -1e-5);
  // Out of range, a real becomes infinite while an integer, below, becomes 0.
  EXPECT_TRUE(std::isinf(ParseLeadingReal("1e999")));
  EXPECT_EQ(ParseLeadingInt(" 12abc"), 12);
  EXPECT_EQ(ParseLeadingInt("abc"), 0);
  EXPECT_EQ(ParseLeadingInt("+7"), 7);
  EXPECT_EQ(ParseLeadingInt("99999999999999999999999"), 0);
  long long i = 0;
  EXPECT_TRUE(ParseInt(" -42 ", i));
  EXPECT_EQ(i, -42);
  EXPECT_FALSE(ParseInt("4x", i));
}
