#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "model/host.h"
#include "model/system_reason.h"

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

// The temporary name: the file's own, a dot and "saving-", the number of the process
// that writes it, a dash and six characters that mkstemp fills in. Saves by two
// processes at once each keep their own file, and a leftover tells whose it was.
// Files of earlier versions lack the process number.
constexpr char kTemporaryMark[] = ".saving-";
constexpr std::size_t kTemporaryUnique = 6;

// A leftover whose process still runs is removed only when this old: the number may
// have gone to another process since.
constexpr std::chrono::hours kLiveSaveAge{1};
// One without a process number (an earlier version's) is removed once this old.
constexpr std::chrono::seconds kLegacySaveAge{10};

FileIdentity IdentityOf(const fs::path& path) {
  struct stat s {};
  if (stat(path.c_str(), &s) != 0) return {};
  FileIdentity id;
  id.exists = true;
  id.device = s.st_dev;
  id.inode = s.st_ino;
  id.size = s.st_size;
  id.modifiedNs = static_cast<long long>(s.st_mtim.tv_sec) * 1000000000LL + s.st_mtim.tv_nsec;
  return id;
}

// The process number in a temporary name's middle ("<pid>-"); 0 for a name without one.
pid_t WriterOf(std::string_view middle) {
  if (middle.size() < 2 || middle.back() != '-') return 0;
  middle.remove_suffix(1);
  long long pid = 0;
  for (const char c : middle) {
    if (c < '0' || c > '9' || pid > 1LL << 31) return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

// Whether the process of that number is gone (a process of another user still counts).
bool ProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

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
  before_ = IdentityOf(target_);
  temporary_ = target_.string() + kTemporaryMark + std::to_string(getpid()) + "-" + std::string(kTemporaryUnique, 'X');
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
  noSpace_ = error == ENOSPC || error == EDQUOT;
  // A full disk is all a user needs to hear; another reason comes with the step it
  // stopped.
  error_ = noSpace_ ? SystemReason(error)
                    : TranslateText(what) + (error ? std::string(": ") + SystemReason(error) : std::string());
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
  // Another save of the file finished while this one was written: it is kept, and
  // this one gives way rather than replace it unseen.
  if (!failed_ && !(IdentityOf(target_) == before_)) {
    collided_ = true;
    Fail("$WHYSAVECOLLIDED", 0);
  }
  if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("$WHYNOTREPLACED", errno);
  if (failed_) return false;
  committed_ = true;
  // The new name is durable only once the folder is.
  // own file: the folder of the file just replaced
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

bool LinkFileHolding(const fs::path& existing, const fs::path& target, std::string_view bytes) {
  struct stat s {};
  if (lstat(existing.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || static_cast<std::size_t>(s.st_size) != bytes.size())
    return false;
  const int fd = open(existing.c_str(), O_RDONLY | O_CLOEXEC);  // own file: a regular file, lstat above
  if (fd < 0) return false;
  char piece[1 << 16];
  std::size_t at = 0;
  bool same = true;
  while (same && at < bytes.size()) {
    const ssize_t n = read(fd, piece, std::min(sizeof piece, bytes.size() - at));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      same = false;
      break;
    }
    same = std::memcmp(piece, bytes.data() + at, static_cast<std::size_t>(n)) == 0;
    at += static_cast<std::size_t>(n);
  }
  close(fd);
  return same && link(existing.c_str(), target.c_str()) == 0;
}

int RemoveLeftoverTemporaries(const fs::path& path, std::optional<fs::file_time_type> olderThan) {
  const fs::path target = FileBehind(path);
  const std::string prefix = target.filename().string() + kTemporaryMark;
  std::error_code error;
  fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), error);
  int removed = 0;
  const fs::file_time_type now = fs::file_time_type::clock::now();
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() < prefix.size() + kTemporaryUnique || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view middle =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kTemporaryUnique);
    const pid_t writer = WriterOf(middle);
    if (!middle.empty() && writer == 0) continue;  // not a name a save gives
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::error_code timeError;
    const fs::file_time_type written = it->last_write_time(timeError);
    if (timeError) continue;
    // A save under way keeps its file: one of a process that still runs unless it is
    // very old, one without a process number unless it is older than the caller says.
    if (writer != 0 && writer == getpid()) continue;
    if (writer != 0 && !ProcessGone(writer) && !(written < now - kLiveSaveAge)) continue;
    if (writer == 0 && !(written < olderThan.value_or(now - kLegacySaveAge))) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}
