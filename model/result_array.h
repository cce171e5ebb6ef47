#pragma once
// The arrays of a calculation's result (the node flux vectors, the part face lists) are
// held while the window draws it and the user edits, and dropped when the next
// calculation starts. Taken from the allocator's heap they would lie among what the
// window took meanwhile, and once dropped leave holes there that the next solve fills
// only in part: its working set would spread over the holes and fresh memory both, and
// the window's memory rise above the first calculation's. Large ones are mappings of
// their own instead, which go back to the system whole when the result is dropped.
#include <cstddef>
#include <new>
#include <vector>

// Memory for a result array of `bytes` bytes; throws std::bad_alloc when there is none.
void* AllocateResultArray(std::size_t bytes);
// Gives back what AllocateResultArray(bytes) returned.
void FreeResultArray(void* memory, std::size_t bytes) noexcept;
// The bytes of the result arrays now in mappings of their own (for the benchmarks).
std::size_t MappedResultArrayBytes();

template <class T>
struct ResultArrayAllocator {
  using value_type = T;
  ResultArrayAllocator() = default;
  template <class U>
  ResultArrayAllocator(const ResultArrayAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateResultArray(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeResultArray(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ResultArrayAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const ResultArrayAllocator<U>&) const noexcept {
    return false;
  }
};

template <class T>
using ResultArray = std::vector<T, ResultArrayAllocator<T>>;
