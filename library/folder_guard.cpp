#include "library/folder_guard.h"

#include <system_error>

namespace fs = std::filesystem;

bool FolderGuard::Ensure(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    const fs::file_status status = fs::status(p, ec);
    if (fs::is_directory(status)) break;
    if (fs::exists(status)) return false;
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec)) return false;
    created_.push_back(*it);
  }
  return true;
}

void FolderGuard::RemoveCreated() {
  std::error_code ec;
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) fs::remove(*it, ec);
  created_.clear();
}
