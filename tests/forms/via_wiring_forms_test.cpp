// The via, wiring-area and cut-out dialogs' rules without windows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "model/document.h"
#include "model/project_file.h"
#include "model/model_state.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_commands.h"
#include "model/object_creation.h"
#include "tests/forms/refused_field.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// Gives each test a board of four layers and a recorder for the messages the dialogs show. Only
// two texts are set here. A test that compares built-in wording makes its own BuiltInTexts, and
// without one a prompt can come back as its key, as the cut-out test at the end expects.
class ViaWiringFormsTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the shared model state is reset after doc is built
  // but before it gets its layers. The destructor resets it again, so that nothing reaches the
  // next test.
  ViaWiringFormsTest() {
    GetModelState().Reset();
    host.texts["$THRHOLE"] = "Through_Hole";
    host.texts["$NOLAYERERR"] = "Layer not found";
    AddLayerStack(doc, 4);
  }
  ~ViaWiringFormsTest() override { GetModelState().Reset(); }

  // The order of these members matters: services is initialised with doc and so must stand below
  // it. Destruction runs the other way round.
  RecordingHost host;
  Document doc;
  RecordingDialogServices services{doc};
};

// A hollow via plated to its centre is a filled one: the calculation refuses it, so the
// dialog does at that bound already.
constexpr const char* kPlatedToItsCentre =
    "Thickness of plating(via): The plating must be thinner than the via's radius (500 \u00b5m): a via plated to its "
    "centre is a filled via.";

constexpr const char* kViasDoNotFit =
    "Diameter of via: The vias do not fit in the block: their holes together are larger than it. Use fewer or thinner "
    "vias, or "
    "a "
    "larger block.";

}  // namespace

// Makes a through hole and then an interstitial via from the same form, because the type decides
// whether the two layer lists count at all.
TEST_F(ViaWiringFormsTest, ViaBlocksTakeTheirRangeHeightOutlineAndNumber) {
  using namespace via_ids;
  ViaCreateForm create;
  create.Fill(doc);
  EXPECT_EQ(create.form.Items(kFrom), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
  EXPECT_EQ(create.form.Selection(kFrom), 0);
  EXPECT_EQ(create.form.Selection(kTo), 3);
  EXPECT_FALSE(create.form.State(kFrom).enabled);  // a through hole has no range to choose

  // A through hole spans the board whatever the lists show.
  create.form.SetSelection(kFrom, 2);
  create.form.SetSelection(kTo, 2);
  create.form.TypeText(kSizeX, "5");
  create.form.TypeText(kSizeY, "4");
  CPartObj_Beer* hole = create.Create(doc, services);
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->LayerPosS, 0);
  EXPECT_EQ(hole->LayerPosE, 3);
  EXPECT_EQ(hole->OwnerLayer, doc.Layers[0].get());
  // Both via types share one running number, so the interstitial block made below ends in .2
  // although it is the first of its type. The short name leaves the number out.
  EXPECT_EQ(hole->GetLongName(), "Through_Hole.1");
  EXPECT_EQ(hole->GetShortName(), "Through_Hole");
  EXPECT_EQ(hole->PositionX, 0);  // from the board's corner over the board
  EXPECT_EQ(hole->WidthX, 5);
  EXPECT_EQ(hole->PositionY, 0);
  EXPECT_EQ(hole->WidthY, 4);
  const CObjLayer& l4 = *doc.Layers[3];
  // The block stands on the underside of the lowest layer's copper, which is the layer's top less
  // its WidthHaisenZ, and reaches up to the top of the first layer.
  EXPECT_DOUBLE_EQ(hole->PositionZ, l4.PositionZmax - l4.WidthHaisenZ);
  EXPECT_DOUBLE_EQ(hole->WidthZ, doc.Layers[0]->PositionZmax - hole->PositionZ);

  // An interstitial via from L3 to L2 connects L2..L3, numbered next.
  create.form.SetChecked(kThroughHole, false);
  create.form.SetChecked(kInterstitial, true);
  // The test has set both radio buttons itself. This call stands for the dialog's handler, which
  // opens the range lists that a through hole keeps disabled.
  create.OnTypeChosen();
  EXPECT_TRUE(create.form.State(kTo).enabled);
  create.form.SetSelection(kFrom, 2);
  create.form.SetSelection(kTo, 1);
  create.form.SetChecked(kFilled, true);
  create.ApplyEnableRule();
  EXPECT_FALSE(create.form.State(kPlating).enabled);
  create.form.TypeText(kCountX, "3");
  create.OnValueEdited(kCountX, doc);
  EXPECT_EQ(doc.Settings.NewBeerNumX, 3);  // at once, before Create
  CPartObj_Beer* ivh = create.Create(doc, services);
  ASSERT_NE(ivh, nullptr);
  // The lists held 2 and 1, and the block stores the smaller index as its start. Layer 0 is the
  // top one, so the height checked below runs from under L3's copper up to the top of L2. Taken in
  // the typed order, the two ends would change places.
  EXPECT_EQ(ivh->LayerPosS, 1);
  EXPECT_EQ(ivh->LayerPosE, 2);
  EXPECT_EQ(ivh->GetLongName(), "IVH.2");
  EXPECT_EQ(ivh->Filled, 1);
  EXPECT_EQ(ivh->numBeerX, 3);
  EXPECT_DOUBLE_EQ(ivh->PositionZ, doc.Layers[2]->PositionZmax - doc.Layers[2]->WidthHaisenZ);
  EXPECT_DOUBLE_EQ(ivh->WidthZ, doc.Layers[1]->PositionZmax - ivh->PositionZ);
}

