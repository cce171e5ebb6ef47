// The colour scale of the result display: both modes over their bands, the ends with
// and without grey outside the range, and a scale of zero width.
#include <gtest/gtest.h>

#include <cmath>

#include "model/color_scale.h"

namespace {

struct ScaleCase {
  int mode;
  double t;  // position on the scale from 20 to 120
  bool grey;
  ScaleColour expected;
};

class ColourScale : public ::testing::TestWithParam<ScaleCase> {};

}  // namespace

TEST_P(ColourScale, GivesTheColourOfItsBand) {
  const ScaleCase& c = GetParam();
  const ScaleColour got = TemperatureColour(20 + 100 * c.t, 20, 120, c.mode, c.grey);
  EXPECT_NEAR(got.r, c.expected.r, 1e-12);
  EXPECT_NEAR(got.g, c.expected.g, 1e-12);
  EXPECT_NEAR(got.b, c.expected.b, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Bands, ColourScale,
                         ::testing::Values(
                             // Standard: blue, cyan, green, yellow, red.
                             ScaleCase{1, 0.0, false, {0, 0, 1}}, ScaleCase{1, 0.125, false, {0, 0.5, 1}},
                             ScaleCase{1, 0.25, false, {0, 1, 1}}, ScaleCase{1, 0.375, false, {0, 1, 0.5}},
                             ScaleCase{1, 0.5, false, {0, 1, 0}}, ScaleCase{1, 0.625, false, {0.5, 1, 0}},
                             ScaleCase{1, 0.875, false, {1, 0.5, 0}},
                             // The top of the scale already lies outside the last band.
                             ScaleCase{1, 1.0, false, {1, 0, 0}}, ScaleCase{1, 1.2, false, {1, 0, 0}},
                             ScaleCase{1, -0.1, false, {0, 0, 1}}, ScaleCase{1, 1.2, true, {0.8, 0.8, 0.8}},
                             ScaleCase{1, 1.0, true, {0.8, 0.8, 0.8}}, ScaleCase{1, -0.1, true, {0.8, 0.8, 0.8}},
                             // Thermography: dark blue up to pink.
                             ScaleCase{2, 0.0, false, {0, 0, 0.5}}, ScaleCase{2, 0.5 / 6, false, {0, 0, 0.75}},
                             ScaleCase{2, 1.5 / 6, false, {0, 0.5, 1}}, ScaleCase{2, 2.5 / 6, false, {0, 1, 0.5}},
                             ScaleCase{2, 3.5 / 6, false, {0.5, 1, 0}}, ScaleCase{2, 4.5 / 6, false, {1, 0.5, 0}},
                             ScaleCase{2, 5.5 / 6, false, {1, 0.35, 0.45}}, ScaleCase{2, 1.0, false, {1, 0.7, 0.9}},
                             ScaleCase{2, -0.5, false, {0, 0, 0.5}}, ScaleCase{2, 1.0, true, {0.8, 0.8, 0.8}},
                             // Another mode number is the standard scale.
                             ScaleCase{0, 0.5, false, {0, 1, 0}}, ScaleCase{7, 0.125, false, {0, 0.5, 1}}));

TEST(ColourScaleEnds, AScaleOfZeroWidthShowsItsLowEnd) {
  EXPECT_EQ(TemperatureColour(50, 50, 50, kScaleStandard, false), (ScaleColour{0, 0, 1}));
  EXPECT_EQ(TemperatureColour(50, 50, 50, kScaleThermography, false), (ScaleColour{0, 0, 0.5}));
  // Above a zero-width scale the value is infinitely high.
  EXPECT_EQ(TemperatureColour(60, 50, 50, kScaleStandard, false), (ScaleColour{1, 0, 0}));
}

TEST(ColourScaleEnds, StopsMatchTheBandBorders) {
  for (int mode : {kScaleStandard, kScaleThermography}) {
    const std::vector<ScaleColour> stops = ScaleStops(mode);
    const int bands = static_cast<int>(stops.size()) - 1;
    EXPECT_EQ(bands, mode == kScaleStandard ? 4 : 6);
    // Each stop is the colour at the start of its band; the last is above the scale.
    for (int i = 0; i < bands; ++i) {
      const ScaleColour c = TemperatureColour(20 + 100.0 * i / bands, 20, 120, mode, false);
      EXPECT_NEAR(c.r, stops[i].r, 1e-9) << mode << " " << i;
      EXPECT_NEAR(c.g, stops[i].g, 1e-9) << mode << " " << i;
      EXPECT_NEAR(c.b, stops[i].b, 1e-9) << mode << " " << i;
    }
    EXPECT_EQ(TemperatureColour(200, 20, 120, mode, false), stops.back());
  }
}
