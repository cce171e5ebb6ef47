// The tests of this folder drive the program with input synthesized on the display
// server, which goes to whatever window lies under the pointer. So that windows of
// tests running at the same time cannot catch it, each test process starts a virtual
// display of its own (the server picks a free number) and starts wxWidgets on it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/gui/wx_start.h"

namespace {

class OwnDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartServer();
    StartWxForTests("test_window");
  }

  void TearDown() override {
    StopWxForTests();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

 private:
  void StartServer() {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "the virtual display server did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  pid_t server_ = -1;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new OwnDisplayEnvironment);

}  // namespace
