/*
 * Writes and reads files of records, each framed by its byte length as a big-endian 32-bit integer
 * before and after the data. The writer remembers a failure until the next Open, so a caller can
 * write many records and learn the outcome from Close. The reader checks each frame against the
 * bytes left in the file, and the cursor then takes typed fields from a record's data in order.
 */
#include "solver/be_records.h"

#include <cerrno>
#include <cstdio>

#include "solver/big_endian.h"
#include "solver/solver_files.h"

namespace {
// Result files of large boards run to tens of megabytes written in small records.
constexpr std::size_t kWriteBufferBytes = 1 << 18;
}  // namespace

BeRecordWriter::~BeRecordWriter() {
  // Closing flushes through buffer_, which as a member still exists while this body runs.
  if (file_) std::fclose(file_);
}

bool BeRecordWriter::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  path_.clear();
  failed_ = false;
  error_ = 0;
  file_ = GetSolverFiles().OpenToWrite(path);
  if (!file_) error_ = errno;
  if (!file_) {
    failed_ = true;
    return false;
  }
  path_ = path;
  if (!buffer_) buffer_.reset(new char[kWriteBufferBytes]);
  // The buffer has to be set before the first write and must outlive the open stream.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kWriteBufferBytes);
  return true;
}

void BeRecordWriter::WriteRecord(const unsigned char* data, std::size_t length) {
  if (!file_ || failed_) {
    failed_ = true;
    return;
  }
  unsigned char frame[4];
  StoreInt32BE(frame, static_cast<std::int32_t>(length));
  if (std::fwrite(frame, 1, 4, file_) != 4 || (length > 0 && std::fwrite(data, 1, length, file_) != length) ||
      std::fwrite(frame, 1, 4, file_) != 4) {
    failed_ = true;
    error_ = errno;
  }
  // The two length frames add 8 bytes, so a 92-byte record counts as 100.
  written_ += length + 8;
  if (sign_ && written_ >= next_sign_) {
    // Counted from the current total, so one record spanning several intervals signals once.
    next_sign_ = written_ + sign_every_;
    sign_();
  }
}

bool BeRecordWriter::Close() {
  if (!file_) return false;
  // Buffered bytes may reach the disk only here, so a full disk can first show now. An earlier
  // error is kept.
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    error_ = errno;
  }
  file_ = nullptr;
  return !failed_;
}

// Also works after Close, since path_ stays set until here or the next Open.
void BeRecordWriter::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  // Only a file this writer created is removed.
  if (!path_.empty()) std::remove(path_.c_str());
  path_.clear();
}

BeRecordReader::~BeRecordReader() { Close(); }

bool BeRecordReader::Open(const std::string& path) {
  Close();
  file_ = GetSolverFiles().OpenToRead(path);
  if (!file_) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) {
    Close();
    return false;
  }
  remaining_ = std::ftell(file_);
  if (remaining_ < 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    Close();
    return false;
  }
  return true;
}

void BeRecordReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  remaining_ = 0;
}

BeRecordReader::Result BeRecordReader::Next(std::vector<unsigned char>& data) {
  data.clear();
  if (!file_) return Result::kBroken;
  // Only an end exactly between records is a normal end; 1 to 7 leftover bytes are broken.
  if (remaining_ == 0) return Result::kEndOfFile;
  unsigned char frame[4];
  if (remaining_ < 8 || std::fread(frame, 1, 4, file_) != 4) return Result::kBroken;
  const std::int32_t length = LoadInt32BE(frame);
  // Checked before the resize, so a damaged length cannot ask for more memory than the file has
  // bytes. With 20 bytes left, 12 is the longest record accepted.
  if (length < 0 || length > remaining_ - 8) return Result::kBroken;
  data.resize(static_cast<std::size_t>(length));
  if (length > 0 && std::fread(data.data(), 1, data.size(), file_) != data.size()) {
    return Result::kBroken;
  }
  if (std::fread(frame, 1, 4, file_) != 4 || LoadInt32BE(frame) != length) {
    return Result::kBroken;
  }
  remaining_ -= std::int64_t{length} + 8;
  return Result::kRecord;
}

bool BeFieldCursor::Int32(std::int32_t& value) {
  // position_ moves only after this check, so it stays within the data and the unsigned difference
  // cannot wrap. On failure, value and position are unchanged.
  if (data_.size() - position_ < 4) return false;
  value = LoadInt32BE(data_.data() + position_);
  position_ += 4;
  return true;
}

// Width is 8 for a double; other widths are decoded as a 4-byte real, so pass 4 or 8.
bool BeFieldCursor::Real(int width, double& value) {
  const auto bytes = static_cast<std::size_t>(width);
  if (data_.size() - position_ < bytes) return false;
  value =
      width == 8 ? LoadReal64BE(data_.data() + position_) : static_cast<double>(LoadReal32BE(data_.data() + position_));
  position_ += bytes;
  return true;
}

bool BeFieldCursor::Text(std::size_t length, std::string& value) {
  if (data_.size() - position_ < length) return false;
  value.assign(reinterpret_cast<const char*>(data_.data() + position_), length);
  position_ += length;
  return true;
}
