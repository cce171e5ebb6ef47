#include "model/color_scale.h"

namespace {

const ScaleColour kGrey{0.8, 0.8, 0.8};

// The colours at the band borders; within a band the colour runs straight from one
// border to the next.
const std::vector<ScaleColour>& Stops(int mode) {
  static const std::vector<ScaleColour> standard = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  static const std::vector<ScaleColour> thermography = {{0, 0, 0.5}, {0, 0, 1}, {0, 1, 1},    {0, 1, 0},
                                                        {1, 1, 0},   {1, 0, 0}, {1, 0.7, 0.9}};
  return mode == kScaleThermography ? thermography : standard;
}

}  // namespace

ScaleColour TemperatureColour(double temperature, double tempMin, double tempMax, int mode, bool grayHalation) {
  const std::vector<ScaleColour>& stops = Stops(mode);
  const int bands = static_cast<int>(stops.size()) - 1;
  const double s = bands * ((temperature - tempMin) / (tempMax - tempMin));
  // Written so that a NaN position falls to the low end.
  if (s >= 0 && s < bands) {
    const int band = static_cast<int>(s);
    const double f = s - band;
    const ScaleColour& a = stops[band];
    const ScaleColour& b = stops[band + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
  }
  if (grayHalation) return kGrey;
  return s >= bands ? stops.back() : stops.front();
}

std::vector<ScaleColour> ScaleStops(int mode) { return Stops(mode); }
