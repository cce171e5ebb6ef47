#pragma once
// How much of the screen a dialog may take. On a small screen (800 x 600) a dialog laid
// out for its controls alone can reach beyond the screen's edge, with its OK and Cancel
// out of the pointer's reach; it is given no more than the screen holds instead, and the
// part of it that holds the controls scrolls, its row of buttons always in sight.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The most the inside of `dialog` may take: the work area of the monitor that shows its
// owner (the program's window), less the frame the window manager draws around a window
// there. Before the dialog is first shown its frame is not known: the owner's own frame
// stands in for it.
wxSize DialogClientRoom(const wxTopLevelWindow& dialog);

// The size of a scrolled page of controls that need `content`, above a row of buttons of
// height `rowHeight`, in an inside of at most `room`: the whole content where it fits;
// else as much as fits, with room for the scroll bar (`bar` pixels thick) beside or
// below the content where it scrolls.
struct ScrolledPage {
  wxSize size;
  bool down = false;    // the page scrolls up and down
  bool across = false;  // the page scrolls sideways
};
ScrolledPage FitScrolledPage(const wxSize& content, int rowHeight, const wxSize& room, int bar);
