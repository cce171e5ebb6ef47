#pragma once
// The pace of the smoke over hot parts: its particles move in steps of a fixed length
// of time, however often a frame shows them, so that fewer frames show the same smoke
// at the same speed.
#include <chrono>
#include <functional>

class SmokeClock {
 public:
  using Clock = std::chrono::steady_clock;
  // The time one step of the smoke stands for.
  static constexpr std::chrono::milliseconds kStep{10};
  // A frame after a long pause (the window hidden, a long calculation, the smoke
  // switched off) moves the smoke by no more than this, so that it does not jump.
  static constexpr int kMaxStepsPerFrame = 10;

  // The steps the smoke owes at a frame drawn now: one at the first frame, then one
  // per whole step of time since the last step taken; a frame that comes sooner than
  // a step draws the smoke where it is.
  int StepsDue();

  // Where the time comes from; a test sets a clock of its own.
  std::function<Clock::time_point()> now = [] { return Clock::now(); };

 private:
  bool started_ = false;
  Clock::time_point last_;
};
