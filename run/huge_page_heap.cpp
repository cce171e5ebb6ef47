#include "run/huge_page_heap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/file_road.h"

#if defined(__GLIBC__) && defined(__linux__)
#include <unistd.h>

namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kHugePageSetting[] = "glibc.malloc.hugetlb=1";
// Set only in the restarted program: what the user's tunables were, "+" and their text,
// or "-" when there were none.
constexpr char kTunablesBefore[] = "KALVO_TUNABLES_BEFORE";

// Whether the kernel gives huge pages to memory that asks (its mode is "always" or
// "madvise", not "never").
bool KernelGivesHugePages() {
  const std::string modes = ReadSystemFile("/sys/kernel/mm/transparent_hugepage/enabled");
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// The program's own file: started by this path, the restarted program keeps its name in
// the process list (started as /proc/self/exe it would be called "exe"). Empty when the
// file is gone (replaced while the program started).
std::string OwnProgramFile() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<std::size_t>(length));
  if (path.size() >= 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0) return std::string();
  return path;
}

void RestoreTunables(const char* before) {
  if (before[0] == '+') setenv(kTunables, before + 1, 1);
  else unsetenv(kTunables);
  unsetenv(kTunablesBefore);
}

}  // namespace
#endif

void ServeHeapFromHugePages(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
  if (const char* before = std::getenv(kTunablesBefore)) {
    RestoreTunables(before);
    return;
  }
  const char* user = std::getenv(kTunables);
  if (user != nullptr && std::strstr(user, "glibc.malloc.hugetlb") != nullptr) return;
  if (!KernelGivesHugePages()) return;
  const std::string program = OwnProgramFile();
  if (program.empty()) return;
  const std::string marker = user != nullptr ? std::string("+") + user : std::string("-");
  const std::string tunables =
      user != nullptr && user[0] != '\0' ? std::string(user) + ":" + kHugePageSetting : std::string(kHugePageSetting);
  setenv(kTunablesBefore, marker.c_str(), 1);
  setenv(kTunables, tunables.c_str(), 1);
  execv(program.c_str(), argv);
  // Still here: the program goes on as it was started, with the environment it had.
  RestoreTunables(marker.c_str());
#else
  static_cast<void>(argv);
#endif
}
