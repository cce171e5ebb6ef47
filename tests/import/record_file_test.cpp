// Byte layouts of the record file in each of its modes.
#include <gtest/gtest.h>

#include <cstdio>

#include "import/record_file.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs `write` on a record file in `mode` and returns the bytes it wrote.
template <typename F>
std::string Written(int mode, F write) {
  TempDir dir;
  const auto path = dir / "r.bin";
  {
    // The inner scope ends the record file's life before the path is read back, so no bytes are
    // still waiting in a stdio buffer.
    CRecordFile file(std::fopen(path.c_str(), "wb"), mode);
    write(file);
  }
  return TempDir::Read(path);
}

// Turns the low-byte-first bytes of Le32 and Le64 into high-byte-first ones, for the modes that
// swap.
std::string Reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

TEST(RecordFile, TagsInEachMode) {
  // The count, not the string's length, decides what is written: 4 cuts WIREXYZ to WIRE, and 5
  // takes in the terminating zero.
  EXPECT_EQ(Written(1, [](CRecordFile& f) { f.WriteTag("WIREXYZ", 4); }), "WIRE");
  EXPECT_EQ(Written(1, [](CRecordFile& f) { f.WriteTag("WIRE", 5); }), std::string("WIRE\0", 5));
  EXPECT_EQ(Written(0, [](CRecordFile& f) { f.WriteTag("BORD", 4); }), "BORD\n");
  EXPECT_EQ(Written(2, [](CRecordFile& f) { f.WriteTag("BORD", 4); }), "");
  // Modes 11 and 12 put the payload's byte count before and after it; mode 12 has the count high
  // byte first but leaves the tag's letters in order.
  EXPECT_EQ(Written(11, [](CRecordFile& f) { f.WriteTag("BORD", 4); }), Le32(4) + "BORD" + Le32(4));
  EXPECT_EQ(Written(12, [](CRecordFile& f) { f.WriteTag("BORD", 4); }), Reversed(Le32(4)) + "BORD" + Reversed(Le32(4)));
}

TEST(RecordFile, IntegersInEachMode) {
  auto pair = [](CRecordFile& f) { f.WriteInts(3, -2); };
  EXPECT_EQ(Written(1, pair), Le32(3) + Le32(-2));
  EXPECT_EQ(Written(2, pair), Reversed(Le32(3)) + Reversed(Le32(-2)));
  const std::string framed = Written(11, pair);
  EXPECT_EQ(framed.size(), 16u);
  // Both integers share one frame, so the count is 2 x 4 = 8 and the whole is 4 + 8 + 4 = 16
  // bytes.
  EXPECT_EQ(framed, Le32(8) + Le32(3) + Le32(-2) + Le32(8));
  EXPECT_EQ(Written(12, pair),
            std::string("\0\0\0\x08", 4) + Reversed(Le32(3)) + Reversed(Le32(-2)) + std::string("\0\0\0\x08", 4));
  EXPECT_EQ(Written(0, pair), "         3        -2\n");
}

TEST(RecordFile, RealsInEachMode) {
  double values[16];
  for (int i = 0; i < 16; ++i) values[i] = i + 0.5;
  // Sixteen reals make 16 x 8 = 128 bytes, a count whose low byte, 0x80, has its top bit set.
  const std::string swapped = Written(12, [&](CRecordFile& f) { f.WriteDoubles(values, 16); });
  ASSERT_EQ(swapped.size(), 4u + 128 + 4);
  EXPECT_EQ(swapped.substr(0, 4), std::string("\0\0\0\x80", 4));
  EXPECT_EQ(swapped.substr(4, 8), Reversed(Le64(0.5)));
  EXPECT_EQ(swapped.substr(132), std::string("\0\0\0\x80", 4));
  EXPECT_EQ(Written(1, [&](CRecordFile& f) { f.WriteDoubles(values, 2); }), Le64(0.5) + Le64(1.5));
  EXPECT_EQ(Written(2, [&](CRecordFile& f) { f.WriteDoubles(values, 2); }), "");
  // Text mode puts four reals of 20 columns on a line, so the fifth starts a second one.
  EXPECT_EQ(Written(0, [&](CRecordFile& f) { f.WriteDoubles(values, 5); }),
            "   5.0000000000e-001   1.5000000000e+000   2.5000000000e+000   3.5000000000e+000\n"
            "   4.5000000000e+000\n");
}

TEST(RecordFile, ReadsBackWhatEachModeWrote) {
  for (int mode : {1, 11, 12}) {
    TempDir dir;
    const auto path = dir / "r.bin";
    const double reals[3] = {1.25, -2, 1e300};
    {
      CRecordFile out(std::fopen(path.c_str(), "wb"), mode);
      out.WriteTag("LINE", 4);
      out.WriteInts(7, 9);
      out.WriteDoubles(reals, 3);
    }
    CRecordFile in(std::fopen(path.c_str(), "rb"), mode);
    char tag[5];
    std::int32_t pair[2];
    double back[3];
    // The buffer starts uninitialised, so the string comparison below also needs ReadTag to set
    // the terminator.
    in.ReadTag(tag, 4);
    in.ReadInts(pair);
    in.ReadDoubles(back, 3);
    EXPECT_STREQ(tag, "LINE") << mode;
    EXPECT_EQ(pair[0], 7);
    EXPECT_EQ(pair[1], 9);
    EXPECT_EQ(back[2], 1e300);
    // Every byte has been consumed here, yet the end counts as reached only once a read falls
    // short.
    EXPECT_FALSE(in.Ended());
  }
}

TEST(RecordFile, ShortReadKeepsThePreviousTag) {
  TempDir dir;
  const auto path = dir.Write("t.bin", "EOF ");
  CRecordFile in(std::fopen(path.c_str(), "rb"), 1);
  char tag[5] = {};
  in.ReadTag(tag, 4);
  // Overwrites the terminator, so the comparison holds only if the short read restores it and
  // leaves the four letters alone.
  tag[4] = 'x';
  in.ReadTag(tag, 4);
  EXPECT_STREQ(tag, "EOF ");
  EXPECT_TRUE(in.Ended());
}

}  // namespace
