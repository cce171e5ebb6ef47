/*
 * Ties each view value to its project key in one pass, so reading and writing share the same
 * names.
 */
#include "model/window_settings.h"

#include "model/property_io.h"

void WindowSettings::ReadWriteProperty(PropertyIo& io) {
  io.Section("WINDOW");
  io.Int("PaintFill", PaintFill);
  // Zero must stay in range, being the default size.
  io.IntWithin("numCX", numCX, 0, kMaxViewPixels, "[WINDOW]");
  io.IntWithin("numCY", numCY, 0, kMaxViewPixels, "[WINDOW]");
  io.Int("numPolMode", numPolMode);
  io.Real("vpFX", vpFX);
  io.Real("vpFY", vpFY);
  io.Real("vpFZ", vpFZ);
  io.Real("vpTX", vpTX);
  io.Real("vpTY", vpTY);
  io.Real("vpTZ", vpTZ);
  io.Real("vpRX", vpRX);
  io.Real("vpRY", vpRY);
  io.Real("vpRZ", vpRZ);
}
