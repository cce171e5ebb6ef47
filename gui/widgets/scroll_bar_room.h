#pragma once
// A scrolled window's vertical bar that takes its own room at the window's right
// instead of being drawn over the content only while the pointer is near: the user
// sees that there is more below, and the bar never covers a column of the content.
class wxWindow;

void GiveScrollBarItsOwnRoom(wxWindow* scrolled);
