#pragma once
// A block-cached binary file reader. Result and board files are read in many small
// pieces (framing words, single elements); the cache turns them into one file read
// per block. Text read through it is decoded by the encoding code given at Open.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/import_progress.h"

// Where a long read of a file tells how far it has come: `step` running from `from` to
// `to` as the file is read through; nothing without a progress.
struct ReadProgress {
  ReadProgress() = default;
  ReadProgress(const ImportProgress* progress, ImportStep step, double from = 0, double to = 1)
      : progress(progress), step(step), from(from), to(to) {}

  const ImportProgress* progress = nullptr;
  ImportStep step = ImportStep::Reading;
  double from = 0, to = 1;
  // The part of this span from `begin` to `end` (both 0..1 of it).
  ReadProgress Part(double begin, double end) const {
    return ReadProgress{progress, step, from + (to - from) * begin, from + (to - from) * end};
  }
};

class CBufferedFile {
 public:
  CBufferedFile() = default;
  ~CBufferedFile();
  CBufferedFile(const CBufferedFile&) = delete;
  CBufferedFile& operator=(const CBufferedFile&) = delete;

  // Opens a regular file for reading with a text code (0 ANSI, 1 UTF-16LE, 2 UTF-16BE,
  // 3 UTF-8) and a block size (kept when 0 or below), by the road of files the user
  // names (model/user_file.h), refusing one of more than `maxBytes`. Opening the path
  // that is already open changes nothing and keeps the position. False when the file
  // cannot be opened, OpenError saying why.
  bool Open(const std::filesystem::path& path, int textCode, int blockSize, std::uint64_t maxBytes = UINT64_MAX);
  const std::string& OpenError() const { return openError_; }
  // The last Open found nothing at its path (the caller's own message says so).
  bool OpenFoundNothing() const { return openFoundNothing_; }
  // Reads bytes held in memory as the file `name` (for messages); the bytes must
  // outlive the reading.
  void OpenBytes(std::string_view bytes, const std::string& name, int textCode, int blockSize);
  void Close();

  // Moves to a position inside the file (0 <= position < size); false otherwise.
  bool Seek(std::int64_t position);
  // The read position; 0 with no file open.
  std::int64_t Tell() const { return IsOpen() ? position_ : 0; }

  // Copies up to n bytes from the position on, never past the end of the file, and
  // returns how many were copied. A failing read shows one message per file and
  // returns what was copied before it.
  std::int64_t Read(void* dest, std::int64_t n);
  // Reads up to n bytes and decodes them by the text code into UTF-8 (codes 0 and 3
  // stop at a zero byte). Returns the number of bytes read.
  std::int64_t ReadText(std::string& dest, std::int64_t n);

  // Each block read from now on tells `progress` how far through the file it is.
  void TellProgress(const ReadProgress& progress) { progress_ = progress; }

  bool IsOpen() const { return handle_ >= 0 || memory_ != nullptr; }
  std::int64_t Size() const { return size_; }
  std::int64_t Remaining() const { return IsOpen() ? size_ - position_ : 0; }
  const std::string& Path() const { return path_; }
  int TextCode() const { return textCode_; }
  int BlockSize() const { return blockSize_; }
  // True once a read of the file failed (an I/O error or a file that shrank); the
  // message for the user that says so, empty until then. The reader that used the
  // file passes it on.
  bool ReadFailed() const { return readFailed_; }
  const std::string& ReadError() const { return readError_; }
  // Why that read failed, as a reason within a message: the system's (an I/O error),
  // or that the file ended before its size.
  std::string ReadFailureReason() const;

 private:
  bool LoadBlockAt(std::int64_t position);

  int blockSize_ = 1024;
  int handle_ = -1;
  const unsigned char* memory_ = nullptr;  // the bytes of OpenBytes
  std::vector<unsigned char> block_;
  std::int64_t position_ = 0;
  std::int64_t blockStart_ = INT64_MAX;  // none held
  std::int64_t blockBytes_ = 0;          // valid bytes in the block held
  std::int64_t size_ = 0;
  std::string path_;
  int textCode_ = 0;
  bool readFailed_ = false;
  std::string readError_;
  int readErrno_ = 0;  // the system's error number of the failed read, 0 for a short one
  std::string openError_;
  bool openFoundNothing_ = false;
  ReadProgress progress_;
};
