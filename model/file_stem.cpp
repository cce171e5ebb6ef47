/*
 * Turns separators into "_" first and dot pairs second, so "../a" ends as "___a".
 */
#include "model/file_stem.h"

std::string SafeFileStem(std::string_view name) {
  std::string stem(name);
  for (char& c : stem) {
    if (c == '/' || c == '\\') c = '_';
  }
  for (std::size_t at = stem.find(".."); at != std::string::npos; at = stem.find("..", at)) {
    stem.replace(at, 2, "__");
  }
  return stem;
}
