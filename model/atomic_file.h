#pragma once
// Replacing a file so that a reader finds either the old file or the whole new one,
// never a part of it: the new bytes go to a temporary file in the same folder, are
// flushed to the disk and renamed over the old file. A failure at any step leaves the
// old file as it was and removes the temporary one. A file without write permission
// is not replaced.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Opens a temporary file beside `path` (a link is followed to the file it names).
  explicit AtomicFile(const std::filesystem::path& path);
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
  // Why the last step failed ("" when nothing did).
  const std::string& Error() const { return error_; }
  // Whether the target was refused because it may not be written.
  bool ReadOnly() const { return readOnly_; }

 private:
  void Fail(const char* what, int error);

  std::filesystem::path target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
  bool readOnly_ = false;
  std::string error_;
};

// The whole replacement in one call; false (old file untouched) on any failure, with
// the reason in `error` when given.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Removes the temporary files that replacements of `path` left beside it when they
// were cut short (a killed program): the files named as AtomicFile names them. The
// number removed. With `olderThan`, only those last written before it: a save of the
// project that another instance is making just now keeps its file.
int RemoveLeftoverTemporaries(const std::filesystem::path& path,
                              std::optional<std::filesystem::file_time_type> olderThan = std::nullopt);
