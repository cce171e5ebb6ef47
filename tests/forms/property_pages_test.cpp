// The analysis, display and other-settings pages without their windows: what a typed
// value does to the settings, when the grid is rebuilt, the temperature spin buttons,
// and what each page offers with and without a board.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "shell/env_settings.h"
#include "forms/property_pages.h"
#include "model/board_settings.h"
#include "model/display_options.h"
#include "run/run_driver.h"
#include "run/warm_start.h"

namespace {

// Each test starts from fields filled out of fresh settings, overwrites some of the texts and
// calls Apply. Settings, display options and pass count live in the fixture, so what one Apply
// stores is still in force at the next one in the same test.
class AnalysisPage1Test : public ::testing::Test {
 protected:
  // The settings have to be set before the fill, because the fields are texts made from them.
  // Values left alone here, such as the radiation temperature and the digits, come from the
  // defaults of the settings types.
  AnalysisPage1Test() {
    settings.MeshWidth = 1;
    settings.Syuusoku = 0.001;
    fields = FillAnalysisPage1(settings, display, calcNum);
  }
  // The three targets are handed over so that the page function changes the fixture's own members;
  // the tests read the outcome there and use the returned effect just for what the window has to
  // do next.
  AnalysisPage1Effect Apply() { return ApplyAnalysisPage1(fields, {settings, display, calcNum}); }

