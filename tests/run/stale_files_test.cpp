#include "run/stale_files.h"

#include <gtest/gtest.h>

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
