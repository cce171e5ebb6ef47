/*
 * Keeps at most one splash window, reached through a static pointer that the last tick, the
 * destructor and ResetForTests clear. The timer runs from construction, but Tick counts only once
 * closeAllowed_ is set, so the picture outlasts a start-up of whatever length and then stays about
 * a second, ten ticks of 100 ms.
 */
#include "gui/app/splash_window.h"

#include <wx/dcclient.h>

#include "gui/widgets/image_button.h"

namespace {
const int kTickMs = 100;
}

CSplashWnd* CSplashWnd::ShowSplash(const std::string& picture, int x, int y, double dpiFactor) {
  if (current_) return current_;
  const wxBitmap bitmap(LoadPngResource(picture, dpiFactor));
  current_ = new CSplashWnd(bitmap, x, y);
  current_->Show();
  current_->Update();
  return current_;
}

void CSplashWnd::ResetForTests() {
  if (current_) current_->Destroy();
  current_ = nullptr;
  closeAllowed_ = false;
}

CSplashWnd::CSplashWnd(const wxBitmap& picture, int x, int y)
    : wxFrame(nullptr, wxID_ANY, "KALVO", wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE),
      picture_(picture),
      timer_(this) {
  SetClientSize(picture_.GetWidth(), picture_.GetHeight());
  // (x, y) is the centre: a picture 400 wide at x = 960 has its left edge at 760.
  Move(x - picture_.GetWidth() / 2, y - picture_.GetHeight() / 2);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(picture_, 0, 0);
  });
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
  timer_.Start(kTickMs);
}

CSplashWnd::~CSplashWnd() {
  if (current_ == this) current_ = nullptr;
}

void CSplashWnd::Tick() {
  if (!closeAllowed_ || ticks_ >= kTickLimit) return;
  ++ticks_;
  Raise();
  if (ticks_ >= kTickLimit) {
    timer_.Stop();
    // Destroy deletes a top-level window later, so the pointer is cleared first and Current() no
    // longer returns a closing window.
    if (current_ == this) current_ = nullptr;
    Destroy();
  }
}
