/*
 * Checks which temperature rise feeds the heat transfer coefficients of parts, board faces and
 * finned sinks. The pass number decides: pass 1 works from the expected rise, pass 2 from the
 * temperatures the previous pass left in the objects and layers, less the ambient. The tests share
 * one board and one set of air data, and compare against the lower-level formulas called with the
 * rise written out.
 */
#include "run/object_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/document.h"
#include "model/obj_cooling.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class ObjectCoefficientsTest : public ::testing::Test {
 protected:
  // RadiationTemp serves as the expected rise of 30 K, not as a temperature. The settings must be
  // filled before AirCoolingOf reads them.
  ObjectCoefficientsTest() {
    doc.Settings.AtmsTemp = 25;
    doc.Settings.RadiationTemp = 30;
    doc.Settings.Dialog_LayerDX = 100;
    doc.Settings.Dialog_LayerDY = 80;
    AddLayers(doc, 2);
    air = AirCoolingOf(doc.Settings, 2);
  }
  RecordingHost host;
  Document doc;
  AirCooling air;
};

TEST_F(ObjectCoefficientsTest, PartsUseThePreviousPassAndCoolPartsKeepTheirConvection) {
  CPartObj& heat = AddObject(doc, 0, tags::kPart, "heat", 0, 0, 10, 10, 0, 2);
  CPartObj& passive = AddObject(doc, 0, tags::kPart, "passive", 0, 0, 10, 10, 0, 2);
  passive.ParameterUSEHEAT = 0;
  EXPECT_NEAR(SurfaceHeatTransferCoefficient(air, heat, 1, 0.9, 1), 24.172282667677571, 1e-11);

  // Cooler than the 25 deg C ambient: convection on the 5 K difference, heat flowing in.
  heat.ResultTave = passive.ResultTave = 20;
  const double expected = BoxSurfaceCoefficient(air, 10, 10, 2, -5, 0.9, 1);
  // 298.15 is the 25 deg C ambient in kelvin, so the first term is radiation alone. The margin of
  // 5 has to come from convection, and fails if a negative rise is cut to zero.
  EXPECT_GT(expected, 0.9 * kFourSigma * std::pow(298.15, 3) + 5);
  EXPECT_DOUBLE_EQ(SurfaceHeatTransferCoefficient(air, heat, 2, 0.9, 1), expected);
  EXPECT_DOUBLE_EQ(SurfaceHeatTransferCoefficient(air, passive, 2, 0.9, 1), expected);
  EXPECT_EQ(heat.Label, "");

  // A part without a result from the previous pass keeps the expected rise.
  CPartObj& fresh = AddObject(doc, 0, tags::kPart, "fresh", 0, 0, 10, 10, 0, 2);
  EXPECT_NEAR(SurfaceHeatTransferCoefficient(air, fresh, 2, 0.9, 1), 24.172282667677571, 1e-11);

  // Radiation switched off in the environment: the parts radiate no more than the board.
  AirCooling dark = air;
  dark.UseRadiation = 0;
  EXPECT_DOUBLE_EQ(SurfaceHeatTransferCoefficient(dark, fresh, 1, 0.9, 1),
                   SurfaceHeatTransferCoefficient(air, fresh, 1, 0, 1));
}

TEST_F(ObjectCoefficientsTest, BoardFacesFollowTheOuterLayers) {
  // Layer 0 is the top face and the last layer the bottom: 55 - 25 gives a rise of 30, 45 - 25
  // gives 20.
  doc.Layers[0]->MeanTemperature = 55;
  doc.Layers[1]->MeanTemperature = 45;
  const BoardFaces pass2 = BoardFaceCoefficientsOf(doc, air, 2);
  const BoardFaces expected = BoardFaceCoefficients(air, 100, 80, 30, 20);
  EXPECT_EQ(pass2.top, expected.top);
  EXPECT_EQ(pass2.bottom, expected.bottom);
  const BoardFaces pass1 = BoardFaceCoefficientsOf(doc, air, 1);
  EXPECT_EQ(pass1.top, BoardFaceCoefficients(air, 100, 80, 30, 30).top);
}

TEST_F(ObjectCoefficientsTest, FinSinksWithoutChannelsFallBackToAPlate) {
  auto& sink = static_cast<CPartObj_Cool&>(AddObject(doc, 0, tags::kCool, "sink", 0, 0, 50, 40, 0, 5));
  sink.CoolType = 2;
  sink.FinN = 8;
  sink.FinD = 1;
  sink.FinH = 15;
  sink.ForceNatural = 1;
  Messages said;
  const double natural = FinSinkCoefficient(air, sink, 1, said);
  FinSink fins;
  fins.WidthX = 50, fins.WidthY = 40, fins.WidthZ = 5, fins.FinN = 8, fins.FinD = 1, fins.FinH = 15;
  fins.CoolCap = sink.CoolCap, fins.Radiation = sink.Radiation, fins.Hosei = sink.Hosei;
  // In pass 1 the sink stands at 25 + 30 = 55 deg C, with a rise of 30 K.
  EXPECT_EQ(natural, *NaturalFinCoefficient(air, fins, 55, 30));
  EXPECT_TRUE(said.empty());

  // A single fin has no neighbour to form a channel with, so the sink counts as a plain surface
  // and a message names it.
  sink.FinN = 1;
  const double plate = FinSinkCoefficient(air, sink, 1, said);
  EXPECT_TRUE(std::isfinite(plate));
  EXPECT_EQ(plate, SurfaceHeatTransferCoefficient(air, sink, 1, sink.Radiation, sink.Hosei));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].text.find("sink"), std::string::npos);

  // The fallback must also hold without forced natural convection. Messages are appended to the
  // same list, so the count goes from 1 to 2.
  sink.ForceNatural = 0;
  sink.FinN = 8;
  sink.FinD = 6;  // 48 mm of fins in 40 mm
  EXPECT_TRUE(std::isfinite(FinSinkCoefficient(air, sink, 1, said)));
  EXPECT_EQ(said.size(), 2u);
}

}  // namespace
