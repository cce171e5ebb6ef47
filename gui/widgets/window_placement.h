#pragma once
// Where a window goes when it first comes up. The program places it; a window manager
// may put a new window elsewhere by rules of its own (openbox puts the main window in
// the top left corner, and now and then a dialog over the menu and the button strip).
// The window then goes back to the program's place once, as soon as the manager has
// shown it, and never again: a window the user moves, maximises or resizes after that
// stays where it was put. Either way all of it stays inside the work area, and a
// dialog keeps the room its content needs.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Watches `window` from its Show() on for the manager's placement; `place` is where
// the program put its top left corner.
void KeepProgramPlacement(wxTopLevelWindow& window, const wxPoint& place);

// `rect` moved, as little as it takes, into `area` (its left and top edges first when
// it is larger than the area).
wxPoint PlaceInside(const wxRect& rect, const wxRect& area);

// The work area of the monitor that shows most of `window` (the first monitor's when
// none does).
wxRect WorkAreaOf(const wxTopLevelWindow& window);
