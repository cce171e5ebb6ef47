#include "run/surface_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected values were worked out from the correlations separately, to 17 digits.
void ExpectRelative(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-12) << "expected " << expected;
}

AirCooling Natural(double ambient = 25, double expectedRise = 30) {
  AirCooling air;
  air.AtmsTemp = ambient;
  air.RadiationTemp = expectedRise;
  return air;
}

TEST(SurfaceCoefficients, BoxSurfaces) {
  AirCooling forcedX = Natural();
  forcedX.CoolingType = 1;
  forcedX.CoolingTemp = 2;
  AirCooling forcedY = forcedX;
  forcedY.DirectionType4 = 1;
  const struct {
    const char* label;
    AirCooling air;
    double wx, wy, wz, dT, emissivity, correction, expected;
  } cases[] = {
      {"natural, largest side", Natural(), 10, 10, 2, 30, 0.9, 1, 24.172282667677571},
      {"natural, tall part", Natural(40), 5, 12, 30, 12.5, 0.5, 0.7, 11.346007363510877},
      {"forced along x", forcedX, 20, 10, 3, 30, 0.8, 1.5, 63.471732854577965},
      {"forced along y", forcedY, 20, 10, 3, 5, 0.8, 1.5, 86.81375702379016},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectRelative(BoxSurfaceCoefficient(c.air, c.wx, c.wy, c.wz, c.dT, c.emissivity, c.correction), c.expected);
  }
  // Forced convection does not depend on the rise; only the radiation term does.
  const double rad30 = 0.8 * kFourSigma * std::pow(25 + 273.15 + 15, 3);
  const double rad90 = 0.8 * kFourSigma * std::pow(25 + 273.15 + 45, 3);
  ExpectRelative(BoxSurfaceCoefficient(forcedX, 20, 10, 3, 30, 0.8, 1) - rad30,
                 BoxSurfaceCoefficient(forcedX, 20, 10, 3, 90, 0.8, 1) - rad90);
  // A box without size has no convection, and no NaN.
  EXPECT_DOUBLE_EQ(BoxSurfaceCoefficient(Natural(), 0, 0, 0, 30, 0, 1), 0.0);
}

TEST(SurfaceCoefficients, RiseOfEachPass) {
  AirCooling air = Natural(25, 30);
  const struct {
    int calcNum, pass;
    double previous, rise;
  } cases[] = {
      {2, 1, 80, 30},    // first pass: the expected rise
      {1, 2, 80, 30},    // one-pass runs never look back
      {2, 2, 80, 55},    // later passes: the previous result
      {0, 5, 80, 55},    // passes until settled look back too
      {3, 3, 20, -5},    // cooler than ambient: below zero
      {2, 2, 1e20, 30},  // no previous result: the expected rise
  };
  for (const auto& c : cases) {
    air.CalcNum = c.calcNum;
    const PassRise r = RiseForPass(air, c.pass, c.previous);
    EXPECT_DOUBLE_EQ(r.rise, c.rise) << c.calcNum << " " << c.pass << " " << c.previous;
  }
}

// A surface cooler than the air takes heat in by the correlation on the size of the
// difference; its radiation is linearised about the mean of its own and the air's
// temperature.
TEST(SurfaceCoefficients, ASurfaceBelowTheAmbientKeepsItsConvection) {
  const AirCooling air = Natural(25, 30);
  const double below = BoxSurfaceCoefficient(air, 10, 10, 2, -30, 0.9, 1);
  const double above = BoxSurfaceCoefficient(air, 10, 10, 2, 30, 0.9, 1);
  const double radiationBelow = 0.9 * kFourSigma * std::pow(298.15 - 15, 3);
  const double radiationAbove = 0.9 * kFourSigma * std::pow(298.15 + 15, 3);
  ExpectRelative(below - radiationBelow, above - radiationAbove);
  EXPECT_GT(below - radiationBelow, 10.0);
  const BoardFaces cool = BoardFaceCoefficients(air, 100, 80, -30, -30);
  AirCooling dark = air;
  dark.UseRadiation = 0;
  const BoardFaces warm = BoardFaceCoefficients(dark, 100, 80, 30, 30);
  EXPECT_GT(cool.top, warm.top);
  ExpectRelative(BoardFaceCoefficients(dark, 100, 80, -30, -30).bottom, warm.bottom);
  ExpectRelative(EnclosureFaceCoefficients(air, 200, 150, 50, -30).zMax,
                 EnclosureFaceCoefficients(air, 200, 150, 50, 30).zMax);
}

