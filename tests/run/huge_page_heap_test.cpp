// The programs restart themselves once at their start so that the allocator serves their
// heap from huge pages: the restarted program must get the user's arguments and
// environment as they were, with the allocator's setting added only where the user had
// not chosen one, and must not hand that setting on to the programs it starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// What the probe printed, or empty when it failed.
std::string RunProbe(const TempDir& dir, const std::optional<std::string>& tunables,
                     const std::vector<std::string>& arguments) {
  const auto out = dir / "probe.out";
  const pid_t pid = fork();
  if (pid == 0) {
    const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    if (tunables) setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    else unsetenv("GLIBC_TUNABLES");
    unsetenv("KALVO_TUNABLES_BEFORE");
    std::vector<char*> argv{const_cast<char*>(KALVO_HUGE_PAGE_PROBE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KALVO_HUGE_PAGE_PROBE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TempDir::Read(out) : std::string();
}

std::string Line(const std::string& output, const std::string& key) {
  const std::size_t at = output.find("\n" + key + ": ");
  if (at == std::string::npos) return "(missing)";
  const std::size_t from = at + key.size() + 3;
  return output.substr(from, output.find('\n', from) - from);
}

bool KernelGivesHugePagesOnRequest() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string modes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return modes.find("[madvise]") != std::string::npos || modes.find("[always]") != std::string::npos;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator reads no tunables
#else
constexpr bool kOwnAllocator = false;
#endif

}  // namespace

TEST(HugePageHeap, TheRestartedProgramGetsTheUsersArgumentsAndEnvironmentBack) {
  const bool restarts = KernelGivesHugePagesOnRequest();
  struct Case {
    std::optional<std::string> user;  // the user's tunables; none when unset
    bool added;                       // whether the allocator's setting is added
  };
  const std::vector<Case> cases = {
      {std::nullopt, true},
      {std::string(), true},
      {std::string("glibc.malloc.arena_max=8"), true},
      // The user's own choice, either way, is left as it is.
      {std::string("glibc.malloc.hugetlb=0"), false},
      {std::string("glibc.malloc.arena_max=8:glibc.malloc.hugetlb=1"), false},
  };
  const std::vector<std::string> arguments = {"two words", "", "\xff\xfe not UTF-8", "--flag=a:b"};
  std::string shownArguments;
  for (const std::string& a : arguments) shownArguments += "arg: " + a + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user ? "tunables '" + *c.user + "'" : std::string("no tunables"));
    TempDir dir;
    const std::string output = "\n" + RunProbe(dir, c.user, arguments);
    ASSERT_NE(output, "\n");
    EXPECT_EQ(output.substr(1, shownArguments.size()), shownArguments);
    // The process list shows the program's name (the kernel keeps 15 bytes of it).
    EXPECT_EQ(Line(output, "name"), std::string("kalvo_huge_page_probe").substr(0, 15));
    EXPECT_EQ(Line(output, "now"), c.user ? *c.user : "(unset)");
    EXPECT_EQ(Line(output, "marker"), "(unset)");
    const std::string record = c.user ? "+" + *c.user : "-";
    EXPECT_EQ(Line(output, "restarted with"), c.added && restarts ? record : "(unset)");
    // Of a touched 64 MB block, at least half in 2 MB pages (the kernel may be short of
    // them) wherever the setting is on.
    const bool huge = restarts && !kOwnAllocator && (c.added || c.user->find("hugetlb=1") != std::string::npos);
    if (huge) {
      EXPECT_GE(std::atol(Line(output, "huge kB").c_str()), 32 * 1024) << output;
    }
  }
}
