// The heat-sink dialog's rules without a window: what the fields show for each type and
// side, the gap between fins, which edits reach the sink when, the contact rows and the
// cells edited in place, Create from the new-heat-sink values, and a sink that goes
// away while the dialog shows it.
#include <gtest/gtest.h>

#include "forms/heat_sink_form.h"
#include "model/document.h"
#include "model/obj_cooling.h"
#include "model/object_commands.h"
#include "model/project_file.h"
#include "tests/forms/refused_field.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

using namespace heat_sink_ids;

namespace {

class HeatSinkFormTest : public ::testing::Test {
 protected:
  HeatSinkFormTest() {
    AddLayerStack(doc, 2);
    doc.Settings.CurLayer = 0;
    doc.Settings.NewCoolName = "HS1";
    host.texts = {{"$PCB", "PCB"}, {"$0010", "Yes"}, {"$0014", "No"}, {"$0069", "Contact"}, {"$0101", "Non-contact"}};
  }

  CPartObj_Cool& Sink(int layer, double z, double wz) {
    auto& sink = static_cast<CPartObj_Cool&>(AddObject(doc, layer, "COOL", "HS", 0, 0, 10, 10, z, wz));
    return sink;
  }

  void Show(CPartObj_Cool& sink) {
    form.SetCurrent(&sink);
    form.Fill(doc);
    form.UpdateContactList(doc);
  }

  RecordingHost host;
  Document doc;
  RecordingDialogServices services{doc};
  HeatSinkForm form;
};

}  // namespace

TEST(HeatSinkGap, FinsShareTheWidthAcrossTheFlowAndOneFinHasNoGap) {
  struct Case {
    double across, finWidth;
    int fins;
    const char* gap;
  };
  for (const Case& c : {Case{30, 2, 5, "5"}, Case{20, 2, 5, "2.5"}, Case{20, 2, 1, ""}, Case{20, 2, 0, ""}}) {
    EXPECT_EQ(GapWidthText(c.across, c.finWidth, c.fins), c.gap) << c.across << " " << c.fins;
  }
}

TEST_F(HeatSinkFormTest, TheGapFieldFollowsTheFlowDirectionAndTheFinFields) {
  doc.Settings.NewCoolType = 2;
  doc.Settings.NewCoolX = 30;
  doc.Settings.NewCoolY = 20;
  doc.Settings.NewCoolFinN = 5;
  doc.Settings.NewCoolFinD = 2;
  doc.Settings.NewCoolDirection = 1;  // flow along y: the fins stand across x
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kGapWidth), "5");
  form.form.SetChecked(kFlowY, false);
  form.form.SetChecked(kFlowX, true);
  form.OnFieldChanged(doc);
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kGapWidth), "2.5");
  EXPECT_EQ(doc.Settings.NewCoolDirection, 0);
  form.form.TypeText(kFinCount, "1");
  form.OnFieldChanged(doc);
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kGapWidth), "");
  EXPECT_EQ(doc.Settings.NewCoolFinN, 1);
}

TEST_F(HeatSinkFormTest, HeightAndDistanceShownOnEachSideAndType) {
  doc.Settings.Case_OZ = 40;
  doc.Settings.Case_DZ = 60;
  doc.Settings.Case_BD = 2;  // the enclosure's floor at 40 - 60 + 4 = -16
  const double face = doc.Layers[1]->PositionZmax - doc.Layers[1]->WidthHaisenZ;

  CPartObj_Cool& top = Sink(0, 2, 1.5);
  top.AutoTIM = 0;
  top.CoolType = 2;
  top.FinH = 8;
  form.SetCurrent(&top);
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kSizeZ), "9.5");
  EXPECT_EQ(form.form.Text(kDistance), "2");
  EXPECT_EQ(form.form.Text(kBaseThickness), "1.5");
  top.CoolType = 3;
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kSizeZ), "38");  // up to the enclosure's top
  EXPECT_FALSE(form.form.State(kSizeZ).enabled);

  CPartObj_Cool& bottom = Sink(1, face - 3 - 2, 2);  // hangs 3 mm below the board
  form.SetCurrent(&bottom);
  form.Fill(doc);
  EXPECT_DOUBLE_EQ(form.form.Real(kDistance), 3);
  EXPECT_EQ(form.form.Text(kSizeZ), "2");
  bottom.CoolType = 3;
  form.Fill(doc);
  EXPECT_DOUBLE_EQ(form.form.Real(kSizeZ), 2 + (face - 5) + 16);  // down to the enclosure's floor

  // Without a current sink: the new values by type, the distance 0.
  form.SetCurrent(nullptr);
  doc.Settings.NewCoolType = 2;
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kSizeZ), "11");
  EXPECT_EQ(form.form.Text(kBaseThickness), "1");
  EXPECT_EQ(form.form.Text(kDistance), "0");
  doc.Settings.NewCoolType = 3;
  form.Fill(doc);
  EXPECT_EQ(form.form.Text(kSizeZ), "40");
  doc.Settings.CurLayer = 1;
  form.Fill(doc);
  EXPECT_DOUBLE_EQ(form.form.Real(kSizeZ), face + 16);
}

