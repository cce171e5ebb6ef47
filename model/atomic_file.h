#pragma once
// Replacing a file so that a reader finds either the old file or the whole new one,
// never a part of it: the new bytes go to a temporary file made new (never opened
// through a link or over a file that is there) in the same folder, are flushed to the
// disk and renamed over the old file. A failure at any step leaves the old file as it
// was and removes the temporary one. A file without write permission is not replaced.
// The folder is held open from the start, so the file lands in the folder that was
// there when the write began; a folder the program pinned (file_road.h) that was
// replaced since is refused.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What identifies the contents of a file on the disk: a save that finds the file
// otherwise when it is about to replace it knows that another save ran meanwhile.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedNs = 0;
  bool operator==(const FileIdentity& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
  }
};

// A link found under the target's name: the file it names is replaced (a link the user
// made to a file of theirs stays), or the link itself is (a name the program chose:
// whatever a planted link leads to is never written).
enum class LinkAtTarget { Follow, Replace };
// Whether the new file is flushed to the disk before it takes the name: a file the
// user keeps is; a file of the program's work folder, remade at every calculation, is
// not worth the wait.
enum class Durability { Synced, Scratch };

class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& path, LinkAtTarget links = LinkAtTarget::Follow,
                      Durability durability = Durability::Synced);
  ~AtomicFile();  // removes the temporary file unless Commit succeeded
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The temporary file to write to; null when it could not be made.
  std::FILE* get() const { return file_; }
  // Writes bytes; false (and every later call fails) when they could not be written.
  bool Write(std::string_view bytes);
  // Flushes, syncs, closes and renames the temporary file over the target. False,
  // with the old file untouched, when anything before failed or fails now.
  bool Commit();
  // Gives the temporary file the target's name at once and hands the open file over
  // (a log, written while it is read): null, with the reason in Error, when it
  // cannot. The caller closes it.
  std::FILE* CommitAndKeepOpen();
  // Why the last step failed ("" when nothing did).
  const std::string& Error() const { return error_; }
  // The system's error number of the step that failed (0 when it gave none).
  int ErrorNumber() const { return errorNumber_; }
  // Whether the target was refused because it may not be written.
  bool ReadOnly() const { return readOnly_; }
  // Whether another save replaced the file while this one was written (this one then
  // gave way and left that file).
  bool Collided() const { return collided_; }
  // Whether a write failed because the disk (or the user's quota) is full.
  bool NoSpace() const { return noSpace_; }

 private:
  void Fail(const char* what, int error);
  bool Flush();
  bool Rename();

  std::filesystem::path target_;
  std::string name_;       // the target's name in its folder
  std::string temporary_;  // the temporary's name in the folder
  int folder_ = -1;        // the folder, held open
  FileIdentity before_;    // the target as it was when this save began
  Durability durability_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
  bool readOnly_ = false;
  bool collided_ = false;
  bool noSpace_ = false;
  int errorNumber_ = 0;
  std::string error_;
};

// The whole replacement in one call; false (old file untouched) on any failure, with
// the reason in `error` when given. A link at the path is followed: this is for files
// the user names.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// The same for a file under a name the program chose (its settings, the report, the
// manual pages): a link found there is replaced, never written through.
bool WriteOwnFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                  Durability durability = Durability::Synced);

// Makes `target`, which must not exist yet, a second name of the file `existing` when
// that holds exactly `bytes` (compared piece by piece, never read whole): bytes already
// on the disk beside it are not written again. False, with nothing made, when the file
// differs, either name is not as asked, or the file system cannot link.
bool LinkFileHolding(const std::filesystem::path& existing, const std::filesystem::path& target,
                     std::string_view bytes);

// Removes the temporary files that replacements of `path` left beside it when they
// were cut short (a killed program): the files named as AtomicFile names them. The
// number removed. A save another process is making keeps its file: one whose process
// still runs is removed only when an hour old; one of an earlier version (no process
// number in its name) only when written before `olderThan` (by default ten seconds
// ago).
int RemoveLeftoverTemporaries(const std::filesystem::path& path,
                              std::optional<std::filesystem::file_time_type> olderThan = std::nullopt);