TEST_F(ViaWiringFormsTest, ApplyPutsAReversedRangeInOrderAndDropsAGoneBlock) {
  using namespace via_ids;
  ViaCreateForm create;
  create.Fill(doc);
  CPartObj_Beer* block = create.Create(doc, services);
  ASSERT_NE(block, nullptr);
  ViaModifyForm modify;
  modify.Show(*block, doc);
  EXPECT_EQ(modify.form.Selection(kTo), 3);
  modify.form.SetChecked(kThroughHole, false);
  modify.form.SetChecked(kInterstitial, true);
  modify.form.SetSelection(kFrom, 3);
  modify.form.SetSelection(kTo, 1);
  modify.form.TypeText(kCountY, "7");
  modify.form.TypeText(kSizeX, "2.5");
  // Noted before the new height is applied: a block grows from its corner and not about its
  // centre, so PositionY has to stay.
  const double cornerY = block->PositionY;
  modify.form.TypeText(kSizeY, "3");
  // No edit handler is called before this, so Apply has to read the type, the lists and the
  // numbers from the form itself. The range typed as 3 to 1 is stored as 1 to 3.
  ASSERT_TRUE(modify.Apply(doc, services));
  EXPECT_EQ(block->PositionY, cornerY);
  EXPECT_EQ(block->WidthY, 3);
  EXPECT_EQ(block->isTHUorIVH, 1);
  EXPECT_EQ(block->LayerPosS, 1);
  EXPECT_EQ(block->LayerPosE, 3);
  EXPECT_EQ(block->numBeerY, 7);
  EXPECT_EQ(block->WidthX, 2.5);

  // The form stays open while its block is deleted. Apply must notice that, return false and
  // disable its button instead of writing to the old object. The test does not touch the block
  // pointer after this either.
  block->SetSelect(1);
  DeleteSelectedObjects(doc);
  EXPECT_FALSE(modify.Apply(doc, services));
  EXPECT_FALSE(modify.form.State(kApply).enabled);
}

