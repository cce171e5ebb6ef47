#include "model/color_scale.h"

namespace {

const ScaleColour kGrey{0.8, 0.8, 0.8};

ScaleColour StandardColour(double s, bool grayHalation) {
  // Written so that a NaN position falls to the low end.
  if (s >= 0 && s < 1) return {0, s, 1};
  if (s >= 1 && s < 2) return {0, 1, 2 - s};
  if (s >= 2 && s < 3) return {s - 2, 1, 0};
  if (s >= 3 && s < 4) return {1, 4 - s, 0};
  if (grayHalation) return kGrey;
  if (s >= 4) return {1, 0, 0};
  return {0, 0, 1};
}

ScaleColour ThermographyColour(double s, bool grayHalation) {
  if (s >= 0 && s < 1) return {0, 0, 0.5 + 0.5 * s};
  if (s >= 1 && s < 2) return {0, s - 1, 1};
  if (s >= 2 && s < 3) return {0, 1, 3 - s};
  if (s >= 3 && s < 4) return {s - 3, 1, 0};
  if (s >= 4 && s < 5) return {1, 5 - s, 0};
  if (s >= 5 && s < 6) return {1, 0.7 * (s - 5), 0.9 * (s - 5)};
  if (grayHalation) return kGrey;
  if (s >= 6) return {1, 0.7, 0.9};
  return {0, 0, 0.5};
}

}  // namespace

ScaleColour TemperatureColour(double temperature, double tempMin, double tempMax, int mode,
                              bool grayHalation) {
  const double t = (temperature - tempMin) / (tempMax - tempMin);
  if (mode == kScaleThermography) return ThermographyColour(6 * t, grayHalation);
  return StandardColour(4 * t, grayHalation);
}

std::vector<ScaleColour> ScaleStops(int mode) {
  if (mode == kScaleThermography) {
    return {{0, 0, 0.5}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0.7, 0.9}};
  }
  return {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
}
