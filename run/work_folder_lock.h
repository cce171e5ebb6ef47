#pragma once
// One calculation per work folder: while a run holds its folder, a second run into
// the same folder is refused instead of mixing the two runs' files. The hold is a
// lock on a file in the folder, released when the holder ends, however it ends.
#include <string>

class WorkFolderLock {
 public:
  // Takes the folder's lock at once or not at all.
  explicit WorkFolderLock(const std::string& folder);
  ~WorkFolderLock();
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Not held because another calculation holds the folder (rather than because its
  // lock file could not be made: a folder that cannot be written, for one).
  bool HeldElsewhere() const { return heldElsewhere_; }
  // Why the lock is not held, as the system says it ("" when held).
  const std::string& Reason() const { return reason_; }

  // The name of the lock file in a work folder.
  static constexpr char kFileName[] = "kalvo.lock";

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string reason_;
};