TEST_F(ViaWiringFormsTest, AViaFieldThatCannotBeUsedIsRefusedAndNothingIsMadeOrChanged) {
  const BuiltInTexts builtIn;
  using namespace via_ids;
  // Each row changes one field of an otherwise usable form. The rows sit at the edges: 10001 is
  // the first count too many, and a plating of 500 µm just reaches the centre of a 1 mm via.
  const RefusedField cases[] = {
      {kSizeX, "abc", "Outline size X: Enter a number greater than zero and at most 1e+6."},
      {kSizeY, "0", "Outline size Y: Enter a number greater than zero and at most 1e+6."},
      // A negative size made a block beside the board, from the board's corner outward.
      {kSizeX, "-5", "Outline size X: Enter a number greater than zero and at most 1e+6."},
      {kCountX, "0", "Number of via X-direction: Enter a whole number from 1 to 10000."},
      {kCountY, "2.5", "Number of via Y-direction: Enter a whole number from 1 to 10000."},
      {kCountX, "10001", "Number of via X-direction: Enter a whole number from 1 to 10000."},
      {kDiameter, "abc", "Diameter of via: Enter a number greater than zero and at most 1e+6."},
      {kDiameter, "-1", "Diameter of via: Enter a number greater than zero and at most 1e+6."},
      {kPlating, "-1", "Thickness of plating(via): Enter a number from zero to 1e+6."},
      // The 10 x 10 mm block holds one via of 1 mm, plated 1 um, as the fields start.
      {kPlating, "500", kPlatedToItsCentre},
      {kPlating, "501", kPlatedToItsCentre},
      {kDiameter, "11.3", kViasDoNotFit},
      {kCountX, "128", kViasDoNotFit},
  };
  // This block is made from the untouched starting values. It is the one the modify dialog tries
  // to change in every row, and the object count is taken after it.
  ViaCreateForm first;
  first.Fill(doc);
  CPartObj_Beer* block = first.Create(doc, services);
  ASSERT_NE(block, nullptr);
  const int objects = doc.Layers[0]->GetObjectCount();
  for (const RefusedField& c : cases) {
    // Emptied before each dialog, so that comparing with a list of one text also proves that a
    // refusal shows exactly one message.
    services.messages.clear();
    // A new form for each row: a bad text left from the row before could be refused first and hide
    // the field under test.
    ViaCreateForm create;
    create.Fill(doc);
    create.form.TypeText(c.field, c.text);
    EXPECT_EQ(create.Create(doc, services), nullptr) << c.text;
    EXPECT_EQ(services.messages, std::vector<std::string>{c.message}) << c.text;

    services.messages.clear();
    // The modify dialog must refuse with the same words as the create dialog, so both run through
    // the same row.
    ViaModifyForm modify;
    modify.Show(*block, doc);
    modify.form.TypeText(c.field, c.text);
    EXPECT_FALSE(modify.Apply(doc, services)) << c.text;
    EXPECT_EQ(services.messages, std::vector<std::string>{c.message}) << c.text;
  }
  // Checked once after all rows, since a single row that made or changed something would still
  // show here.
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), objects);
  EXPECT_EQ(block->WidthX, 10);
  EXPECT_EQ(block->numBeerX, 1);
  EXPECT_EQ(block->valR1, 1);

  // A filled via has no plating to check.
  ViaCreateForm filled;
  // The same -1 was refused above for a plated via. With the filled box checked the plating text
  // is ignored and the block is made.
  filled.Fill(doc);
  filled.form.SetChecked(kFilled, true);
  filled.form.TypeText(kPlating, "-1");
  EXPECT_NE(filled.Create(doc, services), nullptr);

  // Up to the limits: plated to just short of the centre, and holes that just leave room.
  for (const RefusedField& taken :
       {RefusedField{kPlating, "499.9", ""}, RefusedField{kCountX, "127", ""}, RefusedField{kDiameter, "11.2", ""}}) {
    // Values a dialog has taken are where the next form starts. Without putting them back, the
    // 11.2 mm diameter would be tried with the 127 vias of the row before and be refused.
    doc.Settings.NewBeerFilled = 0;  // the via values as the fields started
    doc.Settings.NewBeerNumX = 1;
    doc.Settings.NewBeerR1 = 1;
    ViaCreateForm create;
    create.Fill(doc);
    create.form.TypeText(taken.field, taken.text);
    // These lie just inside the limits: 499.9 µm is short of the 500 µm radius, 127 holes of 1 mm
    // cover about 99.7 mm², and one hole of 11.2 mm covers about 98.5 mm², each less than the
    // block's 100 mm².
    EXPECT_NE(create.Create(doc, services), nullptr) << taken.text;
  }
}

