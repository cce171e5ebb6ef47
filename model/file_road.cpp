/*
 * Copies, makes, renames and locks files and folders through system calls, handing failures back
 * mostly as errno numbers. A copy reads through UserFile and writes through AtomicFile, after
 * first checking what stands under the target's name. A table shared by all threads, guarded by
 * one mutex, maps a folder's normalized path to the device and inode it was pinned with. FolderPin
 * adds and removes its entries, the functions that make folders bring them up to date, and
 * FolderStillPinned compares a folder with them.
 */
#include "model/file_road.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>

#include "model/host.h"
#include "model/system_reason.h"
#include "model/user_file.h"

namespace fs = std::filesystem;

namespace {

// A descriptor closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  // Two owners of one descriptor would close its number twice, and by the second time it may
  // belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

constexpr std::size_t kCopyPiece = std::size_t{1} << 20;

// Reads up to `size` bytes, going on after an interrupted or short read; the count
// read, or -1 with errno set.
ssize_t ReadPiece(int fd, char* into, std::size_t size) {
  // A count below `size` means the end of the file, which lets the callers compare two files piece
  // by piece without their reads drifting apart.
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Whether the regular file at `target` holds what the open `source` holds (both read
// from their start; `source` is left at its start).
bool HoldsTheSameBytes(int source, const fs::path& target, std::uint64_t size) {
  // The checks are made on the opened file rather than on its name, so the file examined is the
  // one compared. O_NONBLOCK keeps a pipe under that name from stalling the open.
  const Descriptor other(open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat s {};
  if (other.get() < 0 || fstat(other.get(), &s) != 0 || !S_ISREG(s.st_mode) ||
      static_cast<std::uint64_t>(s.st_size) != size)
    return false;
  std::string a(kCopyPiece, '\0'), b(kCopyPiece, '\0');
  bool same = true;
  for (;;) {
    const ssize_t n = ReadPiece(source, a.data(), a.size());
    const ssize_t m = ReadPiece(other.get(), b.data(), b.size());
    // A failed read has to be ruled out before memcmp, where -1 would turn into an enormous
    // length. A failure on the other side shows as n != m.
    if (n < 0 || n != m || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) != 0) {
      same = false;
      break;
    }
    if (n == 0) break;
  }
  // When the bytes differ, the copy goes on to read this same descriptor and needs it from the
  // beginning.
  lseek(source, 0, SEEK_SET);
  return same;
}

// ---- the pinned folders ----

struct PinnedIdentity {
  // Inode numbers are unique only within one device, so both values are needed to recognize a
  // folder.
  dev_t device;
  ino_t inode;
};

struct Pins {
  std::mutex lock;
  // Several pins may hold one folder at once; each has its own entry, so releasing one leaves the
  // others in force.
  std::multimap<std::string, PinnedIdentity> folders;
};

Pins& PinnedFolders() {
  static Pins pins;
  return pins;
}

std::string PinKey(const fs::path& folder) {
  std::error_code ec;
  fs::path key = fs::absolute(folder, ec).lexically_normal();
  // A trailing separator survives normalization: "/tmp/run/" has an empty file name, and its
  // parent "/tmp/run" is the key, the same as without the separator. Links are not resolved, so
  // the key stands for the name and not for the folder behind it.
  if (!key.has_filename() && key.has_parent_path() && key != key.root_path()) key = key.parent_path();
  return key.string();
}

// A folder the road has just made under a pinned name (the folder pinned there was
// removed meanwhile) is the program's own: the pins of that name hold it from now on.
// One that is no folder of its own by now (a link put there at once) is not taken.
void PinMadeFolder(const fs::path& folder) {
  struct stat there {};
  if (lstat(folder.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) return;
  Pins& pins = PinnedFolders();
  const std::lock_guard<std::mutex> hold(pins.lock);
  const auto [first, last] = pins.folders.equal_range(PinKey(folder));
  // Only existing entries are rewritten; for a name that nobody pinned the range is empty and
  // nothing is added.
  for (auto pin = first; pin != last; ++pin) pin->second = PinnedIdentity{there.st_dev, there.st_ino};
}

}  // namespace

std::string UniqueNameLetters(std::size_t count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One generator for each thread, so drawing letters needs no lock.
  thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  // The distribution includes its upper bound: the array holds 36 characters and the closing zero,
  // 37 bytes, so the last index is 35.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string out(count, 'x');
  for (char& c : out) c = kLetters[pick(random)];
  return out;
}

CopyOutcome CopyFileOnRoad(const fs::path& source, const fs::path& target, std::uint64_t maxBytes,
                           ExistingTarget existing, Durability durability) {
  CopyOutcome outcome;
  UserFile in(source, maxBytes);
  if (!in.IsOpen()) {
    outcome.error = in.ErrorNumber();
    outcome.why = in.Why();
    return outcome;
  }
  const std::uint64_t size = in.Size();
  const Descriptor from(in.TakeDescriptor());
  struct stat there {};
  // lstat looks at the name itself, so a link is judged as a link and not by the file it leads to.
  // A target with equal bytes counts as copied even under Keep.
  if (lstat(target.c_str(), &there) == 0) {
    if (S_ISREG(there.st_mode) && HoldsTheSameBytes(from.get(), target, size)) {
      outcome.copied = outcome.unchanged = true;
      return outcome;
    }
    if (existing == ExistingTarget::Keep) {
      outcome.targetKept = true;
      outcome.error = EEXIST;
      outcome.why = TranslateText(S_ISLNK(there.st_mode) ? "$WHYTARGETISLINK" : "$WHYTARGETKEPT");
      return outcome;
    }
  }
  AtomicFile out(target, LinkAtTarget::Replace, durability);
  std::string piece(kCopyPiece, '\0');
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t n = ReadPiece(from.get(), piece.data(), piece.size());
    if (n < 0) {
      outcome.error = errno;
      outcome.why = SystemReason(outcome.error);
      return outcome;
    }
    if (n == 0) break;
    copied += static_cast<std::uint64_t>(n);
    // A file that grows while it is read, or a file of /proc that says it has no size.
    if (copied > maxBytes) {
      outcome.error = EFBIG;
      outcome.why = FileTooLargeText(copied, maxBytes);
      return outcome;
    }
    // A failed write only ends the loop; the result is then decided by Commit below.
    if (!out.Write(std::string_view(piece.data(), static_cast<std::size_t>(n)))) break;
  }
  if (!out.Commit()) {
    outcome.error = out.ErrorNumber();
    outcome.why = out.Error();
    return outcome;
  }
  outcome.copied = true;
  return outcome;
}

// Works down a folder recursively and stops at the first error; what was made until then stays in
// place.
int LinkOrCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(from, ec);
  if (ec) return ec.value();
  if (fs::is_symlink(status)) {
    const fs::path leads = fs::read_symlink(from, ec);
    if (!ec) fs::create_symlink(leads, to, ec);
    return ec.value();
  }
  if (fs::is_regular_file(status)) {
    // Both names share one set of data afterwards, so a write in place through either shows in
    // both. The link fails across file systems, for one, and the copy then takes over.
    if (link(from.c_str(), to.c_str()) == 0) return 0;
    const CopyOutcome copy = CopyFileOnRoad(from, to, UserFile::kAnySize, ExistingTarget::Keep);
    // A copy that failed without an error number is reported as EIO, since 0 would read as
    // success.
    return copy.copied ? 0 : copy.error ? copy.error : EIO;
  }
  if (!fs::is_directory(status)) return 0;  // a pipe or a device is no picture: left out
  if (const int made = MakeFolder(to)) return made;
  for (fs::directory_iterator entry(from, ec), end; !ec && entry != end; entry.increment(ec))
    if (const int error = LinkOrCopy(entry->path(), to / entry->path().filename())) return error;
  return ec.value();
}

int MakeNewFolder(const fs::path& folder, unsigned mode) {
  // mkdir checks and makes in one step, so success proves that the folder is new; looking for the
  // name beforehand would leave a gap between the two.
  if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) != 0) return errno;
  PinMadeFolder(folder);
  return 0;
}

