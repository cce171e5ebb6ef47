#pragma once
// Files built into the program (language table, report templates, pages, images).
#include <cstddef>
#include <string_view>

struct EmbeddedResource {
  const char* name;           // path below resources/data, with '/'
  const unsigned char* data;  // followed by one zero byte not counted in size
  std::size_t size;
};

// The bytes of a built-in resource, or an empty view when there is none of that name.
std::string_view FindResource(std::string_view name);
