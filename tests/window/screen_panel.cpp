/*
 * Opens its own connection to the display server, maps a dock window there and polls the root
 * window until the work area ends above the panel. The window and the connection last as long as
 * the object, and the reserved rows with them. Without a display nothing is made and ok() stays
 * false.
 */
#include "tests/window/screen_panel.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

// The height of the work area the window manager publishes on the root window; 0 when
// it publishes none.
long WorkAreaHeight(Display* display) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return 0;
  // Xlib hands 32-bit items over as longs, whatever a long's size; the first four are x, y, width
  // and height of the first desktop.
  const long height = count >= 4 ? reinterpret_cast<long*>(data)[3] : 0;
  XFree(data);
  return height;
}

}  // namespace

ScreenPanel::ScreenPanel(int height) : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  const int screen = DefaultScreen(display_);
  const int width = DisplayWidth(display_, screen), screenHeight = DisplayHeight(display_, screen);
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, screenHeight - height, width, height, 0, 0,
                                0x404040);
  const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display_, window_, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock),
                  1);
  // left, right, top, bottom, then the start and end of each side's reserved span.
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  // Type and struts are set before mapping, so the window manager finds them when it first sees
  // the window.
  XMapWindow(display_, window_);
  XSync(display_, False);
  // At most 200 waits of 10 ms, about 2 seconds; on 800 x 600 a panel of 40 rows must leave 560.
  for (int i = 0; i < 200 && !ok_; ++i) {
    ok_ = WorkAreaHeight(display_) == screenHeight - height;
    if (!ok_) usleep(10000);
  }
}

ScreenPanel::~ScreenPanel() {
  if (!display_) return;
  if (window_) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}
