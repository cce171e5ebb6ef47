#include "model/buffered_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::string ReadAt(CBufferedFile& file, std::int64_t position, std::int64_t n) {
  EXPECT_TRUE(file.Seek(position));
  std::string out(static_cast<std::size_t>(n), '\0');
  out.resize(static_cast<std::size_t>(file.Read(out.data(), n)));
  return out;
}

}  // namespace

TEST(BufferedFile, ReadsAcrossBlockBoundariesAndStopsAtTheEnd) {
  TempDir dir;
  const std::string bytes = Pattern(3000);
  const auto path = dir.Write("data.bin", bytes);
  for (const int blockSize : {1024, 16, 5000}) {
    CBufferedFile file;
    ASSERT_TRUE(file.Open(path, 0, blockSize));
    EXPECT_EQ(file.Size(), 3000);
    EXPECT_EQ(ReadAt(file, 1020, 8), bytes.substr(1020, 8)) << blockSize;
    EXPECT_EQ(file.Tell(), 1028);
    // The next read continues where the last one stopped, in the block now held.
    std::string next(4, '\0');
    EXPECT_EQ(file.Read(next.data(), 4), 4);
    EXPECT_EQ(next, bytes.substr(1028, 4));
    EXPECT_EQ(ReadAt(file, 0, 3000), bytes);
    // A request that crosses the end gets the bytes up to it, one at the end none.
    EXPECT_EQ(ReadAt(file, 2990, 100), bytes.substr(2990));
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
    EXPECT_EQ(file.Read(&c, -5), 0);
  }
}

TEST(BufferedFile, SeekStaysInsideTheFile) {
  TempDir dir;
  CBufferedFile file;
  ASSERT_TRUE(file.Open(dir.Write("d", Pattern(10)), 0, 0));
  EXPECT_EQ(file.BlockSize(), 1024);
  EXPECT_TRUE(file.Seek(9));
  EXPECT_FALSE(file.Seek(10));
  EXPECT_FALSE(file.Seek(-1));
  EXPECT_EQ(file.Tell(), 9);
}

TEST(BufferedFile, OpenAndClose) {
  TempDir dir;
  const auto path = dir.Write("d", Pattern(100));

  // A fresh reader's path is empty, so opening the empty path "succeeds" with no file.
  CBufferedFile fresh;
  EXPECT_TRUE(fresh.Open("", 0, 1024));
  EXPECT_FALSE(fresh.IsOpen());
  EXPECT_EQ(fresh.Tell(), 0);
  char c;
  EXPECT_EQ(fresh.Read(&c, 1), 0);

  CBufferedFile file;
  EXPECT_FALSE(file.Open(dir / "missing", 0, 1024));
  EXPECT_FALSE(file.Open(dir.path(), 0, 1024));  // a folder is not a file
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open(path, 3, 1024));
  ASSERT_TRUE(file.Seek(40));
  // Opening the same path again keeps the file and its position.
  EXPECT_TRUE(file.Open(path, 0, 16));
  EXPECT_EQ(file.Tell(), 40);
  EXPECT_EQ(file.TextCode(), 3);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Path(), "");
  EXPECT_EQ(file.Read(&c, 1), 0);
}

TEST(BufferedFile, ReadTextDecodesByTheTextCode) {
  TempDir dir;
  CBufferedFile file;
  ASSERT_TRUE(file.Open(dir.Write("t",
                                  "\x95\x5c"
                                  "abc\xE8\xA1\xA8"),
                        0, 4));
  std::string text;
  EXPECT_EQ(file.ReadText(text, 5), 5);
  EXPECT_EQ(text, "表abc");
  file.Close();

  ASSERT_TRUE(file.Open(dir.Write("u", std::string("\xE8\xA1\xA8z\0q", 6)), 3, 4));
  EXPECT_EQ(file.ReadText(text, 100), 6);  // only what the file holds
  EXPECT_EQ(text, "表z");                  // the text ends at its NUL
  file.Close();

  ASSERT_TRUE(file.Open(dir.Write("w", std::string("a\0b\0", 4)), 1, 1024));
  EXPECT_EQ(file.ReadText(text, 4), 4);
  EXPECT_EQ(text, "ab");
}

TEST(BufferedFile, AFileThatShrinksGivesAShortReadAndOneMessage) {
  TempDir dir;
  const auto path = dir.Write("d", Pattern(5000));
  CBufferedFile file;
  ASSERT_TRUE(file.Open(path, 0, 1024));
  std::filesystem::resize_file(path, 100);
  std::string out(3000, '\0');
  ASSERT_TRUE(file.Seek(1000));
  EXPECT_EQ(file.Read(out.data(), 3000), 0);
  EXPECT_TRUE(file.ReadFailed());
  const std::string said = file.ReadError();
  EXPECT_NE(said.find("FILE IO Error"), std::string::npos);
  ASSERT_TRUE(file.Seek(2000));
  EXPECT_EQ(file.Read(out.data(), 10), 0);
  EXPECT_EQ(file.ReadError(), said) << "the first failure is the one told";
}
