// The headless calculation as a user starts it: several at once, each in a work
// folder of its own or refused when another calculation holds the one it was given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/work_folder_lock.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  pid_t pid = -1;
  fs::path out, err;
  int status = -1;
  std::string Output() const { return TempDir::Read(out); }
};

// Starts kalvo_calc with the arguments, its output going to files beside them.
ToolRun Start(const TempDir& dir, const std::string& name, const std::vector<std::string>& arguments) {
  ToolRun run;
  run.out = dir / (name + ".out");
  run.err = dir / (name + ".err");
  run.pid = fork();
  if (run.pid == 0) {
    const int out = open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1), dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(KALVO_CALC)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KALVO_CALC, argv.data());
    _exit(127);
  }
  return run;
}

void Wait(ToolRun& run) {
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The component lines of a calculation's output: the board's own temperatures.
std::string ComponentLines(const std::string& output) {
  const std::size_t from = output.find("component");
  const std::size_t to = output.find("result files in");
  return from == std::string::npos || to == std::string::npos ? std::string() : output.substr(from, to - from);
}

// Removes the fresh work folder a run named in its last line.
void RemoveFreshFolder(const std::string& output) {
  const std::size_t at = output.find("result files in ");
  if (at == std::string::npos) return;
  std::string folder = output.substr(at + 16);
  folder = folder.substr(0, folder.find('\n'));
  if (fs::path(folder).lexically_normal().string().find("kalvo-calc-") != std::string::npos) fs::remove_all(folder);
}

}  // namespace

