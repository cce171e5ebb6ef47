#include "solver/memory_budget.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>

#include "solver/solver_files.h"
#include "solver/solver_state.h"

namespace {

// A "Name:  value kB" line of a /proc file, in bytes; 0 when it is not there.
std::uint64_t ProcKilobytes(const char* file, const std::string& name) {
  std::istringstream in(GetSolverFiles().ReadSystemFile(file));
  std::string key;
  std::uint64_t value = 0;
  while (in >> key) {
    if (key == name) {
      in >> value;
      return value * 1024;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

}  // namespace

void SetMemoryCap(std::uint64_t bytes) { GetSolverState().MemoryCap = bytes; }

std::uint64_t AvailableMemoryBytes() {
  std::uint64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable:");
  if (available == 0) available = UINT64_MAX;  // no figure: the allocation decides
  if (const std::uint64_t c = GetSolverState().MemoryCap.load()) available = std::min(available, c);
  return available;
}
