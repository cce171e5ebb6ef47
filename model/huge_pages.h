#pragma once
// Arrays of hundreds of megabytes (the vertices of a layer of millions of pads) cost the
// system a fault and a cleared page for every 4 KB written: more than all the work that
// fills them. Where the system offers huge pages on request, such arrays ask for them, so
// that it maps and clears 2 MB at a fault. Contents and addresses stay as they are.
#include <cstddef>
#include <vector>

// Asks that the untouched pages of the memory [data, data + bytes) be huge pages where
// the system has them; nothing for less than a few huge pages, or where it has none.
void AdviseHugePages(const void* data, std::size_t bytes);

// v.reserve(n), the memory asked for in huge pages.
template <class T>
void ReserveInHugePages(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}