// What the fields refuse, typed one after another as a user types them, leaves the
// values the next via block starts from as they were, and nothing is made.
TEST_F(ViaWiringFormsTest, ARefusedViaValueNeverBecomesTheNextBlocksValue) {
  using namespace via_ids;
  // A copy of the settings, not a reference, so the later comparison sees what editing did to
  // them.
  const BoardSettings before = doc.Settings;
  ViaCreateForm create;
  create.Fill(doc);
  for (const auto& [field, text] : std::initializer_list<std::pair<int, const char*>>{
           {kSizeX, "-5"}, {kCountX, "0"}, {kCountY, "-2"}, {kDiameter, "-5"}, {kPlating, "abc"}}) {
    create.form.TypeText(field, text);
    // This handler stores a usable number in the settings at once, as the count of 3 in the first
    // test shows. So it has to do its own checking and cannot wait for Create to refuse.
    create.OnValueEdited(field, doc);
  }
  const int objects = doc.Layers[0]->GetObjectCount();
  EXPECT_EQ(create.Create(doc, services), nullptr);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), objects);
  const BoardSettings& s = doc.Settings;
  // The outline size is kept in NewPartX, which new parts start from as well, so a bad via size
  // stored here would reach more than the next via block.
  EXPECT_EQ(s.NewPartX, before.NewPartX);
  EXPECT_EQ(s.NewBeerNumX, before.NewBeerNumX);
  EXPECT_EQ(s.NewBeerNumY, before.NewBeerNumY);
  EXPECT_EQ(s.NewBeerR1, before.NewBeerR1);
  EXPECT_EQ(s.NewBeerR2, before.NewBeerR2);
}

// Where a refused via block would have to be corrected: the field that says why.
TEST_F(ViaWiringFormsTest, ARefusedViaFieldIsTheOneToCorrect) {
  using namespace via_ids;
  // Two fields are typed with one text each, and refused is the field that the check must point
  // to.
  struct Case {
    int typed, typedToo;
    const char *text, *textToo;
    int refused;
  };
  // A 5 mm via has a radius of 2500 µm, so a plating of 3000 µm is at fault and not the diameter.
  // 400 holes of 1 mm cover about 314 mm² of 100 mm², which is told under the diameter although
  // only the counts were typed. A size that is itself unusable is named before the question
  // whether the vias fit.
  const Case cases[] = {
      {kDiameter, kPlating, "5", "3000", kPlating},  // plating past the centre of 5 mm vias
      {kCountX, kCountY, "20", "20", kDiameter},     // 400 vias of 1 mm in 10 x 10 mm
      {kSizeX, kCountY, "-2", "30", kSizeX},         // a block beside the board
      {kSizeY, kCountX, "abc", "3", kSizeY},
  };
  for (const Case& c : cases) {
    ViaCreateForm create;
    create.Fill(doc);
    create.form.TypeText(c.typed, c.text);
    create.form.TypeText(c.typedToo, c.textToo);
    const auto refused = create.CheckFields();
    ASSERT_TRUE(refused) << c.text << " " << c.textToo;
    EXPECT_EQ(refused->field, c.refused) << c.text << " " << c.textToo;
  }
}

TEST_F(ViaWiringFormsTest, AWiringAreaFieldThatCannotBeUsedIsRefusedAndTheAreaKept) {
  const BuiltInTexts builtIn;
  using namespace wiring_ids;
  const Created<CPartObj_HaisenBox> made = CreateWiringArea(doc);
  ASSERT_TRUE(made.ok());
  CPartObj_HaisenBox& area = *made.object;
  // The long name contains the ratio, so keeping it too shows that a refused ratio did not get as
  // far as the name.
  const double rate = area.valRate, width = area.WidthX;
  const std::string name = area.GetLongName();
  const RefusedField cases[] = {
      {kRate, "150", "Wiring pattern coverage ratio: Enter a number from 0 to 100."},
      {kRate, "abc", "Wiring pattern coverage ratio: Enter a number from 0 to 100."},
      {kSizeX, "0", "Outline size X: Enter a number greater than zero and at most 1e+6."},
      {kSizeY, "abc", "Outline size Y: Enter a number greater than zero and at most 1e+6."},
      {kSizeZ, "-1", "Thickness: Enter a number greater than zero and at most 1e+4."},
      // The next part starts from it: a part of no thickness cannot be calculated.
      {kSizeZ, "0", "Thickness: Enter a number greater than zero and at most 1e+4."},
  };
  for (const RefusedField& c : cases) {
    services.messages.clear();
    // Show fills the form from the area again, so each row has only its own bad field and the
    // refusal cannot come from an earlier one.
    WiringModifyForm modify;
    modify.Show(area, doc);
    modify.form.TypeText(c.field, c.text);
    EXPECT_FALSE(modify.Apply(doc, services)) << c.text;
    EXPECT_EQ(services.messages, std::vector<std::string>{c.message}) << c.text;
  }
  EXPECT_EQ(area.valRate, rate);
  EXPECT_EQ(area.WidthX, width);
  EXPECT_EQ(area.GetLongName(), name);
}