TEST_F(HeatSinkFormTest, ReadingMovesTheSinkByTheDistanceAndSplitsTheFinHeight) {
  const double face = doc.Layers[1]->PositionZmax - doc.Layers[1]->WidthHaisenZ;
  CPartObj_Cool& bottom = Sink(1, face - 2, 2);
  bottom.AutoTIM = 0;
  bottom.CoolType = 2;
  bottom.FinH = 5;
  Show(bottom);
  form.form.TypeText(kDistance, "1");
  form.form.TypeText(kSizeZ, "12");
  form.form.TypeText(kBaseThickness, "3");
  form.Apply(doc, services);
  // The position is taken with the base the sink had before this reading.
  EXPECT_DOUBLE_EQ(bottom.PositionZ, face - 1 - 2);
  EXPECT_DOUBLE_EQ(bottom.WidthZ, 3);
  EXPECT_DOUBLE_EQ(bottom.FinH, 9);
  form.Apply(doc, services);  // the next reading settles it
  EXPECT_DOUBLE_EQ(bottom.PositionZ, face - 1 - 3);
  EXPECT_EQ(services.Commits(), 2);
}

TEST_F(HeatSinkFormTest, CancelKeepsWhatChangeHandlersReadAndRegistersItOnce) {
  CPartObj_Cool& sink = Sink(0, 0, 1);
  sink.CoolType = 2;
  Show(sink);
  form.form.TypeText(kFinCount, "8");
  form.OnFieldChanged(doc);
  EXPECT_EQ(sink.FinN, 8);
  EXPECT_EQ(services.Commits(), 0);  // not while typing
  form.Cancel(services);
  EXPECT_EQ(sink.FinN, 8);
  EXPECT_EQ(services.Commits(), 1);
  form.Cancel(services);
  EXPECT_EQ(services.Commits(), 1);  // nothing new to register
}

TEST_F(HeatSinkFormTest, AutoContactPlacesTheSinkAndTheBoardRowFollows) {
  CPartObj_Cool& sink = Sink(0, 2, 1);
  sink.AutoTIM = 0;
  Show(sink);
  EXPECT_EQ(form.form.Text(kDistance), "2");
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].cells[kContactName], "PCB");
  EXPECT_EQ(form.Rows()[0].cells[kContactState], "Non-contact");
  EXPECT_TRUE(form.Rows()[0].editable[kContactTim]);  // the gap takes a TIM
  EXPECT_TRUE(form.form.State(kPickPart).enabled);

  form.form.SetChecked(kAutoContact, true);
  form.AutoContact(doc, services);
  EXPECT_DOUBLE_EQ(sink.PositionZ, 0);
  EXPECT_EQ(form.form.Text(kDistance), "0");
  EXPECT_EQ(form.Rows()[0].cells[kContactState], "Contact");
  EXPECT_FALSE(form.form.State(kPickPart).enabled);
  EXPECT_FALSE(form.form.State(kDistance).enabled);
}

// A distance from the board typed by hand that is no number or below zero would put the
// sink into the board: Apply refuses it and, typed, it leaves the sink where it was.
TEST_F(HeatSinkFormTest, ADistanceFromTheBoardBelowZeroIsRefusedAndNeverTaken) {
  const BuiltInTexts builtIn;
  CPartObj_Cool& sink = Sink(0, 2, 1);
  sink.AutoTIM = 0;
  for (const char* typed : {"abc", "-1", "", "1e300"}) {
    SCOPED_TRACE(typed);
    Show(sink);
    form.form.TypeText(kDistance, typed);
    form.OnFieldChanged(doc);
    EXPECT_DOUBLE_EQ(sink.PositionZ, 2);
    services.messages.clear();
    EXPECT_FALSE(form.Apply(doc, services));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "Distance from PCB: Enter a number from zero to 1e+6.");
    EXPECT_EQ(form.CheckFields()->field, kDistance);
    EXPECT_DOUBLE_EQ(sink.PositionZ, 2);
  }
  form.form.TypeText(kDistance, "0.5");
  EXPECT_TRUE(form.Apply(doc, services));
  EXPECT_DOUBLE_EQ(sink.PositionZ, 0.5);
}

