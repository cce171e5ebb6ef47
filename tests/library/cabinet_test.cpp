/*
 * Checks the packing and unpacking of cabinets on real files in temporary folders. A test writes
 * sources or hand-built cabinet bytes, calls CreateCabinet, ExtractCabinet or
 * TryExtractCabinetData, then compares the result, the collected messages and what lies on disk.
 * Judges independent of the code under test are the byte-level record reader and the gcab and
 * cabextract tools, which must be installed. Messages gather in one object for the length of a
 * test, so a check of exact texts also covers the earlier calls unless the test clears them first.
 */
#include "library/cabinet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/library/cabinet_bytes.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Both prefixes end in a blank, so a test appends the digits of the error number to get the whole
// text, as in kCopyFailed + "4".
const char* const kCopyFailed = "Copying a file out of the cabinet failed. ErrorCode ";
const char* const kAddFailed = "Adding a file to the cabinet failed. ErrorCode ";

// Runs a shell command; returns its exit status and its standard output.
int RunShell(const std::string& command, std::string* output = nullptr) {
  // Mode "r" captures standard output; what the command writes to standard error stays out of the
  // text unless the command redirects it.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // pclose waits for the command to end and gives a wait status, not the exit code, which has to
  // be taken out of it. Reading to the end first keeps the command from blocking on a full pipe.
  const int status = pclose(pipe);
  if (output) *output = text;
  // A command ended by a signal has no exit code; -1 cannot be mistaken for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep the shell from splitting a path at blanks or expanding it. The path itself
// must hold no single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Sets the process time zone for one test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied before setenv, because the pointer from getenv may not outlive a
    // change of the environment.
    if (const char* old = std::getenv("TZ")) saved_ = old, hadValue_ = true;
    setenv("TZ", zone, 1);
    // The C library keeps its own copy of the zone rules; tzset makes it read TZ again. The
    // destructor needs the same call after restoring the variable.
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadValue_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  // Tells a TZ that was not set from one set to an empty text, so the destructor can remove the
  // variable in the first case.
  bool hadValue_ = false;
};

// Sets access and modification time alike, in whole seconds. A failed ASSERT leaves only this
// function; the calling test is marked failed but runs on.
void SetModified(const fs::path& file, std::time_t t) {
  const utimbuf times{t, t};
  ASSERT_EQ(utime(file.c_str(), &times), 0);
}

std::time_t Modified(const fs::path& file) {
  // The word struct is needed because stat is also the name of the function called next.
  struct stat info {};
  stat(file.c_str(), &info);
  return info.st_mtime;
}

