/*
 * Checks how a work folder is named, created and removed, and what an exit does with it. A fixed
 * start time makes the names predictable, so a second folder made for the same second must show
 * its suffix. The removal cases put a neighbouring folder and links beside the work folder to
 * prove that nothing outside it is touched.
 */
#include "shell/work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// tm_year counts from 1900 and tm_mon from 0, so month 11 is December and the name starts with
// 202612.
std::tm StartTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

}  // namespace

TEST(WorkFolder, NamesByLanguage) {
  EXPECT_EQ(FormatWorkFolderName(StartTime(), 1), "20261203090507");
  EXPECT_EQ(FormatWorkFolderName(StartTime(), 0), "2026年12月03日09時05分07秒");
}

TEST(WorkFolder, EachInstanceGetsItsOwnFolder) {
  TempDir dir;
  for (const std::string& parent : {dir.path().string(), dir.path().string() + "/"}) {
    // Both names must be free again for the second parent spelling, or its first folder would
    // already get a suffix.
    fs::remove_all(dir / "20261203090507");
    fs::remove_all(dir / "20261203090507_2");
    const std::string first = CreateWorkFolder(parent, StartTime(), 1);
    const std::string second = CreateWorkFolder(parent, StartTime(), 1);
    EXPECT_EQ(first, dir.path().string() + "/20261203090507/");
    EXPECT_EQ(second, dir.path().string() + "/20261203090507_2/");
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_directory(second));
  }
}

TEST(WorkFolder, RemovalStaysInsideTheParentAndFollowsNoLinks) {
  TempDir dir;
  const std::string parent = (dir / "work").string();
  const std::string folder = CreateWorkFolder(parent, StartTime(), 1);
  ASSERT_FALSE(folder.empty());
  dir.Write("work/20261203090507/sub/result.txt", "x");
  dir.Write("keep/precious.txt", "y");
  fs::create_directory_symlink(dir / "keep", fs::path(folder) / "link");

  EXPECT_FALSE(RemoveWorkFolder(folder, (dir / "other").string()));  // parent changed
  EXPECT_FALSE(RemoveWorkFolder(parent + "/", dir.path().string() + "/nothing"));
  EXPECT_FALSE(RemoveWorkFolder(dir.path().string(), parent));  // not inside the parent
  EXPECT_FALSE(RemoveWorkFolder(folder, ""));
  EXPECT_TRUE(fs::exists(folder));

  // A closing slash on the parent is accepted, and the link inside the folder goes without its
  // target.
  EXPECT_TRUE(RemoveWorkFolder(folder, parent + "/"));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(dir / "keep" / "precious.txt"));
  EXPECT_TRUE(fs::is_directory(parent));

  // A link in place of the work folder is not followed.
  fs::create_directory_symlink(dir / "keep", dir / "work" / "linked");
  EXPECT_FALSE(RemoveWorkFolder(parent + "/linked/", parent));
  EXPECT_TRUE(fs::exists(dir / "keep" / "precious.txt"));
}

TEST(WorkFolder, ExitDecisions) {
  const struct {
    int noVerify, atEnd;
    ExitChoice answer;
    bool dontAsk;
    bool exits, removes;
    int noVerifyAfter, atEndAfter;
  } cases[] = {
      {0, 1, ExitChoice::Cancel, false, true, true, 0, 1},  // not asked
      {0, 0, ExitChoice::Cancel, false, true, false, 0, 0}, {1, 1, ExitChoice::Cancel, true, false, false, 1, 1},
      {1, 1, ExitChoice::Keep, true, true, false, 0, 0},    {1, 0, ExitChoice::Delete, false, true, true, 1, 1},
  };
  for (const auto& c : cases) {
    EnvSettings env;
    env.DELETE_NOVERIFY2 = c.noVerify;
    env.DELETE_AT_END2 = c.atEnd;
    int asked = 0;
    // Starts as true, so the cases that expect false prove that DecideExit writes it.
    bool remove = true;
    const bool exits = DecideExit(
        env,
        [&](bool& dontAsk) {
          ++asked;
          dontAsk = c.dontAsk;
          return c.answer;
        },
        remove);
    // The flag is 0 or 1 and doubles as the expected number of questions. Cancel with dontAsk set
    // leaves both settings at 1, while Keep with dontAsk turns both to 0.
    EXPECT_EQ(asked, c.noVerify);
    EXPECT_EQ(exits, c.exits);
    EXPECT_EQ(remove, c.removes);
    EXPECT_EQ(env.DELETE_NOVERIFY2, c.noVerifyAfter);
    EXPECT_EQ(env.DELETE_AT_END2, c.atEndAfter);
  }
}