TEST_F(HeatSinkFormTest, ContactCellsTakeTimAndNumbersWhereTheCalculationUsesThem) {
  AddObject(doc, 0, "PART", "U1", 2, 2, 4, 4, 0, 1);
  AddObject(doc, 0, "PART", "U2", 40, 40, 4, 4, 0, 1);  // not under the sink
  host.texts["$CONTACTONPARTS"] = "On parts";
  CPartObj_Cool& sink = Sink(0, 1.5, 1);
  sink.AutoTIM = 0;  // a gap to U1 and to the board
  Show(sink);
  ASSERT_EQ(form.Rows().size(), 2u);
  EXPECT_EQ(form.Rows()[1].cells[kContactName], "U1");
  const int u1 = form.Rows()[1].entry;

  EXPECT_TRUE(form.CommitCell(doc, services, 1, kContactTim, "Yes"));
  EXPECT_EQ(sink.objTIM[u1], 1);
  EXPECT_EQ(form.Rows()[1].cells[kContactTim], "Yes");
  EXPECT_TRUE(form.CommitCell(doc, services, 1, kContactTim, "No"));
  EXPECT_EQ(sink.objTIM[u1], 0);
  EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactTim, "maybe"));
  EXPECT_EQ(sink.objTIM[u1], 0);
  // Without its TIM the gap joins nothing: neither number is used, nor taken.
  EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactTimConductivity, "3.5"));
  EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactResistance, "0.25"));
  EXPECT_DOUBLE_EQ(sink.objCap[u1], 5);
  EXPECT_TRUE(form.CommitCell(doc, services, 1, kContactTim, "Yes"));
  EXPECT_TRUE(form.CommitCell(doc, services, 1, kContactTimConductivity, "3.5"));
  EXPECT_TRUE(form.CommitCell(doc, services, 1, kContactResistance, "0.25"));
  // What the calculation cannot take is refused by the column's title; the cell shows
  // the value it had.
  {
    const BuiltInTexts builtIn;
    services.messages.clear();
    EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactResistance, "x"));
    EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactResistance, "-1"));
    EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactTimConductivity, "0"));
    EXPECT_EQ(services.messages, (std::vector<std::string>{
                                     "Contact thermal resistance: Enter a number of K/W from zero to 1e+6.",
                                     "Contact thermal resistance: Enter a number of K/W from zero to 1e+6.",
                                     "TIM Thermal conductivity: Enter a number greater than zero and at most 2e+5.",
                                 }));
  }
  EXPECT_DOUBLE_EQ(sink.objCap[u1], 3.5);
  EXPECT_DOUBLE_EQ(sink.objR[u1], 0.25);
  EXPECT_EQ(form.Rows()[1].cells[kContactTimConductivity], "3.5");
  EXPECT_EQ(form.Rows()[1].cells[kContactResistance], "0.25");
  EXPECT_EQ(services.Commits(), 5);

  // The sink now rests on U1 through its TIM: the board's row is used for nothing.
  const std::vector<int> timBefore = sink.objTIM;
  EXPECT_EQ(form.Rows()[0].cells[kContactTim], "On parts");
  EXPECT_FALSE(form.CommitCell(doc, services, 0, kContactTim, "Yes"));
  EXPECT_FALSE(form.CommitCell(doc, services, 1, kContactName, "renamed"));  // not an editable column
  EXPECT_FALSE(form.CommitCell(doc, services, 5, kContactTim, "Yes"));
  EXPECT_EQ(sink.objTIM, timBefore);
  EXPECT_EQ(sink.objName[u1], "U1");
}

