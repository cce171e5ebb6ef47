#pragma once
// Creates missing folders and remembers which ones it made, so that a failed
// operation can take back the folders it left empty.
#include <filesystem>
#include <vector>

class FolderGuard {
 public:
  // Creates the folder and any missing parents; false when a part of the path is a
  // file or cannot be created.
  bool Ensure(const std::filesystem::path& folder);
  // Removes the folders this guard created, deepest first, as far as they are empty.
  void RemoveCreated();

 private:
  std::vector<std::filesystem::path> created_;
};
