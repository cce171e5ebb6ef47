#include "model/property_io.h"

#include <gtest/gtest.h>

#include "model/project_line.h"
#include "model/text_codec.h"

namespace {

std::string Written(void (*write)(PropertyIo&)) {
  std::string out;
  PropertyIo io = PropertyIo::Writer(out);
  write(io);
  return out;
}

}  // namespace

TEST(PropertyLines, HaveTheFixedColumnsAndValueForms) {
  EXPECT_EQ(Written([](PropertyIo& io) {
              int v = 0;
              io.Int("isSelect", v);
            }),
            "        isSelect             =  0 \n");
  EXPECT_EQ(Written([](PropertyIo& io) {
              int v = 1;
              io.Int("ParameterUSEHEAT", v);
            }),
            "        ParameterUSEHEAT     =  1 \n");
  // A key longer than the column moves the equals sign instead of being cut.
  EXPECT_EQ(Written([](PropertyIo& io) {
              int v = -1;
              io.Int("AVeryLongKeyNameOf25Chars", v);
            }),
            "        AVeryLongKeyNameOf25Chars =  -1 \n");
  EXPECT_EQ(Written([](PropertyIo& io) {
              int v = 255;
              io.Color("SurfColor", v);
            }),
            "        SurfColor            =  C255 \n");
  EXPECT_EQ(Written([](PropertyIo& io) { io.Section("PART"); }), "\n[PART]\n");
}

TEST(PropertyLines, WriteRealsWithThreeDigitExponents) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1e20, "1e+020"}, {1e-5, "1e-005"}, {0.1, "0.1"}, {3.35, "3.35"}, {-1, "-1"}, {0.035, "0.035"}};
  for (const auto& c : cases) {
    std::string out;
    PropertyIo io = PropertyIo::Writer(out);
    double v = c.value;
    io.Real("WidthX", v);
    EXPECT_EQ(out, std::string("        WidthX               =  ") + c.text + " \n") << c.text;
  }
}

// Names as a user may type them, through a key line, the file's code page and the
// reader: they come back whole, or as the held text with one recorded change.
TEST(PropertyLines, StringsRoundTripOrSayWhatTheFileKeeps) {
  const std::string long1200(1200, 'n');
  const struct {
    std::string value, written, back;  // back empty: the value itself
  } cases[] = {
      {"a b c", "\"a b c\"", ""},
      {"abc", "abc", ""},
      {"", "", ""},
      {"tab\there", "\"tab\there\"", ""},
      {" lead", "\" lead\"", ""},
      {"trail  ", "\"trail  \"", ""},
      {"\t", "\"\t\"", ""},
      {"C:\\work\\a b.gbr", "\"C:\\work\\a b.gbr\"", ""},
      {"抵抗 R1", "\"抵抗 R1\"", ""},
      {"ヒートシンク～①", "ヒートシンク～①", ""},
      {"a\"b", "a\u201Db", "a\u201Db"},  // the reader drops double quotes
      {"\"quoted name\"", "\"\u201Dquoted name\u201D\"", "\u201Dquoted name\u201D"},
      {"two\nlines\r", "\"two lines \"", "two lines "},  // a line break would end it
      {"caf\u00E9", "caf?", "caf?"},                     // not in CP932
      {"\U0001F600 x", "\"? x\"", "? x"},
      {"\u301C", "\uFF5E", "\uFF5E"},  // CP932 brings back its look-alike
      {long1200, std::string(999, 'n'), std::string(999, 'n')},
  };
  for (const auto& c : cases) {
    std::string out;
    PropertyIo io = PropertyIo::Writer(out);
    std::string member = c.value;
    io.String("LongName", member);
    EXPECT_EQ(out, "        LongName             =  " + c.written + " \n") << c.value;
    const std::string back = c.back.empty() ? c.value : c.back;
    EXPECT_EQ(member, back) << "the model keeps what the file keeps";
    const std::vector<AlteredString> altered = io.TakeAlteredStrings();
    if (c.back.empty()) {
      EXPECT_TRUE(altered.empty()) << c.value;
    } else {
      ASSERT_EQ(altered.size(), 1u) << c.value;
      EXPECT_EQ(altered[0].key, "LongName");
      EXPECT_EQ(altered[0].before, c.value);
      EXPECT_EQ(altered[0].after, back);
    }
    // Through the file's code page and the line tokenizer back into a member.
    const ProjectLine line = SplitProjectLine(Cp932ToUtf8(Utf8ToCp932(out)));
    std::string read = "unchanged";
    EXPECT_TRUE(PropertyIo::Reader(line.key, line.value).String("LongName", read));
    EXPECT_EQ(read, back) << c.value;
  }
}

TEST(PropertyReading, MatchesKeysExactlyAndConvertsLikeTheCLibrary) {
  int flag = 0;
  EXPECT_FALSE(PropertyIo::Reader("isselect", "1").Int("isSelect", flag));
  EXPECT_FALSE(PropertyIo::Reader("isSelect2", "1").Int("isSelect", flag));
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(PropertyIo::Reader("isSelect", "1").Int("isSelect", flag));
  EXPECT_EQ(flag, 1);

  EXPECT_EQ(ParsePropertyInt(" 12abc"), 12);
  EXPECT_EQ(ParsePropertyInt("abc"), 0);
  EXPECT_EQ(ParsePropertyInt("-7"), -7);
  // Out of range values clamp to the 32-bit range instead of wrapping.
  EXPECT_EQ(ParsePropertyInt("5000000000"), 2147483647);
  EXPECT_EQ(ParsePropertyInt("-99999999999999999999999"), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(ParsePropertyReal("3.35"), 3.35);
  EXPECT_DOUBLE_EQ(ParsePropertyReal("1e+020"), 1e20);
  EXPECT_DOUBLE_EQ(ParsePropertyReal("1e+20"), 1e20);
  EXPECT_EQ(ParsePropertyReal("x1"), 0);

  int colour = 0;
  EXPECT_TRUE(PropertyIo::Reader("SurfColor", "C65535").Color("SurfColor", colour));
  EXPECT_EQ(colour, 65535);
}

TEST(ProjectLineTokens, FollowTheReaderRules) {
  const struct {
    const char* line;
    const char* key;
    const char* value;
  } cases[] = {
      {"        LongName             =  \"A B C\" \r\n", "LongName", "A B C"},
      {"LongName=\"A B\"C", "LongName", "A BC"},
      {"isDraw=0", "isDraw", "0"},
      {"k = v = w", "k", "v"},  // only the first equals sign is a blank
      {"[PART]\r\n", "[PART]", ""},
      {"   \t  ", "", ""},
      {"key\tvalue\tmore", "key", "value"},
      {"key \"\"", "key", ""},
      // An equals sign inside quotes stays in the token, the first one outside separates.
      {"LongName \"a=b\"", "LongName", "a=b"},
      {"LongName \"a b\"=c", "LongName", "a b"},
  };
  for (const auto& c : cases) {
    const ProjectLine line = SplitProjectLine(c.line);
    EXPECT_EQ(line.key, c.key) << c.line;
    EXPECT_EQ(line.value, c.value) << c.line;
  }
}

TEST(ProjectLineTokens, KeepAtMost999Characters) {
  const ProjectLine ascii = SplitProjectLine("key " + std::string(1200, 'v'));
  EXPECT_EQ(ascii.value, std::string(999, 'v'));
  // Characters, not bytes: a two-byte character counts once and is never cut in half.
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += "\xC3\xA9";
  const ProjectLine utf8 = SplitProjectLine("key " + wide);
  EXPECT_EQ(utf8.value.size(), 999u * 2);
}
