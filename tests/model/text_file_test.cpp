/*
 * Checks at byte level how text is written to and read from files in UTF-8, UTF-16 and CP932, and
 * how the in-memory conversions behind that treat line ends and invalid input. Most tests write a
 * file in a temporary folder and compare its raw bytes, or put down raw bytes and read them back
 * as UTF-8 text. The encoding code found when a file is opened is handed on to the line reads,
 * while the whole-file reader finds it for itself.
 */
#include "model/text_file.h"

#include <gtest/gtest.h>

#include "model/text_codec.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

// Returns the raw bytes that end up on disk, so that line ends and encodings are compared without
// going through the readers under test.
std::string WrittenBytes(int code, const char* text) {
  TempDir dir;
  const auto path = dir / "out.txt";
  {
    // The inner block closes the file before it is read back; otherwise buffered output could
    // still be missing.
    FilePtr f = OpenFile(path, "wb");
    // The text goes through "%s", so a percent sign in it would not be taken as a format.
    WriteEncodedText(f.get(), code, "%s", text);
  }
  return TempDir::Read(path);
}

}  // namespace

TEST(EncodedText, WritesLineEndsAndEncodingsByteExactly) {
  EXPECT_EQ(WrittenBytes(kEncodingUtf8, "a\nb"), std::string("a\r\nb"));
  // The explicit length is needed because the expected bytes contain zeros, at which a plain
  // literal would end: four characters of two bytes make 8.
  EXPECT_EQ(WrittenBytes(kEncodingUtf16LE, "a\nb"), std::string("a\0\r\0\n\0b\0", 8));
  EXPECT_EQ(WrittenBytes(kEncodingUtf16BE, "a\nb"), std::string("\0a\0\r\0\n\0b", 8));
  // A line feed after a carriage return still gets its own carriage return.
  EXPECT_EQ(WrittenBytes(kEncodingUtf8, "a\r\nb"), "a\r\r\nb");
  // The second byte of this character is 0x5C, the ASCII backslash, and has to come out unchanged
  // before the line end.
  EXPECT_EQ(WrittenBytes(kEncodingAnsi, "表\n"), "\x95\x5c\r\n");
  // An encoding code outside the known ones writes nothing at all.
  EXPECT_EQ(WrittenBytes(7, "x"), "");
  // Characters outside the BMP become surrogate pairs.
  EXPECT_EQ(WrittenBytes(kEncodingUtf16LE, "\xF0\x9F\x98\x80"), std::string("\x3D\xD8\x00\xDE", 4));
}

// The project file's conversion (CP932 with CR LF, in one pass) gives what the two
// conversions one after the other give, also around characters CP932 lacks and
// invalid bytes, and replaces what its buffer held.
TEST(EncodedText, CrLfInOnePassEqualsConvertingTwice) {
  const std::string cases[] = {"",
                               "\n",
                               "\n\n\n",
                               "no line end",
                               "a\nb\n",
                               "a\r\nb",
                               "表\n表",
                               "\n抵抗\n",
                               "x\xF0\x9F\x98\x80\ny",
                               "\xFF\n\xE8\n\xE8\x80",
                               "\xE8\x80\n",
                               std::string(3000, 'k') + "\n" + std::string(10, '\n') + "表"};
  // The buffer starts filled and is shared by all cases, so a conversion that appended to it would
  // fail at the first one.
  std::string out = "something before";
  for (const std::string& text : cases) {
    std::string lf;
    // The reference is built byte by byte: every line feed gets a carriage return, even one that
    // already follows a carriage return, so "a\r\nb" becomes "a\r\r\nb".
    for (const char c : text) lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ToCrLf(text), lf);
    Utf8ToCp932CrLf(text, out);
    EXPECT_EQ(out, Utf8ToCp932(lf)) << text;
    EXPECT_EQ(EncodeCrLfText(kEncodingAnsi, text), Utf8ToCp932(lf)) << text;
    EXPECT_EQ(EncodeCrLfText(kEncodingUtf8, text), EncodeWideText(kEncodingUtf8, lf)) << text;
  }
}

