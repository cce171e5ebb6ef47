/*
 * Thins a stream of progress reports by the clock, dropping those that come too soon.
 */
#include "shell/progress_lines.h"

#include <utility>

// last_ is initialised by calling now_, so now_ must stay declared before it.
ProgressLines::ProgressLines(std::function<void(const std::string& line)> print, std::function<Clock::time_point()> now)
    : print_(std::move(print)),
      now_(std::move(now)),
      last_(now_()),
      progress_(ImportProgress::ReportCallback([this](const ProgressReport& report) { return Report(report); })) {}

bool ProgressLines::Report(const ProgressReport& report) {
  const Clock::time_point now = now_();
  if (now - last_ < kEvery) return true;
  // Dropped reports leave last_ alone; otherwise frequent reports would hold back every line.
  last_ = now;
  if (print_) print_(ProgressText(report));
  return true;
}
