#pragma once
// Waiting in a window test while the program's event loop runs.
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

// Runs the event loop until `done` holds; false when `limit` passed first.
inline bool PumpEventsUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  }
  return true;
}

// Runs the event loop for `time`.
inline void PumpEvents(std::chrono::milliseconds time) {
  PumpEventsUntil([] { return false; }, time);
}
