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

TEST(EnclosureEstimate, BoxWithoutWayOutFallsBackToTheAmbient) {
  // The initial enclosure has no size: no finite rise exists.
  for (const BoardSettings& s : {Box(0, 0, 0), [] {
                                   BoardSettings b = Box(100, 100, 50);
                                   b.Case_OH = -4;
                                   return b;
                                 }()}) {
    const EnclosureEstimate e = EstimateEnclosure(s, 1);
    EXPECT_TRUE(e.fellBack);
    EXPECT_EQ(e.rise, 0);
    EXPECT_TRUE(std::isfinite(e.check));
  }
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
