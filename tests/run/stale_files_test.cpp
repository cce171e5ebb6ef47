#include "run/stale_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

// Whether the files are freed apart or not, what was there is gone as soon as Remove
// returns (the solver writes the same names next), a name with nothing under it is passed
// over, and an empty folder under one of the names goes as std::filesystem::remove has it.
TEST(StaleFiles, NamesAreGoneAtOnceWhetherFreedApartOrNot) {
  for (const bool apart : {false, true}) {
    TempDir dir;
    const std::string big = dir.Write("board.pcb", std::string(1 << 20, 'x')).string();
    const std::string small = dir.Write("board.lst", "list").string();
    const std::string missing = (dir / "board.hpt").string();
    const std::string folder = (dir / "board.kalvo").string();
    std::filesystem::create_directory(folder);
    StaleFiles stale;
    stale.Remove({&big, &small, &missing, &folder}, apart);
    for (const std::string* path : {&big, &small, &missing, &folder})
      EXPECT_FALSE(std::filesystem::exists(*path)) << *path << (apart ? " apart" : "");
    // The pass writes its own file under the name while the old one is freed.
    const std::string fresh = dir.Write("board.pcb", "new").string();
    stale.Finish();
    EXPECT_EQ(TempDir::Read(fresh), "new");
    stale.Finish();  // a second wait returns at once
  }
}

// A pipe planted under a name is removed without being opened for reading (which would
// wait for a writer for ever), and a link goes without what it points to.
TEST(StaleFiles, APlantedPipeOrLinkGoesWithoutBeingFollowed) {
  for (const bool apart : {false, true}) {
    TempDir dir;
    const std::string pipe = (dir / "board.pcb").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string target = dir.Write("elsewhere.txt", "keep").string();
    const std::string link = (dir / "board.lst").string();
    std::filesystem::create_symlink(target, link);
    StaleFiles stale;
    stale.Remove({&pipe, &link}, apart);
    stale.Finish();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pipe))) << (apart ? "apart" : "");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << (apart ? "apart" : "");
    EXPECT_EQ(TempDir::Read(target), "keep");
  }
}
