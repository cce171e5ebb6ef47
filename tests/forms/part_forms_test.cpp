// The component dialogs' rules without windows: create, modify with its checks in
// order, copies in a row on the object's own layer, and the placement rotation.
#include <gtest/gtest.h>

#include "forms/part_forms.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/object_commands.h"
#include "model/project_file.h"
#include "tests/forms/refused_field.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

using namespace part_ids;

namespace {

class PartFormsTest : public ::testing::Test {
 protected:
  // NewPartName is where Fill takes the name from, so the first part made in a test is U1 and the
  // next one offered is U2.
  PartFormsTest() {
    AddLayerStack(doc, 4);
    doc.Settings.NewPartName = "U1";
    host.texts["$ERRALREDYUSE"] = "%s is already used";
  }

  // Makes a part as the create dialog would, from the next part's values in Settings. Create
  // returns null when it refuses, so callers assert the result first. A call also leaves one
  // commit in services and moves the offered name on, which later counts and names have to allow
  // for.
  CPartObj_Part* MakePart() {
    PartCreateForm create;
    create.Fill(doc.Settings);
    return create.Create(doc, services);
  }

  // The order of these members matters: services is initialised from doc, so doc has to be
  // declared above it, and destruction in reverse order takes services away first.
  RecordingHost host;
  Document doc;
  RecordingDialogServices services{doc};
};

}  // namespace

TEST_F(PartFormsTest, CreateTakesTheFieldsAndShowsTheNextName) {
  // A leftover in the settings that Fill must not offer, unlike the sizes and the heat, which it
  // takes from there.
  doc.Settings.NewPartPRDCT = "old model";
  PartCreateForm create;
  create.Fill(doc.Settings);
  EXPECT_EQ(create.form.Text(kName), "U1");
  EXPECT_EQ(create.form.Text(kModelNumber), "");  // always starts empty
  EXPECT_EQ(create.form.Text(kSizeX), "10");
  // The conduction model is the one chosen at the start, so heat and conductivity can be typed
  // while the circuit model's resistance is greyed.
  EXPECT_TRUE(create.form.State(kHeat).enabled);
  EXPECT_TRUE(create.form.State(kConductivity).enabled);
  EXPECT_FALSE(create.form.State(kThetaJT).enabled);

  create.form.TypeText(kSizeX, "4.5");
  create.form.TypeText(kHeat, "2");
  create.form.TypeText(kModelNumber, "LM317");
  CPartObj_Part* part = create.Create(doc, services);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetLongName(), "U1");
  EXPECT_EQ(part->GetProductId(), "LM317");
  EXPECT_EQ(part->WidthX, 4.5);
  EXPECT_EQ(part->ParameterHEAT, 2);
  EXPECT_EQ(part->OwnerLayer, doc.Layers[0].get());
  // The same form serves for the next part: Create itself moves the name field from U1 to U2.
  EXPECT_EQ(create.form.Text(kName), "U2");
  EXPECT_EQ(services.Commits(), 1);
}

// Two separate rules are at work. The heat check governs the heat field alone, while the model
// decides between the conductivity with its unit and the two resistances with their labels, so the
// resistances stay open even with the heat switched off.
TEST_F(PartFormsTest, TheEnableRuleFollowsTheCheckAndTheModel) {
  PartCreateForm create;
  create.Fill(doc.Settings);
  create.form.SetChecked(kUseHeat, false);
  // Both radios are set by hand, so the test does not depend on one being cleared when the other
  // is checked.
  create.form.SetChecked(kConductionModel, false);
  create.form.SetChecked(kCircuitModel, true);
  create.ApplyEnableRule();
  EXPECT_FALSE(create.form.State(kHeat).enabled);
  for (int id : {kConductivity, kConductivityUnit}) EXPECT_FALSE(create.form.State(id).enabled) << id;
  for (int id : {kThetaJT, kThetaJTLabel, kThetaJB, kThetaJBLabel}) EXPECT_TRUE(create.form.State(id).enabled) << id;
}

