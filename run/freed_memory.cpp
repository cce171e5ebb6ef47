#include "run/freed_memory.h"

#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryInProcess() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    // Arrays up to the allocator's largest threshold (32 MB, four million values) come
    // from its heap rather than from mappings of their own, and the heap keeps its top.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    return true;
  }();
  static_cast<void>(kept);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
