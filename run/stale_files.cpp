#include "run/stale_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "model/file_road.h"

namespace {

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void CloseAll(const std::vector<int>& files) {
  for (const int file : files) ::close(file);
}

}  // namespace

void StaleFiles::Remove(const std::vector<const std::string*>& paths, bool apart) {
  open_.reserve(paths.size());
  for (const std::string* path : paths) {
    // What cannot be opened, or named no file (a folder), is removed as ever. A pipe or
    // a link planted under the name is not opened: opening a pipe would wait for a
    // writer, and only the link's own name is to go.
    const int file = apart ? OpenOwnFileWhereItIs(*path) : -1;
    if (file >= 0 && ::unlink(path->c_str()) == 0) {
      open_.push_back(file);
      continue;
    }
    if (file >= 0) ::close(file);
    RemoveQuietly(*path);
  }
  if (open_.empty()) return;
  try {
    closer_ = std::thread([this] { CloseAll(open_); });
  } catch (const std::system_error&) {
    CloseAll(open_);  // no thread to be had
    open_.clear();
  }
}

void StaleFiles::Finish() {
  if (closer_.joinable()) closer_.join();
  open_.clear();
}
