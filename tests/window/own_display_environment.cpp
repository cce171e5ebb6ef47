// The tests of this folder drive the program with input synthesized on the display
// server, which goes to whatever window lies under the pointer. So that windows of
// tests running at the same time cannot catch it, each test process starts a virtual
// display of its own (the server picks a free number) and starts wxWidgets on it.
//
// The screen is 1600 x 1200 unless KALVO_TEST_SCREEN names another size ("1366x768");
// KALVO_TEST_WINDOW_MANAGER names a window manager to run on it ("openbox"), as on a
// user's desktop, where title and menu bars take room and windows are placed by it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/gui/virtual_display.h"
#include "tests/gui/wx_start.h"
#include "tests/window/user_input.h"

namespace {

std::string EnvironmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && value[0] ? value : fallback;
}

class OwnDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!ProgramExists("Xvfb")) GTEST_SKIP() << kWindowTestsSkipped << "Xvfb is not installed";
    const std::string manager = EnvironmentOr("KALVO_TEST_WINDOW_MANAGER", "");
    if (!manager.empty() && !ProgramExists(manager)) {
      GTEST_SKIP() << kWindowTestsSkipped << "the window manager " << manager << " is not installed";
    }
    ASSERT_TRUE(display_.Start(EnvironmentOr("KALVO_TEST_SCREEN", "1600x1200")))
        << "the virtual display server did not start";
    if (!manager.empty()) StartWindowManager(manager);
    // The toolkit keeps its settings (the file chooser's last folder) in memory: the
    // test display has no session bus for the desktop's settings store, whose warnings
    // would be taken for the program's.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    StartWxForTests("test_window");
  }

  void TearDown() override {
    StopWxForTests();
    if (manager_ > 0) {
      kill(manager_, SIGTERM);
      waitpid(manager_, nullptr, 0);
      manager_ = -1;
    }
    display_.Stop();
  }

 private:
  // Starts the window manager and waits until it manages the screen, so that the
  // program's first window is already placed and decorated by it.
  void StartWindowManager(const std::string& manager) {
    manager_ = fork();
    ASSERT_GE(manager_, 0);
    if (manager_ == 0) {
      execlp(manager.c_str(), manager.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(WaitForWindowManager(20000)) << manager << " did not take the screen";
  }

  VirtualDisplay display_;
  pid_t manager_ = -1;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new OwnDisplayEnvironment);

}  // namespace