TEST(SurfaceCoefficients, BoardFaces) {
  AirCooling plain = Natural();
  plain.UseRadiation = 0;
  BoardFaces h = BoardFaceCoefficients(plain, 100, 80, 30, 30);
  ExpectRelative(h.top, 5.6165849086159607);
  ExpectRelative(h.bottom, 2.8082924543079804);
  plain.DirectionType1 = 1;
  h = BoardFaceCoefficients(plain, 100, 80, 30, 30);
  ExpectRelative(h.top, 2.8082924543079804);
  ExpectRelative(h.bottom, 5.6165849086159607);

  // Underneath, with radiation: each face radiates at the rise of its own layer.
  AirCooling flipped = Natural();
  flipped.DirectionType1 = 1;
  flipped.RadiationRate = 0.8;
  h = BoardFaceCoefficients(flipped, 100, 80, 30, 20);
  ExpectRelative(h.top, 7.8466621583370593);
  ExpectRelative(h.bottom, 11.18831776319392);

  // A vertical board and forced cooling give one value, for both faces.
  AirCooling vertical = Natural();
  vertical.PositionType = 1;
  vertical.DirectionType2 = 1;
  vertical.UseRadiation = 0;
  h = BoardFaceCoefficients(vertical, 100, 80, 30, 20);
  ExpectRelative(h.top, 6.2100684148141836);
  EXPECT_EQ(h.bottom, 1e20);
  AirCooling forced = Natural();
  forced.CoolingType = 1;
  forced.CoolingTemp = 3;
  h = BoardFaceCoefficients(forced, 100, 80, 30, 20);
  ExpectRelative(h.top, 27.410290181099615);
  EXPECT_EQ(h.bottom, 1e20);
  // Flow along y meets the board's 80 mm side: its convection is 3.86 sqrt(3 / 0.08)
  // in place of 3.86 sqrt(3 / 0.1), the radiation unchanged.
  forced.DirectionType4 = 1;
  h = BoardFaceCoefficients(forced, 100, 80, 30, 20);
  ExpectRelative(h.top, 27.410290181099615 - 3.86 * std::sqrt(30.0) + 3.86 * std::sqrt(37.5));
}

TEST(SurfaceCoefficients, EnclosureFacesFollowTheBoardPosition) {
  const double q = 4.7661027032640355, p = 2.3830513516320178;
  AirCooling air = Natural();
  EnclosureFaces h = EnclosureFaceCoefficients(air, 200, 150, 50, 30);
  const double side = 6.9843562038186766;
  for (double v : {h.xMin, h.xMax, h.yMin, h.yMax}) ExpectRelative(v, side);
  ExpectRelative(h.zMax, q);
  ExpectRelative(h.zMin, p);
  ExpectRelative(h.inner, q);
  air.DirectionType1 = 1;
  h = EnclosureFaceCoefficients(air, 200, 150, 50, 30);
  ExpectRelative(h.zMax, p);
  ExpectRelative(h.zMin, q);

  AirCooling vertical = Natural();
  vertical.PositionType = 1;
  h = EnclosureFaceCoefficients(vertical, 200, 150, 50, 30);
  const double sideX = 4.9386856339425194;
  ExpectRelative(h.xMax, q);
  ExpectRelative(h.xMin, p);
  for (double v : {h.yMin, h.yMax, h.zMin, h.zMax}) ExpectRelative(v, sideX);

  vertical.DirectionType2 = 1;
  vertical.DirectionType3 = 1;
  h = EnclosureFaceCoefficients(vertical, 200, 150, 50, 30);
  const double sideY = 5.3069630849635185;
  ExpectRelative(h.yMax, p);
  ExpectRelative(h.yMin, q);
  for (double v : {h.xMin, h.xMax, h.zMin, h.zMax}) ExpectRelative(v, sideY);
  ExpectRelative(h.inner, q);
}

