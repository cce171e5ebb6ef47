#pragma once
// The one road by which a file that the user or a setting names is opened for reading:
// projects, artwork, drill and IDF files, pictures, the parts libraries, the
// environment file, cabinets. Such a path may name anything: a pipe that no one
// writes (an open or a read would wait for ever), a device that never ends, a folder,
// a loop of links, a file far larger than any the reader could take. The road opens
// without waiting, takes only a regular file, checks its size against the reader's
// bound before a byte is read, and says why it refused in the user's language.
// Readers never open such a path themselves (a test checks the code for other ways).
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "model/text_file.h"

class UserFile {
 public:
  static constexpr std::uint64_t kAnySize = UINT64_MAX;

  // Opens `path` for reading when it is a regular file of at most `maxBytes` bytes.
  UserFile(const std::filesystem::path& path, std::uint64_t maxBytes);
  ~UserFile();
  UserFile(UserFile&& other) noexcept;
  UserFile& operator=(UserFile&&) = delete;
  UserFile(const UserFile&) = delete;
  UserFile& operator=(const UserFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Nothing is at that path (or a folder on the way is missing).
  bool Missing() const { return missing_; }
  // Why the file was refused or could not be read, in the user's language ("" while
  // all is well): "it is a pipe (FIFO) ...", "it is a folder ...", the system's reason.
  const std::string& Why() const { return why_; }
  // The error number that goes with Why (EISDIR, EFBIG, ELOOP, ...); 0 while all is well.
  int ErrorNumber() const { return error_; }
  // The size the system gives (a file of /proc says 0 and still has bytes).
  std::uint64_t Size() const { return size_; }

  // Reads the whole file, never more than the bound even where the size lied. False,
  // with Why set, when it could not.
  bool ReadAll(std::string& bytes);
  // Hands the open file over as a stdio stream (null when it is not open).
  FilePtr TakeStream();
  // Hands the open descriptor over; the caller closes it.
  int TakeDescriptor();

 private:
  void Refuse(int error, std::string why);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t maxBytes_ = kAnySize;
  bool missing_ = false;
  int error_ = 0;
  std::string why_;
};

// A user file as a seekable input stream, for the readers that read streams.
class UserFileStream : public std::istream {
 public:
  UserFileStream(const std::filesystem::path& path, std::uint64_t maxBytes);
  ~UserFileStream() override;
  bool IsOpen() const { return buffer_ != nullptr; }
  bool Missing() const { return file_.Missing(); }
  // Why the file was refused, or why a read of it failed ("" while all is well): a
  // reader that met the end early asks this before judging the bytes it got.
  const std::string& Why() const;

 private:
  UserFile file_;
  std::unique_ptr<std::streambuf> buffer_;
  mutable std::string readWhy_;
};

// Why a read of `in` failed, when it is a UserFileStream whose read failed; "" for any
// other stream, and while all is well.
std::string StreamReadFailure(const std::istream& in);

// "%s was not read: %s." for a refusal the reader has no message of its own for.
std::string UserFileNotRead(const std::string& path, const std::string& why);
// The size bound as a refusal says it: "it is 80 MB long, more than the 64 MB ...".
std::string FileTooLargeText(std::uint64_t size, std::uint64_t maxBytes);
