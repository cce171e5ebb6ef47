/*
 * Checks the low-level readers of the FLD binary format against bytes composed by hand or by
 * FldFixture. A record is a big-endian 32-bit length, the payload and the same length again; an
 * item is a header record followed by blocks framed the same way. Each test writes its bytes to a
 * temporary file through FldBytes, reads them back through CBufferedFile and compares values,
 * counts and often the position left behind, since the next read starts there. Failures arrive as
 * FldError, whose text ErrorOf turns into a string to compare.
 */
#include "run/fld_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/fld_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Serves both for payload integers and for the lengths around a record, so Be(4) + Be(9) + Be(4)
// is a whole record holding 9.
std::string Be(std::int32_t v) { return FldFixture::BigEndian32(v); }

// A file holding the given bytes, opened for reading.
class FldBytes {
 public:
  // The bytes go through a real file because the readers take a CBufferedFile. A failed open is
  // recorded as a test failure but does not stop the constructor, so later reads would fail as
  // well.
  explicit FldBytes(const std::string& bytes, int textCode = 0) {
    path_ = dir_.Write("f.fld", bytes);
    EXPECT_TRUE(file.Open(path_, textCode, 1024));
  }
  CBufferedFile file;

 private:
  // Kept as a member so that the directory outlives the constructor and the file in it stays
  // available to the test.
  TempDir dir_;
  std::filesystem::path path_;
};

// Turns the outcome of a read into text. A read that succeeds gives "(no error)", which matches
// none of the expected messages, and an exception of another type passes through and fails the
// test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const FldError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(FldRecords, DataBlocksDecodeByElementSize) {
  {
    // The bytes are signed: 0xFF is -1 and 0x80 is -128, not 255 and 128.
    FldBytes f(Be(3) + "\xFF\x01\x80" + Be(3));
    std::vector<std::int32_t> v;
    EXPECT_EQ(FldReadInt8Array(f.file, v, 10), 3u);
    EXPECT_EQ(v, (std::vector<std::int32_t>{-1, 1, -128}));
  }
  {
    // The explicit length 4 is needed because the literal holds a zero byte, where a plain
    // conversion to std::string would stop. High byte first, FF FE is -2 and 01 00 is 256.
    FldBytes f(Be(4) + std::string("\xFF\xFE\x01\x00", 4) + Be(4));
    std::vector<std::int32_t> v;
    EXPECT_EQ(FldReadInt16Array(f.file, v, 10), 2u);
    EXPECT_EQ(v, (std::vector<std::int32_t>{-2, 256}));
  }
  {
    FldBytes f(Be(8) + Be(-7) + Be(0x12345678) + Be(8));
    std::vector<std::int32_t> v{99};  // blocks are appended
    EXPECT_EQ(FldReadInt32Array(f.file, v, 10), 2u);
    EXPECT_EQ(v, (std::vector<std::int32_t>{99, -7, 0x12345678}));
  }
  {
    // IEEE single precision, high byte first: 3F800000 is 1.0 and C0000000 is -2.0. The values are
    // widened to double on the way in.
    FldBytes f(Be(8) + std::string("\x3F\x80\x00\x00\xC0\x00\x00\x00", 8) + Be(8));
    std::vector<double> v;
    EXPECT_EQ(FldReadReal4Array(f.file, v, 10), 2u);
    EXPECT_EQ(v, (std::vector<double>{1.0, -2.0}));
  }
  {
    FldBytes f(Be(16) + FldFixture::BigEndian64(0.1) + FldFixture::BigEndian64(-1e20) + Be(16));
    std::vector<double> v;
    EXPECT_EQ(FldReadReal8Array(f.file, v, 10), 2u);
    EXPECT_EQ(v, (std::vector<double>{0.1, -1e20}));
    // 4 + 16 + 4 bytes: the closing length has been consumed too, so a following record could be
    // read at once.
    EXPECT_EQ(f.file.Tell(), 24);
  }
  {
    // One block longer than the reader's pieces of the file: the values keep their order
    // across the pieces, and the partial element at the end is passed over.
    std::vector<double> reals(1100);
    std::string body;
    for (std::size_t i = 0; i < reals.size(); ++i) {
      reals[i] = 1.5 * static_cast<double>(i) - 7.0;
      body += FldFixture::BigEndian64(reals[i]);
    }
    body += "\x01\x02\x03";
    // 1100 values of 8 bytes and 3 stray bytes give 8803, which divides into 1100 whole elements
    // with 3 bytes left.
    const auto length = static_cast<std::int32_t>(body.size());
    FldBytes f(Be(length) + body + Be(length) + Be(4) + Be(9) + Be(4));
    std::vector<double> v{2.5};
    // The result counts the values added by this call, not the size of the vector, which also
    // holds the 2.5 put there before.
    EXPECT_EQ(FldReadReal8Array(f.file, v, 2000), reals.size());
    ASSERT_EQ(v.size(), reals.size() + 1);
    EXPECT_EQ(v[0], 2.5);
    EXPECT_TRUE(std::equal(reals.begin(), reals.end(), v.begin() + 1));
    // Reading 9 here proves that the stray bytes and the closing length were passed over; a
    // position wrong by even one byte would break the framing.
    EXPECT_EQ(FldReadIntRecord(f.file), 9);
  }
}

