// Restarts itself as the programs do at their start, then tells what it was started
// with and what it holds now: its arguments, its tunables, the restart's record of the
// user's tunables as the system passed it at the start, and how much of a large touched
// block came in huge pages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run/huge_page_heap.h"

namespace {

std::string Shown(const char* value) { return value != nullptr ? value : "(unset)"; }

// A variable as the system passed it at the start (the C library rewrites its own
// tunables there, so those cannot be read back whole).
std::string AtStart(const std::string& name) {
  std::ifstream in("/proc/self/environ", std::ios::binary);
  const std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = name + "=";
  for (std::size_t at = 0; at < block.size(); at = block.find('\0', at) + 1) {
    if (block.compare(at, key.size(), key) == 0) return block.c_str() + at + key.size();
    if (block.find('\0', at) == std::string::npos) break;
  }
  return "(unset)";
}

long AnonymousHugePagesKb() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("AnonHugePages:", 0) == 0) return std::atol(line.c_str() + 14);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  for (int i = 1; i < argc; ++i) std::printf("arg: %s\n", argv[i]);
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  std::printf("name: %s\n", name.c_str());
  std::printf("now: %s\n", Shown(std::getenv("GLIBC_TUNABLES")).c_str());
  std::printf("marker: %s\n", Shown(std::getenv("KALVO_TUNABLES_BEFORE")).c_str());
  std::printf("restarted with: %s\n", AtStart("KALVO_TUNABLES_BEFORE").c_str());
  std::vector<char> block(64u << 20);
  for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = 1;
  std::printf("huge kB: %ld\n", AnonymousHugePagesKb());
  return block[4096] == 1 ? 0 : 1;
}
