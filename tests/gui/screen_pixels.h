#pragma once
// What the display server shows in a screen area, read from the server itself: the
// toolkit's screen device context may hand back an older picture of the screen.
#include <wx/gdicmn.h>
#include <wx/image.h>

// The pixels of `area` (screen coordinates); an empty image when the display cannot be read.
wxImage ScreenPixels(const wxRect& area);