TEST(CalcTool, EightRunsAtOnceGiveEachItsOwnBoardOrARefusal) {
  TempDir dir;
  const std::string base = TempDir::Read(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo");
  // Eight boards that differ in their heat; the last two share a title and a folder,
  // so that every file of theirs would have the same name.
  std::vector<fs::path> projects;
  for (int k = 0; k < 8; ++k) {
    std::string text = base;
    const std::string heat = "ParameterHEAT        =  1 ";
    text.replace(text.find(heat), heat.size(), "ParameterHEAT        =  " + std::to_string(1 + k) + " ");
    if (k < 6) {
      const std::string title = "Title                =  one_part ";
      text.replace(text.find(title), title.size(), "Title                =  board" + std::to_string(k) + " ");
    }
    projects.push_back(dir.Write("board" + std::to_string(k) + ".kalvo", text));
  }
  const std::string shared = (dir / "shared").string();
  const auto arguments = [&](int k) {
    std::vector<std::string> a{projects[k].string()};
    if (k >= 6) a.push_back(shared);
    return a;
  };
  // Each board alone first: what its own result is.
  std::vector<std::string> alone;
  for (int k = 0; k < 8; ++k) {
    ToolRun run = Start(dir, "alone" + std::to_string(k), arguments(k));
    Wait(run);
    ASSERT_EQ(run.status, 0) << TempDir::Read(run.err);
    alone.push_back(ComponentLines(run.Output()));
    RemoveFreshFolder(run.Output());
  }
  for (int k = 1; k < 8; ++k) EXPECT_NE(alone[k], alone[k - 1]) << "the boards differ";

  std::vector<ToolRun> runs;
  for (int k = 0; k < 8; ++k) runs.push_back(Start(dir, "together" + std::to_string(k), arguments(k)));
  int sharedDone = 0;
  for (int k = 0; k < 8; ++k) {
    Wait(runs[k]);
    const std::string output = runs[k].Output();
    RemoveFreshFolder(output);
    if (k >= 6 && runs[k].status == 1) {
      EXPECT_NE(TempDir::Read(runs[k].err).find("is in use by another calculation"), std::string::npos);
      continue;
    }
    ASSERT_EQ(runs[k].status, 0) << k << TempDir::Read(runs[k].err);
    EXPECT_EQ(ComponentLines(output), alone[k]) << "board " << k << " got another board's result";
    if (k >= 6) ++sharedDone;
  }
  EXPECT_GE(sharedDone, 1);
}

TEST(CalcTool, AnEmptyOrHeldWorkFolderIsRefused) {
  TempDir dir;
  const std::string project = (fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo").string();
  ToolRun empty = Start(dir, "empty", {project, ""});
  Wait(empty);
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(TempDir::Read(empty.err).find("the work folder given is empty"), std::string::npos);

  fs::create_directories(dir / "held");
  {
    const WorkFolderLock lock((dir / "held").string());
    ASSERT_TRUE(lock.Held());
    ToolRun second = Start(dir, "second", {project, (dir / "held").string()});
    Wait(second);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(TempDir::Read(second.err).find("is in use by another calculation"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "held" / "one_part_01.s"));
  }
  ToolRun after = Start(dir, "after", {project, (dir / "held").string()});
  Wait(after);
  EXPECT_EQ(after.status, 0) << "the folder is free once its holder is gone";
}

TEST(CalcTool, AWorkFolderThatCannotBeWrittenIsNamedWithTheReason) {
  TempDir dir;
  const std::string project = (fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo").string();
  struct Case {
    const char* folder;
    const char* reason;
  };
  std::vector<Case> cases{{"lock-is-a-folder", "Is a directory"}};
  fs::create_directories(dir / cases[0].folder / WorkFolderLock::kFileName);
  if (geteuid() != 0) {  // the superuser writes into any folder
    cases.push_back({"read-only", "Permission denied"});
    fs::create_directories(dir / cases[1].folder);
    fs::permissions(dir / cases[1].folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  for (const Case& c : cases) {
    ToolRun run = Start(dir, c.folder, {project, (dir / c.folder).string()});
    Wait(run);
    EXPECT_EQ(run.status, 1) << c.folder;
    const std::string said = TempDir::Read(run.err);
    EXPECT_NE(said.find("cannot be used: " + std::string(c.reason)), std::string::npos) << said;
    EXPECT_EQ(said.find("in use by another calculation"), std::string::npos) << said;
  }
  if (cases.size() > 1) fs::permissions(dir / cases[1].folder, fs::perms::owner_all);
}

// A component without heat narrower than the grid's lines has no cell and so no
// temperature: its line says so instead of printing the placeholder value.
TEST(CalcTool, AComponentWithoutACellIsPrintedWithoutAResult) {
  TempDir dir;
  std::string text = TempDir::Read(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo");
  // A sliver of 0.01 mm that gives no heat, so no grid line keeps a cell for it.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"WidthX               =  10 ", "WidthX               =  0.01 "},
        {"ParameterHEAT        =  1 ", "ParameterHEAT        =  0 "}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  const fs::path project = dir.Write("beside.kalvo", text);
  ToolRun run = Start(dir, "beside", {project.string(), (dir / "work").string()});
  Wait(run);
  ASSERT_EQ(run.status, 0) << TempDir::Read(run.err);
  const std::string lines = ComponentLines(run.Output());
  EXPECT_NE(lines.find("U1"), std::string::npos) << lines;
  EXPECT_NE(lines.find("no result"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("e+"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("00000000"), std::string::npos) << lines;
}

// A work folder on a disk without room for a pass's files is named before the solve,
// not after seconds of solving with a result file that cannot be written.
TEST(CalcTool, AFullWorkFolderIsFoundBeforeTheSolve) {
  TempDir dir;
  const fs::path disk = dir / "small disk";
  fs::create_directories(disk);
  const std::string mount = "mount -t tmpfs -o size=1m tmpfs '" + disk.string() + "' 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no small disk can be mounted here (not root)";
  ToolRun run = Start(dir, "full", {KALVO_SOURCE_DIR "/examples/four_layer.kalvo", (disk / "work").string()});
  Wait(run);
  const std::string errors = TempDir::Read(run.err);
  std::system(("umount '" + disk.string() + "'").c_str());
  EXPECT_EQ(run.status, 1) << errors;
  EXPECT_NE(errors.find("no space left on the disk"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("FE950"), std::string::npos) << errors;
}

// A full temporary folder: the files that cannot be written are named with the reason,
// a full disk, and the work folder the tool made there is not left behind.
TEST(CalcTool, AFullTemporaryFolderIsToldAsFullAndLeftClean) {
  TempDir dir;
  const fs::path disk = dir / "small tmp";
  fs::create_directories(disk);
  const std::string mount = "mount -t tmpfs -o size=1m tmpfs '" + disk.string() + "' 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no small disk can be mounted here (not root)";
  {
    // All but a few kilobytes taken.
    std::FILE* fill = std::fopen((disk / "fill").c_str(), "wb");
    const std::string block(4096, 'x');
    while (fill && std::fwrite(block.data(), 1, block.size(), fill) == block.size() && std::fflush(fill) == 0) {
    }
    if (fill) std::fclose(fill);
    fs::resize_file(disk / "fill", fs::file_size(disk / "fill") - 40000);
  }
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  setenv("TMPDIR", disk.c_str(), 1);
  ToolRun run = Start(dir, "fulltmp", {KALVO_SOURCE_DIR "/examples/imported_copper.kalvo"});
  if (before) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
  Wait(run);
  const std::string errors = TempDir::Read(run.err);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename().string());
  std::system(("umount '" + disk.string() + "'").c_str());
  EXPECT_EQ(run.status, 1) << errors;
  EXPECT_NE(errors.find("no space left on the disk"), std::string::npos) << errors;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Cannot write") != std::string::npos) {
      EXPECT_NE(line.find("no space left"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(left, std::vector<std::string>{"fill"}) << errors;
}

// Paths the system cannot examine and faults of the tool end with a message and
// status 1, never an abort.
TEST(CalcTool, APathThatCannotBeExaminedEndsWithItsReason) {
  TempDir dir;
  fs::create_symlink(dir / "loop_b.kalvo", dir / "loop_a.kalvo");
  fs::create_symlink(dir / "loop_a.kalvo", dir / "loop_b.kalvo");
  const struct {
    std::string project;
    const char* reason;
  } cases[] = {
      {(dir / "loop_a.kalvo").string(), "links lead round in a loop"},
      {(dir / std::string(300, 'n')).string(), "File name too long"},
  };
  for (const auto& c : cases) {
    ToolRun run = Start(dir, "path", {c.project, (dir / "work").string()});
    Wait(run);
    const std::string errors = TempDir::Read(run.err);
    EXPECT_EQ(run.status, 1) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
}
