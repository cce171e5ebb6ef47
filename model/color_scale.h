#pragma once
// The colour scale of the result display: a temperature between the scale's lowest
// and highest value becomes a colour. The surface faces and the legend share it.
#include <vector>

struct ScaleColour {
  double r = 0, g = 0, b = 0;
  bool operator==(const ScaleColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The scale modes of the display settings.
enum ColorScaleModes : int {
  kScaleStandard = 1,      // "$STANDARD": blue, cyan, green, yellow, red
  kScaleThermography = 2,  // "$THERMO": dark blue up to pink
};

// The colour of `temperature` on the scale from `tempMin` to `tempMax`. Values outside
// the scale show the end colours, or grey with `grayHalation`. A mode other than the
// two known ones is taken as the standard scale.
ScaleColour TemperatureColour(double temperature, double tempMin, double tempMax, int mode, bool grayHalation);

// The colours at the band borders of a mode, lowest first (bands + 1 entries).
std::vector<ScaleColour> ScaleStops(int mode);
