#pragma once
// What the result-file fuzz targets share: a host that answers every message box
// silently, and the input written to a file in a fresh folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_place.h"
#include "model/host.h"

class SilentHost : public Host {
 public:
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
  void Log(int, const std::string&) override {}
};

// The fuzz input as the file `name` of a folder that is removed with this object.
class FuzzInputFile {
 public:
  FuzzInputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    static SilentHost host;
    SetHost(&host);
    std::string folder = ScratchPattern("kalvo-fuzz-result-");
    if (!mkdtemp(folder.data())) return;
    folder_ = folder;
    path_ = folder_ / name;
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ~FuzzInputFile() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};
