/*
 * Finds built-in files by a linear, case-sensitive name scan.
 */
#include "resources/resources.h"

extern const EmbeddedResource kEmbeddedResources[];

std::string_view FindResource(std::string_view name) {
  // The table must end with a null name.
  for (const EmbeddedResource* r = kEmbeddedResources; r->name; ++r) {
    if (name == r->name) return {reinterpret_cast<const char*>(r->data), r->size};
  }
  return {};
}
