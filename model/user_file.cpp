#include "model/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "model/host.h"
#include "model/number_format.h"
#include "model/system_reason.h"

namespace {

// Why a thing that is there is no file to read.
std::string WhyNotRegular(mode_t mode, int& error) {
  if (S_ISDIR(mode)) {
    error = EISDIR;
    return TranslateText("$FILEISFOLDER");
  }
  if (S_ISFIFO(mode)) {
    error = ESPIPE;
    return TranslateText("$FILEISFIFO");
  }
  error = ENODEV;
  if (S_ISSOCK(mode)) return TranslateText("$FILEISSOCKET");
  return TranslateText("$FILEISDEVICE");
}

// A bound shown in megabytes when it is one, in bytes when it is smaller.
std::string SizeText(std::uint64_t bytes) {
  if (bytes < (1u << 20)) return FillPlaceholders(TranslateText("$SIZEBYTES"), {std::to_string(bytes)});
  const double megabytes = static_cast<double>(bytes) / (1 << 20);
  return FillPlaceholders(TranslateText("$SIZEMB"), {FormatText("%.*f", megabytes < 10 ? 1 : 0, megabytes)});
}

// Reads a descriptor for a stream, keeping the reason a read failed: a stream takes a
// failed read for the end of the file, and its reader would judge the bytes it got.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}
  ~DescriptorBuffer() override { ::close(fd_); }
  int Error() const { return error_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n = 0;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = errno;
    if (n <= 0) {
      setg(buffer_, buffer_, buffer_);
      return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    // The descriptor stands after the bytes buffered and not yet taken.
    if (dir == std::ios_base::cur) offset -= egptr() - gptr();
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_, offset, whence);
    setg(buffer_, buffer_, buffer_);
    return at < 0 ? pos_type(off_type(-1)) : pos_type(at);
  }
  pos_type seekpos(pos_type at, std::ios_base::openmode which) override {
    return seekoff(off_type(at), std::ios_base::beg, which);
  }

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

}  // namespace

std::string FileTooLargeText(std::uint64_t size, std::uint64_t maxBytes) {
  return FillPlaceholders(TranslateText("$FILETOOLARGE"), {SizeText(size), SizeText(maxBytes)});
}

std::string UserFileNotRead(const std::string& path, const std::string& why) {
  return FillPlaceholders(TranslateText("$FILENOTREAD"), {path, why});
}

UserFile::UserFile(const std::filesystem::path& path, std::uint64_t maxBytes) : maxBytes_(maxBytes) {
  // Looked at before it is opened, so that no device is opened at all; looked at
  // again once open, since the path may have changed between.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    const int error = errno;
    missing_ = error == ENOENT || error == ENOTDIR;
    Refuse(error, SystemReason(error));
    return;
  }
  int error = 0;
  if (!S_ISREG(before.st_mode)) {
    std::string why = WhyNotRegular(before.st_mode, error);
    Refuse(error, std::move(why));
    return;
  }
  // Without waiting: a pipe put there since the look would block an open for reading.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);  // the road itself
  if (fd < 0) {
    error = errno;
    missing_ = error == ENOENT || error == ENOTDIR;
    Refuse(error, SystemReason(error));
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string why = WhyNotRegular(st.st_mode, error);
    ::close(fd);
    Refuse(error, std::move(why));
    return;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  if (size_ > maxBytes_) {
    ::close(fd);
    Refuse(EFBIG, FileTooLargeText(size_, maxBytes_));
    return;
  }
  // A regular file's reads never wait; blocking reads keep the streams simple.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
}

UserFile::~UserFile() {
  if (fd_ >= 0) ::close(fd_);
}

UserFile::UserFile(UserFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      missing_(other.missing_),
      error_(other.error_),
      why_(std::move(other.why_)) {}

void UserFile::Refuse(int error, std::string why) {
  error_ = error;
  why_ = std::move(why);
}

bool UserFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (fd_ < 0) return false;
  if (size_ > 0) bytes.reserve(static_cast<std::size_t>(size_));
  char piece[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd_, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Refuse(errno, SystemReason(errno));
      return false;
    }
    if (n == 0) return true;
    if (static_cast<std::uint64_t>(n) > maxBytes_ - bytes.size()) {
      Refuse(EFBIG, FillPlaceholders(TranslateText("$FILEGREWTOOLARGE"), {SizeText(maxBytes_)}));
      bytes.clear();
      return false;
    }
    bytes.append(piece, static_cast<std::size_t>(n));
  }
}

FilePtr UserFile::TakeStream() {
  if (fd_ < 0) return FilePtr();
  FilePtr stream(::fdopen(fd_, "rb"));
  if (stream) fd_ = -1;
  return stream;
}

int UserFile::TakeDescriptor() { return std::exchange(fd_, -1); }

UserFileStream::UserFileStream(const std::filesystem::path& path, std::uint64_t maxBytes)
    : std::istream(nullptr), file_(path, maxBytes) {
  if (file_.IsOpen()) {
    buffer_ = std::make_unique<DescriptorBuffer>(file_.TakeDescriptor());
    rdbuf(buffer_.get());
  } else {
    setstate(std::ios::failbit);
  }
}

UserFileStream::~UserFileStream() { rdbuf(nullptr); }

const std::string& UserFileStream::Why() const {
  if (file_.Why().empty() && buffer_) {
    if (const int error = static_cast<const DescriptorBuffer&>(*buffer_).Error()) readWhy_ = SystemReason(error);
  }
  return file_.Why().empty() ? readWhy_ : file_.Why();
}

std::string StreamReadFailure(const std::istream& in) {
  const auto* file = dynamic_cast<const UserFileStream*>(&in);
  return file && file->IsOpen() ? file->Why() : std::string();
}
