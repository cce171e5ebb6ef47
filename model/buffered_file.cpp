/*
 * Serves reads of any length from a single cached block, filled either from a file descriptor or
 * from bytes the caller holds in memory. Read copies out of the block and calls LoadBlockAt
 * whenever the position leaves it; ReadText adds decoding on top of Read. Opening either source
 * first closes the previous one, and a read failure stays recorded until the next opening.
 */
#include "model/buffered_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/host.h"
#include "model/number_format.h"
#include "model/system_reason.h"
#include "model/text_file.h"
#include "model/user_file.h"

CBufferedFile::~CBufferedFile() { Close(); }

bool CBufferedFile::Open(const std::filesystem::path& path, int textCode, int blockSize, std::uint64_t maxBytes) {
  // In this case the new text code, block size and limit are ignored too. Bytes in memory are
  // excluded because their name is only a label and may equal a real path.
  if (!memory_ && path.string() == path_) return true;
  Close();
  position_ = 0;
  blockStart_ = INT64_MAX;
  blockBytes_ = 0;
  readFailed_ = false;
  readError_.clear();
  readErrno_ = 0;
  if (blockSize > 0) blockSize_ = blockSize;

  // Only regular files: a folder cannot be read and a pipe would block.
  UserFile file(path, maxBytes);
  openError_ = file.Why();
  openFoundNothing_ = file.Missing();
  if (!file.IsOpen()) return false;
  block_.assign(static_cast<std::size_t>(blockSize_), 0);
  size_ = static_cast<std::int64_t>(file.Size());
  // From here this object owns the descriptor and Close must release it. The block is allocated
  // earlier, while `file` still holds it.
  handle_ = file.TakeDescriptor();
  path_ = path.string();
  textCode_ = textCode;
  return true;
}

void CBufferedFile::OpenBytes(std::string_view bytes, const std::string& name, int textCode, int blockSize) {
  Close();
  position_ = 0;
  readFailed_ = false;
  readError_.clear();
  readErrno_ = 0;
  if (blockSize > 0) blockSize_ = blockSize;
  block_.assign(static_cast<std::size_t>(blockSize_), 0);
  // Never null, so that no bytes are still an open file.
  memory_ =
      bytes.empty() ? reinterpret_cast<const unsigned char*>("") : reinterpret_cast<const unsigned char*>(bytes.data());
  path_ = name;
  size_ = static_cast<std::int64_t>(bytes.size());
  textCode_ = textCode;
}

// Can be called repeatedly. The read failure fields are left alone, so a caller can still ask for
// them after closing.
void CBufferedFile::Close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  memory_ = nullptr;
  path_.clear();
  block_.clear();
  block_.shrink_to_fit();
  blockStart_ = INT64_MAX;
  blockBytes_ = 0;
}

bool CBufferedFile::Seek(std::int64_t position) {
  // The end itself is refused, although Tell returns it after a full read; an empty file therefore
  // refuses even 0.
  if (!IsOpen() || position < 0 || position >= size_) return false;
  position_ = position;
  return true;
}

bool CBufferedFile::LoadBlockAt(std::int64_t position) {
  // Blocks start at multiples of the block size: with 1024, position 2500 loads from 2048, and a
  // file of 3000 bytes then gives 952.
  const std::int64_t start = position / blockSize_ * blockSize_;
  const std::int64_t want = std::min<std::int64_t>(blockSize_, size_ - start);
  if (memory_) {
    std::memcpy(block_.data(), memory_ + start, static_cast<std::size_t>(want));
    blockStart_ = start;
    blockBytes_ = want;
    return true;
  }
  std::int64_t got = 0;
  ssize_t last = 0;
  // pread may deliver less than asked, so the rest is requested until the block is full, the file
  // ends or an error other than an interruption occurs.
  while (got < want) {
    last = ::pread(handle_, block_.data() + got, static_cast<std::size_t>(want - got), start + got);
    if (last < 0 && errno == EINTR) continue;
    if (last <= 0) break;
    got += last;
  }
  if (got < want) {
    // The file shrank or the device failed: the reader gets a short read and says so,
    // but the program goes on.
    blockStart_ = INT64_MAX;
    blockBytes_ = 0;
    // Only the first failure is recorded; later ones leave its message and error number in place.
    if (!readFailed_) {
      readFailed_ = true;
      readErrno_ = last < 0 ? errno : 0;
      readError_ = FormatText("%s\n\n!!FATAL Error!!\n\n!!FILE IO Error!!\n\n pos=%lld\n\nread() returned %d (%s).",
                              path_.c_str(), static_cast<long long>(start), static_cast<int>(last),
                              last < 0 ? std::strerror(errno) : "end of file");
    }
    return false;
  }
  blockStart_ = start;
  blockBytes_ = want;
  // Reached for files only, since bytes in memory returned above. The figure is the block's end:
  // 1024 of 4096 bytes on a span of 0 to 0.5 reports 0.125.
  if (progress_.progress && size_ > 0) {
    const double through = static_cast<double>(start + want) / static_cast<double>(size_);
    progress_.progress->Report(progress_.step, progress_.from + (progress_.to - progress_.from) * through);
  }
  return true;
}

std::int64_t CBufferedFile::Read(void* dest, std::int64_t n) {
  if (!IsOpen() || n <= 0) return 0;
  n = std::min(n, size_ - position_);
  auto* out = static_cast<unsigned char*>(dest);
  std::int64_t copied = 0;
  while (copied < n) {
    // With no block held, blockStart_ is INT64_MAX, so every position lies before it and forces a
    // load.
    if (position_ < blockStart_ || position_ >= blockStart_ + blockBytes_) {
      if (!LoadBlockAt(position_)) break;
    }
    // A request may cross blocks: 100 bytes from position 1000 with blocks of 1024 are copied as
    // 24 and then 76.
    const std::int64_t chunk = std::min(n - copied, blockStart_ + blockBytes_ - position_);
    std::memcpy(out + copied, block_.data() + (position_ - blockStart_), static_cast<std::size_t>(chunk));
    copied += chunk;
    position_ += chunk;
  }
  return copied;
}

std::int64_t CBufferedFile::ReadText(std::string& dest, std::int64_t n) {
  // Never allocate more than the file can still give.
  const std::int64_t want = std::max<std::int64_t>(0, std::min(n, Remaining()));
  std::string bytes(static_cast<std::size_t>(want), '\0');
  const std::int64_t got = Read(bytes.data(), want);
  bytes.resize(static_cast<std::size_t>(got));
  dest = DecodeToWideText(textCode_, bytes);
  // The text ends at its first NUL, as a terminated string would.
  if (const auto zero = dest.find('\0'); zero != std::string::npos) dest.resize(zero);
  // This counts bytes taken from the file, not the length of `dest`; the position has also passed
  // anything cut off after a NUL.
  return got;
}

// Meaningful only once ReadFailed is true, because the error number is also 0 when nothing has
// failed.
std::string CBufferedFile::ReadFailureReason() const {
  return readErrno_ != 0 ? SystemReason(readErrno_) : TranslateText("$FILEENDEDEARLY");
}