TEST(FldRecords, APartialElementIsPassedOverWithItsBlock) {
  // A 6-byte block of int32 yields one value; the next record starts after the block.
  FldBytes f(Be(6) + Be(42) + "\x01\x02" + Be(6) + Be(4) + Be(5) + Be(4));
  std::vector<std::int32_t> v;
  // The limit of 10 is in values, not bytes. Of the 6 bytes, 4 make the value 42 and 2 are
  // skipped, which puts the next record at offset 4 + 6 + 4 = 14.
  EXPECT_EQ(FldReadInt32Array(f.file, v, 10), 1u);
  EXPECT_EQ(v, std::vector<std::int32_t>{42});
  EXPECT_EQ(FldReadIntRecord(f.file), 5);
}

TEST(FldRecords, FramedRecordsAndTheirChecks) {
  {
    FldBytes f(FldFixture()
                   .Record(Be(17))
                   .Record(FldFixture::BigEndian64(2.5))
                   .Record(Be(3) + Be(-4))
                   .Record("hello")
                   .bytes());
    EXPECT_EQ(FldReadIntRecord(f.file), 17);
    EXPECT_EQ(FldReadRealRecord(f.file), 2.5);
    EXPECT_EQ(FldReadIntPairRecord(f.file), std::make_pair(3, -4));
    EXPECT_EQ(FldReadTextRecord(f.file), "hello");
  }
  // One malformed input, the reader to run on it and the exact text expected from it.
  struct Case {
    std::string bytes;
    std::function<void(CBufferedFile&)> read;
    const char* message;
  };
  // The number and pair readers get first a wrong opening length, then a wrong closing one, and
  // each position has its own code: for an integer, 5 before the value gives "?5" and 3 after it
  // gives "?6". Text has no fixed length, so there the two lengths must agree with each other. The
  // last two inputs end before their record does.
  const Case cases[] = {
      {Be(5) + Be(1) + Be(4), [](CBufferedFile& f) { FldReadIntRecord(f); }, "?5"},
      {Be(4) + Be(1) + Be(3), [](CBufferedFile& f) { FldReadIntRecord(f); }, "?6"},
      {Be(4) + Be(1) + Be(1) + Be(8), [](CBufferedFile& f) { FldReadRealRecord(f); }, "?511"},
      {Be(8) + Be(1) + Be(1) + Be(9), [](CBufferedFile& f) { FldReadRealRecord(f); }, "?611"},
      {Be(4) + Be(1) + Be(1) + Be(8), [](CBufferedFile& f) { FldReadIntPairRecord(f); }, "?7"},
      {Be(8) + Be(1) + Be(1) + Be(4), [](CBufferedFile& f) { FldReadIntPairRecord(f); }, "?8"},
      {Be(3) + "abc" + Be(4), [](CBufferedFile& f) { FldReadTextRecord(f); }, "?23"},
      {Be(4) + Be(1), [](CBufferedFile& f) { FldReadIntRecord(f); }, kFldMissingDataEnd},
      {Be(100) + "abc", [](CBufferedFile& f) { FldReadTextRecord(f); }, kFldMissingDataEnd},
  };
  for (const Case& c : cases) {
    FldBytes f(c.bytes);
    EXPECT_EQ(ErrorOf([&] { c.read(f.file); }), c.message);
  }
  // Unchecked: the lengths are not looked at.
  FldBytes f(Be(99) + Be(7) + Be(1));
  EXPECT_EQ(FldReadIntRecordUnchecked(f.file), 7);
}

