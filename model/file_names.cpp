#include "model/file_names.h"

std::string FileNameOfPath(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string SafeFileStem(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    // A control character in a file name would act when a terminal lists the folder.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  if (!safe.empty() && safe.find_first_not_of('.') == std::string::npos) {
    safe.assign(safe.size(), '_');
  }
  return safe;
}