// A stored DOS date and time read as local time.
std::time_t DosLocalTime(std::uint16_t date, std::uint16_t time) {
  // Worked with the default fields of CabEntry: 0x5A8F >> 9 is 45, so tm_year is 125 (2025); the
  // next four bits give 4, April, and the low five give 15. 0x6123 gives hour 12, minute 9 and 3 *
  // 2 = 6 seconds.
  std::tm t{};
  t.tm_year = (date >> 9) + 80;
  // The stored month counts from 1, tm_mon from 0.
  t.tm_mon = ((date >> 5) & 15) - 1;
  t.tm_mday = date & 31;
  t.tm_hour = time >> 11;
  t.tm_min = (time >> 5) & 63;
  t.tm_sec = (time & 31) * 2;
  // With -1 mktime finds out from the zone whether summer time was in force. A 0 would put a
  // summer date in New York one hour off.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Every path below a folder, relative, for checks that nothing was written.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  // Folders are listed as well as files, so even an empty folder left behind shows up. The
  // iterator throws if the folder itself does not exist.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(e.path(), folder).string());
  // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test, so no test sees the files or messages of another.
class CabinetTest : public ::testing::Test {
 protected:
  RecordingHost host;
  Messages said;  // what packing and unpacking said
  TempDir dir;
};

TEST_F(CabinetTest, CreatedCabinetIsOneMszipFolderThatOtherReadersAccept) {
  // The subfolder shows that the stored name is cut to its last part, and the CR LF at the end
  // that line ends pass through unchanged.
  const fs::path source = dir.Write("src/sub/item.xml", std::string(5000, 'x') + "<end/>\r\n");
  const fs::path second = dir.Write("src/部品.xml", "second");
  const fs::path cab = dir / "item.cab";
  ASSERT_TRUE(CreateCabinet(cab, {source, second}, said));
  EXPECT_TRUE(said.empty());

  const CabRecords records = ReadCabinetRecords(TempDir::Read(cab));
  EXPECT_EQ(records.folderCount, 1);
  EXPECT_EQ(records.compression, 1);  // MSZIP
  ASSERT_EQ(records.files.size(), 2u);
  EXPECT_EQ(records.files[0].name, "item.xml");  // base name only, list order
  // 0x20 is the archive bit. A plain ASCII name goes without the UTF-8 flag, which the second name
  // below carries.
  EXPECT_EQ(records.files[0].attributes, 0x20);
  EXPECT_EQ(records.files[1].name, "部品.xml");
  EXPECT_EQ(records.files[1].attributes, 0x20 | 0x80);  // UTF-8 name flag

  std::string listing;
  // The exit status of a pipeline is that of its last command, here cut, so a failure of gcab
  // itself would show in the listing compared below.
  ASSERT_EQ(RunShell("gcab -l " + Quote(cab) + " | cut -d' ' -f1", &listing), 0);
  EXPECT_EQ(listing, "item.xml\n部品.xml\n");
  // With -t cabextract unpacks the data to test it but writes no files.
  ASSERT_EQ(RunShell("cabextract -q -t " + Quote(cab) + " >/dev/null 2>&1"), 0);

  const fs::path dest = dir / "out";
  ASSERT_TRUE(ExtractCabinet(cab, dest, said));
  EXPECT_EQ(TempDir::Read(dest / "item.xml"), TempDir::Read(source));
  EXPECT_EQ(TempDir::Read(dest / "部品.xml"), "second");
}

TEST_F(CabinetTest, StoredTimesAreLocalWallClockBothWays) {
  ScopedTimeZone zone("Asia/Tokyo");
  const fs::path source = dir.Write("a.txt", "a");
  const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC, 07:13:20 next day in Tokyo
  SetModified(source, when);
  const fs::path cab = dir / "a.cab";
  ASSERT_TRUE(CreateCabinet(cab, {source}, said));
  const CabEntry stored = ReadCabinetRecords(TempDir::Read(cab)).files.at(0);
  // 22:13:20 UTC plus nine hours passes midnight, so the day is 15, not 14. A packer that stored
  // UTC would fail on both the date and the hour.
  EXPECT_EQ(stored.date, ((2023 - 1980) << 9) | (11 << 5) | 15);
  EXPECT_EQ(stored.time, (7 << 11) | (13 << 5) | (20 / 2));

  ASSERT_TRUE(ExtractCabinet(cab, dir / "out", said));
  // The exact match relies on an even second: DOS times count in steps of two, so 20 is stored as
  // 10 and read back as 20, while 21 could not come back.
  EXPECT_EQ(Modified(dir / "out" / "a.txt"), when);
}

TEST_F(CabinetTest, ForeignCabinetWithSubFoldersExtractsWithStoredTimes) {
  // A zone with summer time, and below a file time in September 2020, when it was in force: a
  // wrong daylight setting would shift the result by an hour.
  ScopedTimeZone zone("America/New_York");
  const fs::path src = dir / "src";
  dir.Write("src/dir1/dir2/deep.xml", "deep bytes\r\n");
  // 70000 bytes need three blocks of at most 32768, so unpacking has to carry on across block
  // borders.
  dir.Write("src/top.txt", std::string(70000, 'q'));
  SetModified(src / "dir1/dir2/deep.xml", 1600000000);
  const fs::path cab = dir / "foreign.cab";
  // gcab runs inside the source folder so that the stored names are relative and keep dir1/dir2.
  ASSERT_EQ(
      RunShell("cd " + Quote(src) + " && gcab -c -z " + Quote(cab) + " dir1/dir2/deep.xml top.txt >/dev/null 2>&1"), 0);
  const CabRecords records = ReadCabinetRecords(TempDir::Read(cab));

  const fs::path dest = dir / "dest";
  ASSERT_TRUE(ExtractCabinet(cab, dest, said)) << (said.empty() ? "" : said[0].text);
  EXPECT_EQ(TempDir::Read(dest / "dir1/dir2/deep.xml"), "deep bytes\r\n");
  EXPECT_EQ(TempDir::Read(dest / "top.txt"), std::string(70000, 'q'));
  // The expected times come from the cabinet's own records, not from the sources, so the check
  // does not depend on how gcab rounds or converts them.
  for (const CabEntry& e : records.files) {
    std::string name = e.name;
    // Stored names may use backslashes; they become slashes here to find the unpacked file on this
    // system.
    for (char& c : name)
      if (c == '\\') c = '/';
    EXPECT_EQ(Modified(dest / name), DosLocalTime(e.date, e.time)) << name;
  }
  EXPECT_EQ(Listing(dest), (std::vector<std::string>{"dir1", "dir1/dir2", "dir1/dir2/deep.xml", "top.txt"}));
}

TEST_F(CabinetTest, NamesWithoutUtfFlagAreCp932AndReadOnlyIsKept) {
  // Two characters of two bytes each. The last hex escape ends at the dot, which is no hex digit,
  // so the extension stays intact.
  CabEntry part{"\x95\x94\x95\x69.xml", "cp932"};
  CabEntry locked{"sub\\locked.txt", "locked"};
  // Archive bit 0x20 plus read-only bit 0x01. The time check further down shows that the file gets
  // its stored time although it ends up without write permission.
  locked.attributes = 0x21;
  const fs::path cab = dir.Write("plain.cab", BuildPlainCabinet({part, locked}));
  ASSERT_TRUE(ExtractCabinet(cab, dir / "out", said));
  EXPECT_EQ(TempDir::Read(dir / "out" / "部品.xml"), "cp932");
  const fs::path lockedPath = dir / "out" / "sub" / "locked.txt";
  EXPECT_EQ(TempDir::Read(lockedPath), "locked");
  EXPECT_EQ(fs::status(lockedPath).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(Modified(lockedPath), DosLocalTime(locked.date, locked.time));
}

TEST_F(CabinetTest, NamesLeavingTheDestinationRefuseTheWholeCabinet) {
  const BuiltInTexts builtIn;
  // Covers climbing out with either slash, climbing out after a harmless first folder, absolute
  // paths, drive letters with and without a slash, a name that resolves to the destination itself,
  // and an empty name.
  for (const char* name : {"..\\evil.txt", "../evil.txt", "sub\\..\\..\\evil.txt", "\\abs.txt", "/tmp/abs.txt",
                           "C:\\evil.txt", "c:evil.txt", "sub/..", ""}) {
    SCOPED_TRACE(name);
    TempDir scratch;
    // The cabinet lies one level down, so a file that climbed one step out of in/out would land in
    // "in", where the listing sees it. The good entry comes first to show that it is not written
    // either.
    const fs::path cab = scratch.Write("in/hostile.cab", BuildPlainCabinet({{"fine.txt", "ok"}, {name, "bad"}}));
    said.clear();
    EXPECT_FALSE(ExtractCabinet(cab, scratch / "in" / "out", said));
    EXPECT_EQ(said.Texts(), std::vector<std::string>{std::string(kCopyFailed) + "4"});
    EXPECT_EQ(Listing(scratch.path()), (std::vector<std::string>{"in", "in/hostile.cab"}));
  }
}

TEST_F(CabinetTest, BrokenCabinetsWriteNothing) {
  const BuiltInTexts builtIn;
  // 40004 bytes take two blocks, so a cut in the middle of the cabinet damages data while the
  // records before it stay whole.
  const fs::path source = dir.Write("src/a.xml", std::string(40000, 'a') + "tail");
  const fs::path good = dir / "good.cab";
  ASSERT_TRUE(CreateCabinet(good, {source}, said));
  const std::string bytes = TempDir::Read(good);
  const std::string plain = BuildPlainCabinet({{"a.txt", "0123456789"}});
  std::string badBlock = bytes;
  // The search starts after the 36 bytes of the cabinet header.
  badBlock[bytes.find("CK", 36)] = 'X';  // the signature of the first MSZIP block
  std::string badSum = plain;
  // The stored digits end the cabinet, so this turns the 7 into another byte. Nothing changes in
  // length, which leaves the checksum as the one sign of damage.
  badSum[plain.size() - 3] ^= 0x20;

  // The cut at 30 bytes ends inside the 36-byte header. The cut at 60 comes after header, folder
  // record (8) and the fixed 16 bytes of the file record, just before the file's name.
  const struct {
    const char* label;
    std::string bytes;
    int code;
  } cases[] = {
      {"not a cabinet", "hello, this is not a cabinet at all", 2},
      {"empty", "", 2},
      {"header only", bytes.substr(0, 30), 2},
      {"records cut", bytes.substr(0, 60), 2},
      {"data cut", bytes.substr(0, bytes.size() / 2), 4},
      {"plain data cut", plain.substr(0, plain.size() - 4), 4},
      {"damaged block", badBlock, 4},
      {"checksum mismatch", badSum, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir scratch;
    const fs::path cab = scratch.Write("x.cab", c.bytes);
    said.clear();
    EXPECT_FALSE(ExtractCabinet(cab, scratch / "out", said));
    ASSERT_EQ(said.size(), 1u);
    // rfind from position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(said[0].text.rfind(kCopyFailed, 0), 0u) << said[0].text;
    EXPECT_EQ(Listing(scratch.path()), std::vector<std::string>{"x.cab"});
  }
  said.clear();
  EXPECT_FALSE(ExtractCabinet(dir / "missing.cab", dir / "out2", said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{std::string(kCopyFailed) + "1"});
  EXPECT_FALSE(fs::exists(dir / "out2"));
}

TEST_F(CabinetTest, FailedExtractionLeavesExistingFilesAlone) {
  const BuiltInTexts builtIn;
  const fs::path dest = dir / "dest";
  dir.Write("dest/first.txt", "old first");
  fs::create_directories(dest / "second.txt");  // a folder where a file must go
  // The entry that can be written comes before the one that cannot. An extraction that replaced
  // files as it went would already have changed first.txt when second.txt failed.
  const fs::path cab = dir.Write("two.cab", BuildPlainCabinet({{"first.txt", "new first"}, {"second.txt", "x"}}));
  EXPECT_FALSE(ExtractCabinet(cab, dest, said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{std::string(kCopyFailed) + "8"});
  EXPECT_EQ(TempDir::Read(dest / "first.txt"), "old first");
  // The exact list also shows that no temporary file stays behind.
  EXPECT_EQ(Listing(dest), (std::vector<std::string>{"first.txt", "second.txt"}));

  // When it succeeds, existing files are replaced.
  fs::remove(dest / "second.txt");
  EXPECT_TRUE(ExtractCabinet(cab, dest, said));
  EXPECT_EQ(TempDir::Read(dest / "first.txt"), "new first");
}

TEST_F(CabinetTest, RefusedOrFailedPacksLeaveTheOlderCabinet) {
  const BuiltInTexts builtIn;
  const fs::path a = dir.Write("one/a.xml", "a");
  const fs::path sameName = dir.Write("two/a.xml", "b");
  const fs::path cab = dir.Write("item.cab", "older cabinet");
  const struct {
    const char* label;
    std::vector<fs::path> files;
    std::string message;
  } cases[] = {
      {"empty list", {}, std::string(kAddFailed) + "0"},
      {"same base name", {a, sameName}, std::string(kAddFailed) + "0"},
      {"missing source", {a, dir / "none.xml"}, std::string(kAddFailed) + "1"},
      {"folder as source", {dir / "one"}, std::string(kAddFailed) + "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    said.clear();
    EXPECT_FALSE(CreateCabinet(cab, c.files, said));
    EXPECT_EQ(said.Texts(), std::vector<std::string>{c.message});
    // The older file is plain text and no cabinet, so the slightest rewrite would show.
    EXPECT_EQ(TempDir::Read(cab), "older cabinet");
  }
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"item.cab", "one", "one/a.xml", "two", "two/a.xml"}));

  said.clear();
  EXPECT_FALSE(CreateCabinet(dir / "no-such-folder" / "x.cab", {a}, said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Creating the cabinet file failed. ErrorCode 6"});

  // A good pack replaces it.
  EXPECT_TRUE(CreateCabinet(cab, {a}, said));
  EXPECT_EQ(ReadCabinetRecords(TempDir::Read(cab)).files.at(0).name, "a.xml");
}

TEST_F(CabinetTest, ReadOnlySourceIsStoredReadOnly) {
  const fs::path source = dir.Write("ro.txt", "ro");
  // Without any write permission the source counts as read-only, which adds 0x01 to the archive
  // bit 0x20.
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(CreateCabinet(dir / "ro.cab", {source}, said));
  EXPECT_EQ(ReadCabinetRecords(TempDir::Read(dir / "ro.cab")).files.at(0).attributes, 0x21);
}

}  // namespace

// Stored names given by the caller keep their folders; the cabinet unpacks into them.
TEST_F(CabinetTest, GivenStoredNamesKeepTheirFolders) {
  const BuiltInTexts builtIn;
  const fs::path page = dir.Write("src/page.htm", "<html></html>");
  const fs::path style = dir.Write("other/style.css", "body {}");
  const fs::path cab = dir / "manual.cab";
  ASSERT_TRUE(
      CreateCabinet(cab, std::vector<CabinetEntry>{{"pages\\page.htm", page}, {"pages\\css\\style.css", style}}, said));
  const CabRecords records = ReadCabinetRecords(TempDir::Read(cab));
  ASSERT_EQ(records.files.size(), 2u);
  // The stored name is kept as given, with backslashes; extraction turns them into folders.
  EXPECT_EQ(records.files[0].name, "pages\\page.htm");
  ASSERT_TRUE(ExtractCabinet(cab, dir / "out", said));
  EXPECT_EQ(TempDir::Read(dir / "out/pages/page.htm"), "<html></html>");
  EXPECT_EQ(TempDir::Read(dir / "out/pages/css/style.css"), "body {}");

  // Different sources under one stored name are refused, as two equal base names are in the plain
  // list form.
  EXPECT_FALSE(CreateCabinet(dir / "twice.cab", std::vector<CabinetEntry>{{"a\\x", page}, {"a\\x", style}}, said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{std::string(kAddFailed) + "0"});
  EXPECT_FALSE(fs::exists(dir / "twice.cab"));
}

// The quiet extraction gives the error instead of a message.
TEST_F(CabinetTest, QuietExtractionReturnsTheErrorUnreported) {
  EXPECT_EQ(TryExtractCabinetData("not a cabinet", dir / "out"), CabExtractError::NotACabinet);
  const std::string good = BuildPlainCabinet({{"a.txt", "0123456789"}});
  dir.Write("blocked", "a file where the destination folder belongs");
  // A destination that exists as a file cannot become a folder, which is reported as TargetFile;
  // nullopt below means success.
  EXPECT_EQ(TryExtractCabinetData(good, dir / "blocked"), CabExtractError::TargetFile);
  EXPECT_EQ(TryExtractCabinetData(good, dir / "out"), std::nullopt);
  EXPECT_EQ(TempDir::Read(dir / "out/a.txt"), "0123456789");
  EXPECT_TRUE(said.empty());
}

TEST_F(CabinetTest, ACabinetThatWouldFillTheDiskIsRefusedBeforeAnythingIsWritten) {
  const BuiltInTexts builtIn;
  // Zeros compress about a thousand times: a cabinet a few hundred times smaller than
  // what it holds, as one built to fill a disk would be.
  const fs::path zeros = dir.Write("src/zeros.bin", "");
  // Growing a file by resize_file fills it with zeros without writing them one by one.
  fs::resize_file(zeros, 64 << 20);
  const fs::path bomb = dir / "bomb.cab";
  ASSERT_TRUE(CreateCabinet(bomb, std::vector<fs::path>{zeros}, said));
  // Guards the test itself: the cabinet must be under a hundredth of 64 MB, or the refusal below
  // would prove nothing.
  ASSERT_LT(fs::file_size(bomb), (64u << 20) / 100);
  // The refusal says why, with the limit, in the interface language.
  host.texts["$CABTOOLARGE"] = "unpacks to %s MB, limit %s MB";
  EXPECT_FALSE(ExtractCabinet(bomb, dir / "out", said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"unpacks to 64.0 MB, limit 16.0 MB"});
  EXPECT_FALSE(fs::exists(dir / "out"));

  // As compressible but small, it is taken.
  fs::resize_file(zeros, 1 << 20);
  // 1 MB of zeros packs about as tightly as 64 MB, so its acceptance shows that a high ratio alone
  // does not lead to refusal.
  const fs::path small = dir / "small.cab";
  ASSERT_TRUE(CreateCabinet(small, std::vector<fs::path>{zeros}, said));
  said.clear();
  EXPECT_TRUE(ExtractCabinet(small, dir / "out", said));
  EXPECT_EQ(fs::file_size(dir / "out" / "zeros.bin"), 1u << 20);
}

// The files of a cabinet are held in memory while it is made: beyond the bound, the
// pack is refused at once with the file's size and the bound, and no cabinet is written.
TEST_F(CabinetTest, APackBeyondItsBoundIsRefusedBeforeAnythingIsRead) {
  const BuiltInTexts builtIn;
  const fs::path small = dir.Write("src/small.xml", "<x/>");
  const fs::path huge = dir.Write("src/huge.gbr", "");
  // The shift needs the wide type: 20 << 30 does not fit in an int.
  fs::resize_file(huge, std::uintmax_t{20} << 30);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(CreateCabinet(dir / "export.cab", std::vector<fs::path>{small, huge}, said));
  // Five seconds are far too short to read 20 GB, so a quick refusal shows that the size was
  // checked before the content. The steady clock is not moved by changes of the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.Texts().front().find(huge.string()), std::string::npos) << said.Texts().front();
  EXPECT_NE(said.Texts().front().find("more than the 256 MB"), std::string::npos) << said.Texts().front();
  EXPECT_FALSE(fs::exists(dir / "export.cab"));
}