TEST_F(PartFormsTest, AConductivityOfZeroOrNoNumberIsRefusedWhicheverModelIsChosen) {
  const BuiltInTexts builtIn;
  struct Case {
    const char* text;
    const char* english;
    const char* japanese;
  };
  // Two sentences are told apart: a text that reads as zero gets the short one, while a negative
  // number or no number at all gets the one that states the range.
  const Case cases[] = {
      {"0", "Thermal conductivity: zero is invalid", "熱伝導率：ゼロは指定できません"},
      {"", "Thermal conductivity: zero is invalid", "熱伝導率：ゼロは指定できません"},  // an empty text reads as 0
      {"abc", "Thermal conductivity: Enter a number greater than zero and at most 2e+5.",
       "熱伝導率：ゼロより大きく 2e+5 以下の数値を入力してください。"},
      {"-5", "Thermal conductivity: Enter a number greater than zero and at most 2e+5.",
       "熱伝導率：ゼロより大きく 2e+5 以下の数値を入力してください。"},
  };
  for (const Case& c : cases) {
    for (int language : {1, 0}) {
      // 1 asks for the English texts and 0 for the Japanese. It is set before Create, which is
      // what hands the message to services.
      host.language = language;
      services.messages.clear();
      PartCreateForm create;
      create.Fill(doc.Settings);
      create.form.SetChecked(kConductionModel, false);
      create.form.SetChecked(kCircuitModel, true);  // the conductivity field is disabled
      create.form.TypeText(kConductivity, c.text);
      // A good size beside the bad conductivity: if Create read the fields into the settings
      // before checking them, NewPartX would become 77 instead of staying 10.
      create.form.TypeText(kSizeX, "77");
      EXPECT_EQ(create.Create(doc, services), nullptr) << c.text;
      ASSERT_EQ(services.messages.size(), 1u) << c.text;
      EXPECT_EQ(services.messages[0], language ? c.english : c.japanese);
      EXPECT_EQ(create.CheckFields()->field, kConductivity);
      EXPECT_EQ(doc.Settings.NewPartX, 10);  // nothing read
    }
  }
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 2);  // the base area and the insulation only
}

