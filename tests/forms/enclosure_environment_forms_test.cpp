// The enclosure and environment dialogs' rules without windows: the estimate shown on
// every fill, Apply enabled by what the fields show, Preview and Cancel, and the
// environment's radio pairs and enable rule.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "forms/enclosure_form.h"
#include "forms/environment_form.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "run/enclosure_estimate.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// A text typed into a field with the dialog's switch (enclosure considered, forced
// cooling) on or off, and the field the dialog then refuses (0: none).
struct TypedCase {
  int field;
  const char* typed;
  bool switchOn;
  int refusedField;
};

class EnclosureFormTest : public ::testing::Test {
 protected:
  EnclosureFormTest() {
    AddLayerStack(doc, 2);
    doc.Settings.AtmsTemp = 25;
    doc.Settings.PositionType = 0;
  }

  void AddHeatedPart(const std::string& name, double heat, bool source) {
    auto& part = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", name, 0, 0, 10, 10));
    part.ParameterHEAT = heat;
    part.ParameterUSEHEAT = source ? 1 : 0;
  }

  void SetBox(double dx, double dy, double dz) {
    doc.Settings.Case_Use = 1;
    doc.Settings.Case_DX = dx;
    doc.Settings.Case_DY = dy;
    doc.Settings.Case_DZ = dz;
    doc.Settings.Case_BD = 2;  // as every board the board dialog sets up
  }

  RecordingHost host;
  Document doc;
  EnclosureForm form;
};

}  // namespace

using namespace enclosure_ids;

TEST_F(EnclosureFormTest, OpeningShowsTheSurfacesAndTheEstimateOfTheBoard) {
  SetBox(100, 100, 50);
  AddHeatedPart("U1", 2, true);
  AddHeatedPart("U2", 5, false);  // not a heat source: does not count
  doc.Settings.Case_OH = 0.5;
  form.Open(doc);

  const FormState& f = form.form;
  EXPECT_EQ(f.Text(kSizeX), "100");
  EXPECT_EQ(f.Text(kWallConductivity), "0.3");
  EXPECT_EQ(f.Text(kAreaX), "0.005");
  EXPECT_EQ(f.Text(kAreaZ), "0.01");
  EXPECT_EQ(f.Text(kAreaTop), "0.01");
  EXPECT_EQ(f.Text(kAreaBottom), "0.01");
  EXPECT_EQ(f.Text(kAreaSide), "0.02");
  EXPECT_EQ(f.Text(kHeat), "2.5");
  EXPECT_EQ(f.Text(kTotalHeat), "2.5");
  const EnclosureEstimate e = EstimateEnclosure(doc.Settings, 2);
  EXPECT_GT(e.rise, 0);
  EXPECT_EQ(f.Text(kRise), FormatNumber(e.rise, NumberStyle::G));
  EXPECT_EQ(f.Text(kSteps), FormatNumber(e.missedSteps, NumberStyle::D));
  EXPECT_DOUBLE_EQ(doc.CaseAirTemp, 25 + e.rise);
  EXPECT_FALSE(f.State(kApply).enabled);
  EXPECT_TRUE(f.State(kOk).enabled);
  EXPECT_TRUE(f.State(kSizeX).enabled);
}

TEST_F(EnclosureFormTest, NoHeatGivesNoRiseAndAFreshBoardStaysAtTheAmbient) {
  SetBox(100, 100, 50);
  form.Open(doc);
  EXPECT_EQ(form.form.Text(kRise), "0");
  EXPECT_EQ(form.form.Text(kCheck), "0");
  EXPECT_EQ(form.form.Text(kSteps), "0");
  EXPECT_EQ(doc.CaseAirTemp, 25);

  Document fresh;  // every size 0: no finite rise, the air is at the ambient
  fresh.Settings.AtmsTemp = 30;
  fresh.Settings.Case_OH = 4;
  EnclosureForm freshForm;
  freshForm.Open(fresh);
  EXPECT_EQ(freshForm.form.Text(kRise), "0");
  EXPECT_EQ(fresh.CaseAirTemp, 30);
  EXPECT_TRUE(std::isfinite(fresh.CaseAirTemp));
  EXPECT_FALSE(freshForm.form.State(kSizeX).enabled);  // not considered: inputs off
  EXPECT_FALSE(freshForm.form.State(1130).enabled);
}

