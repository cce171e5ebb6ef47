/*
 * Runs Xvfb as a child that reports its display number through a pipe; Start waits on that pipe,
 * Stop ends and reaps the child.
 */
#include "tests/gui/virtual_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

bool ProgramExists(const std::string& program) {
  return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

bool VirtualDisplay::Start(const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  server_ = fork();
  if (server_ < 0) {
    close(ready[0]);
    close(ready[1]);
    return false;
  }
  if (server_ == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    const std::string depth = screen + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", depth.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit skips the exit handlers inherited from the test process.
    _exit(127);
  }
  // Otherwise the read below would never see end of file when the child dies early.
  close(ready[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void VirtualDisplay::Stop() {
  // kill would take -1 or 0 as many processes, not one.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
  server_ = -1;
}
