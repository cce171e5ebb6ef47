#include "run/enclosure_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/board_settings.h"
#include "model/document.h"
#include "tests/support/recording_host.h"

namespace {

BoardSettings Box(double dx, double dy, double dz) {
  BoardSettings s;
  s.Case_DX = dx, s.Case_DY = dy, s.Case_DZ = dz;
  s.Case_RD = 0.9;
  s.AtmsTemp = 25;
  return s;
}

}  // namespace

TEST(EnclosureEstimate, FaceAreasFollowTheBoardOrientation) {
  BoardSettings s = Box(100, 100, 50);
  EnclosureEstimate e = EstimateEnclosure(s, 0);
  EXPECT_DOUBLE_EQ(e.Sx, 0.005);
  EXPECT_DOUBLE_EQ(e.Sy, 0.005);
  EXPECT_DOUBLE_EQ(e.Sz, 0.01);
  EXPECT_DOUBLE_EQ(e.Stop, 0.01);
  EXPECT_DOUBLE_EQ(e.Sbottom, 0.01);
  EXPECT_DOUBLE_EQ(e.Sside, 0.02);
  s.PositionType = 1;
  s.DirectionType2 = 1;
  e = EstimateEnclosure(s, 0);
  EXPECT_DOUBLE_EQ(e.Stop, 0.005);
  EXPECT_DOUBLE_EQ(e.Sside, 0.03);
  // Without heat the first step already meets the tolerance.
  EXPECT_EQ(e.rise, 0);
  EXPECT_EQ(e.missedSteps, 0);
  EXPECT_EQ(e.check, 0);
}

TEST(EnclosureEstimate, RiseBalancesTheHeatAndCountsOtherSources) {
  BoardSettings s = Box(100, 100, 50);
  s.Case_OH = 2;
  const EnclosureEstimate e = EstimateEnclosure(s, 3);
  EXPECT_DOUBLE_EQ(e.heat, 5);
  EXPECT_GT(e.rise, 0);
  EXPECT_NEAR(e.check, 5, 0.05);  // Newton stops within 0.001 K of the balance
  EXPECT_FALSE(e.fellBack);
}

TEST(EnclosureEstimate, ABoxWithoutSizeFallsBackToTheAmbient) {
  const EnclosureEstimate e = EstimateEnclosure(Box(0, 0, 0), 1);
  EXPECT_TRUE(e.fellBack);
  EXPECT_EQ(e.rise, 0);
  EXPECT_TRUE(std::isfinite(e.check));
}

// Walls that do not radiate and no vent: the heat leaves by convection alone, whose
// slope is nothing at the ambient. The estimate is the limit of a faintly radiating box.
TEST(EnclosureEstimate, AWallThatDoesNotRadiateStillLetsTheHeatOut) {
  BoardSettings dark = Box(100, 100, 50);
  dark.Case_RD = 0;
  BoardSettings faint = dark;
  faint.Case_RD = 0.001;
  const EnclosureEstimate e = EstimateEnclosure(dark, 3);
  EXPECT_FALSE(e.fellBack);
  EXPECT_NEAR(e.check, 3, 1e-9);
  EXPECT_GT(e.rise, EstimateEnclosure(faint, 3).rise);
  EXPECT_NEAR(e.rise, EstimateEnclosure(faint, 3).rise, 0.2);
  EXPECT_EQ(EstimateEnclosure(dark, 0).rise, 0);
  EXPECT_FALSE(EstimateEnclosure(dark, 0).fellBack);
}

// Radiation switched off in the environment: the walls radiate no more than at
// emissivity 0.
TEST(EnclosureEstimate, RadiationSwitchedOffIsAWallThatDoesNotRadiate) {
  BoardSettings off = Box(100, 100, 50);
  off.UseRadiation = 0;
  BoardSettings dark = Box(100, 100, 50);
  dark.Case_RD = 0;
  EXPECT_EQ(EstimateEnclosure(off, 3).rise, EstimateEnclosure(dark, 3).rise);
  EXPECT_GT(EstimateEnclosure(off, 3).rise, EstimateEnclosure(Box(100, 100, 50), 3).rise + 1);
}

// A box that takes heat away cools its air below the ambient, by the same laws; one
// that takes away more than could reach it has no estimate.
TEST(EnclosureEstimate, ABoxTakingHeatAwayCoolsItsAir) {
  BoardSettings s = Box(100, 100, 50);
  s.Case_OH = -4;
  const EnclosureEstimate cooled = EstimateEnclosure(s, 1);
  EXPECT_FALSE(cooled.fellBack);
  EXPECT_LT(cooled.rise, 0);
  EXPECT_NEAR(cooled.check, -3, 1e-9);
  // Colder walls radiate less: the same heat taken away cools the air by more than it
  // warms it when given, though not by much more.
  const double warmed = EstimateEnclosure(Box(100, 100, 50), 3).rise;
  EXPECT_GT(-cooled.rise, warmed);
  EXPECT_LT(-cooled.rise, 1.2 * warmed);
  s.Case_OH = -1e6;
  const EnclosureEstimate none = EstimateEnclosure(s, 1);
  EXPECT_TRUE(none.fellBack);
  EXPECT_EQ(none.rise, 0);
}

TEST(EnclosureEstimate, AFallBackIsToldInTheInterfaceLanguage) {
  const struct {
    int language;
    const char* line;
  } cases[] = {
      {1, "Enclosure air temperature: no finite estimate, the ambient temperature is used"},
      {0, "筐体内の空気温度を推定できません。周囲温度を使います。"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    host.language = c.language;
    Document doc;
    doc.Settings = Box(0, 0, 0);
    doc.Settings.Case_Use = 1;
    ComputeEnclosureTemperature(doc);
    EXPECT_EQ(doc.CaseAirTemp, 25);
    EXPECT_EQ(host.logLines, std::vector<std::string>{c.line});
  }
}
