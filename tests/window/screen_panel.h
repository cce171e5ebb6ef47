#pragma once
// A panel along the bottom of the screen, as a desktop's task bar is: a dock window
// that reserves its rows, so that the window manager's work area ends above it.
typedef struct _XDisplay Display;

class ScreenPanel {
 public:
  // Reserves `height` rows at the bottom of the screen of DISPLAY; ok() when the
  // window manager has taken the work area in.
  explicit ScreenPanel(int height);
  ~ScreenPanel();
  ScreenPanel(const ScreenPanel&) = delete;
  ScreenPanel& operator=(const ScreenPanel&) = delete;

  bool ok() const { return ok_; }

 private:
  Display* display_ = nullptr;
  unsigned long window_ = 0;
  bool ok_ = false;
};