TEST_F(EnclosureFormTest, ApplyIsEnabledExactlyWhileTheFieldsDifferFromTheBackup) {
  SetBox(123.4567, 100, 50);  // shown rounded as "123.457"
  form.Open(doc);
  FormState& f = form.form;
  struct Case {
    int id;
    const char* text;
    bool differs;
  } cases[] = {
      {kSizeY, "100", false},                                // the same number typed again
      {kSizeY, "100.0", false},                              // the same number written otherwise
      {kSizeY, "101", true},    {kSizeY, "abc", true},       // not a number counts as different
      {kSizeY, "", true},       {kSizeY, "100", false},      // back to the saved value
      {kSizeX, "123.4", true},  {kSizeX, "123.457", false},  // the text as shown keeps its exact value
  };
  for (const Case& c : cases) {
    f.TypeText(c.id, c.text);
    form.OnChangeField();
    EXPECT_EQ(f.State(kApply).enabled, c.differs) << c.id << " '" << c.text << "'";
  }
  EXPECT_EQ(doc.Settings.Case_DX, 123.4567);  // the board changes only by Preview/Apply/OK

  f.SetChecked(kUse, false);
  form.OnChangeField();
  EXPECT_TRUE(f.State(kApply).enabled);
  EXPECT_FALSE(f.State(kSizeZ).enabled);
  EXPECT_FALSE(f.State(1704).enabled);
  f.SetChecked(kUse, true);
  form.OnChangeField();
  EXPECT_FALSE(f.State(kApply).enabled);
}

TEST_F(EnclosureFormTest, ApplyTakesTheFieldsAndANewBackupAndTheEstimateFollowsTheSize) {
  SetBox(100, 100, 50);
  // A board the box holds, 15 mm inside its walls.
  doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 60;
  doc.Settings.Case_OX = doc.Settings.Case_OY = doc.Settings.Case_OZ = 15;
  AddHeatedPart("U1", 3, true);
  form.Open(doc);
  const double before = doc.CaseAirTemp;

  form.form.TypeText(kSizeX, "200");
  form.form.TypeText(kVentArea, "0.000");
  form.OnChangeField();
  form.Apply(doc);
  EXPECT_EQ(doc.Settings.Case_DX, 200);
  EXPECT_EQ(doc.Settings.Case_HA, 0);
  EXPECT_EQ(form.form.Text(kVentArea), "0");  // shows what the board took
  EXPECT_EQ(form.Backup().sizeX, 200);
  EXPECT_FALSE(form.form.State(kApply).enabled);
  EXPECT_LT(doc.CaseAirTemp, before);  // a larger box loses its heat more easily
  EXPECT_EQ(form.form.Text(kAreaZ), "0.02");

  form.form.TypeText(kSizeX, "50");
  form.Cancel(doc);  // back to the last Apply
  EXPECT_EQ(doc.Settings.Case_DX, 200);
  EXPECT_EQ(form.form.Text(kSizeX), "200");
}

TEST_F(EnclosureFormTest, PreviewThenCancelRestoresEveryValueAndTheEstimate) {
  SetBox(100, 100, 50);
  AddHeatedPart("U1", 3, true);
  doc.Settings.Case_OX = 1.5;
  form.Open(doc);
  const BoardSettings saved = doc.Settings;
  const double air = doc.CaseAirTemp;
  const std::string rise = form.form.Text(kRise);

  int id = kSizeX;
  for (const char* text : {"80", "70", "20", "2", "1", "3", "4", "5", "0.5", "0.01", "2", "7"}) {
    form.form.TypeText(id++, text);  // every field 1001..1011, then the other heat
    if (id == kTotalHeat) id = kOtherHeat;
  }
  form.form.SetChecked(kUse, false);
  form.OnChangeField();
  form.Preview(doc);
  EXPECT_EQ(doc.Settings.Case_DX, 80);
  EXPECT_EQ(doc.Settings.Case_OH, 7);
  EXPECT_EQ(doc.Settings.Case_Use, 0);
  EXPECT_NE(doc.CaseAirTemp, air);

  form.Cancel(doc);
  EXPECT_EQ(EnclosureValuesOf(doc.Settings), EnclosureValuesOf(saved));
  EXPECT_EQ(doc.CaseAirTemp, air);
  EXPECT_EQ(form.form.Text(kRise), rise);
  EXPECT_EQ(form.form.Text(kOffsetX), "1.5");
  EXPECT_TRUE(form.form.Checked(kUse));
  EXPECT_FALSE(form.form.State(kApply).enabled);
}