// Every row offers the cells whose values the calculation uses and says of the others
// why not: a TIM needs a gap, its conductivity a TIM, a component's resistance a contact
// that is made, and the board's values nothing once the sink rests on components.
TEST_F(HeatSinkFormTest, EachRowOffersWhatTheCalculationUsesOfItsContact) {
  struct Row {
    const char* name;
    const char* state;
    const char* tim;
    const char* conductivity;
    const char* resistance;
    const char* editable;  // of TIM, conductivity, resistance: the letter, or '-'
  };
  struct Case {
    const char* what;
    int autoContact;
    double sinkZ;    // where the sink is put (auto-contact places it anew)
    double partTop;  // of U1, under the sink; 0 for none
    int partTim;     // U1's TIM as the list holds it before
    std::vector<Row> rows;
  };
  const char* onParts = "Unused: on parts";
  const Case cases[] = {
      {"on the board", 1, 0, 0, 0, {{"PCB", "Contact", "None: no gap", "Not used", "5", "--R"}}},
      {"raised over the board", 0, 2, 0, 0, {{"PCB", "Non-contact", "No", "Not used", "5", "T-R"}}},
      {"resting on U1",
       1,
       0,
       1,
       0,
       {{"PCB", "Non-contact", onParts, "Not used", "Not used", "---"},
        {"U1", "Contact", "None: no gap", "Not used", "5", "--R"}}},
      {"a TIM kept where the sink touches",
       0,
       1,
       1,
       1,
       {{"PCB", "Non-contact", onParts, "Not used", "Not used", "---"},
        {"U1", "Contact", "None: no gap", "Not used", "5", "--R"}}},
      {"raised over U1",
       0,
       1.5,
       1,
       0,
       {{"PCB", "Non-contact", "No", "Not used", "5", "T-R"},
        {"U1", "Non-contact", "No", "Not used", "Not used", "T--"}}},
      {"raised over U1 with a TIM",
       0,
       1.5,
       1,
       1,
       {{"PCB", "Non-contact", onParts, "Not used", "Not used", "---"}, {"U1", "Non-contact", "Yes", "5", "5", "TCR"}}},
      {"reaching into U1",
       0,
       0.5,
       1,
       0,
       {{"PCB", "Non-contact", onParts, "Not used", "Not used", "---"},
        {"U1", "Interact", "None: no gap", "Not used", "5", "--R"}}},
  };
  host.texts["$INTERRCT"] = "Interact";
  host.texts["$TIMNOGAP"] = "None: no gap";
  host.texts["$CONTACTVALUEUNUSED"] = "Not used";
  host.texts["$CONTACTONPARTS"] = onParts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.Layers[0]->Objects.resize(2);  // the base wiring area and insulation only
    if (c.partTop > 0) AddObject(doc, 0, "PART", "U1", 2, 2, 4, 4, 0, c.partTop);
    CPartObj_Cool& sink = Sink(0, c.sinkZ, 1);
    sink.AutoTIM = c.autoContact;
    sink.objName = {"PCB", "U1"};
    sink.objState = {kContactGap, c.autoContact ? kContactTouching : kContactGap};
    sink.objTIM = {0, c.partTim};
    sink.objCap = {5, 5};
    sink.objMAT = {-1, 1};
    sink.objR = {5, 5};
    Show(sink);
    ASSERT_EQ(form.Rows().size(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      const ContactRow& row = form.Rows()[r];
      const Row& want = c.rows[r];
      EXPECT_EQ(row.cells[kContactName], want.name);
      EXPECT_EQ(row.cells[kContactState], want.state) << want.name;
      EXPECT_EQ(row.cells[kContactTim], want.tim) << want.name;
      EXPECT_EQ(row.cells[kContactTimConductivity], want.conductivity) << want.name;
      EXPECT_EQ(row.cells[kContactResistance], want.resistance) << want.name;
      std::string editable;
      for (const auto& [column, letter] :
           {std::pair{kContactTim, 'T'}, {kContactTimConductivity, 'C'}, {kContactResistance, 'R'}})
        editable += row.editable[column] ? letter : '-';
      EXPECT_EQ(editable, want.editable) << want.name;
      EXPECT_FALSE(row.editable[kContactName] || row.editable[kContactState]) << want.name;
      // A cell the calculation does not use takes nothing.
      if (!row.editable[kContactTim]) {
        const int tim = sink.objTIM[row.entry];
        EXPECT_FALSE(form.CommitCell(doc, services, static_cast<int>(r), kContactTim, tim ? "No" : "Yes"));
        EXPECT_EQ(sink.objTIM[row.entry], tim);
      }
    }
  }
}

// With auto-contact a component's TIM follows its state when the state changes (a gap
// gets one, a contact none), and the user's choice for the state it keeps stays: it no
// longer snaps back when the list is built again.
TEST_F(HeatSinkFormTest, AutoContactKeepsTheTimChosenForAGapUntilTheStateChanges) {
  CPartObj& tall = AddObject(doc, 0, "PART", "U1", 0, 0, 4, 4, 0, 2);
  AddObject(doc, 0, "PART", "U2", 5, 5, 4, 4, 0, 1);
  CPartObj_Cool& sink = Sink(0, 0, 1);
  ASSERT_EQ(sink.AutoTIM, 1);
  Show(sink);
  ASSERT_DOUBLE_EQ(sink.PositionZ, 2);  // rests on U1, 1 mm over U2
  ASSERT_EQ(form.Rows().size(), 3u);
  const ContactRow u2 = form.Rows()[2];
  ASSERT_EQ(u2.cells[kContactName], "U2");
  EXPECT_EQ(sink.objTIM[u2.entry], 1);  // a gap gets a TIM of itself

  EXPECT_TRUE(form.CommitCell(doc, services, 2, kContactTim, "No"));
  for (int again = 0; again < 2; ++again) {  // the list built again, then Apply
    if (again) EXPECT_TRUE(form.Apply(doc, services));
    else form.UpdateContactList(doc);
    EXPECT_EQ(sink.objTIM[u2.entry], 0);
    EXPECT_EQ(form.Rows()[2].cells[kContactTim], "No");
  }
  EXPECT_TRUE(form.CommitCell(doc, services, 2, kContactTim, "Yes"));
  form.UpdateContactList(doc);
  EXPECT_EQ(sink.objTIM[u2.entry], 1);
  EXPECT_TRUE(form.CommitCell(doc, services, 2, kContactTim, "No"));

  // U1 made as low as U2: the sink rests on both, neither takes a TIM.
  tall.WidthZ = 1;
  form.UpdateContactList(doc);
  EXPECT_EQ(form.Rows()[2].cells[kContactState], "Contact");
  EXPECT_EQ(sink.objTIM[u2.entry], 0);
  // Tall again: U2's gap is a new one and gets its TIM.
  tall.WidthZ = 2;
  form.UpdateContactList(doc);
  EXPECT_EQ(form.Rows()[2].cells[kContactState], "Non-contact");
  EXPECT_EQ(sink.objTIM[u2.entry], 1);
}

