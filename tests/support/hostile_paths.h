#pragma once
// Paths a user or a setting may name that are no file to read: a pipe, a folder, a
// device, links to one and a loop of links, a file whose size is beyond any bound (a
// stand-in for /proc/kcore, which a container may lack). A pipe comes with a feeder:
// a reader that waits for a writer gets one after a while, which writes some bytes and
// closes, so that a reader that waits fails its test instead of hanging it.
// A feeder stops when it is destroyed; until then it feeds any reader that waits.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

class FifoFeeder {
 public:
  // Makes a pipe at `path` and feeds it to the first reader that opens it.
  explicit FifoFeeder(const std::filesystem::path& path);
  ~FifoFeeder();
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;
  // Whether a reader opened the pipe (and so would have waited for it).
  bool Fed() const { return fed_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> fed_{false};
  std::thread feeder_;
};

struct HostilePath {
  std::string name;  // what the case is
  std::string path;  // the path to read
  std::string told;  // a piece of what the refusal says
};

// The table of hostile paths below `dir`; `keep` holds the pipes' feeders.
std::vector<HostilePath> HostilePaths(const TempDir& dir, std::vector<std::unique_ptr<FifoFeeder>>& keep,
                                      const std::string& extension);