  BoardSettings settings;
  DisplayOptions display;
  int calcNum = 2;
  AnalysisPage1Fields fields;
};

// Numbers go out as text and come back as numbers, and this round trip must not count as an edit.
// Otherwise opening and leaving the page would rebuild the grid or rewrite fields nobody touched.
TEST_F(AnalysisPage1Test, FillShowsTheValuesInForceAndApplyingThemChangesNothing) {
  EXPECT_EQ(fields.calcNum, "2");
  EXPECT_EQ(fields.meshWidth, "1");
  EXPECT_EQ(fields.syuusoku, "0.001");
  EXPECT_EQ(fields.radiationTemp, "50");
  const AnalysisPage1Effect effect = Apply();
  EXPECT_FALSE(effect.gridChanged);
  EXPECT_FALSE(effect.messageWindowChanged);
  // The three texts are optional: one is set when its field has to be shown again with the value
  // in force, so here each must be absent.
  EXPECT_FALSE(effect.calcNumText || effect.digitTempText || effect.digitHeatText);
}

// There are three outcomes. A whole number from 0 to 99 is stored; a number outside that range or
// a text that is no number leaves the count at 2 and sends "2" back to the field; an empty field
// also leaves the count at 2 but sends nothing, so the user can clear it before typing.
TEST_F(AnalysisPage1Test, PassCountIsRefusedOutsideItsRangeAndAnEmptyFieldStaysEmpty) {
  struct Case {
    const char* text;
    int kept;
    const char* shownAgain;  // nullptr: the field keeps the text
  };
  for (const Case& c :
       {Case{"5", 5, nullptr}, Case{"0", 0, nullptr}, Case{"-3", 2, "2"}, Case{"abc", 2, "2"}, Case{"", 2, nullptr},
        Case{"100", 2, "2"}, Case{"1e300", 2, "2"}, Case{"nan", 2, "2"}, Case{"99", 99, nullptr}}) {
    // The count is put back to 2 in each round because an accepted case changes it: after "5", a
    // refused "abc" would otherwise keep 5 and not the expected 2.
    calcNum = 2;
    fields.calcNum = c.text;
    const AnalysisPage1Effect effect = Apply();
    EXPECT_EQ(calcNum, c.kept) << c.text;
    if (c.shownAgain) {
      // This has to be an ASSERT, since the next line dereferences the optional, which is
      // undefined when it is empty.
      ASSERT_TRUE(effect.calcNumText) << c.text;
      EXPECT_EQ(*effect.calcNumText, c.shownAgain);
    } else {
      EXPECT_FALSE(effect.calcNumText) << c.text;
    }
  }
}

// Storing and rebuilding are decided separately. 1.0000001 is stored but lies too close to 1 to
// rebuild the grid, 1.1 does both, and zero, negative, infinite or empty input does neither.
TEST_F(AnalysisPage1Test, GridIsRebuiltOnlyWhenTheMeshWidthReallyChanges) {
  struct Case {
    const char* text;
    double width;
    bool rebuild;
  };
  for (const Case& c : {Case{"1.0000001", 1, false}, Case{"1.1", 1.1, true}, Case{"0", 1, false}, Case{"-2", 1, false},
                        Case{"inf", 1, false}, Case{"", 1, false}, Case{"2", 2, true}}) {
    // Each case is measured against a width of 1. Without the reset, "0" after "1.1" would leave
    // 1.1 in force and miss the expected 1.
    settings.MeshWidth = 1;
    fields.meshWidth = c.text;
    const AnalysisPage1Effect effect = Apply();
    EXPECT_EQ(effect.gridChanged, c.rebuild) << c.text;
    // The table gives 1 for the first case, yet the stored width is the typed 1.0000001, and
    // EXPECT_DOUBLE_EQ is tight enough to tell them apart. The comparison goes through std::string
    // so that characters are compared, not pointers.
    EXPECT_DOUBLE_EQ(settings.MeshWidth, c.text == std::string("1.0000001") ? 1.0000001 : c.width) << c.text;
  }
}

// Digits are accepted from 0 to 10: 11 and -1 bounce back to the defaults 1 and 2, while both ends
// of the range are stored in the second round. The criterion and the temperature are refused
// without any text being checked for them.
TEST_F(AnalysisPage1Test, ConvergenceDigitsAndTemperatureRefuseWhatTheyCannotUse) {
  fields.syuusoku = "0";
  fields.digitTemp = "11";
  fields.digitHeat = "-1";
  fields.radiationTemp = "nan";
  AnalysisPage1Effect effect = Apply();
  EXPECT_DOUBLE_EQ(settings.Syuusoku, 0.001);
  EXPECT_EQ(display.DigitTemp, 1);
  EXPECT_EQ(display.DigitHeat, 2);
  // If the text were absent, value_or would give an empty string and the comparison would fail
  // cleanly, with no dereference of an empty optional.
  EXPECT_EQ(effect.digitTempText.value_or(""), "1");
  EXPECT_EQ(effect.digitHeatText.value_or(""), "2");
  EXPECT_DOUBLE_EQ(settings.RadiationTemp, 50);

  fields.syuusoku = "1e-5";
  fields.digitTemp = "0";
  fields.digitHeat = "10";
  fields.radiationTemp = "12.5";
  effect = Apply();
  EXPECT_DOUBLE_EQ(settings.Syuusoku, 1e-5);
  EXPECT_EQ(display.DigitTemp, 0);
  EXPECT_EQ(display.DigitHeat, 10);
  EXPECT_DOUBLE_EQ(settings.RadiationTemp, 12.5);

  // A fall of temperature, or a criterion that ends the solve before it begins, is no
  // value of theirs: the settings keep what they held.
  fields.radiationTemp = "-12.5";
  fields.syuusoku = "1";
  Apply();
  EXPECT_DOUBLE_EQ(settings.RadiationTemp, 12.5);
  EXPECT_DOUBLE_EQ(settings.Syuusoku, 1e-5);
}

// The title is stored exactly as typed, folder parts included; making it fit for file names is
// left to PassFileNames, which has its own test below.
TEST_F(AnalysisPage1Test, NamesChecksAndTheMessageWindow) {
  fields.userName = "Ann";
  fields.title = "a/../b";
  fields.grayHalation = true;
  fields.showMsgWindow = true;
  EXPECT_TRUE(Apply().messageWindowChanged);
  EXPECT_EQ(settings.UserName, "Ann");
  EXPECT_EQ(settings.Title, "a/../b");
  EXPECT_EQ(settings.GrayHalation, 1);
  EXPECT_EQ(settings.ShowMsgWindow, 1);
  // The same fields applied again report nothing, because the effect tells of a change from 0 to 1
  // and not of the window being shown. The names checked above also rely on that first Apply
  // having run.
  EXPECT_FALSE(Apply().messageWindowChanged);
}

// The texts are compared as numbers, not as spellings: "2.50" and "2.5" agree, and a leading blank
// is allowed. An empty text or a lone "-" does not count as 0, trailing characters spoil a number,
// and values that are not finite are refused even when both texts read "nan".
TEST(PropertyPagesLeaving, AFieldKeepsATextThatStandsForTheValueInForce) {
  struct Case {
    const char* typed;
    const char* inForce;
    bool kept;
  };
  for (const Case& c :
       {Case{"2.50", "2.5", true}, Case{" 1e1", "10", true}, Case{"0", "2", false}, Case{"", "0", false},
        Case{"-", "0", false}, Case{"2x", "2", false}, Case{"nan", "nan", false}, Case{"1e400", "inf", false}}) {
    EXPECT_EQ(GivesValueInForce(c.typed, c.inForce), c.kept) << c.typed << " / " << c.inForce;
  }
}

TEST(PropertyPagesTitle, ATitleWithFolderPartsNamesFilesInsideTheWorkFolder) {
  const std::string folder = "/tmp/work/";
  for (const char* title : {"a/../b", "../../etc/x", "/abs", "..", "a\\..\\b"}) {
    for (int pass : {0, 1, 2}) {
      const PassFiles files = PassFileNames(folder, title, pass, 2);
      for (const std::string* path : {&files.s, &files.lst, &files.hpt, &files.pcb, &files.kalvo, &files.prop}) {
        const std::filesystem::path p(*path);
        // parent_path does not resolve "..", so a separator left over from the title shows up
        // here. An unchanged "a/../b" would give the parent "/tmp/work/a/..", which differs from
        // the work folder.
        EXPECT_EQ(p.parent_path().string() + "/", folder) << title << " -> " << *path;
      }
    }
  }
}

// These helpers clamp where the page refuses: -3 becomes 0 here, while the same number typed into
// the page leaves the old count in force.
TEST(PropertyPagesBounds, EnvironmentDigitsAndPassCountsAreBounded) {
  EXPECT_EQ(BoundedDigits(-5), 0);
  EXPECT_EQ(BoundedDigits(3), 3);
  EXPECT_EQ(BoundedDigits(1000000000), kMaxDigits);
  EXPECT_EQ(BoundedCalcNum(0), 0);  // until the temperatures settle
  EXPECT_EQ(BoundedCalcNum(-3), 0);
  EXPECT_EQ(BoundedCalcNum(4), 4);
  EXPECT_EQ(BoundedCalcNum(2000000000), kMaxCalcNum);
}

TEST(AnalysisPage2, GridSizesAboveZeroAndTheResizeSwitch) {
  BoardSettings settings;
  settings.GridSize1 = 1, settings.GridSize2 = 5, settings.GridSize3 = 0.1;
  EnvSettings env;
  // Any rate but zero would do to show resizing as allowed. Switching the prohibition on writes 0
  // and switching it off writes 1, so 0.37 is not restored afterwards.
  env.GRIP_RATE = 0.37;  // as an environment file may give it
  AnalysisPage2Fields fields = FillAnalysisPage2(settings, env);
  EXPECT_FALSE(fields.prohibitResize);
  EXPECT_EQ(fields.interval, "5");

  fields.prohibitResize = true;
  EXPECT_FALSE(ApplyAnalysisPage2(fields, settings, env).gridChanged);
  EXPECT_EQ(env.GRIP_RATE, 0.0);
  fields.prohibitResize = false;
  ApplyAnalysisPage2(fields, settings, env);
  EXPECT_EQ(env.GRIP_RATE, 1.0);

  // Three refused sizes stand beside one valid change: each field is judged by itself, so the
  // alert switch is stored although the sizes stay at 1, 5 and 0.1.
  fields.snap = "0";
  fields.interval = "-1";
  fields.minimumMesh = "nan";
  fields.alert = false;
  EXPECT_FALSE(ApplyAnalysisPage2(fields, settings, env).gridChanged);
  EXPECT_DOUBLE_EQ(settings.GridSize1, 1);
  EXPECT_DOUBLE_EQ(settings.GridSize2, 5);
  EXPECT_DOUBLE_EQ(settings.GridSize3, 0.1);
  EXPECT_EQ(settings.DrawAlert, 0);

  // The text differs from 0.1 by 1e-11, which is too little to rebuild the grid; 0.05 on the next
  // try is a real change.
  fields.minimumMesh = "0.10000000001";
  EXPECT_FALSE(ApplyAnalysisPage2(fields, settings, env).gridChanged);
  fields.minimumMesh = "0.05";
  EXPECT_TRUE(ApplyAnalysisPage2(fields, settings, env).gridChanged);
  EXPECT_DOUBLE_EQ(settings.GridSize3, 0.05);
}

// One spin step is 10 degrees, and position 500 stands for 20 at the lower end and 80 at the
// upper. So 120 gives 500 + (120 - 80) / 10 = 504, and 37 gives 500 + 1.7, cut to 501.
TEST(DisplayPageSpin, PositionsAndTemperaturesBothWays) {
  EXPECT_DOUBLE_EQ(TempMinFromSpin(500), 20);
  EXPECT_DOUBLE_EQ(TempMaxFromSpin(500), 80);
  EXPECT_DOUBLE_EQ(TempMaxFromSpin(0), -4920);
  EXPECT_DOUBLE_EQ(TempMinFromSpin(1000), 5020);
  EXPECT_EQ(SpinFromTempMin(20), 500);
  EXPECT_EQ(SpinFromTempMax(120), 504);
  EXPECT_EQ(SpinFromTempMin(37), 501);  // the integer part
  // Going from position to temperature and back is exact. The other way loses the remainder: 37
  // gives position 501, which stands for 30.
  for (int p : {0, 1, 499, 1000}) {
    EXPECT_EQ(SpinFromTempMin(TempMinFromSpin(p)), p);
    EXPECT_EQ(SpinFromTempMax(TempMaxFromSpin(p)), p);
  }
  // Converting a double too large for an int is undefined, so the limits have to apply before the
  // conversion. NaN has no nearest limit and gives the middle position, 500.
  EXPECT_EQ(SpinFromTempMin(1e9), kSpinHighest);
  EXPECT_EQ(SpinFromTempMax(-1e9), kSpinLowest);
  EXPECT_EQ(SpinFromTempMin(INFINITY), kSpinHighest);
  EXPECT_EQ(SpinFromTempMax(NAN), 500);
}

// A typed temperature moves the spin button but is not rounded to its step: 37 puts the button at
// 501, yet both the setting and a new fill still say 37. The refused "nan" leaves 120, hence
// position 504.
TEST(DisplayPage, TypedTemperaturesStayAsTypedAndTheHeatVectorKeepsOtherBits) {
  BoardSettings settings;
  settings.DrawResult = 1;
  DisplayOptions display;
  int drawFill = 1;
  DisplayPageFields fields = FillDisplayPage(settings, display, drawFill);
  EXPECT_EQ(fields.tempMin, "20");
  EXPECT_EQ(fields.tempMax, "120");
  fields.tempMin = "37";
  fields.tempMax = "nan";
  fields.heatVector = true;
  fields.colorScheme = 2;
  fields.fill = 0;
  DisplayPageEffect effect = ApplyDisplayPage(fields, settings, display, drawFill);
  EXPECT_DOUBLE_EQ(settings.TempMin, 37);
  EXPECT_DOUBLE_EQ(settings.TempMax, 120);
  EXPECT_EQ(effect.spinMin, 501);
  EXPECT_EQ(effect.spinMax, 504);
  EXPECT_EQ(settings.DrawResult, 3);
  EXPECT_EQ(display.ColorScaleMode, 2);
  EXPECT_EQ(drawFill, 0);
  EXPECT_EQ(FillDisplayPage(settings, display, drawFill).tempMin, "37");

  // The arrows are the bit of value 2 in DrawResult. Switching them on took 1 to 3, and switching
  // them off must clear that bit alone, giving 1 again, or the displayed result would vanish with
  // them.
  fields.heatVector = false;
  ApplyDisplayPage(fields, settings, display, drawFill);
  EXPECT_EQ(settings.DrawResult, 1);

  // Without a result shown the arrows switch nothing on.
  settings.DrawResult = 0;
  fields.heatVector = true;
  ApplyDisplayPage(fields, settings, display, drawFill);
  EXPECT_EQ(settings.DrawResult, 0);
}

TEST(PropertyPagesEnable, WithoutABoardWithABoardAndWithResults) {
  BoardSettings settings;
  EXPECT_FALSE(PresenceOf(settings).board);
  settings.Dialog_LayerNum = 4;
  EXPECT_FALSE(PresenceOf(settings).board);  // layers but not yet committed
  settings.isDoneInit = 1;
  EXPECT_TRUE(PresenceOf(settings).board);
  EXPECT_FALSE(PresenceOf(settings).results);
  // The value 2 has the arrow bit without the bit of value 1, and it still counts as having
  // results.
  settings.DrawResult = 2;
  EXPECT_TRUE(PresenceOf(settings).results);

  // The members are given in the order board, results; the empty braces leave both false.
  const BoardPresence none{}, board{true, false}, results{true, true};
  EXPECT_TRUE(AnalysisPage1EnableRule(none).messageWindow);
  EXPECT_FALSE(AnalysisPage1EnableRule(none).boardFields);
  EXPECT_TRUE(AnalysisPage1EnableRule(board).boardFields);
  EXPECT_FALSE(AnalysisPage1EnableRule(board).grayHalation);
  EXPECT_TRUE(AnalysisPage1EnableRule(results).grayHalation);
  EXPECT_FALSE(AnalysisPage2Enabled(none));
  EXPECT_TRUE(AnalysisPage2Enabled(board));

  // Both switches are passed as true, so it is the missing board alone that must keep everything
  // off.
  const DisplayPageEnable off = DisplayPageEnableRule(none, true, true);
  EXPECT_FALSE(off.partItems || off.partItemKinds || off.heatVector || off.colorBar || off.grid || off.mesh ||
               off.tempRange || off.fillMode || off.colorScheme);
  // The model view and the result view offer different controls: grid and fill mode go with a
  // board without results, part items, temperature range and colour scheme with results, and the
  // mesh with both. The second argument opens the part item kinds and the third the colour scheme,
  // each needing results as well.
  const DisplayPageEnable model = DisplayPageEnableRule(board, true, true);
  EXPECT_TRUE(model.grid && model.mesh && model.fillMode);
  EXPECT_FALSE(model.partItems || model.tempRange || model.colorScheme);
  const DisplayPageEnable shown = DisplayPageEnableRule(results, false, true);
  EXPECT_TRUE(shown.partItems && shown.heatVector && shown.colorBar && shown.mesh && shown.tempRange &&
              shown.colorScheme);
  EXPECT_FALSE(shown.partItemKinds || shown.grid || shown.fillMode);
  EXPECT_TRUE(DisplayPageEnableRule(results, true, true).partItemKinds);
  EXPECT_FALSE(DisplayPageEnableRule(results, true, false).colorScheme);
}

TEST(OtherPage, EveryBoxAndTextIsStoredAtOnce) {
  EnvSettings env;
  env.WORKFOLDER = "/home/u/work";
  FastCalcOptions fast;
  OtherPageFields fields = FillOtherPage(env, fast);
  EXPECT_TRUE(fields.deleteAtEnd);
  EXPECT_FALSE(fields.fast);
  EXPECT_TRUE(fields.fastMaterial && fields.fastCoarse);
  EXPECT_FALSE(FastCalcDetailsEnabled(fields));

  fields.fastMapCheck = true;  // only the map check
  ApplyOtherPage(fields, env, fast);
  EXPECT_EQ(fast.FastCalcMapCheck, 1);
  EXPECT_EQ(fast.FastCalc, 0);

  fields.fast = true;
  fields.workFolder = "/home/u/wo";  // an incomplete path while typing
  fields.userName = "Ann";
  fields.deleteAtEnd = false;
  fields.deleteNoVerify = true;
  ApplyOtherPage(fields, env, fast);
  // The fields are filled anew from the stored options, which proves that the switch was stored;
  // the old fields would say yes even if Apply had dropped it.
  EXPECT_TRUE(FastCalcDetailsEnabled(FillOtherPage(env, fast)));
  EXPECT_EQ(env.WORKFOLDER, "/home/u/wo");
  EXPECT_EQ(env.USERNAME, "Ann");
  EXPECT_EQ(env.DELETE_AT_END2, 0);
  EXPECT_EQ(env.DELETE_NOVERIFY2, 1);
  EXPECT_EQ(fast.FastCalc, 1);
  EXPECT_EQ(fast.FastCalcMaterial, 1);  // kept while the boxes are greyed out and back
}

// The pages as forms: the controls' texts and checks by id, as the window copies them.
TEST(PropertyPageForms, AFreshFormHoldsEveryControlAsItIsMade) {
  // The window reads back only the ids its form holds: a change before the first fill
  // still reaches every field.
  const AnalysisPage1Form page1;
  for (int id : AnalysisPage1Form::NumberIds()) EXPECT_EQ(page1.form.Text(id), "") << id;
  EXPECT_TRUE(page1.form.HasText(analysis1_ids::kUserName) && page1.form.HasText(analysis1_ids::kWorkFolder));
  EXPECT_EQ(page1.form.CheckStates().count(analysis1_ids::kShowMsgWindow), 1u);
  const DisplayPageForm display;
  using namespace display_ids;
  // These are the preset buttons of their groups, against fill, margin, the top and bottom faces
  // and the thermo colours, so a form applied before its first fill still carries a definite
  // choice.
  for (int id : {kTransparency, kTemp, kMaxFace, kStandard}) EXPECT_TRUE(display.form.Checked(id)) << id;
  for (int id : {kFill, kMargin, kTopFace, kBottomFace, kThermo, kPartTemp}) {
    EXPECT_EQ(display.form.CheckStates().count(id), 1u) << id;
    EXPECT_FALSE(display.form.Checked(id)) << id;
  }
  EXPECT_TRUE(OtherPageForm().form.HasText(other_ids::kEnvFolder));
}

TEST(PropertyPageForms, Page1ShowsRefusedCountsAgainAndTheValuesInForceWhenLeft) {
  using namespace analysis1_ids;
  BoardSettings settings;
  settings.MeshWidth = 1;
  DisplayOptions display;
  int calcNum = 2;
  AnalysisPage1Form page;
  page.Fill(settings, display, calcNum, "/tmp/work");
  EXPECT_EQ(page.form.Text(kCalcNum), "2");
  EXPECT_EQ(page.form.Text(kWorkFolder), "/tmp/work");

  // The two refused texts are treated differently: Apply writes the pass count back into its field
  // at once, while the mesh width stays as typed until ShowValuesInForce runs.
  page.form.TypeText(kCalcNum, "-1");
  page.form.TypeText(kMeshWidth, "0");  // on the way to 0.5: kept as typed
  page.form.TypeText(kUserName, "Ann");
  page.form.SetChecked(kShowMsgWindow, true);
  const AnalysisPage1Effect effect = page.Apply({settings, display, calcNum});
  EXPECT_TRUE(effect.messageWindowChanged);
  EXPECT_EQ(page.form.Text(kCalcNum), "2");
  EXPECT_EQ(page.form.Text(kMeshWidth), "0");
  EXPECT_EQ(settings.UserName, "Ann");
  EXPECT_DOUBLE_EQ(settings.MeshWidth, 1);

  page.form.TypeText(kSyuusoku, "2.50e-3");
  // The setting is changed directly, without Apply, so that field and setting agree in value but
  // not in spelling.
  settings.Syuusoku = 0.0025;
  page.ShowValuesInForce(settings, display, calcNum);
  EXPECT_EQ(page.form.Text(kMeshWidth), "1");       // stood for no value in force
  EXPECT_EQ(page.form.Text(kSyuusoku), "2.50e-3");  // stands for it: kept as typed
  EXPECT_EQ(page.form.Text(kUserName), "Ann");      // not a number field
}

TEST(PropertyPageForms, EnableRulesSetTheControlStates) {
  BoardSettings settings;
  AnalysisPage1Form page1;
  page1.UpdateEnableState(PresenceOf(settings));
  EXPECT_TRUE(page1.form.State(analysis1_ids::kShowMsgWindow).enabled);
  EXPECT_FALSE(page1.form.State(analysis1_ids::kMeshUnit).enabled);
  AnalysisPage2Form page2;
  page2.UpdateEnableState(PresenceOf(settings));
  EXPECT_FALSE(page2.form.State(analysis2_ids::kAlert).enabled);

  settings.Dialog_LayerNum = 2;
  settings.isDoneInit = 1;
  settings.DrawResult = 1;
  page1.UpdateEnableState(PresenceOf(settings));
  EXPECT_TRUE(page1.form.State(analysis1_ids::kGrayHalation).enabled);
  DisplayPageForm display;
  using namespace display_ids;
  display.form.SetChecked(kColorBar, true);
  display.UpdateEnableState(PresenceOf(settings));
  EXPECT_FALSE(display.form.State(kMargin).enabled);  // the temperature labels are off
  EXPECT_TRUE(display.form.State(kThermo).enabled);
  EXPECT_TRUE(display.form.State(kSpinMax).enabled);
  // The enable state is worked out from the checks at the moment of the call and does not follow
  // them by itself, so a changed check needs another UpdateEnableState.
  display.form.SetChecked(kPartTemp, true);
  display.UpdateEnableState(PresenceOf(settings));
  EXPECT_TRUE(display.form.State(kMargin).enabled);
  // Whatever the rule says, it never hides a control.
  for (const auto& entry : display.form.ControlStates()) EXPECT_TRUE(entry.second.shown) << entry.first;
}

TEST(PropertyPageForms, DisplayRadiosAndSpinButtons) {
  using namespace display_ids;
  BoardSettings settings;
  settings.DrawResult = 1;
  DisplayOptions display;
  display.ColorScaleMode = 2;
  display.PartTempKind = 3;
  int drawFill = 1;
  DisplayPageForm page;
  page.Fill(settings, display, drawFill);
  EXPECT_TRUE(page.form.Checked(kThermo) && page.form.Checked(kBottomFace) && page.form.Checked(kFill));
  EXPECT_FALSE(page.form.Checked(kStandard) || page.form.Checked(kMaxFace) || page.form.Checked(kTransparency));

  // The old button is switched off as well as the new one on, so each group has one choice whether
  // or not the form links its buttons.
  page.form.SetChecked(kBottomFace, false);
  page.form.SetChecked(kTopFace, true);
  page.form.SetChecked(kTemp, false);
  page.form.SetChecked(kMargin, true);
  // Position 501 is one step above 80, hence 90. OnSpin has to renew the text together with the
  // setting, because the Apply below reads the text and would put the old 120 back.
  page.OnSpin(kSpinMax, 501, settings);
  EXPECT_DOUBLE_EQ(settings.TempMax, 90);
  EXPECT_EQ(page.form.Text(kTempMax), "90");
  const DisplayPageEffect effect = page.Apply(settings, display, drawFill);
  EXPECT_EQ(display.PartTempKind, 2);
  EXPECT_EQ(display.PartTempMode, 2);
  EXPECT_EQ(effect.spinMax, 501);
  EXPECT_DOUBLE_EQ(settings.TempMax, 90);
}

TEST(PropertyPageForms, OtherPageStoresAtOnceAndOffersTheDetailsWithFastCalculation) {
  using namespace other_ids;
  EnvSettings env;
  FastCalcOptions fast;
  OtherPageForm page;
  page.Fill(env, fast, "/home/u/.kalvo");
  EXPECT_EQ(page.form.Text(kEnvFolder), "/home/u/.kalvo");
  EXPECT_FALSE(page.FastCalcDetailsEnabled());
  page.form.SetChecked(kFast, true);
  page.form.TypeText(kUserName, "Ann");
  // The details follow the check in the form straight away, before Apply has stored anything.
  EXPECT_TRUE(page.FastCalcDetailsEnabled());
  page.Apply(env, fast);
  EXPECT_EQ(fast.FastCalc, 1);
  EXPECT_EQ(env.USERNAME, "Ann");
  // The boxes' states are the window's: the property window hides them without Shift.
  EXPECT_TRUE(page.form.ControlStates().empty());
}

}  // namespace