TEST_F(PartFormsTest, AFieldThatDoesNotReadIsRefusedBeforeAnythingIsMadeOrChanged) {
  const BuiltInTexts builtIn;
  const RefusedField cases[] = {
      {kSizeX, "abc", "Outline size X: Enter a number greater than zero and at most 1e+4."},
      {kSizeX, "0", "Outline size X: Enter a number greater than zero and at most 1e+4."},
      {kSizeY, "-1", "Outline size Y: Enter a number greater than zero and at most 1e+4."},
      {kSizeY, "", "Outline size Y: Enter a number greater than zero and at most 1e+4."},
      {kSizeZ, "abc", "Thickness: Enter a number greater than zero and at most 1e+4."},
      {kSizeZ, "0", "Thickness: Enter a number greater than zero and at most 1e+4."},
      {kSizeZ, "-0.5", "Thickness: Enter a number greater than zero and at most 1e+4."},
      {kHeat, "abc", "Heat source: Enter a number of watts from -1e+6 to 1e+6 (below zero, heat is taken away)."},
      {kHeat, "2e6", "Heat source: Enter a number of watts from -1e+6 to 1e+6 (below zero, heat is taken away)."},
      {kEmissivity, "abc", "Emissivity: Enter a number from 0 to 1."},
      {kEmissivity, "-0.1", "Emissivity: Enter a number from 0 to 1."},
      {kContactResistance, "-1", "Contact thermal resistance to PCB: Enter a number of K/W from zero to 1e+6."},
      {kContactResistance, "1e30", "Contact thermal resistance to PCB: Enter a number of K/W from zero to 1e+6."},
      {kAllowableTemperature, "xyz", "Allowable temperature: Enter a number."},
      {kCorrection, "", "Convection correction factor: Enter a number from 0 to 1e+2."},
      {kCorrection, "1e300", "Convection correction factor: Enter a number from 0 to 1e+2."},
      {kName, "U 9", "Part name: A name may hold no space: U 9 could be U_9."},
      {kName, "", "Part name: Enter a name: a part is found by its name."},
  };
  // The modify dialog needs a part to show. Making it first also moves the offered name to U2, so
  // the create forms below do not start with the name of this part.
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  // Counted after MakePart, so the comparison at the end of the loop catches any object made by a
  // refused Create.
  const int objects = doc.Layers[0]->GetObjectCount();
  for (const RefusedField& c : cases) {
    services.messages.clear();
    // A new form for each row, so the bad text of one row cannot be the reason the next is
    // refused.
    PartCreateForm create;
    create.Fill(doc.Settings);
    create.form.TypeText(c.field, c.text);
    EXPECT_EQ(create.Create(doc, services), nullptr) << c.text;
    ASSERT_EQ(services.messages.size(), 1u) << c.text;
    EXPECT_EQ(services.messages[0], c.message);
    EXPECT_EQ(create.CheckFields()->field, c.field);  // the field the dialog hands back

    services.messages.clear();
    PartModifyForm modify;
    modify.Show(*part, doc);
    modify.form.TypeText(c.field, c.text);
    EXPECT_FALSE(modify.Apply(doc, services)) << c.text;
    ASSERT_EQ(services.messages.size(), 1u) << c.text;
    EXPECT_EQ(services.messages[0], c.message);
    // The modify form's check takes the document because its answer depends on more than the typed
    // text: names used by other objects and the room in an enclosure count as well.
    EXPECT_EQ(modify.CheckFields(doc)->field, c.field);
  }
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), objects);
  EXPECT_EQ(part->WidthX, 10);
  EXPECT_EQ(doc.Settings.NewPartX, 10);
  // The thermal-circuit model is not chosen: its resistance is not checked, and what
  // it holds that the field refuses is not what the next part starts from.
  const double thetaBefore = doc.Settings.NewPartThetaJT;
  PartCreateForm conduction;
  conduction.Fill(doc.Settings);
  conduction.form.TypeText(kThetaJT, "abc");
  EXPECT_NE(conduction.Create(doc, services), nullptr);
  EXPECT_EQ(doc.Settings.NewPartThetaJT, thetaBefore);
}

// The thermal-circuit model's resistances: zero stopped the calculation with the
// solver's "THERMAL RESISTANCE MUST BE POSITIVE", a millionth of a microkelvin per watt
// gave temperatures below the ambient. The dialogs refuse both by the field's label.
TEST_F(PartFormsTest, ACircuitModelResistanceTheCalculationCannotTakeIsRefusedByItsLabel) {
  const BuiltInTexts builtIn;
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  // Three rows lie below the smallest resistance of 1e-6, namely 0, 1e-15 and -1, and 1e300 lies
  // above the largest. Each of the two fields is refused under its own label.
  const RefusedField cases[] = {
      {kThetaJT, "0", "\u03b8jctop: Enter a number from 1e-6 to 1e+6."},
      {kThetaJT, "1e-15", "\u03b8jctop: Enter a number from 1e-6 to 1e+6."},
      {kThetaJB, "-1", "\u03b8jb: Enter a number from 1e-6 to 1e+6."},
      {kThetaJB, "1e300", "\u03b8jb: Enter a number from 1e-6 to 1e+6."},
  };
  for (const RefusedField& c : cases) {
    services.messages.clear();
    PartModifyForm modify;
    modify.Show(*part, doc);
    // The resistances count only under the circuit model. On the conduction model the bad text
    // would not be looked at, as the end of the test above shows for the create dialog.
    modify.form.SetChecked(kConductionModel, false);
    modify.form.SetChecked(kCircuitModel, true);
    modify.ApplyEnableRule();
    modify.form.TypeText(c.field, c.text);
    EXPECT_FALSE(modify.Apply(doc, services)) << c.text;
    EXPECT_EQ(services.messages, std::vector<std::string>{c.message}) << c.text;
    // ModeHeat is 0 for conduction and 1 for the circuit model, so a refused resistance must also
    // keep the switched radios from reaching the part.
    EXPECT_EQ(part->ModeHeat, 0);
  }
  EXPECT_EQ(part->ParameterThetaJT, 1);
  EXPECT_EQ(doc.Settings.NewPartThetaJT, 1);
}

