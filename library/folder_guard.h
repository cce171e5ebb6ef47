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

// A folder of this process's own in the system's temporary folder (named from
// `prefix`, readable only by the user), removed with everything in it at the end of
// its scope. Its path is empty when it could not be made.
class PrivateTempFolder {
 public:
  explicit PrivateTempFolder(const char* prefix);
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
