/*
 * Copies a rectangle of the root window into a wxImage over an X connection of its own, scaling
 * each colour channel to 8 bits by the masks of the captured image.
 */
#include "tests/gui/screen_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

// The 8-bit channel that `mask` selects in a true-colour pixel.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  // Without a set bit the loop below would find no end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // With mask 0xf800, pixel 0x8000 gives value 16 and top 31, so 16 * 255 / 31 = 131.
  const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
  return static_cast<unsigned char>(value * 255 / top);
}

}  // namespace

wxImage ScreenPixels(const wxRect& area) {
  if (area.IsEmpty()) return wxImage();
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) return wxImage();
  XImage* shot = XGetImage(display.get(), DefaultRootWindow(display.get()), area.x, area.y, area.width, area.height,
                           AllPlanes, ZPixmap);
  if (!shot) return wxImage();
  wxImage image(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetRGB(x, y, Channel(pixel, shot->red_mask), Channel(pixel, shot->green_mask),
                   Channel(pixel, shot->blue_mask));
    }
  }
  XDestroyImage(shot);
  return image;
}