// The Heat sink button opens the sink selected on the current layer; with none selected
// there it offers the next sink's values.
TEST_F(HeatSinkFormTest, TheButtonOpensTheSelectedSinkOfTheCurrentLayer) {
  CPartObj_Cool& first = Sink(0, 0, 1);
  CPartObj_Cool& second = Sink(0, 0, 1);
  CPartObj_Cool& below = Sink(1, 0, 1);
  EXPECT_EQ(SinkToOpen(doc, nullptr), nullptr);
  below.isSelect = 1;
  EXPECT_EQ(SinkToOpen(doc, nullptr), nullptr);  // not on the current layer
  second.isSelect = 1;
  EXPECT_EQ(SinkToOpen(doc, nullptr), &second);
  first.isSelect = 1;
  EXPECT_EQ(SinkToOpen(doc, nullptr), &first);
  EXPECT_EQ(SinkToOpen(doc, &second), &second);  // the one shown, of those selected
  doc.Settings.CurLayer = 1;
  EXPECT_EQ(SinkToOpen(doc, &second), &below);
  doc.Settings.CurLayer = 5;
  EXPECT_EQ(SinkToOpen(doc, &second), nullptr);
}

TEST_F(HeatSinkFormTest, TheEnableRuleFollowsTypeCoolingAndChecks) {
  form.Fill(doc);
  EXPECT_TRUE(form.form.State(kCreate).enabled);
  for (int id : {kApply, kPreview, kOk, kPickPart}) EXPECT_FALSE(form.form.State(id).enabled) << id;
  EXPECT_FALSE(form.form.State(kTypeEnclosure).enabled);  // no enclosure considered
  EXPECT_FALSE(form.form.State(kFinCount).shown);
  EXPECT_TRUE(form.form.State(kEmissivity).shown);

  doc.Settings.Case_Use = 1;
  form.form.SetChecked(kTypePlate, false);
  form.form.SetChecked(kTypeFin, true);
  form.form.SetChecked(kForced, false);
  form.form.SetChecked(kNatural, true);
  form.form.SetChecked(kSpecifyR, true);
  form.OnTypeChanged(doc);
  EXPECT_EQ(doc.Settings.NewCoolType, 2);
  form.form.SetChecked(kForced, false);
  form.form.SetChecked(kNatural, true);
  form.form.SetChecked(kSpecifyR, true);
  form.UpdateEnableState(doc);
  EXPECT_TRUE(form.form.State(kTypeEnclosure).enabled);
  EXPECT_TRUE(form.form.State(kFinCount).shown);
  EXPECT_FALSE(form.form.State(kWindVelocity).enabled);
  EXPECT_FALSE(form.form.State(kFlowY).enabled);
  EXPECT_TRUE(form.form.State(kResistance).enabled);
  EXPECT_FALSE(form.form.State(kInletTemperature).enabled);

  form.form.SetChecked(kTypeFin, false);
  form.form.SetChecked(kTypeEnclosure, true);
  form.UpdateEnableState(doc);
  EXPECT_FALSE(form.form.State(kSizeZ).enabled);
  EXPECT_FALSE(form.form.State(kEmissivity).shown);
  EXPECT_FALSE(form.form.State(kFinCount).shown);
}

TEST_F(HeatSinkFormTest, CreateMakesTheSinkFromTheFieldsAndKeepsTheFinBaseOfAPlate) {
  doc.Settings.NewCoolPlateZ = 3;  // a plate fills the hidden base field with its height
  form.Fill(doc);
  form.form.TypeText(kSizeX, "20");
  form.form.TypeText(kName, "typed");  // the name is not read: the next name is used
  CPartObj_Cool* made = form.Create(doc, services);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->LongName, "HS1");
  EXPECT_DOUBLE_EQ(made->WidthX, 20);
  EXPECT_DOUBLE_EQ(made->WidthZ, 3);
  EXPECT_DOUBLE_EQ(doc.Settings.NewCoolBaseZ, 1);  // still the fin default
  EXPECT_EQ(form.Current(doc), made);
  EXPECT_FALSE(form.form.State(kCreate).enabled);
  EXPECT_TRUE(form.form.State(kApply).enabled);
  EXPECT_EQ(form.Rows().size(), 1u);  // rests on the board
  EXPECT_EQ(services.Commits(), 1);
  EXPECT_EQ(doc.Settings.NewCoolName, "HS2");
}

