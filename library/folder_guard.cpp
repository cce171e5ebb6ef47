/*
 * Creates missing folders from the top down and takes back only those it made; a second class ties
 * a temporary folder to its scope.
 */
#include "library/folder_guard.h"

#include <system_error>

#include "model/file_road.h"

namespace fs = std::filesystem;

bool FolderGuard::Ensure(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    const fs::file_status status = fs::status(p, ec);
    if (fs::is_directory(status)) break;
    if (fs::exists(status)) return false;
    missing.push_back(p);
    // A root is its own parent; without this the climb would not end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (MakeFolder(*it) != 0) return false;
    created_.push_back(*it);
  }
  return true;
}

void FolderGuard::RemoveCreated() {
  std::error_code ec;
  // A folder that is not empty fails to go; the error is dropped and the rest are tried.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) fs::remove(*it, ec);
  created_.clear();
}

PrivateTempFolder::PrivateTempFolder(const char* prefix) {
  std::error_code ec;
  const fs::path temporary = std::filesystem::temp_directory_path(ec);
  if (!ec) path_ = MakeUniqueFolder(temporary, prefix);
}

PrivateTempFolder::~PrivateTempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