int MakeFolder(const fs::path& folder, unsigned mode) {
  if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0) {
    PinMadeFolder(folder);
    return 0;
  }
  // Saved at once, because the stat below can overwrite errno.
  const int error = errno;
  struct stat there {};
  if (error == EEXIST) return stat(folder.c_str(), &there) == 0 && S_ISDIR(there.st_mode) ? 0 : ENOTDIR;
  return error;
}

int MakeFolders(const fs::path& folder, unsigned mode) {
  fs::path level;
  // For "/a/b" the levels are "/", "/a" and "/a/b", each made before the one inside it.
  for (const fs::path& part : folder.lexically_normal()) {
    if (part.empty()) continue;
    level /= part;
    struct stat there {};
    // Folders already there are passed over without a mkdir, which could fail with another error
    // than EEXIST, as on a read-only file system.
    if (stat(level.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) continue;
    if (const int error = MakeFolder(level, mode)) return error;
  }
  return 0;
}

fs::path MakeUniqueFolder(const fs::path& parent, const std::string& prefix, int* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = parent / (prefix + UniqueNameLetters(6));
    const int made = MakeNewFolder(folder, 0700);
    if (made == 0) return folder;
    // Only a name already taken is worth another try; any other error would most likely meet the
    // next name too.
    if (made != EEXIST) {
      if (error) *error = made;
      return {};
    }
  }
  if (error) *error = EEXIST;
  return {};
}