TEST(EncodedText, WriteReturnsByteCountAndUsesProgramNumberFormat) {
  TempDir dir;
  FilePtr f = OpenFile(dir / "n.txt", "wb");
  // The count is in bytes written, added carriage return included: "1e+020" has 6 and the line end
  // 2, which makes 8.
  EXPECT_EQ(WriteEncodedText(f.get(), kEncodingUtf8, "%g\n", 1e20), 8);
  // Closing flushes the text to disk before it is read.
  f.reset();
  EXPECT_EQ(TempDir::Read(dir / "n.txt"), "1e+020\r\n");
}

TEST(EncodedText, ByteOrderMarkTable) {
  // Each case gives the file's bytes, the encoding expected from its mark and the text without the
  // mark. Without a mark the file counts as ANSI, and a lone FF is not a mark.
  const struct {
    std::string bytes;
    int code;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBFx", kEncodingUtf8, "x"},
      {"\xFF\xFE", kEncodingUtf16LE, ""},
      {std::string("\xFE\xFF\0A", 4), kEncodingUtf16BE, "A"},
      {std::string("\xFF\xFEh\0i\0", 6), kEncodingUtf16LE, "hi"},
      {"\xEF\xBB\xBF", kEncodingUtf8, ""},
      {"\xFF"
       "A",
       kEncodingAnsi,
       "\xEF\xBF\xBD"
       "A"},  // FF is no CP932 byte: U+FFFD, then A
      {"plain", kEncodingAnsi, "plain"},
      {"", kEncodingAnsi, ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.Write("f.txt", c.bytes);
    // The filler text shows that a file which is empty, or holds only a mark, really clears the
    // result.
    std::string text = "unchanged";
    int code = -1;
    ASSERT_TRUE(ReadWholeTextFile(text, path, &code));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(text, c.text);
    int openCode = -1;
    // The file is opened a second time because both ways of reading have to detect the same
    // encoding.
    FilePtr f = OpenTextFileSkipBom(path, openCode);
    ASSERT_TRUE(f);
    EXPECT_EQ(openCode, c.code);
  }
}

TEST(EncodedText, MissingFileLeavesResultsUnchanged) {
  TempDir dir;
  std::string text = "keep";
  // A value set beforehand shows that a failed open does not touch the caller's code.
  int code = 9;
  EXPECT_FALSE(ReadWholeTextFile(text, dir / "none.txt", &code));
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(code, 9);
  EXPECT_FALSE(OpenTextFileSkipBom(dir / "none.txt", code));
  EXPECT_EQ(code, 9);
  // Writing fails when the parent folder does not exist; it is not created.
  EXPECT_FALSE(WriteAnsiTextFile("x", dir / "no-such-folder" / "x.txt"));
}

TEST(EncodedText, LineReadsSplitLongLinesAndTrim) {
  TempDir dir;
  const std::string longLine(2500, 'q');
  // Three kinds of line: a short one with CR LF, one longer than a single read returns, and a last
  // one without a line end.
  const auto path = dir.Write("lines.txt", "abc\r\n" + longLine + "\nlast");
  int code = -1;
  FilePtr f = OpenTextFileSkipBom(path, code);
  std::string line;
  ASSERT_TRUE(ReadEncodedLineTrimmed(line, f.get(), code));
  EXPECT_EQ(line, "abc");
  std::vector<std::size_t> pieces;
  while (ReadEncodedLine(line, f.get(), code) && line != "last") pieces.push_back(line.size());
  // One read returns at most 999 characters, so 2500 letters and the line feed, 2501 in all, come
  // as 999 + 999 + 503.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{999, 999, 503}));  // the last keeps its line feed
  EXPECT_EQ(line, "last");
  // At the end of the file the read fails and also empties the line, so the previous text is not
  // left behind.
  EXPECT_FALSE(ReadEncodedLine(line, f.get(), code));
  EXPECT_EQ(line, "");
}

TEST(EncodedText, Utf16LineReadsAndBigEndianRefusal) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  // Ten bytes: the two-byte mark and four characters of two bytes each.
  const auto le = dir.Write("le.txt", std::string("\xFF\xFEO\0K\0\r\0\n\0", 10));
  int code = -1;
  FilePtr f = OpenTextFileSkipBom(le, code);
  std::string line;
  ASSERT_TRUE(ReadEncodedLineTrimmed(line, f.get(), code));
  EXPECT_EQ(line, "OK");
  EXPECT_FALSE(ReadEncodedLine(line, f.get(), code));

  const auto be = dir.Write("be.txt", std::string("\xFE\xFF\0O\0K", 6));
  // Opening a big-endian file succeeds and reports its encoding; only the line read refuses it.
  f = OpenTextFileSkipBom(be, code);
  EXPECT_EQ(code, kEncodingUtf16BE);
  EXPECT_FALSE(ReadEncodedLine(line, f.get(), code));
  // Comparing the whole list also shows that the little-endian reads before logged nothing.
  EXPECT_EQ(host.logLines, std::vector<std::string>{"A file in UTF-16 big-endian cannot be read."});
  // The whole-file reader handles big-endian files.
  ASSERT_TRUE(ReadWholeTextFile(line, be));
  EXPECT_EQ(line, "OK");
}