// The ratio typed for new areas: one they cannot take is refused naming the field, and
// new areas keep the last ratio that was taken.
TEST_F(ViaWiringFormsTest, ANewAreaRatioOutsideZeroToAHundredIsRefusedNamingTheField) {
  using namespace wiring_ids;
  const BuiltInTexts builtIn;
  // The ratio can be judged in two places: OnRateEdited stores it or leaves the old one, and
  // CheckRate gives the refusal that names the field.
  WiringCreateForm create;
  create.Fill(doc, mouse_modes::kWiringRectangle);
  for (const char* typed : {"-5", "100.5", "abc"}) {
    SCOPED_TRACE(typed);
    // 40 is taken afresh in each pass, so the check for 40 at the end shows that the text typed
    // after it was not stored.
    create.form.TypeText(kRate, "40");
    create.OnRateEdited(doc);
    create.form.TypeText(kRate, typed);
    create.OnRateEdited(doc);
    const auto refused = create.CheckRate();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, kRate);
    EXPECT_EQ(refused->message.Text(), "Wiring pattern coverage ratio: Enter a number from 0 to 100.");
    EXPECT_EQ(doc.Settings.NewHaisenRate, 40);
  }
  // Zero belongs to the range: an area without copper is allowed, and CheckRate returns no
  // refusal.
  create.form.TypeText(kRate, "0");
  EXPECT_FALSE(create.CheckRate());
}

// Fill must cope with a board without layers, and only the attempt to create or draw is refused.
// The recorder is a separate one because the fixture's belongs to the board with four layers.
TEST_F(ViaWiringFormsTest, ABoardWithoutLayersRefusesEveryDrawingMode) {
  Document empty;
  RecordingDialogServices none{empty};
  ViaCreateForm via;
  via.Fill(empty);
  EXPECT_EQ(via.Create(empty, none), nullptr);
  EXPECT_EQ(none.messages, std::vector<std::string>{"Layer not found"});
  none.messages.clear();

  WiringCreateForm wiring;
  CutoutCreateForm cutout;
  wiring.Fill(empty, mouse_modes::kSelect);
  cutout.Fill(empty, mouse_modes::kSelect);
  // The flag chooses between rectangle (false) and polygon (true). Both are tried in both dialogs,
  // which gives the four messages expected below.
  EXPECT_FALSE(wiring.Choose(false, empty, none));
  EXPECT_FALSE(wiring.Choose(true, empty, none));
  EXPECT_FALSE(cutout.Choose(false, empty, none));
  EXPECT_FALSE(cutout.Choose(true, empty, none));
  EXPECT_EQ(none.messages, std::vector<std::string>(4, "Layer not found"));
  // A refused choice must leave no trace: the mouse keeps its mode, and the polygon button is not
  // left checked for a mode that never started.
  EXPECT_EQ(none.MouseMode(), mouse_modes::kSelect);
  EXPECT_FALSE(wiring.form.Checked(wiring_ids::kPolygon));
}