int RenameOnRoad(const fs::path& from, const fs::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ExchangeOnRoad(const fs::path& first, const fs::path& second) {
  // Both names must exist. At no moment is either of them missing, which two or three plain
  // renames could not promise.
  return renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

FilePtr CreateOwnFile(const fs::path& path) {
  AtomicFile file(path, LinkAtTarget::Replace, Durability::Scratch);
  FilePtr made(file.CommitAndKeepOpen());
  // Callers read errno after a null result, so it is set here, with EIO when the file gave no
  // number.
  if (!made) errno = file.ErrorNumber() ? file.ErrorNumber() : EIO;
  return made;
}

int OpenLockFile(const fs::path& path) {
  // There is no O_TRUNC, so what an existing lock file holds stays as it is.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  struct stat there {};
  if (fd >= 0 && (fstat(fd, &there) != 0 || !S_ISREG(there.st_mode))) {
    // Closed before errno is set, since close may change it.
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int OpenOwnFileWhereItIs(const fs::path& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
}

std::string ReadSystemFile(const fs::path& path) {
  // Such files hold some lines; one of some megabytes is not what was asked for.
  constexpr std::uint64_t kMaxSystemFileBytes = std::uint64_t{1} << 20;
  UserFile file(path, kMaxSystemFileBytes);
  std::string text;
  if (!file.ReadAll(text)) return {};
  return text;
}

FolderPin::FolderPin(const fs::path& folder) : key_(PinKey(folder)) {
  struct stat there {};
  if (stat(folder.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) return;
  Pins& pins = PinnedFolders();
  const std::lock_guard<std::mutex> hold(pins.lock);
  // A folder pinned already under this name and replaced since stays the one pinned:
  // what now stands in its place is not pinned beside it.
  const auto [first, last] = pins.folders.equal_range(key_);
  // With no pin under this name the range is empty and the folder is accepted. Returning here
  // leaves held_ false, so the destructor removes nobody else's entry.
  if (std::any_of(first, last, [&](const auto& pin) {
        return pin.second.device != there.st_dev || pin.second.inode != there.st_ino;
      }))
    return;
  pins.folders.emplace(key_, PinnedIdentity{there.st_dev, there.st_ino});
  held_ = true;
}

FolderPin::~FolderPin() {
  if (!held_) return;
  Pins& pins = PinnedFolders();
  const std::lock_guard<std::mutex> hold(pins.lock);
  // Any entry of this key will do: the constructor refuses a differing folder and PinMadeFolder
  // rewrites all of them, so entries of one key are equal.
  const auto found = pins.folders.find(key_);
  if (found != pins.folders.end()) pins.folders.erase(found);
}

bool FolderStillPinned(int folder, const fs::path& path) {
  struct stat there {};
  if (fstat(folder, &there) != 0) return false;
  Pins& pins = PinnedFolders();
  const std::lock_guard<std::mutex> hold(pins.lock);
  const auto [first, last] = pins.folders.equal_range(PinKey(path));
  // No pin under this path means there is nothing to hold the folder to.
  if (first == last) return true;
  return std::any_of(first, last, [&](const auto& pin) {
    return pin.second.device == there.st_dev && pin.second.inode == there.st_ino;
  });
}

bool FolderStillPinned(const fs::path& path) {
  // The folder is opened first and then checked by descriptor, so a change of the name in between
  // cannot mix two folders.
  const Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder.get() >= 0 && FolderStillPinned(folder.get(), path);
}