TEST(EncodedText, Cp932RoundTripIncludingTrailBytes5C) {
  // "ソ" and "表" have 0x5C, the ASCII backslash, as their second byte.
  const std::string text = "グループ1\\ソ表 ｱ";
  const std::string bytes = Utf8ToCp932(text);
  // Four two-byte characters, the digit 1 and a real backslash make these ten bytes. The 0x5C at
  // the end stands alone here, whereas in the next character it is a trail byte.
  EXPECT_EQ(bytes.substr(0, 10), "\x83\x4F\x83\x8B\x81\x5B\x83\x76\x31\x5C");
  EXPECT_EQ(Cp932ToUtf8(bytes), text);
  EXPECT_EQ(Cp932ToUtf8("\x83\x5C"), "ソ");
  TempDir dir;
  ASSERT_TRUE(WriteAnsiTextFile(text, dir / "a.txt"));
  EXPECT_EQ(TempDir::Read(dir / "a.txt"), bytes);
  std::string back;
  // No code is asked for here. The file has no mark, so it is decoded as CP932.
  ASSERT_TRUE(ReadWholeTextFile(back, dir / "a.txt"));
  EXPECT_EQ(back, text);
}

TEST(EncodedText, InvalidBytesAreReplacedAndReadingGoesOn) {
  // Invalid CP932 (a lone lead byte, FF) and invalid UTF-8 each become U+FFFD.
  EXPECT_EQ(Cp932ToUtf8("a\xFF"
                        "b\x83"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // C3 lacks its continuation byte, so it alone is replaced and the bracket is kept. The cut-off
  // sequence E2 82 at the end gives two replacements, one for each byte.
  EXPECT_EQ(DecodeToWideText(kEncodingUtf8, "a\xC3(b\xE2\x82"), "a\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD");
  // A character CP932 cannot hold is written as "?".
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");
  // An invalid UTF-8 byte also ends up as "?", and the letter after it is not swallowed.
  EXPECT_EQ(Utf8ToCp932("x\xC3y"), "x?y");
  // Odd-length UTF-16 and lone surrogates.
  EXPECT_EQ(Utf16BytesToUtf8(std::string("A\0\x00\xD8"
                                         "B\0C",
                                         7),
                             false),
            "A\xEF\xBF\xBD"
            "B\xEF\xBF\xBD");
}
