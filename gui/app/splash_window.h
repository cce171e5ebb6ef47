#pragma once
// The splash window: a borderless picture shown during start-up. It starts counting
// 100 ms ticks once the main frame exists and closes itself after ten.
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

class CSplashWnd : public wxFrame {
 public:
  static constexpr int kTickLimit = 10;

  // Shows the picture centred on (x, y); the window deletes itself when done.
  static CSplashWnd* ShowSplash(const std::string& picture, int x, int y, double dpiFactor);
  // The splash window while it exists.
  static CSplashWnd* Current() { return current_; }
  // Set when the main frame exists: from then on ticks count.
  static void AllowClose() { closeAllowed_ = true; }
  static void ResetForTests();

  // One timer tick.
  void Tick();
  int ticks() const { return ticks_; }

 private:
  CSplashWnd(const wxBitmap& picture, int x, int y);
  ~CSplashWnd() override;

  wxBitmap picture_;
  wxTimer timer_;
  int ticks_ = 0;
  static inline CSplashWnd* current_ = nullptr;
  static inline bool closeAllowed_ = false;
};
