#pragma once
// The main frame's first showing under a window manager. wx holds the showing back
// until the manager has said how wide its frame around the window is, and to ask, it
// makes the window 2 x 1 pixels large without showing it. The manager answers with a
// configure notice of that 2 x 1 window, which the toolkit would take for the size
// the user gave it: it would lay the menu bar and the panes out in 2 x 1 pixels when
// the window comes up, and complain on standard error that they do not fit. Until the
// window is shown, the size the program gave it counts; from then on, the manager's.
class wxTopLevelWindow;

void KeepProgramSizeUntilShown(wxTopLevelWindow& window);