TEST_F(ViaWiringFormsTest, AppliedRatioGivesColourAndNamesOfTheAreasOwnLayer) {
  const BuiltInTexts builtIn;
  using namespace wiring_ids;
  // CurLayer counts from zero, so 1 is the layer that the names call Layer2.
  doc.Settings.CurLayer = 1;
  Created<CPartObj_HaisenBox> made;
  for (int k = 0; k < 3; ++k) made = CreateWiringArea(doc);
  ASSERT_TRUE(made.ok());
  CPartObj_HaisenBox& area = *made.object;
  ASSERT_EQ(area.AreaNumber, 3);
  doc.Settings.CurLayer = 3;  // another layer current: the name still says Layer2
  WiringModifyForm modify;
  modify.Show(area, doc);
  modify.form.TypeText(kRate, "50");
  modify.form.TypeText(kSizeX, "12");
  ASSERT_TRUE(modify.Apply(doc, services));
  EXPECT_EQ(area.ColorR, 0.5);
  EXPECT_EQ(area.ColorG, 0.75);
  EXPECT_EQ(area.ColorB, 0);
  // The name is put together from the ratio, the area's number on its layer and the layer. The
  // short name keeps only the ratio.
  EXPECT_EQ(area.GetLongName(), "WiringPatternCoverageRatio50%(R3)Layer2");
  EXPECT_EQ(area.GetShortName(), "WiringPatternCoverageRatio50%");
  EXPECT_EQ(modify.form.Text(kName), area.GetLongName());
  // Two fields were changed, yet Apply commits once for all of them.
  EXPECT_EQ(services.Count("commit Objects|ObjectValues"), 1);
  EXPECT_EQ(doc.Settings.NewPartX, 12);  // the next part's outline too
  EXPECT_EQ(doc.Settings.NewHaisenRate, 50);
  // Applied again without a change: nothing moves, the next part's thickness included.
  doc.Settings.NewPartZ = 1;
  // NewPartZ was set just before this text was taken. An Apply that passed on the area's thickness
  // without an edit would overwrite it and show up as a difference in the project.
  const std::string project = ProjectText(doc);
  ASSERT_TRUE(modify.Apply(doc, services));
  EXPECT_EQ(ProjectText(doc), project);

  WiringCreateForm create;
  // The create dialog starts from the ratio that the modify dialog has just stored, hence the 50.
  create.Fill(doc, mouse_modes::kWiringRectangle);
  EXPECT_EQ(create.form.Text(kRate), "50");
  EXPECT_TRUE(create.form.Checked(kRectangle));
  EXPECT_EQ(create.form.Text(kPrompt), "Drag the mouse to add a rectangle wiring area.");
  ASSERT_TRUE(create.Choose(true, doc, services));
  EXPECT_EQ(services.MouseMode(), mouse_modes::kWiringPolygon);
  EXPECT_EQ(create.form.Text(kPrompt), "Pick points to add to a polygonal wiring area.");
  create.form.TypeText(kRate, "35");
  create.OnRateEdited(doc);
  EXPECT_EQ(doc.Settings.NewHaisenRate, 35);
  for (const char* unusable : {"abc", "", "-5", "150"}) {
    create.form.TypeText(kRate, unusable);
    create.OnRateEdited(doc);
    EXPECT_EQ(doc.Settings.NewHaisenRate, 35) << unusable;
  }
}

TEST_F(ViaWiringFormsTest, ResetRemovesTheFirstBoardOutlineOfTheCurrentLayer) {
  using namespace wiring_ids;
  CutoutCreateForm cutout;
  cutout.Fill(doc, mouse_modes::kCutoutRectangle);
  // The board has no outline yet, so there is nothing to reset.
  EXPECT_FALSE(cutout.form.State(kResetPolygon).enabled);
  // The first list holds the X values and the second the Y values: the corners are (0,0), (100,0),
  // (100,80) and (0,80).
  ASSERT_TRUE(CreatePolygonObject(doc, kPolygonBoardCut, {0, 100, 100, 0}, {0, 0, 80, 80}).ok());
  AddObject(doc, 0, tags::kPolygonCutout, "second", 0, 0, 1, 1);
  // Filled again because the board now has outlines. The button still stays off until the polygon
  // mode is chosen, so it depends on both conditions.
  cutout.Fill(doc, mouse_modes::kCutoutRectangle);
  EXPECT_FALSE(cutout.form.State(kResetPolygon).enabled);  // the rectangle radio
  ASSERT_TRUE(cutout.Choose(true, doc, services));
  EXPECT_TRUE(cutout.form.State(kResetPolygon).enabled);
  EXPECT_EQ(cutout.form.Text(kPrompt), "$DRGMSONDRWWND4");

  // One reset takes away one outline, the one added first. The other has the same tag and lies on
  // the same layer, and it must survive.
  cutout.ResetPolygon(doc, services);
  std::vector<std::string> outlines;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->HasTag(tags::kPolygonCutout)) outlines.push_back(object->LongName);
  EXPECT_EQ(outlines, std::vector<std::string>{"second"});
}
