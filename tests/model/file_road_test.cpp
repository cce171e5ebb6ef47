// The road's copies, its writes under names the program chose and its pinned folders:
// nothing is written through a link, nothing past a bound, nothing into a folder put
// in the place of one the program writes in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/file_road.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class RoadOfFiles : public ::testing::Test {
 protected:
  RecordingHost host;
  const BuiltInTexts texts;
  TempDir dir;
};

}  // namespace

// A copy takes a regular file within its bound, read without waiting, and puts it in
// place whole; what is already under the target's name is replaced or kept as asked,
// and a link there is never written through.
TEST_F(RoadOfFiles, ACopyTakesOnlyAFileWithinItsBoundAndNeverWritesThroughALink) {
  const fs::path victim = dir.Write("elsewhere/victim", "keep me");
  const fs::path source = dir.Write("source.png", "picture");
  const fs::path huge = dir.Write("huge.png", "");
  fs::resize_file(huge, std::uintmax_t{1} << 30);
  std::vector<std::unique_ptr<FifoFeeder>> feeders;
  feeders.push_back(std::make_unique<FifoFeeder>(dir / "pipe.png"));
  const struct {
    const char* name;
    fs::path source;
    std::string planted;  // under the target's name: "" nothing, "link", else these bytes
    ExistingTarget existing;
    bool copied;
    std::string told;  // a piece of the reason when not copied
  } cases[] = {
      {"fresh", source, "", ExistingTarget::Keep, true, ""},
      {"same bytes there", source, "picture", ExistingTarget::Keep, true, ""},
      {"a file of the user's kept", source, "mine", ExistingTarget::Keep, false, "different file"},
      {"a file replaced", source, "old", ExistingTarget::Replace, true, ""},
      {"a link kept", source, "link", ExistingTarget::Keep, false, "link"},
      {"a link replaced", source, "link", ExistingTarget::Replace, true, ""},
      {"beyond the bound", huge, "", ExistingTarget::Replace, false, "more than"},
      {"a pipe", dir / "pipe.png", "", ExistingTarget::Replace, false, "pipe"},
      {"a folder", dir / "elsewhere", "", ExistingTarget::Replace, false, "folder"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path target = dir / ("out" + std::to_string(++n));
    if (c.planted == "link") fs::create_symlink(victim, target);
    else if (!c.planted.empty()) dir.Write(target.filename().string(), c.planted);
    const auto start = std::chrono::steady_clock::now();
    const CopyOutcome outcome = CopyFileOnRoad(c.source, target, std::uint64_t{256} << 20, c.existing);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    EXPECT_EQ(outcome.copied, c.copied) << c.name << ": " << outcome.why;
    if (c.copied) {
      EXPECT_EQ(TempDir::Read(target), "picture") << c.name;
      continue;
    }
    EXPECT_NE(outcome.why.find(c.told), std::string::npos) << c.name << ": " << outcome.why;
    EXPECT_EQ(fs::is_symlink(target), c.planted == "link") << c.name;
    EXPECT_EQ(fs::exists(fs::symlink_status(target)), !c.planted.empty()) << c.name;
  }
  EXPECT_EQ(TempDir::Read(victim), "keep me");
  for (const auto& feeder : feeders) EXPECT_FALSE(feeder->Fed());
}

// A file under a name the program chose replaces a link planted there, and the file the
// link leads to stays; a file the user names keeps the user's link to it.
TEST_F(RoadOfFiles, WritesUnderTheProgramsNamesReplaceALinkAndNeverFollowIt) {
  const fs::path victim = dir.Write("elsewhere/victim", "keep me");
  fs::create_symlink(victim, dir / "own.html");
  ASSERT_TRUE(WriteOwnFile(dir / "own.html", "report"));
  EXPECT_FALSE(fs::is_symlink(dir / "own.html"));
  EXPECT_EQ(TempDir::Read(dir / "own.html"), "report");
  fs::create_symlink(victim, dir / "log.txt");
  FilePtr log = CreateOwnFile(dir / "log.txt");
  ASSERT_TRUE(log);
  std::fputs("a line", log.get());
  log.reset();
  EXPECT_EQ(TempDir::Read(dir / "log.txt"), "a line");
  EXPECT_EQ(TempDir::Read(victim), "keep me");
  // Nothing of the writes is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// While a folder is pinned, a write into a folder put in its place (a link to another
// folder, or another folder renamed there) is refused with the reason, and the other
// folder takes nothing; once the pin is gone the name is an ordinary folder again.
TEST_F(RoadOfFiles, APinnedFolderReplacedWhileItIsWrittenTakesNothing) {
  const fs::path work = dir / "work", elsewhere = dir / "elsewhere";
  fs::create_directories(work);
  fs::create_directories(elsewhere);
  {
    const FolderPin pin(work);
    ASSERT_TRUE(pin.Held());
    ASSERT_TRUE(WriteOwnFile(work / "a.s", "first"));
    fs::rename(work, dir / "moved");
    fs::create_directory_symlink(elsewhere, work);
    std::string why;
    EXPECT_FALSE(WriteOwnFile(work / "b.s", "second", &why));
    EXPECT_NE(why.find("replaced"), std::string::npos) << why;
    // Pinned anew meanwhile (the next calculation of a session), the name still means
    // the folder pinned first.
    EXPECT_FALSE(FolderPin(work).Held());
    EXPECT_FALSE(FolderStillPinned(work));
    EXPECT_FALSE(CreateOwnFile(work / "c.lst"));
    EXPECT_FALSE(FolderStillPinned(work));
    fs::remove(work);
    fs::create_directories(work);  // another folder of the same name
    EXPECT_FALSE(WriteOwnFile(work / "d.s", "third"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_empty(work));
  }
  EXPECT_TRUE(WriteOwnFile(work / "e.s", "after"));
}

// A pinned folder removed and made again by the road (a calculation that finds its
// work folder gone) is the program's own: pinned in place of the one removed.
TEST_F(RoadOfFiles, APinnedFolderTheRoadMakesAgainIsPinnedInItsPlace) {
  const fs::path work = dir / "work";
  fs::create_directories(work);
  const FolderPin pin(work);
  fs::remove(work);
  ASSERT_EQ(MakeFolder(work), 0);
  EXPECT_TRUE(FolderStillPinned(work));
  EXPECT_TRUE(WriteOwnFile(work / "a.s", "first"));
  EXPECT_TRUE(FolderPin(work).Held());
}
