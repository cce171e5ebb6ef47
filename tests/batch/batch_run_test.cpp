// The program itself in batch mode, started under a virtual display of its own with a
// fresh home folder and the agreement already accepted: the result picture of an
// example board, the files its calculation leaves, and runs that must fail quickly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/config_store.h"
#include "app/core/env_settings.h"
#include "app/core/shell_paths.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string errors;  // standard error
};

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing";
    home_ = dir_ / "home";
    work_ = dir_ / "work";
    fs::create_directories(work_);
    const fs::path config = home_ / ".config";
    const ConfigStore store(config / "Brenic" / "registry.conf");
    WriteEulaAccepted(store, "kalvo", "");
    const std::string homeFolder = GetHomeFolder(store, config, ProductKey("kalvo"));
    fs::create_directories(homeFolder);
    EnvSettings env;
    env.WORKFOLDER = work_.string() + "/";
    env.DELETE_AT_END2 = 0;
    ASSERT_TRUE(SaveEnvFile(EnvFilePath(homeFolder), env, nullptr));
  }

  // The program with these arguments, under its own virtual display, given at most
  // `seconds` to finish.
  RunResult Run(const std::vector<std::string>& args, int seconds = 240) {
    std::string command = "cd '" + dir_.path().string() + "' && env -u XDG_CONFIG_HOME HOME='" +
                          home_.string() + "' GDK_BACKEND=x11 LANG=C.UTF-8 NO_AT_BRIDGE=1 " +
                          "ASAN_OPTIONS=detect_leaks=0 timeout " + std::to_string(seconds) +
                          " xvfb-run -a -s '-screen 0 1600x1200x24' '" KALVO_PROGRAM "' /nosplash";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >out.txt 2>err.txt";
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.errors = TempDir::Read(dir_ / "err.txt");
    return result;
  }

  TempDir dir_;
  fs::path home_, work_;
};

}  // namespace

TEST_F(BatchRun, FailuresEndWithAMessageAndANonZeroStatus) {
  const fs::path broken = dir_.Write("broken.kalvo", "\x01\x02 not a project\r\n[LAYER]\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"missing project", {"/file", (dir_ / "none.kalvo").string(), "/bmp", "a.bmp", "/close"}, "Cannot read"},
      {"broken project", {"/file", broken.string(), "/bmp", "b.bmp", "/close"}, ""},
      {"unwritable picture",
       {"/file", KALVO_SOURCE_DIR "/examples/one_part.kalvo", "/bmp", (dir_ / "no" / "c.bmp").string(), "/close"},
       "Cannot write"},
      {"IDF board without its library", {"/idf", (dir_ / "board.emn").string(), "/bmp", "d.bmp", "/close"},
       "board.emn"},
  };
  dir_.Write("board.emn", ".HEADER\r\nBOARD_FILE 3.0 \"x\" 2020/01/01.00:00:00 1\r\n.END_HEADER\r\n");
  for (const Case& k : cases) {
    const RunResult run = Run(k.args, 120);
    EXPECT_NE(run.status, 0) << k.what;
    EXPECT_NE(run.status, 124) << k.what << ": it hung";
    EXPECT_NE(run.errors.find(k.message), std::string::npos) << k.what << ": " << run.errors;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no" / "c.bmp"));
}
