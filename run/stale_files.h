#pragma once
// What an earlier run left under a pass's file names goes before the pass writes its own.
// A board result file of a million cells is a hundred megabytes, whose pages the system
// frees when its last name and descriptor go: several milliseconds. With a thread to
// spare that is done beside the solver's reading of its input, which leaves the other
// processors idle: each file is opened, its name removed at once, and the descriptors are
// closed by a thread of their own, which the pass waits for once its solver returns.
#include <string>
#include <thread>
#include <vector>

class StaleFiles {
 public:
  StaleFiles() = default;
  StaleFiles(const StaleFiles&) = delete;
  StaleFiles& operator=(const StaleFiles&) = delete;
  ~StaleFiles() { Finish(); }

  // Removes what is there under those names, quietly; with `apart` the freeing of the
  // files is left to the thread. Once.
  void Remove(const std::vector<const std::string*>& paths, bool apart);
  // Returns once the files are freed.
  void Finish();

 private:
  std::vector<int> open_;  // the files whose names are gone, taken before the thread starts
  std::thread closer_;
};
