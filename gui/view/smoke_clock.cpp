#include "gui/view/smoke_clock.h"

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
  last_ += steps * kStep;
  return static_cast<int>(steps);
}
