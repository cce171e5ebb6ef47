#include "tests/support/hostile_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

FifoFeeder::FifoFeeder(const std::filesystem::path& path) {
  mkfifo(path.c_str(), 0600);
  const std::string name = path.string();
  feeder_ = std::thread([this, name] {
    while (!stop_) {
      // Opening for writing without waiting succeeds only once a reader waits.
      const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        fed_ = true;
        const char bytes[] = "fed by the pipe\n";
        (void)!::write(fd, bytes, sizeof bytes - 1);
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

FifoFeeder::~FifoFeeder() {
  stop_ = true;
  feeder_.join();
}

std::vector<HostilePath> HostilePaths(const TempDir& dir, std::vector<std::unique_ptr<FifoFeeder>>& keep,
                                      const std::string& extension) {
  namespace fs = std::filesystem;
  keep.push_back(std::make_unique<FifoFeeder>(dir / ("pipe" + extension)));
  fs::create_directories(dir / ("folder" + extension));
  fs::create_symlink("/dev/zero", dir / ("zero" + extension));
  fs::create_symlink(dir / ("loop_b" + extension), dir / ("loop_a" + extension));
  fs::create_symlink(dir / ("loop_a" + extension), dir / ("loop_b" + extension));
  // A terabyte that takes no room on the disk.
  const fs::path huge = dir.Write("huge" + extension, "");
  fs::resize_file(huge, std::uintmax_t{1} << 40);
  return {
      {"pipe", (dir / ("pipe" + extension)).string(), "pipe (FIFO)"},
      {"folder", (dir / ("folder" + extension)).string(), "is a folder"},
      {"device", "/dev/zero", "is a device"},
      {"link to a device", (dir / ("zero" + extension)).string(), "is a device"},
      {"loop of links", (dir / ("loop_a" + extension)).string(), "loop"},
      {"huge", huge.string(), "1048576 MB"},
  };
}
