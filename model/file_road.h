#pragma once
// The rest of the road every file of the program takes, beside the reads of
// user_file.h and the replacements of atomic_file.h: copies with a bound, folders made,
// names changed, and the folders a calculation writes in pinned. Nothing else in the
// program opens, copies, renames or makes a file or folder (a test lists the library
// functions each object file of the program calls).
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/atomic_file.h"
#include "model/text_file.h"

// ---- copies -------------------------------------------------------------------

// What a copy finds under the target's name, when that is not already a file holding
// the same bytes: replaced (a file the program made, a link planted there: never
// written through), or kept and the copy not made (a name in a folder of the user's,
// where a file of that name may be the user's own).
enum class ExistingTarget { Replace, Keep };

struct CopyOutcome {
  bool copied = false;      // the target now holds the source's bytes
  bool unchanged = false;   // it held them already: nothing was written
  bool targetKept = false;  // something else is there, kept (ExistingTarget::Keep)
  int error = 0;            // the system's error number, when it gave one
  std::string why;          // why not, in the user's language ("" when copied)
};

// Copies a regular file of at most `maxBytes` bytes, read as the road reads the user's
// files (no pipe waited for, no device read), to a temporary beside the target renamed
// over it. Never more than a piece of the file is held in memory.
CopyOutcome CopyFileOnRoad(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::uint64_t maxBytes, ExistingTarget existing, Durability durability = Durability::Synced);

// Copies a file, a link or a folder with everything in it to `to`, where nothing is
// yet: each file as a second name of the same data where the file system allows, else
// as a copy; a link as a link (never followed). Returns the system's error number, 0
// when all is copied.
int LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to);

// ---- folders and names ----------------------------------------------------------

// Makes one folder (mode as for mkdir, less the umask). 0 when it was made or a folder
// (not a link) is there already, else the system's error number.
int MakeFolder(const std::filesystem::path& folder, unsigned mode = 0777);
// Makes a folder where nothing is yet, so that it is the caller's own: 0, or the error
// number (EEXIST when something of that name is there).
int MakeNewFolder(const std::filesystem::path& folder, unsigned mode = 0777);
// Makes the folder and the missing folders above it; 0 or the first error number.
int MakeFolders(const std::filesystem::path& folder, unsigned mode = 0777);
// Makes a new folder of the user's alone, named `prefix` and six letters chosen at
// random, in `parent`; the path, or "" with `error` set.
std::filesystem::path MakeUniqueFolder(const std::filesystem::path& parent, const std::string& prefix,
                                       int* error = nullptr);
// Renames `from` to `to`, replacing a file (or an empty folder) there; 0 or the error
// number.
int RenameOnRoad(const std::filesystem::path& from, const std::filesystem::path& to);
// Exchanges two names in one step; 0 or the error number (EINVAL where the file
// system cannot).
int ExchangeOnRoad(const std::filesystem::path& first, const std::filesystem::path& second);

// Letters chosen at random for a new name that no other has yet (a temporary file, a
// staging folder); the name is made with O_EXCL, so a name taken meanwhile is tried again.
std::string UniqueNameLetters(std::size_t count);

// ---- files written while they are read ----------------------------------------

// A new file under a name the program chose (a log, a debug dump): made new beside
// the name and given it at once, so that no link planted there is written through
// and no file elsewhere is emptied. Null, with errno set, when it cannot be made.
FilePtr CreateOwnFile(const std::filesystem::path& path);

// The lock file of a folder of the program's (a calculation's work folder): opened for
// writing, made when missing, never through a link or onto anything but a file. The
// descriptor, or -1 with errno set.
int OpenLockFile(const std::filesystem::path& path);
// A file of the program's own opened for reading, where it is, without following a link
// or waiting on a pipe (to keep its data while its name is removed). The descriptor,
// or -1.
int OpenOwnFileWhereItIs(const std::filesystem::path& path);

// ---- files the system keeps -----------------------------------------------------

// The text of a small file the system keeps (/proc, /sys, /etc/os-release), read by
// the road with a bound; "" when it cannot be read.
std::string ReadSystemFile(const std::filesystem::path& path);

// ---- pinned folders ---------------------------------------------------------------

// A folder the program writes in for a while (a calculation's work folder, the
// window's work folder for its whole session). While it is pinned, every write the
// road makes into a folder of that name first checks that it is still the folder
// pinned: one replaced since (by a link to another folder, or another folder renamed
// in its place) is refused, and nothing is written elsewhere. Pinning a name again
// while it is pinned pins nothing when the folder there is not the one pinned (Held()
// is false); a folder the road itself makes anew under a pinned name (MakeFolder,
// MakeNewFolder) is pinned in place of the one removed.
class FolderPin {
 public:
  explicit FolderPin(const std::filesystem::path& folder);
  ~FolderPin();
  FolderPin(const FolderPin&) = delete;
  FolderPin& operator=(const FolderPin&) = delete;
  // Whether the folder was there to pin.
  bool Held() const { return held_; }

 private:
  std::string key_;
  bool held_ = false;
};

// Whether the folder open as `folder` (a descriptor) and reached by `path` is the
// folder pinned under that path; true when nothing is pinned there.
bool FolderStillPinned(int folder, const std::filesystem::path& path);
// Whether the folder at `path` is still the one pinned there (true when none is).
bool FolderStillPinned(const std::filesystem::path& path);