TEST(FldRecords, ItemHeadersAndSkipping) {
  {
    // A header takes 20 bytes: the length 12, three 32-bit values and 12 again. The end header is
    // consumed as well, hence position 20.
    FldBytes f(FldFixture().End().bytes());
    EXPECT_NO_THROW(FldSkipItems(f.file));
    EXPECT_EQ(f.file.Tell(), 20);
  }
  {
    // A header with the wrong leading length reports the broken file with its values.
    FldBytes f(Be(11) + Be(4) + Be(512) + Be(1) + Be(12));
    const std::string message = ErrorOf([&] { FldSkipItems(f.file); });
    // A result of 0 from rfind with start 0 means that the message begins with this text.
    EXPECT_EQ(message.rfind("FLD File may be broken !!!", 0), 0u) << message;
    EXPECT_NE(message.find("Len1: 11 (0x0000000B)"), std::string::npos) << message;
    EXPECT_NE(message.find("Dat2: 512 (0x00000200)"), std::string::npos);
    // All five words are read before the error is raised, so the position given is the one after
    // the header.
    EXPECT_NE(message.find("Position: 20"), std::string::npos);
  }
  {
    // Items are passed over by their block lengths without reading the data.
    const FldFixture items =
        FldFixture().IntItem({1, 2, 3}).RealItem(std::vector<double>(300, 1.0)).TextItem("name", 1024).End();
    FldBytes f(items.bytes() + Be(4) + Be(9) + Be(4));
    FldSkipItems(f.file);
    EXPECT_EQ(FldReadIntRecord(f.file), 9);
  }
  {
    FldBytes f(FldFixture().IntItem({5}).End().bytes());
    // True means that an item was passed over, false that the end header was met; a loop over
    // items can stop on it.
    EXPECT_TRUE(FldSkipItem(f.file));
    EXPECT_FALSE(FldSkipItem(f.file));
  }
}

TEST(FldRecords, HostileLengthsAndCountsAreRefused) {
  // A negative block length would move the position backwards and loop for ever.
  {
    // After the 20-byte header and the 4-byte length the position is 24, and adding -24 would lead
    // back to 0, the start of the same header.
    FldBytes f(FldFixture().Header(4, 512, 1).Raw(Be(-24) + Be(0)).End().bytes());
    EXPECT_NE(ErrorOf([&] { FldSkipItems(f.file); }).find("negative"), std::string::npos);
  }
  // A block claiming more bytes than the file holds.
  {
    FldBytes f(FldFixture().Header(4, 512, 1).Raw(Be(1000000) + Be(1)).bytes());
    EXPECT_EQ(ErrorOf([&] { FldSkipItems(f.file); }), kFldMissingDataEnd);
  }
  // A block holding more values than the destination may take.
  {
    FldBytes f(FldFixture().IntItem(std::vector<std::int32_t>(17, 1)).bytes());
    std::vector<std::int32_t> v;
    EXPECT_NE(ErrorOf([&] { FldReadInts(f.file, v, 16); }).find("more values"), std::string::npos);
    // The block of 17 values is refused before anything is appended, so no part of it reaches the
    // vector.
    EXPECT_TRUE(v.empty());
  }
  // A huge block count of empty blocks ends at the end of the file.
  {
    // Empty blocks add no values, so the limit of 10 cannot stop the loop; the attempt to read a
    // third block does.
    FldBytes f(FldFixture().Header(8, 256, 0x7FFFFFFF).Record("").Record("").bytes());
    std::vector<double> v;
    EXPECT_EQ(ErrorOf([&] { FldReadReals(f.file, v, 10); }), kFldMissingDataEnd);
  }
  // A text record longer than any the files hold.
  {
    // Both lengths agree and all the text is present, which leaves the size as the reason for the
    // error.
    FldBytes f(Be(10001) + std::string(10001, 'a') + Be(10001));
    EXPECT_NE(ErrorOf([&] { FldReadTextRecord(f.file); }).find("too long"), std::string::npos);
  }
}

