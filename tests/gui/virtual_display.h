#pragma once
// A virtual display server of the test process's own (Xvfb; the server picks a free
// number). Input synthesized on it reaches only the windows of this process, so tests
// that move the pointer can run beside others.
#include <sys/types.h>

#include <string>

// True when `program` is found on PATH.
bool ProgramExists(const std::string& program);

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { Stop(); }

  // Starts the server with one screen of `screen` ("1600x1200", 24 bits) and sets DISPLAY
  // to it once it accepts connections; false when it did not start.
  bool Start(const std::string& screen);
  void Stop();

 private:
  pid_t server_ = -1;
};
