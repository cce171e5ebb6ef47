/*
 * Takes a non-blocking exclusive flock on the folder's lock file and keeps its descriptor open as
 * the hold.
 */
#include "run/work_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/file_road.h"

WorkFolderLock::WorkFolderLock(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  const int fd = OpenLockFile(path);
  if (fd < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    reason_ = std::strerror(errno);
    // Closed only after errno has been read twice, since close may change it.
    close(fd);
    return;
  }
  fd_ = fd;
}

WorkFolderLock::~WorkFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}
