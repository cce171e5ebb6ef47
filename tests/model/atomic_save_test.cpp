// Saves replace files whole or not at all: a save killed half-way or stopped by a full
// disk leaves the old file byte for byte and says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "model/atomic_file.h"
#include "tests/support/built_in_texts.h"
#include "model/project_file.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "tests/support/project_files.h"
#include "tests/support/built_in_texts.h"

namespace fs = std::filesystem;

namespace {

// A board whose project file takes some megabytes.
void BuildLargeBoard(Document& doc, int parts) {
  AddLayers(doc, 2);
  for (auto& layer : doc.Layers) layer->UpdateCoverageCaption(doc);
  for (int p = 0; p < parts; ++p) AddObject(doc, 0, "PART", "U" + std::to_string(p), p % 97, p % 89, 1, 1);
}

// Files in the folder other than `keep`.
std::vector<std::string> Leftovers(const fs::path& folder, const fs::path& keep) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != keep) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(AtomicSave, AKilledSaveLeavesTheOldFile) {
  RecordingHost host;
  TempDir dir;
  const fs::path path = dir / "board.kalvo";
  const std::string old = "the project as it was\r\n";
  bool sawOld = false;
  for (int attempt = 0; attempt < 5 && !sawOld; ++attempt) {
    dir.Write("board.kalvo", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Document doc;
      BuildLargeBoard(doc, 10000);
      SaveProjectFile(doc, path.string());
      _exit(0);
    }
    // Kill the saving child as soon as its new file has bytes in it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool killed = false, reaped = false;
    int status = 0;
    while (!killed && !reaped && std::chrono::steady_clock::now() < deadline) {
      for (const std::string& name : Leftovers(dir.path(), path)) {
        std::error_code error;
        if (fs::file_size(dir / name, error) > 0 && !error) {
          kill(child, SIGKILL);
          killed = true;
          break;
        }
      }
      reaped = waitpid(child, &status, WNOHANG) == child;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!reaped) {
      if (!killed) kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    const std::string now = TempDir::Read(path);
    if (killed && WIFSIGNALED(status)) {
      // Killed before the rename: the old file, or after it: the whole new one.
      if (now == old) sawOld = true;
      else EXPECT_NE(now.find("[PART]"), std::string::npos);
    }
    for (const std::string& name : Leftovers(dir.path(), path)) fs::remove(dir / name);
  }
  EXPECT_TRUE(sawOld) << "no attempt killed the save before it was complete";
}

TEST(AtomicSave, AFullDiskLeavesTheOldFileAndSaysSo) {
  const BuiltInTexts builtInTexts;
  TempDir dir;
  const fs::path path = dir.Write("board.kalvo", "old bytes\r\n");
  // A child whose files may not grow beyond 64 KB: the write fails as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    Document doc;
    BuildLargeBoard(doc, 2000);
    Messages messages;
    const bool saved = SaveProject(doc, path.string(), messages);
    const bool told = messages.Texts() == std::vector<std::string>{"Cannot write " + path.string()};
    _exit(!saved && told ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed with its message";
  EXPECT_EQ(TempDir::Read(path), "old bytes\r\n");
  EXPECT_TRUE(Leftovers(dir.path(), path).empty()) << "no temporary file is left behind";
}

// The rename would replace a read-only file whatever its permissions: the save asks
// them first and refuses, leaving the file as it was (also for a user whom the system
// lets write anything).
TEST(AtomicSave, AReadOnlyFileIsRefused) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  const fs::path path = dir.Write("board.kalvo", "kept\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  Document doc;
  BuildLargeBoard(doc, 1);
  Messages said;
  EXPECT_FALSE(SaveProject(doc, path.string(), said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Cannot write " + path.string() + ": the file is read-only"});
  EXPECT_EQ(TempDir::Read(path), "kept\r\n");
  EXPECT_TRUE(Leftovers(dir.path(), path).empty());
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(SaveProject(doc, path.string(), said));
}

// What killed saves of a project left beside it goes at its next save: those of a
// process that is gone, and old ones of an earlier version (no process number). A save
// another process is making keeps its file, as do files of other projects and files
// only like the temporary names.
TEST(AtomicSave, LeftoversOfKilledSavesGoAtTheNextSave) {
  RecordingHost host;
  TempDir dir;
  const fs::path path = dir / "board.kalvo";
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* name : {"board.kalvo.saving-a1B2c3", "board.kalvo.saving-ZZZZZZ"})
    fs::last_write_time(dir.Write(name, "half"), hourAgo);
  dir.Write("board.kalvo.saving-2147483646-a1B2c3", "half, of a process that is gone");
  const std::string live = "board.kalvo.saving-" + std::to_string(getppid()) + "-q1W2e3";
  const std::vector<std::string> kept = {"other.kalvo.saving-a1B2c3",  "board.kalvo.saving-abc",
                                         "board.kalvo.saving-abcdefg", "board.kalvo.saving-a1B2c3.txt",
                                         "board.kalvo.saving-NOWnow",  live};
  for (const std::string& name : kept) dir.Write(name, "not ours");
  fs::create_directory(dir / "board.kalvo.saving-folder");
  Document doc;
  BuildLargeBoard(doc, 1);
  ASSERT_TRUE(SaveProjectFile(doc, path.string()));
  std::vector<std::string> left = Leftovers(dir.path(), path);
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  expected.push_back("board.kalvo.saving-folder");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// Opening a project removes what killed saves of it left, unless one was written just
// now (a save another instance may be making); files of other projects stay.
TEST(AtomicSave, LeftoversOfKilledSavesGoWhenTheProjectIsOpened) {
  RecordingHost host;
  TempDir dir;
  const fs::path path = dir / "board.kalvo";
  Document doc;
  BuildLargeBoard(doc, 1);
  ASSERT_TRUE(SaveProjectFile(doc, path.string()));
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"board.kalvo.saving-a1B2c3", "other.kalvo.saving-a1B2c3"})
    fs::last_write_time(dir.Write(name, "half"), hourAgo);
  dir.Write("board.kalvo.saving-NOWnow", "growing");
  Document opened;
  Messages said;
  ASSERT_TRUE(LoadProject(opened, path.string(), said));
  std::vector<std::string> left = Leftovers(dir.path(), path);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"board.kalvo.saving-NOWnow", "other.kalvo.saving-a1B2c3"}));
}