FinSink Sink(int direction, int fins, double thickness, double height, double conductivity, double emissivity,
             double correction) {
  FinSink s;
  s.WidthX = 50;
  s.WidthY = 40;
  s.WidthZ = 5;
  s.Direction = direction;
  s.FinN = fins;
  s.FinD = thickness;
  s.FinH = height;
  s.CoolCap = conductivity;
  s.Radiation = emissivity;
  s.Hosei = correction;
  return s;
}

TEST(SurfaceCoefficients, NaturalFinModel) {
  const FinSink a = Sink(0, 8, 1, 15, 200, 0.9, 1);
  ExpectRelative(*NaturalFinCoefficient(Natural(), a, 55, 30), 21.547432084647031);  // horizontal
  AirCooling vertical = Natural();
  vertical.PositionType = 1;
  FinSink b = a;
  b.Hosei = 1.2;
  ExpectRelative(*NaturalFinCoefficient(vertical, b, 55, 30), 52.423932778803497);
  vertical.DirectionType2 = 1;
  const FinSink c = Sink(1, 6, 1.5, 20, 150, 0.5, 1);
  ExpectRelative(*NaturalFinCoefficient(vertical, c, 70, 45), 58.044075000214455);
  // Channels across the height take the horizontal correlation.
  EXPECT_DOUBLE_EQ(*NaturalFinCoefficient(vertical, a, 55, 30), *NaturalFinCoefficient(Natural(), a, 55, 30));
}

TEST(SurfaceCoefficients, ForcedFinModel) {
  FinSink a = Sink(0, 8, 1, 15, 200, 0.9, 1);
  a.FinV = 2;
  ExpectRelative(*ForcedFinCoefficient(a), 160.59787659163413);
  FinSink b = Sink(1, 6, 1.5, 20, 150, 0.5, 1);
  b.FinV = 0.5;
  ExpectRelative(*ForcedFinCoefficient(b), 74.677292359640617);
  a.SpecifyR = 1;
  a.FinR = 0.8;
  EXPECT_DOUBLE_EQ(*ForcedFinCoefficient(a), 1 / (0.05 * 0.04 * 0.8));
}

TEST(SurfaceCoefficients, FinsThatMakeNoChannelsGiveNoCoefficient) {
  const struct {
    const char* label;
    int fins;
    double thickness;
    double width;
  } cases[] = {
      {"one fin", 1, 1, 40},
      {"no fins", 0, 1, 40},
      {"fins fill the width", 8, 5, 40},
      {"fins wider than the sink", 8, 6, 40},
      {"sink without width", 8, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FinSink s = Sink(0, c.fins, c.thickness, 15, 200, 0.9, 1);
    s.WidthY = c.width;
    s.FinV = 2;
    EXPECT_FALSE(NaturalFinCoefficient(Natural(), s, 55, 30));
    EXPECT_FALSE(ForcedFinCoefficient(s));
  }
  FinSink r = Sink(0, 8, 1, 15, 200, 0.9, 1);
  r.SpecifyR = 1;
  r.FinR = 0;
  EXPECT_FALSE(ForcedFinCoefficient(r));
  // With no rise at all the natural model still gives a finite value (radiation only).
  EXPECT_TRUE(NaturalFinCoefficient(Natural(), Sink(0, 8, 1, 15, 200, 0.9, 1), 25, 0));
}

}  // namespace