TEST(FldRecords, ItemsOfIntegersAndReals) {
  // 1025 is 2 * 512 + 1 and 257 is 256 + 1, one value past multiples of the block sizes that the
  // handwritten headers use. Starting at -5 brings in negative integers.
  std::vector<std::int32_t> ints(1025);
  for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int32_t>(i) - 5;
  std::vector<double> reals(257);
  for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = 0.5 * static_cast<double>(i);
  FldBytes f(FldFixture()
                 .IntItem(ints)
                 .RealItem(reals)
                 .IntItem({})
                 .RealItem({})
                 .Header(1, 2, 1)
                 .Record("\x01\xFF")
                 .Header(2, 1, 2)
                 .Record(std::string("\x00\x07", 2))
                 .Record("\xFF\xFF")
                 .Header(4, 1, 1)
                 .Record(std::string("\x3F\x80\x00\x00", 4))
                 .Header(3, 0, 1)
                 .Record("")
                 .Header(3, 0, 1)
                 .Record("x")
                 .Header(3, 1, 1)
                 .bytes());
  // The items are read in the order written above, so each call depends on the ones before it.
  // Unlike the array readers, the item readers replace the vector's contents: {7, -1} below does
  // not follow an earlier {1, -1}.
  std::vector<std::int32_t> iv;
  std::vector<double> rv;
  EXPECT_EQ(FldReadInts(f.file, iv, ints.size()), ints.size());
  EXPECT_EQ(iv, ints);
  EXPECT_EQ(FldReadReals(f.file, rv, reals.size()), reals.size());
  EXPECT_EQ(rv, reals);
  // An item of no values has one empty block.
  EXPECT_EQ(FldReadInts(f.file, iv, 10), 0u);
  EXPECT_EQ(FldReadReals(f.file, rv, 10), 0u);
  EXPECT_EQ(FldReadInts(f.file, iv, 10), 2u);
  EXPECT_EQ(iv, (std::vector<std::int32_t>{1, -1}));
  // Two blocks of one 16-bit value each, 00 07 and FF FF, are joined into one result.
  EXPECT_EQ(FldReadInts(f.file, iv, 10), 2u);
  EXPECT_EQ(iv, (std::vector<std::int32_t>{7, -1}));
  EXPECT_EQ(FldReadReals(f.file, rv, 10), 1u);
  EXPECT_EQ(rv, std::vector<double>{1.0});
  // Reals of another element size: only empty blocks pass.
  EXPECT_EQ(FldReadReals(f.file, rv, 10), 0u);
  // Element size 3 passes with an empty block, but one byte of data in the block is enough to
  // raise the error.
  EXPECT_EQ(ErrorOf([&] { FldReadReals(f.file, rv, 10); }), "20091204 BUG!");
  // Integers of another element size cannot be read at all.
  FldBytes g(FldFixture().Header(8, 256, 1).Record(FldFixture::BigEndian64(1)).bytes());
  EXPECT_NE(ErrorOf([&] { FldReadInts(g.file, iv, 10); }).find("broken"), std::string::npos);
}

TEST(FldRecords, HeadAndHelpers) {
  FldBytes f(FldFixture().Head("BRNC-HPT", 3).Raw(FldFixture().Header(4, 512, 1).bytes()).Record(Be(12)).bytes());
  const FldHead head = FldReadHead(f.file);
  EXPECT_EQ(head.magic, "BRNC-HPT");
  EXPECT_EQ(head.version, 3);
  EXPECT_EQ(head.intSize, 4);
  EXPECT_EQ(head.realSize, 8);
  // Reads an item header and the integer record behind it in one call, here the value 12.
  EXPECT_EQ(FldReadHeaderAndInt(f.file), 12);
  EXPECT_EQ(TrimTrailingBlanks("MAT   "), "MAT");
  // A text of blanks alone becomes empty, while blanks at the front or between words stay.
  EXPECT_EQ(TrimTrailingBlanks("  "), "");
  EXPECT_EQ(TrimTrailingBlanks(" a b"), " a b");
}