// Two saves of one file at once each write their own temporary file; the one that
// finishes second finds the file replaced meanwhile, leaves it and says so.
TEST(AtomicSave, TwoSavesAtOnceKeepTheirOwnFilesAndTheSecondGivesWay) {
  const BuiltInTexts builtIn;
  TempDir dir;
  const fs::path path = dir.Write("board.kalvo", "old");
  {
    AtomicFile first(path), second(path);
    ASSERT_TRUE(first.get() && second.get());
    EXPECT_TRUE(first.Write("first save"));
    EXPECT_TRUE(second.Write("second save"));
    EXPECT_TRUE(second.Commit()) << second.Error();
    EXPECT_FALSE(first.Commit());
    EXPECT_TRUE(first.Collided());
    EXPECT_NE(first.Error().find("another save of the same file"), std::string::npos) << first.Error();
  }
  EXPECT_EQ(TempDir::Read(path), "second save");
  EXPECT_TRUE(Leftovers(dir.path(), path).empty());
}

// Two processes saving the same project at once: none fails for want of its own
// temporary file, and one that gives way says that another save ran.
TEST(AtomicSave, TwoProcessesSavingOneProjectNeverLoseTheirTemporaryFile) {
  TempDir dir;
  const fs::path path = dir / "board.kalvo";
  Document doc;
  BuildLargeBoard(doc, 300);
  ASSERT_TRUE(SaveProjectFile(doc, path.string()));
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      RecordingHost host;
      int status = 0;
      for (int i = 0; i < 10; ++i) {
        Messages messages;
        if (SaveProject(doc, path.string(), messages)) continue;
        const std::string text = messages.empty() ? std::string() : messages[0].text;
        if (text.find("$SAVECOLLIDED") == std::string::npos) status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed for another reason";
  }
  EXPECT_TRUE(Leftovers(dir.path(), path).empty());
  Document loaded;
  EXPECT_TRUE(LoadProjectFile(loaded, path.string()));
}

TEST(AtomicSave, ReplacesThroughLinksAndKeepsPermissions) {
  TempDir dir;
  const fs::path real = dir.Write("real.env", "old");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, dir / "link.env");
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(dir / "link.env", "new", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.env"));
  EXPECT_EQ(TempDir::Read(real), "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_FALSE(ReplaceFileAtomically(dir / "no" / "folder.env", "x", &error));
  EXPECT_FALSE(error.empty());
}
