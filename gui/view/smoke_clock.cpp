/*
 * Converts elapsed time into whole smoke steps and a frame's processor time into the following
 * wait.
 */
#include "gui/view/smoke_clock.h"

#include <algorithm>

int SmokeClock::StepsDue() {
  const Clock::time_point t = now();
  if (!started_) {
    started_ = true;
    last_ = t;
    return 1;
  }
  const auto steps = (t - last_) / kStep;
  if (steps > kMaxStepsPerFrame) {
    last_ = t;
    return kMaxStepsPerFrame;
  }
  // Not set to t, so the remainder counts: of 25 ms, 5 stay owed.
  last_ += steps * kStep;
  return static_cast<int>(steps);
}

std::chrono::milliseconds SmokeFrameBudget::Delay(std::chrono::nanoseconds frameProcessorTime) {
  const auto share = std::chrono::duration_cast<std::chrono::milliseconds>(frameProcessorTime / kShare);
  return std::clamp(share, kShortest, kLongest);
}