// An enclosure that is considered must be a box around an inner space; one that is
// not considered keeps its sizes of 0 (a board without an enclosure). Refused fields
// reach neither the board nor the backup.
TEST_F(EnclosureFormTest, PreviewApplyAndOkRefuseAnEnclosureThatIsNoBox) {
  const TypedCase cases[] = {
      {kSizeX, "0", true, kSizeX},
      {kSizeY, "abc", true, kSizeY},
      {kSizeZ, "", true, kSizeZ},
      {kSizeZ, "-5", true, kSizeZ},
      {kWallThickness, "-1", true, kWallThickness},
      {kWallThickness, "x", true, kWallThickness},
      {kWallThickness, "25", true, kSizeZ},  // 50 mm high: no room inside two 25 mm walls
      // No thinner than the minimum mesh size of 0.1 mm: no cell of its own.
      {kWallThickness, "0", true, kWallThickness},
      {kWallThickness, "0.1", true, kWallThickness},
      {kWallThickness, "0.2", true, 0},
      {kSizeX, "0", false, 0},
      // The box must hold the board (60 x 60 mm, 15 mm from the inner walls): a side
      // it crosses is named by the field that moves it.
      {kOffsetX, "-20", true, kOffsetX},
      {kSizeX, "50", true, kSizeX},
      {kOffsetZ, "-5", true, kOffsetZ},
      {kSizeZ, "19.2", true, kSizeZ},
      {kSizeX, "79", true, 0},
      {kSizeX, "78.9", true, kSizeX},
      {kWallConductivity, "0", true, kWallConductivity},
      {kWallConductivity, "abc", true, kWallConductivity},
      {kOffsetZ, "abc", true, kOffsetZ},
      {kOffsetY, "", true, kOffsetY},
      {kEmissivity, "-0.1", true, kEmissivity},
      {kEmissivity, "0", true, 0},
      {kVentArea, "-1", true, kVentArea},
      {kVentVelocity, "-5", true, kVentVelocity},
      {kVentVelocity, "0", true, 0},
      {kVentVelocity, "1e9", true, kVentVelocity},
      {kVentVelocity, "30", true, 0},
      {kOtherHeat, "abc", true, kOtherHeat},
      {kOtherHeat, "-2", true, 0},
      // A vent is cut in the walls, 0.04 m² in all; the air of a box that takes away
      // more heat than reaches it has no estimate, which the calculation refuses.
      {kVentArea, "0.04", true, 0},
      {kVentArea, "0.0401", true, kVentArea},
      {kVentArea, "1e12", true, kVentArea},
      {kOtherHeat, "-1e6", true, kOtherHeat},
      {kOtherHeat, "1e6", true, 0},
      {kWallConductivity, "0", false, 0},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "' in " + std::to_string(c.field) +
                 (c.switchOn ? "" : ", not considered"));
    SetBox(100, 100, 50);
    doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 60;
    doc.Settings.Case_OX = doc.Settings.Case_OY = doc.Settings.Case_OZ = 15;
    form.Open(doc);
    form.form.TypeText(c.field, c.typed);
    form.form.SetChecked(kUse, c.switchOn);
    form.OnChangeField();
    const auto refused = form.CheckFields();
    EXPECT_EQ(refused ? refused->field : 0, c.refusedField);
    EXPECT_EQ(form.Preview(doc), c.refusedField == 0);
    EXPECT_EQ(form.Apply(doc), c.refusedField == 0);
    if (c.refusedField == 0) continue;
    EXPECT_EQ(EnclosureValuesOf(doc.Settings).sizeZ, 50);
    EXPECT_EQ(doc.Settings.Case_DX, 100);
    EXPECT_EQ(doc.Settings.Case_BD, 2);
    EXPECT_EQ(form.Backup().sizeX, 100);
    EXPECT_FALSE(refused->message.Text().empty());
  }
  // Each refusal says its bound.
  const BuiltInTexts builtIn;
  for (const auto& [field, typed, said] :
       {std::tuple{kVentArea, "1e12",
                   "Area of vent hole: The vent cannot be larger than the walls it is cut in (0.04 m² in all)."},
        std::tuple{kOtherHeat, "-1e6",
                   "Other heat source: The components and this heat take away 1e+06 W, more than the walls and vents "
                   "bring in before the air inside falls to -124.075 °C: the air inside would have no estimate. "
                   "Enter less heat taken away."}}) {
    SetBox(100, 100, 50);
    doc.Settings.Case_OH = doc.Settings.Case_HA = 0;
    doc.Settings.Case_HR = 0.3;
    form.Open(doc);
    form.form.TypeText(field, typed);
    const auto refused = form.CheckFields();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message.Text(), said);
  }
  // A board without an enclosure: all 0, not considered, OK takes it as it is.
  Document fresh;
  EnclosureForm freshForm;
  freshForm.Open(fresh);
  EXPECT_TRUE(freshForm.Apply(fresh));
  freshForm.form.SetChecked(kUse, true);  // considered, but still of no size
  EXPECT_FALSE(freshForm.Apply(fresh));
  EXPECT_EQ(fresh.Settings.Case_Use, 0);
}

