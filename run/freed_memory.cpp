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

namespace {

struct DeferredReturn {
  bool deferred = false;  // a window gives the pages back once it has drawn
  bool due = false;       // a calculation ended since they were last given back
};

DeferredReturn& Deferred() {
  static DeferredReturn state;
  return state;
}

}  // namespace

void ReturnFreedMemory() {
  Deferred().due = false;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void ReturnFreedMemoryAtRunEnd() {
  if (Deferred().deferred) Deferred().due = true;
  else ReturnFreedMemory();
}

void DeferFreedMemoryReturn(bool defer) {
  Deferred().deferred = defer;
  if (!defer) ReturnDueFreedMemory();
}

bool FreedMemoryDue() { return Deferred().due; }

void ReturnDueFreedMemory() {
  if (Deferred().due) ReturnFreedMemory();
}
