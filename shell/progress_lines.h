#pragma once
// The lines a run without a progress window prints of a long read or calculation (the
// calculation tool, a batch run of the window program): what an ImportProgress is told,
// as the window's progress shows it, but at most one line a second, so that a stage
// reported at every object or iteration does not flood the terminal. A run shorter
// than a second prints nothing.
#include <chrono>
#include <functional>
#include <string>

#include "model/import_progress.h"

class ProgressLines {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kEvery{1};

  // `print` takes each line; `now` tells the time (tests give their own clock).
  explicit ProgressLines(std::function<void(const std::string& line)> print,
                         std::function<Clock::time_point()> now = &Clock::now);
  // Its progress reports to this object.
  ProgressLines(const ProgressLines&) = delete;
  ProgressLines& operator=(const ProgressLines&) = delete;

  // Prints the report when a second has passed since the last line (or the start);
  // always true: the lines never stop what they tell of.
  bool Report(const ProgressReport& report);

  // An ImportProgress that reports here; it lives as long as this object.
  const ImportProgress& progress() const { return progress_; }

 private:
  std::function<void(const std::string&)> print_;
  std::function<Clock::time_point()> now_;
  Clock::time_point last_;
  ImportProgress progress_;
};