TEST_F(HeatSinkFormTest, ASinkCreatedWithAutoContactShowsTheDistanceItRestsAt) {
  AddObject(doc, 0, "PART", "U1", 0, 0, 10, 10, 0, 1);  // 1 mm high, under the new sink
  doc.Settings.NewCoolAutoTIM = 1;
  form.Fill(doc);
  CPartObj_Cool* made = form.Create(doc, services);
  ASSERT_NE(made, nullptr);
  EXPECT_DOUBLE_EQ(made->PositionZ, 1);
  EXPECT_EQ(form.form.Text(kDistance), "1");
}

// A sink with auto-contact dragged onto a part rests on it: the dialog that follows the
// drag shows the distance it rests at, and Apply keeps it there.
TEST_F(HeatSinkFormTest, ASinkDraggedOntoAPartShowsAndKeepsTheDistanceItRestsAt) {
  CPartObj_Cool& sink = Sink(0, 0, 1);
  ASSERT_EQ(sink.AutoTIM, 1);
  Show(sink);
  EXPECT_EQ(form.form.Text(kDistance), "0");
  AddObject(doc, 0, "PART", "U2", 20, 0, 10, 10, 0, 1);  // 1 mm high, beside the sink
  sink.PositionX = 20;                                   // the drag puts the sink onto it
  Show(sink);
  EXPECT_DOUBLE_EQ(sink.PositionZ, 1);
  EXPECT_EQ(form.form.Text(kDistance), "1");
  EXPECT_TRUE(form.Apply(doc, services));
  EXPECT_DOUBLE_EQ(sink.PositionZ, 1);
  EXPECT_EQ(form.form.Text(kDistance), "1");
  // Dragged off again it rests on the board.
  sink.PositionX = 40;
  form.UpdateContactList(doc);
  EXPECT_EQ(form.form.Text(kDistance), "0");
  EXPECT_TRUE(form.Apply(doc, services));
  EXPECT_DOUBLE_EQ(sink.PositionZ, 0);
}

// A size the type uses that does not read above zero is refused by Create and Apply
// with a message, and never reaches the sink or the new-heat-sink values, not even
// through a fin field read as it is typed.
TEST_F(HeatSinkFormTest, ASizeThatDoesNotReadAboveZeroIsRefusedAndNeverTaken) {
  const BuiltInTexts builtIn;
  struct Case {
    int type;  // the type radio checked
    int field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {kTypePlate, kSizeX, "abc", "Size X: Enter a number greater than zero and at most 1e+4."},
      {kTypePlate, kSizeX, "0", "Size X: Enter a number greater than zero and at most 1e+4."},
      {kTypePlate, kSizeX, "", "Size X: Enter a number greater than zero and at most 1e+4."},
      {kTypePlate, kSizeY, "-2", "Size Y: Enter a number greater than zero and at most 1e+4."},
      {kTypePlate, kSizeZ, "0", "Size Z: Enter a number greater than zero and at most 1e+4."},
      {kTypePlate, kSizeX, "2e4", "Size X: Enter a number greater than zero and at most 1e+4."},
      {kTypeFin, kSizeZ, "x", "Size Z: Enter a number greater than zero and at most 1e+4."},
      {kTypeFin, kBaseThickness, "0", "Base thickness: Enter a number greater than zero and at most 1e+4."},
      {kTypeEnclosure, kSizeY, "0", "Size Y: Enter a number greater than zero and at most 1e+4."},
      // A base as high as the sink leaves the fins no height.
      {kTypeFin, kBaseThickness, "11", "Base thickness: The base must be thinner than the height of the heat sink."},
  };
  doc.Settings.Case_Use = 1;  // the enclosure type may be chosen
  CPartObj_Cool& sink = Sink(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " typed as '" + c.text + "' for type " + std::to_string(c.type));
    form.SetCurrent(nullptr);
    form.Fill(doc);
    form.form.SetChecked(kTypePlate, c.type == kTypePlate);
    form.form.SetChecked(kTypeFin, c.type == kTypeFin);
    form.form.SetChecked(kTypeEnclosure, c.type == kTypeEnclosure);
    form.form.TypeText(c.field, c.text);
    const double newX = doc.Settings.NewCoolX;
    const std::size_t objects = doc.Layers[0]->Objects.size();
    services.messages.clear();
    EXPECT_EQ(form.Create(doc, services), nullptr);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.message);
    EXPECT_EQ(doc.Layers[0]->Objects.size(), objects);
    ASSERT_TRUE(form.CheckSizes());
    EXPECT_EQ(form.CheckSizes()->field, c.field);

    sink.CoolType = c.type - kTypePlate + 1;
    Show(sink);
    form.form.TypeText(c.field, c.text);
    form.form.TypeText(kFinCount, "6");
    form.OnFieldChanged(doc);  // the fin count is read as it is typed, the sizes are not
    EXPECT_EQ(sink.FinN, 6);
    services.messages.clear();
    EXPECT_FALSE(form.Apply(doc, services));
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(sink.WidthX, 10);
    EXPECT_DOUBLE_EQ(sink.WidthY, 10);
    EXPECT_DOUBLE_EQ(sink.WidthZ, 1);
    EXPECT_EQ(doc.Settings.NewCoolX, newX);
  }
  // Corrected, the sizes are taken.
  form.form.TypeText(kSizeX, "12");
  form.form.SetChecked(kTypeEnclosure, false);
  form.form.SetChecked(kTypePlate, true);
  form.form.TypeText(kSizeY, "10");
  form.form.TypeText(kSizeZ, "1");
  EXPECT_TRUE(form.Apply(doc, services));
  EXPECT_DOUBLE_EQ(sink.WidthX, 12);
}

