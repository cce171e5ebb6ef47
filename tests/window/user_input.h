#pragma once
// Input as a user makes it: key presses and releases, pointer moves, clicks, drags
// and wheel turns sent to the display server (XTest), one event at a time with the
// program's event loop running in between, as a person's hands give the toolkit
// time. What reaches the program is what a keyboard and a mouse would send, key
// codes and modifier states included.
#include <wx/gdicmn.h>

#include <string>

typedef struct _XDisplay Display;

// True once a window manager holds the screen of DISPLAY (waits at most `ms`).
bool WaitForWindowManager(int ms);

class UserInput {
 public:
  // Opens the display that DISPLAY names; closing it lets go of every button still held
  // (a test that stopped half way through a drag).
  UserInput();
  ~UserInput();
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  bool ok() const { return display_ != nullptr; }

  // The pointer.
  void MoveTo(const wxPoint& screen);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(const wxPoint& screen, int button = 1);
  void DoubleClick(const wxPoint& screen);
  // Button 1 held from `from` to `to`, through a few points between.
  void Drag(const wxPoint& from, const wxPoint& to);
  // Lets go of every button pressed and not released yet.
  void ReleaseHeld();
  // Wheel notches at the pointer: positive turns down (towards the user).
  void Wheel(int notches);

  // The keys, named as the X server names them ("Control_L", "v", "Delete", "Return").
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // A chord as fingers make it: the modifier goes down, the key is struck, the modifier
  // comes up ("Control_L" + "v").
  void Chord(const std::string& modifier, const std::string& key);
  void Tap(const std::string& key);

  // Runs the program's event loop for `ms` milliseconds.
  static void Pause(int ms);

 private:
  void Key(const std::string& key, bool down);
  void Button(int button, bool down);

  Display* display_ = nullptr;
  unsigned held_ = 0;  // bit b - 1 for a button b that is down
};
