#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "model/host.h"

namespace fs = std::filesystem;

namespace {

// A link is replaced through the file it names, so that the link stays.
fs::path FileBehind(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  const fs::path target = fs::read_symlink(path, error);
  if (error) return path;
  return target.is_absolute() ? target : path.parent_path() / target;
}

// A new file gets the usual permissions, a replaced one keeps its own.
mode_t ModeFor(const fs::path& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether the file may be written: the rename would replace it whatever its
// permissions say, so they are asked first. A file without any write permission is
// read-only also for a user whom the system would let write it.
bool Writable(const fs::path& path, const fs::file_status& status) {
  if ((status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
      fs::perms::none)
    return false;
  return access(path.c_str(), W_OK) == 0;
}

// The temporary name: the file's own, a dot and "saving-" with six characters that
// mkstemp fills in.
constexpr char kTemporaryMark[] = ".saving-";
constexpr std::size_t kTemporaryUnique = 6;

}  // namespace

AtomicFile::AtomicFile(const fs::path& path) : target_(FileBehind(path)) {
  // Only a file is replaced, never a device or a folder of that name, and only one
  // the user may write.
  std::error_code error;
  const fs::file_status status = fs::status(target_, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Fail("$WHYNOTAFILE", 0);
    return;
  }
  if (fs::exists(status) && !Writable(target_, status)) {
    readOnly_ = true;
    Fail("$WHYREADONLY", 0);
    return;
  }
  // The temporary name starts with the file's own and a dot, so a save cut short
  // leaves an obviously related file beside it and never one with the project's
  // extension.
  temporary_ = target_.string() + kTemporaryMark + std::string(kTemporaryUnique, 'X');
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    Fail("$WHYNOFILEINFOLDER", errno);
    temporary_.clear();
    return;
  }
  fchmod(fd, ModeFor(target_));
  file_ = fdopen(fd, "wb");
  if (!file_) {
    Fail("$WHYNOTOPENNEW", errno);
    close(fd);
  }
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void AtomicFile::Fail(const char* what, int error) {
  if (failed_) return;
  failed_ = true;
  error_ = TranslateText(what) + (error ? std::string(": ") + std::strerror(error) : std::string());
}

bool AtomicFile::Write(std::string_view bytes) {
  if (failed_ || !file_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("$WHYNOTWRITTEN", errno);
  return !failed_;
}

bool AtomicFile::Commit() {
  if (!file_) {
    Fail("$WHYNOFILEINFOLDER", 0);
    return false;
  }
  if (!failed_ && std::fflush(file_) != 0) Fail("$WHYNOTWRITTEN", errno);
  if (!failed_ && std::ferror(file_)) Fail("$WHYNOTWRITTEN", 0);
  if (!failed_ && fsync(fileno(file_)) != 0) Fail("$WHYNOTFLUSHED", errno);
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!failed_ && closed != 0) Fail("$WHYNOTWRITTEN", errno);
  if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("$WHYNOTREPLACED", errno);
  if (failed_) return false;
  committed_ = true;
  // The new name is durable only once the folder is.
  const int folder = open(target_.parent_path().empty() ? "." : target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
  AtomicFile file(path);
  file.Write(bytes);
  const bool done = file.Commit();
  if (!done && error) *error = file.Error();
  return done;
}

int RemoveLeftoverTemporaries(const fs::path& path, std::optional<fs::file_time_type> olderThan) {
  const fs::path target = FileBehind(path);
  const std::string prefix = target.filename().string() + kTemporaryMark;
  std::error_code error;
  fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), error);
  int removed = 0;
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTemporaryUnique || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    if (olderThan) {
      std::error_code timeError;
      const fs::file_time_type written = it->last_write_time(timeError);
      if (timeError || !(written < *olderThan)) continue;
    }
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}
