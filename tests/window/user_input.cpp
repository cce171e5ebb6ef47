/*
 * Drives the pointer and keyboard through XTest over a display connection of its own, separate
 * from the toolkit's. Gestures are built from single events; each is flushed to the server and
 * followed by a pause that runs the program's event loop, so handlers may run before a call
 * returns. Without a usable display the input calls send nothing. Pressed buttons are remembered
 * until released, pressed keys are not.
 */
#include "tests/window/user_input.h"

#include <wx/app.h>
#include <wx/utils.h>
// After the toolkit's headers: Xlib defines macros (None, Status) they use as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>

namespace {

// The time a hand takes between two events of a gesture.
constexpr int kStepMs = 40;

}  // namespace

bool WaitForWindowManager(int ms) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // A window manager owns the selection WM_S<screen> while it runs (ICCCM).
  const std::string name = "WM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool running = false;
  // The owner is checked before the clock, so even a wait of 0 ms gets one real check.
  while (!(running = XGetSelectionOwner(display, selection) != None) && std::chrono::steady_clock::now() < end) {
    wxMilliSleep(20);
  }
  XCloseDisplay(display);
  return running;
}

UserInput::UserInput() {
  display_ = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

UserInput::~UserInput() {
  if (!display_) return;
  // Must come before the close, since the releases are sent over this connection.
  ReleaseHeld();
  XCloseDisplay(display_);
}

void UserInput::ReleaseHeld() {
  for (int button = 1; held_ != 0 && button <= 8; ++button) {
    if (held_ & (1u << (button - 1))) Release(button);
  }
}

void UserInput::Pause(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The body runs at least once, so a pause of 0 ms still lets pending events through.
  do {
    if (wxTheApp) wxTheApp->Yield(true);
    wxMilliSleep(2);
  } while (std::chrono::steady_clock::now() < end);
}

void UserInput::MoveTo(const wxPoint& screen) {
  if (!display_) return;
  XTestFakeMotionEvent(display_, -1, screen.x, screen.y, CurrentTime);
  XFlush(display_);
  Pause(kStepMs);
}

void UserInput::Button(int button, bool down) {
  if (!display_) return;
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  // Buttons count from 1: button 3 is bit 2, value 4.
  const unsigned bit = 1u << (button - 1);
  held_ = down ? held_ | bit : held_ & ~bit;
  XFlush(display_);
  Pause(kStepMs);
}

void UserInput::Press(int button) { Button(button, true); }
void UserInput::Release(int button) { Button(button, false); }

void UserInput::Click(const wxPoint& screen, int button) {
  MoveTo(screen);
  Press(button);
  Release(button);
}

void UserInput::DoubleClick(const wxPoint& screen) {
  MoveTo(screen);
  if (!display_) return;
  // Both clicks well inside the toolkit's double-click time.
  for (int i = 0; i < 2; ++i) {
    // Sent directly because Button() would add 40 ms after each press and release; every press is
    // paired here, so held_ stays right.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    Pause(30);
  }
  Pause(kStepMs);
}

void UserInput::Drag(const wxPoint& from, const wxPoint& to) {
  MoveTo(from);
  Press(1);
  constexpr int kSteps = 5;
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing keeps the last point exact: x from 10 to 17 gives 11, 12, 14,
    // 15, 17.
    MoveTo(wxPoint(from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps));
  }
  Release(1);
}

void UserInput::Wheel(int notches) {
  // X reports wheel turns as buttons, 4 for up and 5 for down; -3 clicks button 4 three times.
  const int button = notches > 0 ? 5 : 4;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    Press(button);
    Release(button);
  }
}

void UserInput::Key(const std::string& key, bool down) {
  if (!display_) return;
  const KeySym symbol = XStringToKeysym(key.c_str());
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
  // A name that is unknown or on no key of the current layout is dropped silently.
  if (code == 0) return;
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
  Pause(kStepMs);
}

void UserInput::KeyDown(const std::string& key) { Key(key, true); }
void UserInput::KeyUp(const std::string& key) { Key(key, false); }

void UserInput::Tap(const std::string& key) {
  KeyDown(key);
  KeyUp(key);
}

void UserInput::Chord(const std::string& modifier, const std::string& key) {
  KeyDown(modifier);
  Tap(key);
  KeyUp(modifier);
}
