#include "shell/report_staging.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/app_state.h"
#include "shell/config_store.h"
#include "shell/startup.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The staging folders of one report folder, by name.
std::vector<std::string> StagingFolders(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".kalvo-report-", 0) == 0) names.push_back(name);
  }
  return names;
}

// An Output killed while it stages its report in `folder`.
void KilledOutput(const fs::path& folder, const fs::path& list) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReportStaging staging(folder.string() + "/", "Board.html", "Board", list.string());
    if (staging.Open()) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the staging folder could not be made";
}

// The next start of the program removes what a killed Output left, wherever its
// report was, and leaves alone the staging folder of an Output still running.
TEST(ReportStagingLeftovers, StartUpRemovesAKilledOutputsStagingFolderOnly) {
  TempDir dir;
  const ConfigStore store(dir / "registry.conf");
  AppState app;
  StartupInputs in;
  in.exePath = dir / "bin" / "kalvo";
  in.configFolder = dir / "config";
  in.tempFolder = dir.path();
  PrepareApplication(app, store, in);
  const fs::path list = ReportFolderListPath(app.HomeFolderPath);

  fs::create_directories(dir / "killed");
  fs::create_directories(dir / "running");
  KilledOutput(dir / "killed", list);
  ASSERT_EQ(StagingFolders(dir / "killed").size(), 1u);
  // A folder of this name that is only a link is not the program's: never followed.
  fs::create_directories(dir / "elsewhere");
  dir.Write("elsewhere/keep.txt", "the user's");
  fs::create_directory_symlink(dir / "elsewhere", dir / "killed" / ".kalvo-report-999999999-link");

  // This process stands for an Output that runs in another window.
  ReportStaging running((dir / "running").string() + "/", "Other.html", "Other", list.string());
  ASSERT_TRUE(running.Open());

  AppState next;
  PrepareApplication(next, store, in);
  EXPECT_EQ(StagingFolders(dir / "killed"), std::vector<std::string>{".kalvo-report-999999999-link"});
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "keep.txt"));
  EXPECT_EQ(StagingFolders(dir / "running").size(), 1u);
  EXPECT_TRUE(fs::is_directory(fs::path(running.ImageFolder())));
  // The list keeps only the folder where an Output still runs.
  EXPECT_EQ(TempDir::Read(list), fs::absolute(dir / "running").lexically_normal().string() + "\n");
  EXPECT_EQ(RemoveLeftReportStaging(list), 0);
}

// Without a list (nothing was ever output) start-up has nothing to clean.
TEST(ReportStagingLeftovers, NoListNothingRemoved) {
  TempDir dir;
  EXPECT_EQ(RemoveLeftReportStaging(dir / "report-folders.txt"), 0);
  EXPECT_FALSE(fs::exists(dir / "report-folders.txt"));
}

}  // namespace