// A value field in use whose text breaks its rule is refused by Create and Apply with
// its message; read as it is typed, it leaves the sink's value as it was.
TEST_F(HeatSinkFormTest, AValueThatCannotBeUsedIsRefusedAndNeverTaken) {
  const BuiltInTexts builtIn;
  const RefusedField cases[] = {
      {kConductivity, "abc", "Material: Enter a number greater than zero and at most 2e+5."},
      {kConductivity, "0", "Material: Enter a number greater than zero and at most 2e+5."},
      {kEmissivity, "-1", "Emissivity: Enter a number from 0 to 1."},
      {kCorrection, "", "Convection correction factor: Enter a number from 0 to 1e+2."},
      {kCorrection, "1e300", "Convection correction factor: Enter a number from 0 to 1e+2."},
      {kFinWidth, "0", "Fin width: Enter a number greater than zero and at most 1e+6."},
      {kWindVelocity, "abc",
       "Wind velocity: Enter a number of m/s greater than zero and at most 30 (the surface coefficients hold for "
       "laminar air up to it)."},
      {kWindVelocity, "1e9",
       "Wind velocity: Enter a number of m/s greater than zero and at most 30 (the surface coefficients hold for "
       "laminar air up to it)."},
      {kResistance, "-0.5", "Thermal resistance: Enter a number of K/W from zero to 1e+6."},
      {kResistance, "2e6", "Thermal resistance: Enter a number of K/W from zero to 1e+6."},
      {kInletTemperature, "x", "Inlet temp.: Enter a temperature above -273.15 \u00b0C and not above 1000 \u00b0C."},
      {kInletTemperature, "-300", "Inlet temp.: Enter a temperature above -273.15 \u00b0C and not above 1000 \u00b0C."},
      {kInletTemperature, "1e300",
       "Inlet temp.: Enter a temperature above -273.15 \u00b0C and not above 1000 \u00b0C."},
      {kFinCount, "abc", "No. of fins: Enter a whole number from 1 to 1000."},
      {kFinCount, "0", "No. of fins: Enter a whole number from 1 to 1000."},
      {kFinCount, "2.5", "No. of fins: Enter a whole number from 1 to 1000."},
      {kFinCount, "99999", "No. of fins: Enter a whole number from 1 to 1000."},
      // Eleven fins 1 mm wide across a 10 mm sink.
      {kFinCount, "11",
       "No. of fins: The fins do not fit side by side across the heat sink: use fewer or thinner fins."},
  };
  CPartObj_Cool& sink = Sink(0, 0, 1);
  sink.CoolType = 2;  // a plate fin shows every value field
  sink.CoolCap = 200;
  sink.Radiation = 0.8;
  sink.Hosei = 1;
  sink.FinD = 1;
  sink.FinV = 2;
  sink.FinR = 0.3;
  sink.Temperature = 30;
  sink.FinN = 4;
  doc.Settings.NewCoolFinN = 3;
  using Value = double CPartObj_Cool::*;
  const Value values[] = {&CPartObj_Cool::CoolCap,    &CPartObj_Cool::Radiation, &CPartObj_Cool::Hosei,
                          &CPartObj_Cool::FinD,       &CPartObj_Cool::FinV,      &CPartObj_Cool::FinR,
                          &CPartObj_Cool::Temperature};
  std::vector<double> before;
  for (Value value : values) before.push_back(sink.*value);
  doc.Settings.NewCoolType = 2;
  doc.Settings.NewCoolSpecifyR = 1;
  doc.Settings.NewCoolUseTemperature = 2;
  for (const RefusedField& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " typed as '" + c.text + "'");
    form.SetCurrent(nullptr);
    form.Fill(doc);
    form.form.TypeText(c.field, c.text);
    const std::size_t objects = doc.Layers[0]->Objects.size();
    services.messages.clear();
    EXPECT_EQ(form.Create(doc, services), nullptr);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.message);
    EXPECT_EQ(doc.Layers[0]->Objects.size(), objects);

    sink.SpecifyR = 1;
    sink.UseTemperature = 2;
    Show(sink);
    form.form.TypeText(c.field, c.text);
    form.OnFieldChanged(doc);
    services.messages.clear();
    EXPECT_FALSE(form.Apply(doc, services));
    EXPECT_EQ(services.messages.size(), 1u);
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_DOUBLE_EQ(sink.*values[k], before[k]) << k;
    EXPECT_EQ(sink.FinN, 4);
    EXPECT_EQ(doc.Settings.NewCoolFinN, 3);
  }
  // A field the sink does not use is not the user's to correct: natural cooling has no wind.
  sink.ForceNatural = 1;
  Show(sink);
  form.form.TypeText(kWindVelocity, "abc");
  EXPECT_TRUE(form.Apply(doc, services));
}

