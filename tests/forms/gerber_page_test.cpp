// The "Gerber File" dialog's pages between input and model, without windows: clicks
// in the lists and the in-place edits they start and commit, the enable rules, the
// import and delete commands, Apply rebuilding the grid once, and the import switches.
#include <gtest/gtest.h>

#include "forms/gerber_page.h"
#include "tests/forms/gerber_board_fixture.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"

namespace {

class GerberPageTest : public GerberBoardTest {};

TEST_F(GerberPageTest, ClicksToggleStartAndCommitInPlaceEdits) {
  RecordingDialogServices services(*doc);
  GerberPage page(*doc, services, GerberPageKind::Wiring);
  EXPECT_FALSE(page.ImportFiles({File("top.gbr", kGerber)}, false));  // no layer selected yet

  // A press on a row that was not selected selects it and makes its layer current,
  // which is no edit of the board (closing after it asks nothing).
  const auto version = doc->Changes.Version();
  EXPECT_EQ(page.Click(2, kWiringLineWidth, Rows({2}), ""), CellClick::None);
  EXPECT_EQ(doc->Changes.Version(), version);
  EXPECT_EQ(page.EditRow(), -1);
  EXPECT_EQ(doc->Settings.CurLayer, 2);
  EXPECT_EQ(doc->Layers[2]->isDrawOthers, 1);
  EXPECT_EQ(doc->Layers[2]->UseHaisenOnly, 1);
  // Its parts stay shown: an import's parts are seen at once.
  EXPECT_EQ(doc->Layers[2]->isDrawParts, 1);
  // The second press on it edits the cell.
  EXPECT_EQ(page.Click(2, kWiringLineWidth, Rows({2}), ""), CellClick::EditInPlace);
  EXPECT_EQ(page.EditColumn(), kWiringLineWidth);
  EXPECT_EQ(page.EditChoices(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // A press elsewhere commits what the editor holds.
  EXPECT_EQ(page.Click(0, kWiringFile, Rows({0}), "3"), CellClick::None);
  EXPECT_EQ(LayerArt(*doc, 2).LineWidth, 3);
  EXPECT_EQ(doc->Settings.CurLayer, 0);
  EXPECT_GT(doc->Changes.Version(), version);
  // Starting another edit drops the pending value.
  page.Click(0, kWiringLineWidth, Rows({0}), "");
  page.Click(0, kWiringReverse, Rows({0}), "5");
  EXPECT_EQ(LayerArt(*doc, 0).LineWidth, 2);
  EXPECT_EQ(page.EditColumn(), kWiringReverse);
  page.EndEdit(page.EditChoices()[0]);  // the text of "$NEGA"
  EXPECT_EQ(LayerArt(*doc, 0).IsInverse, 1);
  EXPECT_EQ(page.EditRow(), -1);

  // The check box column toggles the display; a colour cell of a selected row asks
  // for the colour dialog and leaves the selection as it was.
  page.Click(0, kShowColumn, Rows({0}), "");
  EXPECT_EQ(LayerArt(*doc, 0).IsShow, 0);
  EXPECT_EQ(page.Click(0, kWiringSurfaceColor, Rows({1}), ""), CellClick::SurfaceColour);
  EXPECT_EQ(page.Selected(), Rows({0}));
  page.SetColourOfSelected(CellClick::SurfaceColour, 0x123456);
  EXPECT_EQ(page.ColourOfFirstSelected(CellClick::SurfaceColour), 0x123456);
  EXPECT_NE(LayerArt(*doc, 1).SurfColor, 0x123456);
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(GerberPageTest, DrillDecimalsEditedInPlaceConvertTheFileAgain) {
  RecordingDialogServices services(*doc);
  GerberPage page(*doc, services, GerberPageKind::Drill);
  ASSERT_TRUE(page.ImportFiles({File("board.drl", kDrill)}, true));  // appended: no row needed
  ASSERT_EQ(page.RowCount(), 1);
  EXPECT_EQ(page.RowTexts(0)[kDrillFilled], "OFF");
  const auto converted = [&] { return std::filesystem::last_write_time(dir / "board.drl.gbf"); };
  std::filesystem::last_write_time(dir / "board.drl.gbf", converted() - std::chrono::hours(1));
  const auto before = converted();
  page.Click(0, kDrillDecimals, {true}, "");
  ASSERT_EQ(page.Click(0, kDrillDecimals, {true}, ""), CellClick::EditInPlace);
  page.Click(0, kDrillFile, {true}, "3");
  EXPECT_EQ(DrillGerber(*doc, 0)->Digit, 3);
  EXPECT_NE(converted(), before);
  // "on" is not "ON".
  page.Click(0, kDrillFilled, {true}, "");
  page.Click(0, kDrillFile, {true}, "on");
  EXPECT_EQ(DrillGerber(*doc, 0)->Filled, 0);
  page.Click(0, kDrillFilled, {true}, "");
  page.Click(0, kDrillFile, {true}, "ON");
  EXPECT_EQ(DrillGerber(*doc, 0)->Filled, 1);
  // Deleting the row leaves nothing selected for a later Apply.
  page.DeleteFiles();
  EXPECT_EQ(page.RowCount(), 0);
  EXPECT_EQ(page.FirstSelected(), -1);
}

TEST_F(GerberPageTest, EnableRulesFollowSelectionFilesAndChecks) {
  RecordingDialogServices services(*doc);
  GerberPage wiring(*doc, services, GerberPageKind::Wiring);
  WiringEnables w = wiring.WiringEnabled(true);
  EXPECT_FALSE(w.importFiles || w.deleteFiles || w.boardSize);
  wiring.SetSelected(Rows({1}));
  w = wiring.WiringEnabled(false);
  EXPECT_TRUE(w.importFiles && w.boardSize);
  EXPECT_FALSE(w.deleteFiles);
  ASSERT_TRUE(wiring.ImportFiles({File("top.gbr", kGerber)}, true));
  EXPECT_TRUE(wiring.WiringEnabled(false).deleteFiles);

  GerberPage drill(*doc, services, GerberPageKind::Drill);
  DrillEnables d = drill.DrillEnabled(false, false, true);
  EXPECT_TRUE(d.boardSize);
  EXPECT_FALSE(d.rowFields || d.plating || d.connection || d.deleteFiles);
  drill.ImportFiles({File("board.drl", kDrill)}, false);
  drill.SetSelected({true});
  d = drill.DrillEnabled(true, true, false);
  EXPECT_TRUE(d.rowFields && d.deleteFiles);
  EXPECT_FALSE(d.plating || d.connection || d.boardSize);
}

TEST_F(GerberPageTest, DroppingOnTheWiringPageNeedsALayer) {
  RecordingDialogServices services(*doc);
  GerberPage page(*doc, services, GerberPageKind::Wiring);
  EXPECT_FALSE(page.ImportFiles({File("top.gbr", kGerber)}, true));
  EXPECT_EQ(services.messages, std::vector<std::string>{"$SELECTONELAYER"});
  EXPECT_FALSE(LayerArt(*doc, 0).HasData());
  EXPECT_EQ(services.Commits(), 0);
}

TEST_F(GerberPageTest, RowsThatHoldAFileAreReplacedOnlyAfterAQuestion) {
  const BuiltInTexts builtIn;
  RecordingDialogServices services(*doc);
  for (const GerberPageKind kind : {GerberPageKind::Wiring, GerberPageKind::Drill}) {
    const bool wiring = kind == GerberPageKind::Wiring;
    SCOPED_TRACE(wiring ? "wiring" : "drill");
    GerberPage page(*doc, services, kind);
    const std::string first = wiring ? File("first.gbr", kGerber) : File("first.drl", kDrill);
    const std::string second = wiring ? File("second.gbr", kGerber) : File("second.drl", kDrill);
    page.SetSelected(Rows({0}));
    ASSERT_TRUE(page.ImportFiles({first}, false));  // an empty row: no question
    EXPECT_TRUE(services.questions.empty());
    page.SetSelected(Rows({0}));

    services.answers = {false};
    EXPECT_FALSE(page.ImportFiles({second}, true));
    ASSERT_EQ(services.questions.size(), 1u);
    EXPECT_NE(services.questions[0].find((wiring ? "L1: first.gbr" : "1: first.drl")), std::string::npos)
        << services.questions[0];
    EXPECT_NE(page.RowTexts(0)[kWiringFile].find("first"), std::string::npos) << "No keeps the file";

    services.answers = {true};
    EXPECT_TRUE(page.ImportFiles({second}, true));
    EXPECT_NE(page.RowTexts(0)[kWiringFile].find("second"), std::string::npos);
    EXPECT_TRUE(host.messages.empty()) << "the question goes through the dialog's services";
    services.questions.clear();
  }
}

// Apply takes the fields and commits them once, the grid left to follow; Automatic fits
// the board to the copper and looks at it again.
TEST_F(GerberPageTest, ApplyRebuildsTheGridOnceAndAutomaticFitsTheBoard) {
  RecordingDialogServices services(*doc);
  GerberPage page(*doc, services, GerberPageKind::Wiring);
  page.SetSelected(Rows({0}));
  ASSERT_TRUE(page.ImportFiles({File("top.gbr", kGerber)}, false));
  services.calls.clear();
  WiringFields fields;
  fields.offsetX = 2;
  fields.board = {10, 10, 1};
  page.ApplyWiring(fields, false);
  // One commit, which the grid follows (the calculation trigger's own test has it build
  // the first grid of a board with artwork).
  EXPECT_EQ(services.calls, std::vector<std::string>({"commit Layers|Settings"}));
  EXPECT_EQ(doc->Settings.GerberAllOfsX, 2);

  // The track runs from 1 to 9 mm, 0.5 mm wide: the board becomes 8.5 x 0.5 mm (its
  // round ends are polygons).
  services.calls.clear();
  page.ApplyWiring(fields, true);
  EXPECT_EQ(doc->AutoSize, 1);
  EXPECT_NEAR(doc->Settings.Dialog_LayerDX, 8.5, 0.01);
  EXPECT_NEAR(doc->Settings.Dialog_LayerDY, 0.5, 0.01);
  EXPECT_NEAR(doc->Settings.GerberAllOfsX, -0.75, 0.01);
  EXPECT_EQ(services.calls, std::vector<std::string>({"projection", "view0", "commit Layers|Settings"}));
}

TEST(GerberTypedFields, AFieldThatCannotBeAppliedIsNamedWithItsMessage) {
  const BuiltInTexts builtIn;
  using Field = std::optional<std::string> GerberTypedFields::*;
  const GerberTypedFields usable{"-141.75", "120", "90", "16.5", "40", "0.5", "0"};
  ASSERT_FALSE(CheckGerberFields(usable));
  struct Case {
    Field member;
    const char* text;
    GerberField refused;
    const char* message;
  };
  const Case cases[] = {
      {&GerberTypedFields::offsetX, "abc", GerberField::OffsetX, "Offset X: Enter a number."},
      {&GerberTypedFields::rotation, "", GerberField::Rotation, "Rotation: Enter a number."},
      {&GerberTypedFields::boardX, "abc", GerberField::BoardX,
       "Size of PCB X: Enter a number greater than zero and at most 1e+6."},
      {&GerberTypedFields::boardY, "-40", GerberField::BoardY,
       "Size of PCB Y: Enter a number greater than zero and at most 1e+6."},
      {&GerberTypedFields::meshSize, "0", GerberField::MeshSize,
       "Mesh size: Enter a number greater than zero and at most 1e+6."},
      {&GerberTypedFields::plating, "-1", GerberField::Plating,
       "Thickness of plating(via): Enter a number from zero to 1e+6."},
  };
  RecordingHost host;
  for (const Case& c : cases) {
    GerberTypedFields typed = usable;
    typed.*c.member = c.text;
    const auto refused = CheckGerberFields(typed);
    ASSERT_TRUE(refused) << c.text;
    EXPECT_EQ(refused->field, c.refused) << c.text;
    EXPECT_EQ(refused->message.Text(), c.message);
    typed.*c.member = std::nullopt;  // the same field disabled is not looked at
    EXPECT_FALSE(CheckGerberFields(typed)) << c.text;
  }
  // The plating, in micrometres as in the via dialogs, reaches at most the centre of the
  // narrowest hole of the rows it applies to.
  GerberTypedFields typed = usable;
  typed.narrowestHoleRadiusUm = 150;
  typed.plating = "150";
  EXPECT_FALSE(CheckGerberFields(typed));
  typed.plating = "150.5";
  const auto refused = CheckGerberFields(typed);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->field, GerberField::Plating);
  EXPECT_EQ(refused->message.Text(),
            "Thickness of plating(via): The plating cannot be thicker than the via's radius (150 µm).");
}

TEST_F(GerberPageTest, ImportSwitchesReachTheLoadersAndTheLoopBuilder) {
  SetImportSwitches({true, true, false});
  EXPECT_EQ(GetArtworkImportState().CheckFaceSwitch, 1);
  EXPECT_TRUE(GetLoopBuilderSettings().IgnoreLoopErrors);
  EXPECT_FALSE(GetLoopBuilderSettings().LoopDebugOutput);
  SetImportSwitches({false, false, true});
  EXPECT_EQ(GetArtworkImportState().DebugPolygonDumpSwitch, 1);
  EXPECT_TRUE(GetLoopBuilderSettings().LoopDebugOutput);
  const ImportSwitches now = CurrentImportSwitches();
  EXPECT_FALSE(now.checkFace || now.ignoreLoopErrors);
  EXPECT_TRUE(now.dumpPolygons);
}

}  // namespace

// The board fitted to the files and their coverage rendered for it are part of the
// read: a stop while the coverage is rendered for the fitted board leaves the board's
// size and offsets, and the layer, as they were, and nothing is committed.
TEST_F(GerberPageTest, AStopWhileTheFittedBoardIsRenderedLeavesTheBoardAsItWas) {
  class StoppingServices : public RecordingDialogServices {
   public:
    using RecordingDialogServices::RecordingDialogServices;
    bool WatchRead(const std::string&, const std::function<void(const ImportProgress&)>& read) override {
      const ImportProgress progress([this](ImportStep, double) { return !stopWhen || !stopWhen(); });
      read(progress);
      return !progress.Stopped();
    }
    std::function<bool()> stopWhen;
  };
  StoppingServices services(*doc);
  GerberPage page(*doc, services, GerberPageKind::Wiring);
  doc->AutoSize = 1;
  page.SetSelected(Rows({0}));
  const LayerArtwork* before = doc->Layers[0]->Artwork.get();
  services.stopWhen = [&] { return doc->Settings.Dialog_LayerDX != 10; };
  EXPECT_FALSE(page.ImportFiles({File("top.gbr", kGerber)}, false));
  EXPECT_EQ(doc->Settings.Dialog_LayerDX, 10);
  EXPECT_EQ(doc->Settings.Dialog_LayerDY, 10);
  EXPECT_EQ(doc->Settings.GerberAllOfsX, 0);
  EXPECT_EQ(doc->Layers[0]->Artwork.get(), before);
  EXPECT_TRUE(services.calls.empty());

  // Read to its end, the bitmap is rendered for the fitted board within the read (no
  // grid follows these services' commit).
  services.stopWhen = nullptr;
  ASSERT_TRUE(page.ImportFiles({File("top.gbr", kGerber)}, false));
  const BoardSettings& s = doc->Settings;
  EXPECT_NEAR(s.Dialog_LayerDX, 8.5, 0.01);
  EXPECT_NEAR(LayerArt(*doc).CoverageHeight, 1000 / s.Dialog_LayerDX * s.Dialog_LayerDY, 1);
}
