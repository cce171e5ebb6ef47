#include "model/result_array.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace {

// From this size on an array is a mapping of its own; the holes smaller ones leave in
// the heap are filled by anything.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Linux 5.14 fills a range's pages in on request; older systems refuse it.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif

constexpr std::uintptr_t RoundUp(std::uintptr_t n, std::uintptr_t to) { return (n + to - 1) & ~(to - 1); }

std::atomic<std::size_t> g_mappedBytes{0};

}  // namespace

void* AllocateResultArray(std::size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  // A mapping that starts on a huge page boundary, so that all but the array's last
  // partial huge page can be huge pages: taken as 4 KB pages, every page's first write
  // costs a fault of its own even when the mapping was filled in at once, and on a
  // virtual machine the faults of a result's arrays took longer than reading the file
  // they come from. The part of the last huge page past the array stays unmapped.
  const std::size_t length = RoundUp(bytes, kPage);
  const std::size_t taken = length + kHugePage - kPage;
  void* mapped = mmap(nullptr, taken, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const auto begin = RoundUp(start, kHugePage);
  if (begin > start) munmap(mapped, begin - start);
  if (start + taken > begin + length) munmap(reinterpret_cast<void*>(begin + length), start + taken - begin - length);
  void* memory = reinterpret_cast<void*>(begin);
  // Advice only: where huge pages are refused the array takes 4 KB pages.
  if (length >= kHugePage) madvise(memory, length & ~(kHugePage - 1), MADV_HUGEPAGE);
  // Every array is filled as soon as it is taken, so its pages are put in at once (a
  // system without the request faults them in as they are filled).
  madvise(memory, length, kPopulateWrite);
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
