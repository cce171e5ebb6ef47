#include "shell/work_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shell/language_table.h"
#include "shell/shell_paths.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/number_format.h"

namespace fs = std::filesystem;

std::string FormatWorkFolderName(const std::tm& t, int language) {
  // A folder name, not a message: the built-in table gives it, so that a replacement table
  // without the entry cannot make every run's folder the same.
  return FillPlaceholders(BuiltInText("$WORKFOLDERTIME", language), DateTimeFields(t));
}

std::string CreateWorkFolder(const std::string& parent, const std::tm& localTime, int language, std::string* why) {
  const std::string base = WithTrailingSlash(parent);
  EnsureDirectory(base);
  const std::string name = FormatWorkFolderName(localTime, language);
  for (int n = 1; n < 1000; ++n) {
    const std::string folder = base + name + (n == 1 ? "" : "_" + std::to_string(n));
    // mkdir fails on an existing name, so the folder found is this instance's own.
    const int made = MakeNewFolder(folder, 0700);
    if (made == 0) return folder + "/";
    if (made != EEXIST) {
      if (why) *why = std::strerror(made);
      return {};
    }
  }
  if (why) *why = TranslateText("$WHYNAMESTAKEN");
  return {};
}

namespace {

// The path without a trailing separator.
fs::path WithoutTrailingSlash(const fs::path& path) {
  const fs::path normal = path.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

bool IsWorkFolderOf(const std::string& folder, const std::string& parent) {
  if (folder.empty() || parent.empty()) return false;
  std::error_code ec;
  const fs::path own = WithoutTrailingSlash(folder);
  const fs::path base = WithoutTrailingSlash(fs::weakly_canonical(parent, ec));
  if (ec) return false;
  // A child of the parent itself, compared on resolved paths.
  const fs::path ownParent = WithoutTrailingSlash(fs::weakly_canonical(own.parent_path(), ec));
  if (ec || ownParent != base) return false;
  const fs::file_status status = fs::symlink_status(own, ec);
  return !ec && fs::is_directory(status);
}

bool RemoveWorkFolder(const std::string& folder, const std::string& parent) {
  if (!IsWorkFolderOf(folder, parent)) return false;
  std::error_code ec;
  const fs::path own = WithoutTrailingSlash(folder);
  fs::remove_all(own, ec);  // removes links themselves, never their targets
  return !ec && !fs::exists(fs::symlink_status(own, ec));
}