using namespace environment_ids;

TEST(EnvironmentForm, FillsTheRadioPairsAndEnablesByCoolingAndOrientation) {
  BoardSettings s;
  s.AtmsTemp = 25.125;
  s.CoolingType = 0;
  s.PositionType = 1;
  s.DirectionType2 = 1;
  EnvironmentForm form(EnvironmentValuesOf(s));
  const FormState& f = form.form;
  EXPECT_EQ(f.Text(kAmbient), "25.125");
  EXPECT_TRUE(f.Checked(kNatural));
  EXPECT_FALSE(f.Checked(kForced));
  EXPECT_TRUE(f.Checked(kVertical));
  EXPECT_TRUE(f.Checked(kHeightY));
  EXPECT_FALSE(f.Checked(kHeightX));
  EXPECT_TRUE(f.State(kAmbient).enabled);
  EXPECT_FALSE(f.State(kWindVelocity).enabled);
  EXPECT_FALSE(f.State(kFlowX).enabled);
  EXPECT_TRUE(f.State(kVertical).enabled);
  EXPECT_FALSE(f.State(kL1Top).enabled);  // the board stands: no top side
  EXPECT_TRUE(f.State(kHeightX).enabled);
  EXPECT_TRUE(f.State(kUpNegative).enabled);

  form.form.SetChecked(kNatural, false);
  form.form.SetChecked(kForced, true);
  form.OnControlChanged();
  EXPECT_EQ(form.Values().coolingType, 1);
  EXPECT_TRUE(f.State(kWindVelocity).enabled);
  EXPECT_TRUE(f.State(kFlowLabel).enabled);
  for (int id : {kHorizontal, kVertical, kL1Top, kHeightX, kUpPositive}) EXPECT_FALSE(f.State(id).enabled) << id;
}

TEST(EnvironmentForm, OkHandsTheValuesBackAndEstimatesTheEnclosureAgain) {
  RecordingHost host;
  Document doc;
  doc.Settings.AtmsTemp = 25;
  EnvironmentForm form(EnvironmentValuesOf(doc.Settings));
  form.form.TypeText(kAmbient, "40");
  form.form.TypeText(kWindVelocity, "2.5");
  form.form.SetChecked(kHorizontal, false);
  form.form.SetChecked(kVertical, true);
  form.form.SetChecked(kFlowX, false);
  form.form.SetChecked(kFlowY, true);
  form.OnControlChanged();
  EXPECT_EQ(doc.Settings.AtmsTemp, 25);  // a copy until OK

  ApplyEnvironmentValues(doc, form.Values());
  EXPECT_EQ(doc.Settings.AtmsTemp, 40);
  EXPECT_EQ(doc.Settings.CoolingTemp, 2.5);
  EXPECT_EQ(doc.Settings.PositionType, 1);
  EXPECT_EQ(doc.Settings.DirectionType4, 1);
  EXPECT_EQ(doc.Settings.isAtmsSet, 1);
  EXPECT_EQ(doc.CaseAirTemp, 40);  // no enclosure size: the air inside is the ambient
}

TEST(EnvironmentForm, OkRefusesAnAmbientOrAForcedWindThatDoesNotRead) {
  BoardSettings s;
  s.CoolingType = 1;
  s.CoolingTemp = 2;
  const TypedCase cases[] = {
      {kAmbient, "abc", true, kAmbient},
      {kAmbient, "", false, kAmbient},
      {kAmbient, "-10", true, 0},
      {kAmbient, "-300", true, kAmbient},
      {kAmbient, "-273.15", true, kAmbient},
      {kAmbient, "1e300", true, kAmbient},
      {kAmbient, "1e19", true, kAmbient},
      {kAmbient, "9e18", true, kAmbient},
      {kAmbient, "1000.5", true, kAmbient},
      {kAmbient, "1000", true, 0},
      {kWindVelocity, "abc", true, kWindVelocity},
      {kWindVelocity, "0", true, kWindVelocity},
      {kWindVelocity, "1e9", true, kWindVelocity},
      {kWindVelocity, "30", true, 0},
      {kWindVelocity, "abc", false, 0},
  };
  for (const TypedCase& c : cases) {
    EnvironmentForm form(EnvironmentValuesOf(s));
    form.form.TypeText(c.field, c.typed);
    form.form.SetChecked(kForced, c.switchOn);
    form.form.SetChecked(kNatural, !c.switchOn);
    const auto refused = form.CheckFields();
    EXPECT_EQ(refused ? refused->field : 0, c.refusedField) << c.typed << " in " << c.field;
  }
}