// In an enclosure with 20 mm of room above the board, a part may be 20 mm thick and no
// more, and it may not take away more heat than reaches the box: what the calculation
// would refuse is refused by the field that sets it, and the part keeps its values.
TEST_F(PartFormsTest, WhatTheEnclosureCannotHoldIsRefusedByTheFieldThatSetsIt) {
  const BuiltInTexts builtIn;
  BoardSettings& s = doc.Settings;
  s.Dialog_LayerDX = s.Dialog_LayerDY = 50;
  s.Case_Use = 1;
  s.Case_DX = s.Case_DY = 80;
  s.Case_DZ = 60;
  s.Case_BD = 2;
  s.Case_OX = s.Case_OY = 10;
  s.Case_OZ = 20;
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  const double thickness = part->WidthZ, heat = part->ParameterHEAT;
  struct Case {
    int field;
    const char* text;
    int refused;  // 0: taken
  };
  // The enclosure's limits come on top of the fields' own. A thickness of 20 just fits and 20.01
  // does not, though the field alone takes up to 1e+4. Taking away 1 W is accepted, while -1e6,
  // which is the field's own lower bound, is more than the box can give.
  const Case cases[] = {
      {kSizeZ, "20", 0},      {kSizeZ, "20.01", kSizeZ}, {kSizeZ, "50", kSizeZ},
      {kSizeX, "70", kSizeX}, {kHeat, "-1", 0},          {kHeat, "-1e6", kHeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PartModifyForm modify;
    modify.Show(*part, doc);
    // The form must pass before anything is typed, so that a refusal further down comes from this
    // row's text alone.
    EXPECT_FALSE(modify.CheckFields(doc));
    modify.form.SetChecked(kUseHeat, true);
    modify.form.TypeText(c.field, c.text);
    // CheckFields only looks. Apply is not called in this test, so rows that are taken leave the
    // part alone too, and each Show starts from the same values.
    const auto refused = modify.CheckFields(doc);
    // 0 stands for no refusal in the table, which works as long as no field in it has the id 0.
    EXPECT_EQ(refused ? refused->field : 0, c.refused);
    if (!refused) continue;
    const std::string said = refused->message.Text();
    // With position 0, rfind can match only at the very start, so a result of 0 means that the
    // sentence begins with the label; otherwise it gives npos.
    EXPECT_EQ(said.rfind(c.field == kSizeZ  ? "Thickness: "
                         : c.field == kHeat ? "Heat source: "
                                            : "Outline size X: ",
                         0),
              0u)
        << said;
    EXPECT_EQ(part->WidthZ, thickness);
    EXPECT_EQ(part->ParameterHEAT, heat);
  }
  EXPECT_EQ(part->ParameterUSEHEAT, 1);
}

TEST_F(PartFormsTest, ApplyChecksInOrderAndChangesNothingWhenOneFails) {
  const BuiltInTexts builtIn;
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  // The long and the short name differ on purpose, so a clash with either one can be tested by
  // itself.
  AddObject(doc, 0, "BEER", "IVH.1", 0, 0, 1, 1).ShortName = "IVH";
  // One form goes through all the rows, so each row has to type the name and the conductivity
  // again: a refused text stays in its field. It also shows that a refusal does not keep a later
  // Apply from working.
  PartModifyForm modify;
  modify.Show(*part, doc);
  EXPECT_EQ(modify.form.Text(kName), "U1");

  struct Case {
    const char* name;
    const char* conductivity;
    const char* message;  // empty: applied
  };
  const Case cases[] = {
      {"U 1", "0", "Thermal conductivity: zero is invalid"},  // the conductivity comes first
      {"IVH", "0", "Thermal conductivity: zero is invalid"},
      {"U 1", "5", "Part name: A name may hold no space: U 1 could be U_1."},  // then the blank
      {"IVH", "5", "Part name: IVH is already used"},                          // then another object's short name
      {"IVH.1", "5", "Part name: IVH.1 is already used"},                      // or long name
      {"U1", "5", ""},                                                         // its own name is fine
      {"U\t2", "6", ""},                                                       // a tab is no blank
  };
  for (const Case& c : cases) {
    services.messages.clear();
    modify.form.TypeText(kName, c.name);
    modify.form.TypeText(kConductivity, c.conductivity);
    modify.form.TypeText(kSizeY, "3");
    const bool applied = modify.Apply(doc, services);
    // An empty message has the terminating zero as its first character, so this expects Apply to
    // succeed for exactly the rows without a message.
    EXPECT_EQ(applied, *c.message == 0) << c.name;
    if (applied) {
      EXPECT_TRUE(services.messages.empty()) << c.name;
      // Apply writes the typed name as both the long and the short name.
      EXPECT_EQ(part->GetLongName(), c.name);
      EXPECT_EQ(part->GetShortName(), c.name);
      EXPECT_EQ(part->WidthY, 3);
    } else {
      ASSERT_EQ(services.messages.size(), 1u) << c.name;
      EXPECT_EQ(services.messages[0], c.message);
      EXPECT_NE(part->GetLongName(), c.name);
      // In this table a conductivity starting with 0 is the zero one, which is refused ahead of
      // the name; in the other refused rows the name is at fault.
      EXPECT_EQ(modify.CheckFields(doc)->field, *c.conductivity == '0' ? kConductivity : kName) << c.name;
    }
  }
  // Left by the last row, the one that typed 6.
  EXPECT_EQ(part->ParameterCAP, 6);
}

TEST_F(PartFormsTest, AppliedValuesBecomeTheNextPartsValues) {
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  PartModifyForm modify;
  modify.Show(*part, doc);
  modify.form.TypeText(kSizeX, "7");
  modify.form.TypeText(kHeat, "0.25");
  modify.form.SetChecked(kConductionModel, false);
  modify.form.SetChecked(kCircuitModel, true);
  modify.form.TypeText(kModelNumber, "X9");
  ASSERT_TRUE(modify.Apply(doc, services));
  EXPECT_EQ(part->ModeHeat, 1);
  // Counted by the text of the commit and not with Commits(), because MakePart has already
  // committed once.
  EXPECT_EQ(services.Count("commit Objects|ObjectValues"), 1);

  PartCreateForm create;
  create.Fill(doc.Settings);
  EXPECT_EQ(create.form.Text(kName), "U2");       // the create dialog's own name
  EXPECT_EQ(create.form.Text(kModelNumber), "");  // and an empty model number
  EXPECT_EQ(create.form.Text(kSizeX), "7");
  EXPECT_EQ(create.form.Text(kHeat), "0.25");
  EXPECT_TRUE(create.form.Checked(kCircuitModel));
}

// Every value the dialog shows goes back unchanged: an Apply without edits leaves each
// member bit-identical and the project as it was (the next part's values too), and
// another part given them all takes all of them and offers them to the next part.
TEST_F(PartFormsTest, ApplyWithoutEditsKeepsEveryValueAndOffersItNext) {
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  part->SetNames("Q7", "Q7");
  part->SetProductId("TO-220 x");
  // These values have more digits than a short field text holds. 0.1 + 0.2, for instance, is
  // stored as 0.30000000000000004; shown as 0.3 and read back, it would fail the exact comparison
  // below.
  part->WidthX = 0.1 + 0.2;
  part->WidthY = 2.0 / 3;
  part->WidthZ = 1e-3 / 7;
  part->ParameterHEAT = -0.123456789012345;
  part->ParameterCAP = 1.0 / 3;
  part->ParameterRADRAT = 0.87654321;
  part->ParameterSTSNTK = 3.14159265358979;
  part->ParameterLIMITT = 85.00000000001;
  part->ParameterHOSEI = 1.0000001;
  part->ParameterThetaJT = 2.0 / 7;
  part->ParameterThetaJB = 9.87654321;
  // In the create dialog this pair of settings greys the heat and the conductivity fields. Their
  // values must still come through an Apply unchanged.
  part->ParameterUSEHEAT = 0;
  part->ModeHeat = 1;
  // Puts thirteen members in one vector so that a single exact comparison covers them. The
  // settings listed at the end of the test have to follow the same order, from WidthX with
  // NewPartX to ModeHeat with NewPartModeHeat.
  const auto values = [](const CPartObj_Part& p) {
    return std::vector<double>{p.WidthX,          p.WidthY,           p.WidthZ,           p.ParameterHEAT,
                               p.ParameterCAP,    p.ParameterRADRAT,  p.ParameterSTSNTK,  p.ParameterLIMITT,
                               p.ParameterHOSEI,  p.ParameterThetaJT, p.ParameterThetaJB, double(p.ParameterUSEHEAT),
                               double(p.ModeHeat)};
  };
  const std::vector<double> before = values(*part);

  // Taken after the members are set by hand, so any difference later on comes from Apply. It
  // covers the settings for the next part as well as the part.
  const std::string project = ProjectText(doc);
  PartModifyForm modify;
  modify.Show(*part, doc);
  ASSERT_TRUE(modify.Apply(doc, services));
  EXPECT_EQ(values(*part), before);
  EXPECT_EQ(part->GetLongName(), "Q7");
  EXPECT_EQ(part->GetProductId(), "TO-220 x");
  EXPECT_EQ(ProjectText(doc), project);

  CPartObj_Part* other = MakePart();
  ASSERT_NE(other, nullptr);
  // The first part has no value of 7, and the two switches below get the opposite of its own, so a
  // member that the second Apply fails to write shows up in the comparison.
  for (double* value : {&other->WidthX, &other->WidthY, &other->WidthZ, &other->ParameterHEAT, &other->ParameterCAP,
                        &other->ParameterRADRAT, &other->ParameterSTSNTK, &other->ParameterLIMITT,
                        &other->ParameterHOSEI, &other->ParameterThetaJT, &other->ParameterThetaJB})
    *value = 7;
  other->ParameterUSEHEAT = 1;
  other->ModeHeat = 0;
  modify.Show(*part, doc);
  PartModifyForm second;
  second.Show(*other, doc);
  // Only the fields are replaced: second still refers to the object given to its Show, so Apply
  // writes to other. The exact values have to travel with the fields, since rounded texts alone
  // would not match before.
  second.form = modify.form;  // the first part's fields typed into the second's dialog
  // Q7 still belongs to the first part and would be refused as already used.
  second.form.TypeText(kName, "Q8");
  ASSERT_TRUE(second.Apply(doc, services));
  EXPECT_EQ(values(*other), before);
  EXPECT_EQ(other->GetProductId(), "TO-220 x");
  EXPECT_EQ(other->GetShortName(), "Q8");
  const BoardSettings& s = doc.Settings;
  EXPECT_EQ((std::vector<double>{s.NewPartX, s.NewPartY, s.NewPartZ, s.NewPartW, s.NewPartR, s.NewPartRADRAT,
                                 s.NewPartSTSNTK, s.NewPartLIMITT, s.NewPartHOSEI, s.NewPartThetaJT, s.NewPartThetaJB,
                                 double(s.NewPartUSEHEAT), double(s.NewPartModeHeat)}),
            before);
}

// The dialog stays open while its part is deleted, so it has to look the part up in the document
// each time instead of holding on to it. When the lookup finds nothing, Apply returns false, its
// button is greyed and the typed R5 is cleared.
TEST_F(PartFormsTest, AModifyDialogWhosePartIsGoneHasNoObject) {
  CPartObj_Part* part = MakePart();
  ASSERT_NE(part, nullptr);
  PartModifyForm modify;
  modify.Show(*part, doc);
  part->SetSelect(1);
  // From here on part must not be dereferenced; the form is asked through Part(doc) instead.
  ASSERT_EQ(DeleteSelectedObjects(doc).changed, 1);
  modify.form.TypeText(kName, "R5");
  EXPECT_FALSE(modify.Apply(doc, services));  // nothing to touch, no crash
  EXPECT_EQ(modify.Part(doc), nullptr);
  EXPECT_FALSE(modify.form.State(kApply).enabled);
  EXPECT_EQ(modify.form.Text(kName), "");
}

TEST_F(PartFormsTest, CopiesGoInARowOnTheObjectsOwnLayer) {
  // R1 lies on the last layer, W on the first, and the second is current. A copy put on the
  // current layer instead of its original's would therefore be noticed.
  CPartObj& r1 = AddObject(doc, 3, "PART", "R1", 10, 0, 2, 1);
  CPartObj& w = AddObject(doc, 0, "HAISENBOX", "W", 0, 0, 1, 1);
  r1.SetSelect(1);
  w.SetSelect(1);
  doc.Settings.CurLayer = 1;  // a middle layer is current
  PartCopyForm copy(doc);
  copy.Fill();
  EXPECT_TRUE(copy.form.State(copy_ids::kCount).enabled);
  copy.form.TypeText(copy_ids::kDistanceX, "5");
  copy.form.TypeText(copy_ids::kCount, "3");
  // Preview switches on the preview flag in the document, and Ok has to clear it again once the
  // copies are made.
  copy.Preview(services);
  EXPECT_EQ(doc.CopyPreview, 1);
  copy.Ok(services);
  EXPECT_EQ(doc.CopyPreview, 0);
  std::vector<std::pair<std::string, double>> onLast;
  for (const auto& object : doc.Layers[3]->Objects)
    if (object->HasTag(tags::kPart)) onLast.emplace_back(object->LongName, object->PositionX);
  // Copy number n stands at 10 + 5n and carries n in brackets. The vector keeps the layer's own
  // order, so the copies must also come after their original.
  const std::vector<std::pair<std::string, double>> expected = {
      {"R1", 10}, {"R1[1]", 15}, {"R1[2]", 20}, {"R1[3]", 25}};
  EXPECT_EQ(onLast, expected);
  // The base area, the insulation and W make three, and the three copies of W make six.
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 3 + 3);  // the area's copies stay on L1
  for (const auto& object : doc.Layers[1]->Objects) EXPECT_FALSE(object->HasTag(tags::kPart));

  // Translation only moves what is selected and ignores the count.
  copy.form.SetChecked(copy_ids::kMoveOnly, true);
  copy.ApplyEnableRule();
  EXPECT_FALSE(copy.form.State(copy_ids::kCount).enabled);
  // Leaves R1 as the one selected object, so the move cannot take W or the copies along.
  ClearAllSelections(doc);
  r1.SetSelect(1);
  copy.Ok(services);
  // Moved from 10 to 15, where R1[1] already lies: a move is not stopped by a part in its way.
  EXPECT_EQ(r1.PositionX, 15);
  int parts = 0;
  for (const auto& object : doc.Layers[3]->Objects) parts += object->HasTag(tags::kPart);
  // The count field still holds 3, yet no part is added to the four.
  EXPECT_EQ(parts, 4);

  // A count far beyond reason is bounded, a negative one makes nothing.
  copy.form.TypeText(copy_ids::kCount, "1000000000");
  // Read limits the count itself while passing it to the document, so a preview has a usable
  // number: 1000000000 becomes kMaxCopies and -4 becomes 0. Preview and Ok refuse such counts with
  // a message, as the next test shows.
  copy.Read();
  EXPECT_EQ(doc.CopyPreviewCount, kMaxCopies);
  copy.form.TypeText(copy_ids::kCount, "-4");
  copy.Read();
  EXPECT_EQ(doc.CopyPreviewCount, 0);
}