TEST_F(HeatSinkFormTest, ASinkThatGoesAwayLeavesTheDialogWithoutOne) {
  CPartObj_Cool& sink = Sink(0, 0, 1);
  Show(sink);
  ASSERT_EQ(form.Current(doc), &sink);
  doc.Layers[0]->Objects.pop_back();  // deleted (undo and a load make new objects alike)
  EXPECT_EQ(form.Current(doc), nullptr);

  form.form.TypeText(kSizeX, "77");
  form.Apply(doc, services);  // nothing to apply to: the form drops to the new values
  EXPECT_EQ(services.Commits(), 0);
  EXPECT_NE(doc.Settings.NewCoolX, 77);
  EXPECT_TRUE(form.form.State(kCreate).enabled);
  EXPECT_FALSE(form.form.State(kApply).enabled);
  EXPECT_TRUE(form.Rows().empty());
  EXPECT_FALSE(form.PickPart(doc, services));
  EXPECT_EQ(doc.SinkPickMode, 0);
  EXPECT_FALSE(form.CommitCell(doc, services, 0, kContactTim, "Yes"));
}

// OK (Apply) and Cancel on a sink whose fields nobody touched leave the project as it
// was, byte for byte: values that show rounded, a plate fin's height split into base and
// fins, a sink hanging under the last layer, one resting with auto-contact on a part.
TEST_F(HeatSinkFormTest, AnUntouchedSinkTakenWithOkOrCancelLeavesTheProjectAsItWas) {
  const double face = doc.Layers[1]->PositionZmax - doc.Layers[1]->WidthHaisenZ;
  AddObject(doc, 0, "PART", "U1", 2, 2, 6, 6, 0, 1.3);
  struct Case {
    const char* what;
    int layer, type, autoContact;
    double z, base, fins;
  };
  for (const Case& c :
       {Case{"plate", 0, 1, 0, 0.7, 0.3, 0}, Case{"plate fin", 0, 2, 0, 0.7, 0.3, 0.1},
        Case{"plate fin under the board", 1, 2, 0, face - 2.2 - 1.1, 1.1, 0.1},
        Case{"resting on a part", 0, 2, 1, 1.3, 0.3, 0.1}, Case{"to the enclosure", 0, 3, 0, 0.7, 0.3, 0}}) {
    SCOPED_TRACE(c.what);
    doc.Settings.Case_Use = c.type == 3;
    doc.Settings.Case_OZ = 40;
    CPartObj_Cool& sink = Sink(c.layer, c.z, c.base);
    sink.CoolType = c.type;
    sink.AutoTIM = c.autoContact;
    sink.FinH = c.fins;
    sink.WidthX = 24.1234567;
    sink.WidthY = 17.00000001;
    sink.CoolCap = 201.123456789;
    sink.BuildTargetList(doc.LayerCount());  // as the project was saved
    for (const bool ok : {true, false}) {
      SCOPED_TRACE(ok ? "OK" : "Cancel");
      const std::string before = ProjectText(doc);
      Show(sink);
      if (ok) {
        EXPECT_TRUE(form.Apply(doc, services));
      } else {
        form.Cancel(services);
      }
      EXPECT_EQ(ProjectText(doc), before);
    }
    doc.Layers[c.layer]->Objects.pop_back();
  }
}
