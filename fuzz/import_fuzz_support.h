#pragma once
// Helpers of the import fuzz targets: the input as a temporary file, and a host that
// swallows the readers' message boxes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_place.h"
#include "model/host.h"

// Writes the input to a fresh temporary file with the given extension; removed again
// when the object goes.
class ScratchFile {
 public:
  ScratchFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    std::string pattern = ScratchPattern("kalvo-fuzz-") + extension;
    const int fd = mkstemps(pattern.data(), static_cast<int>(std::string(extension).size()));
    if (fd < 0) return;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    path_ = pattern;
    if (!written) path_.clear();
  }
  ~ScratchFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class QuietHost : public Host {
 public:
  QuietHost() { SetHost(this); }
  ~QuietHost() override { SetHost(nullptr); }
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override {
    ++messages;
    return MsgAnswer::Ok;
  }
  void Log(int, const std::string&) override {}
  int messages = 0;
};
