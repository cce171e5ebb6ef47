#pragma once
// Length-framed binary records: a 4-byte big-endian byte count L, L bytes of data and the
// same count again. The property file the solver reads and the result files it writes are
// sequences of such records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Writes records to a file through one large buffer. A failed open or write is remembered,
// so a writer can emit a whole file and check once at the end.
class BeRecordWriter {
 public:
  BeRecordWriter() = default;
  BeRecordWriter(const BeRecordWriter&) = delete;
  BeRecordWriter& operator=(const BeRecordWriter&) = delete;
  ~BeRecordWriter();

  // Creates the file or empties it. False when it cannot be created.
  bool Open(const std::string& path);
  void WriteRecord(const unsigned char* data, std::size_t length);
  // Calls `sign` each time another `bytes` bytes have been written: a result file of
  // hundreds of megabytes takes seconds, and the program hears that the run still works.
  void SignEvery(std::size_t bytes, std::function<void()> sign) {
    sign_every_ = bytes;
    next_sign_ = written_ + bytes;
    sign_ = std::move(sign);
  }
  // Closes the file; true when every write since Open reached it.
  bool Close();
  // Closes the file and deletes it: what was written is incomplete.
  void Discard();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }
  // errno of the first failed write or close (kept: the thread that reports the failure
  // need not be the one that wrote), 0 if none failed.
  int error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  // The stream's buffer: the C library takes a size only together with the storage, and
  // alone would write the records out in pieces of a disk block, one system call each.
  std::unique_ptr<char[]> buffer_;
  std::string path_;
  bool failed_ = false;
  int error_ = 0;
  std::size_t written_ = 0, sign_every_ = 0, next_sign_ = 0;
  std::function<void()> sign_;
};

// Reads records from a file without trusting the lengths in it: a record must fit in what
// is left of the file and end with the same length it started with.
class BeRecordReader {
 public:
  enum class Result { kRecord, kEndOfFile, kBroken };

  BeRecordReader() = default;
  BeRecordReader(const BeRecordReader&) = delete;
  BeRecordReader& operator=(const BeRecordReader&) = delete;
  ~BeRecordReader();

  bool Open(const std::string& path);
  void Close();
  bool is_open() const { return file_ != nullptr; }

  // kEndOfFile only when the file ends exactly between records; a record cut short or
  // framed by two different lengths is kBroken.
  Result Next(std::vector<unsigned char>& data);

 private:
  std::FILE* file_ = nullptr;
  std::int64_t remaining_ = 0;
};

// Takes the fields of one record in order. Every getter fails, leaving the value alone,
// when the record holds too few bytes for it.
class BeFieldCursor {
 public:
  explicit BeFieldCursor(const std::vector<unsigned char>& data) : data_(data) {}

  bool Int32(std::int32_t& value);
  // A real stored in `width` bytes (4: binary32, 8: binary64), widened to double.
  bool Real(int width, double& value);
  bool Text(std::size_t length, std::string& value);

 private:
  const std::vector<unsigned char>& data_;
  std::size_t position_ = 0;
};
