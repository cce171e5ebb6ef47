// Arbitrary bytes as an environment file: read with and without the main frame's
// settings, then written and read again.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz/scratch_place.h"
#include "shell/env_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = ScratchPattern("kalvo-fuzz-env-");
  const int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (written) {
    EnvSettings env;
    FrameEnvSettings frame;
    LoadEnvFile(path, env, nullptr);
    LoadEnvFile(path, env, &frame);
    if (env.DefaultStrs.size() > static_cast<std::size_t>(kMaxDefaultStrs)) __builtin_trap();
    SaveEnvFile(path, env, &frame);
    LoadEnvFile(path, env, &frame);
  }
  unlink(path.c_str());
  return 0;
}