TEST_F(PartFormsTest, CopyRefusesADistanceOrCountThatCannotBeUsedAndMakesNothing) {
  const BuiltInTexts builtIn;
  CPartObj& r1 = AddObject(doc, 3, "PART", "R1", 10, 0, 2, 1);
  r1.SetSelect(1);
  const RefusedField cases[] = {
      {copy_ids::kDistanceX, "abc", "Distance X: Enter a number from -1e+6 to 1e+6."},
      {copy_ids::kDistanceY, "", "Distance Y: Enter a number from -1e+6 to 1e+6."},
      {copy_ids::kDistanceY, "1e300", "Distance Y: Enter a number from -1e+6 to 1e+6."},
      {copy_ids::kCount, "99999", "Number of copies: Enter a whole number from 1 to 1000."},
      {copy_ids::kCount, "0", "Number of copies: Enter a whole number from 1 to 1000."},
      {copy_ids::kCount, "2.5", "Number of copies: Enter a whole number from 1 to 1000."},
      // The dialog as it opens: a copy on its original.
      {copy_ids::kDistanceX, "0",
       "Distance: A copy at no distance would lie on its original: enter a distance in X or Y, or tick Translation "
       "only."},
  };
  const int objects = doc.Layers[3]->GetObjectCount();
  for (const RefusedField& c : cases) {
    PartCopyForm copy(doc);
    copy.Fill();
    // Typed first so that the rows about Y or the count do not fail for having no distance; the
    // rows about X overwrite it.
    copy.form.TypeText(copy_ids::kDistanceX, "5");
    copy.form.TypeText(c.field, c.text);
    services.messages.clear();
    EXPECT_FALSE(copy.Preview(services)) << c.text;
    EXPECT_FALSE(copy.Ok(services)) << c.text;
    // Preview and Ok each report the refusal, so a row gives two messages, and the one compared
    // below is from Ok.
    ASSERT_EQ(services.messages.size(), 2u) << c.text;
    EXPECT_EQ(services.messages[1], c.message);
    // The row with no distance is labelled with Distance for both directions, but the field handed
    // back is still the one for X.
    EXPECT_EQ(copy.CheckFields()->field, c.field);
  }
  EXPECT_EQ(doc.Layers[3]->GetObjectCount(), objects);
  EXPECT_EQ(r1.PositionX, 10);
  PartCopyForm move(doc);  // moving only: the count is not read
  move.Fill();
  move.form.SetChecked(copy_ids::kMoveOnly, true);
  move.ApplyEnableRule();
  move.form.TypeText(copy_ids::kDistanceX, "5");
  move.form.TypeText(copy_ids::kCount, "abc");
  EXPECT_TRUE(move.Ok(services));
  EXPECT_EQ(r1.PositionX, 15);
}

// The radios have consecutive ids, so the id of the checked one minus kQuarter0 is the number of
// quarter turns: kQuarter0 + 2 reads as 2.
TEST(RotationForm, TheCheckedRadioIsTheNumberOfQuarterTurns) {
  RotationForm rotation(0);
  EXPECT_TRUE(rotation.form.Checked(rotation_ids::kQuarter0));
  EXPECT_EQ(rotation.QuarterTurns(), 0);
  rotation.form.SetChecked(rotation_ids::kQuarter0, false);
  rotation.form.SetChecked(rotation_ids::kQuarter0 + 2, true);
  EXPECT_EQ(rotation.QuarterTurns(), 2);
  // A number beyond the four radios still checks one of them: 7 quarter turns come back as 3, the
  // same rotation, because four make a full turn.
  EXPECT_EQ(RotationForm(7).QuarterTurns(), 3);
}
