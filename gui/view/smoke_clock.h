#pragma once
// The pace of the smoke over hot parts: its particles move in steps of a fixed length
// of time, however often a frame shows them, so that fewer frames show the same smoke
// at the same speed; and how often its frames come, within a share of one processor.
#include <chrono>
#include <functional>

// How long the view waits before the smoke's next frame. The smoke is an animation on
// an idle window: its frames may take at most kShare of one processor, as measured by
// the processor time the last frame took (the smoke's steps since the frame before
// included; with a software renderer a frame of a board of many hot parts costs tens
// of milliseconds), and come no more often than every kShortest nor more rarely than
// every kLongest. The smoke moves by the time between its frames, so that its speed
// does not depend on how often they come.
struct SmokeFrameBudget {
  static constexpr double kShare = 0.03;
  static constexpr std::chrono::milliseconds kShortest{50};
  static constexpr std::chrono::milliseconds kLongest{2000};
  static std::chrono::milliseconds Delay(std::chrono::nanoseconds frameProcessorTime);
};

class SmokeClock {
 public:
  using Clock = std::chrono::steady_clock;
  // The time one step of the smoke stands for.
  static constexpr std::chrono::milliseconds kStep{10};
  // A frame after a long pause (the window hidden, a long calculation, the smoke
  // switched off) moves the smoke by no more than this, so that it does not jump; the
  // longest wait the frame budget sets, and some, is no long pause.
  static constexpr int kMaxStepsPerFrame = 2 * SmokeFrameBudget::kLongest / kStep;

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
