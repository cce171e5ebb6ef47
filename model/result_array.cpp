#include "model/result_array.h"

#include <sys/mman.h>

#include <atomic>

namespace {

// From this size on an array is a mapping of its own; the holes smaller ones leave in
// the heap are filled by anything.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;

std::atomic<std::size_t> g_mappedBytes{0};

}  // namespace

void* AllocateResultArray(std::size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  // Every array is filled as soon as it is taken, so its pages are put in at once: one
  // page at a time, on first touch, each is a fault, and on a virtual machine the faults
  // of a result's arrays took longer than reading the file they come from.
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  g_mappedBytes += bytes;
  return memory;
}

void FreeResultArray(void* memory, std::size_t bytes) noexcept {
  if (!memory) return;
  if (bytes < kMappedFrom) {
    ::operator delete(memory);
    return;
  }
  munmap(memory, bytes);
  g_mappedBytes -= bytes;
}

std::size_t MappedResultArrayBytes() { return g_mappedBytes; }
