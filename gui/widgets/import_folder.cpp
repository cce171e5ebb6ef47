/*
 * Keeps the folder of the last import in one static string; a path without a folder part leaves it
 * unchanged.
 */
#include "gui/widgets/import_folder.h"

#include <filesystem>

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

wxString LastImportFolder() { return wxString::FromUTF8(Folder()); }

void RememberImportedFile(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) Folder() = folder.string();
}
