/*
 * Moves settings between the program's structures and the pages of a property dialog. For a page,
 * a Fill function turns settings into texts and flags, an Apply function reads them back under the
 * rules of the fields, and a table ties control ids to fields. The form classes join these: Fill
 * shows the page, Apply reads it whole and stores it, ShowValuesInForce puts number fields right
 * afterwards, and UpdateEnableState greys controls by what the board has. A refused number leaves
 * its setting as it was, so form and setting may differ until the value in force is shown again.
 */
#include "forms/property_pages.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "shell/env_settings.h"
#include "forms/form_text.h"
#include "model/board_settings.h"
#include "model/host.h"
#include "model/value_table.h"
#include "model/display_options.h"
#include "run/warm_start.h"

namespace {

// A number typed into a field: the leading number of the text, when it is finite.
std::optional<double> FiniteReal(const std::string& text) {
  const double value = ReadReal(text);
  // Infinity and NaN stop here, so the readers below compare and store finite numbers only.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Real fields are read at every keystroke, so a refused text stays in the field while
// the user types on ("0" on the way to "0.5"); the value in force is kept.
void ReadPositive(const std::string& text, double& target) {
  const std::optional<double> value = FiniteReal(text);
  if (value && *value > 0) target = *value;
}

// A setting the value table holds takes only a value of its row's kind.
void ReadOfItsKind(const std::string& text, double BoardSettings::*member, BoardSettings& settings) {
  const ValueRow<BoardSettings>* row = RowOfMember(BoardValueRows(), member);
  const std::optional<double> value = FiniteReal(text);
  // All three must hold: the member has a row in the table, the text gave a finite number, and the
  // number fits the row's kind. Otherwise the setting stays.
  if (row && value && ValueFits(row->kind, *value)) settings.*member = *value;
}

void ReadFinite(const std::string& text, double& target) {
  const std::optional<double> value = FiniteReal(text);
  if (value) target = *value;
}

// An integer within [lowest, highest]; text outside it, or that is no number (which
// must not pass for 0, a count of its own), is refused and shown again.
void ReadBoundedInt(const std::string& text, int lowest, int highest, int& target,
                    std::optional<std::string>& shownAgain) {
  // TryReadReal tells "no number" apart from 0, which the range test alone could not do where 0 is
  // allowed.
  std::optional<double> value = TryReadReal(text);
  if (value && !std::isfinite(*value)) value.reset();
  // The upper test lets fractions of the highest count through to be cut: with 0 to 10, "10.9"
  // gives 10 and "11" is refused. "-0.5" is refused although cutting would make it 0. Testing
  // before the cast also keeps the conversion to int within range.
  if (value && *value >= lowest && *value < highest + 1.0) {
    target = static_cast<int>(*value);
  } else if (!text.empty()) {
    shownAgain = FormatNumber(target, NumberStyle::D);
  }
}

// Changed by more than a millionth of the new value: a rebuild is worth it.
bool ReallyChanged(double before, double after, double scale) { return std::fabs(after - before) > 1e-6 * scale; }

}  // namespace

bool GivesValueInForce(const std::string& text, const std::string& inForceText) {
  const std::optional<double> typed = TryReadReal(text);
  // Compares numbers, not spellings: "0.50" agrees with "0.5" and may stay as the user typed it.
  // Text without a number never agrees, even when the other text has none either.
  return typed && std::isfinite(*typed) && typed == TryReadReal(inForceText);
}

BoardPresence PresenceOf(const BoardSettings& settings) {
  BoardPresence presence;
  presence.board = settings.Dialog_LayerNum > 0 && settings.isDoneInit != 0;
  // Results imply a board, so the enable rules can test `results` alone.
  presence.results = presence.board && settings.DrawResult != 0;
  return presence;
}

AnalysisPage1Fields FillAnalysisPage1(const BoardSettings& settings, const DisplayOptions& display, int calcNum) {
  AnalysisPage1Fields fields;
  fields.userName = settings.UserName;
  fields.title = settings.Title;
  fields.radiationTemp = FormatNumber(settings.RadiationTemp, NumberStyle::G16);
  fields.calcNum = FormatNumber(calcNum, NumberStyle::D);
  fields.meshWidth = FormatNumber(settings.MeshWidth, NumberStyle::G16);
  fields.syuusoku = FormatNumber(settings.Syuusoku, NumberStyle::G16);
  fields.digitTemp = FormatNumber(display.DigitTemp, NumberStyle::D);
  fields.digitHeat = FormatNumber(display.DigitHeat, NumberStyle::D);
  fields.grayHalation = settings.GrayHalation != 0;
  fields.showMsgWindow = settings.ShowMsgWindow != 0;
  return fields;
}

AnalysisPage1Effect ApplyAnalysisPage1(const AnalysisPage1Fields& fields, AnalysisPage1Targets targets) {
  AnalysisPage1Effect effect;
  BoardSettings& settings = targets.settings;
  // The effect gets a text only for a refused count; for an accepted or empty one it stays unset
  // and the form is left alone.
  ReadBoundedInt(fields.digitTemp, 0, kMaxDigits, targets.display.DigitTemp, effect.digitTempText);
  ReadBoundedInt(fields.digitHeat, 0, kMaxDigits, targets.display.DigitHeat, effect.digitHeatText);
  settings.UserName = fields.userName;
  settings.Title = fields.title;
  settings.GrayHalation = fields.grayHalation ? 1 : 0;
  const int showMsgWindow = fields.showMsgWindow ? 1 : 0;
  // Must be compared before the next line overwrites the old state.
  effect.messageWindowChanged = showMsgWindow != settings.ShowMsgWindow;
  settings.ShowMsgWindow = showMsgWindow;
  ReadOfItsKind(fields.radiationTemp, &BoardSettings::RadiationTemp, settings);
  ReadBoundedInt(fields.calcNum, kMinCalcNum, kMaxCalcNum, targets.calcNum, effect.calcNumText);
  ReadOfItsKind(fields.syuusoku, &BoardSettings::Syuusoku, settings);
  // Kept so that a refused width, which leaves the setting alone, compares equal and asks for no
  // new grid.
  const double meshBefore = settings.MeshWidth;
  ReadOfItsKind(fields.meshWidth, &BoardSettings::MeshWidth, settings);
  effect.gridChanged = ReallyChanged(meshBefore, settings.MeshWidth, settings.MeshWidth);
  return effect;
}

AnalysisPage2Fields FillAnalysisPage2(const BoardSettings& settings, const EnvSettings& env) {
  AnalysisPage2Fields fields;
  fields.snap = FormatNumber(settings.GridSize1, NumberStyle::G16);
  fields.interval = FormatNumber(settings.GridSize2, NumberStyle::G16);
  fields.minimumMesh = FormatNumber(settings.GridSize3, NumberStyle::G16);
  // Any rate other than 0 counts as resizing allowed. ApplyAnalysisPage2 writes back exactly 0 or
  // 1, so the box carries on or off and not the rate.
  fields.prohibitResize = env.GRIP_RATE == 0;
  fields.alert = settings.DrawAlert != 0;
  return fields;
}

AnalysisPage2Effect ApplyAnalysisPage2(const AnalysisPage2Fields& fields, BoardSettings& settings, EnvSettings& env) {
  AnalysisPage2Effect effect;
  settings.DrawAlert = fields.alert ? 1 : 0;
  // A grid of 0 or less would snap nothing and draw lines without end.
  ReadPositive(fields.snap, settings.GridSize1);
  ReadPositive(fields.interval, settings.GridSize2);
  const double minimumBefore = settings.GridSize3;
  ReadOfItsKind(fields.minimumMesh, &BoardSettings::GridSize3, settings);
  env.GRIP_RATE = fields.prohibitResize ? 0.0 : 1.0;
  // The larger magnitude serves as scale, which keeps the threshold from going negative. Going
  // from 0.2 to 0 compares 0.2 with 2e-7 and counts; 0 to 0 does not.
  effect.gridChanged = ReallyChanged(minimumBefore, settings.GridSize3,
                                     std::fmax(std::fabs(minimumBefore), std::fabs(settings.GridSize3)));
  return effect;
}

// One position is a step of 10. Position 500 gives 20 here and 80 for the maximum, so equal
// positions lie 60 apart.
double TempMinFromSpin(int position) { return 10.0 * position - 4980.0; }
double TempMaxFromSpin(int position) { return 10.0 * position - 4920.0; }

namespace {
int SpinFrom(double value, double atMiddle) {
  // NaN would fail both limit tests below and reach the cast, where its conversion to int is
  // undefined.
  if (std::isnan(value)) return (kSpinLowest + kSpinHighest) / 2;
  // The reverse of the two functions above, with `atMiddle` as the value at position 500. For a
  // minimum of 45 this is 502.5, cut to 502, which stands for 40: the spin shows the nearest step
  // below, while the setting keeps 45.
  const double position = (value - atMiddle) / 10.0 + 500.0;
  // Limited while still a double, so a huge or infinite value ends at a limit and does not
  // overflow the int.
  if (position <= kSpinLowest) return kSpinLowest;
  if (position >= kSpinHighest) return kSpinHighest;
  return static_cast<int>(position);
}
}  // namespace

int SpinFromTempMin(double tempMin) { return SpinFrom(tempMin, 20.0); }
int SpinFromTempMax(double tempMax) { return SpinFrom(tempMax, 80.0); }

DisplayPageFields FillDisplayPage(const BoardSettings& settings, const DisplayOptions& display, int drawFill) {
  DisplayPageFields fields;
  fields.fill = drawFill;
  fields.partTemp = display.ShowPartTemp != 0;
  fields.partTempMode = display.PartTempMode;
  fields.partTempKind = display.PartTempKind;
  fields.partHeat = display.ShowPartHeat != 0;
  // DrawResult is a set of bits: zero means no result is shown, and the bit of value 2 stands for
  // the arrows.
  fields.heatVector = (settings.DrawResult & 2) != 0;
  fields.grid = settings.DrawGrid != 0;
  fields.mesh = settings.DrawMesh != 0;
  fields.colorBar = settings.DrawColorBar != 0;
  fields.colorScheme = display.ColorScaleMode;
  fields.tempMin = FormatNumber(settings.TempMin, NumberStyle::G16);
  fields.tempMax = FormatNumber(settings.TempMax, NumberStyle::G16);
  return fields;
}

DisplayPageEffect ApplyDisplayPage(const DisplayPageFields& fields, BoardSettings& settings, DisplayOptions& display,
                                   int& drawFill) {
  DisplayPageEffect effect;
  drawFill = fields.fill;
  display.ShowPartTemp = fields.partTemp ? 1 : 0;
  display.PartTempMode = fields.partTempMode;
  display.PartTempKind = fields.partTempKind;
  display.ShowPartHeat = fields.partHeat ? 1 : 0;
  // The arrows are a way of showing a result: they never switch result mode on (the
  // box is off without a result, and the Result command starts without them).
  if (settings.DrawResult != 0) {
    // Touches the arrow bit alone: 1 becomes 3 with the box on, and 3 becomes 1 with it off.
    settings.DrawResult = fields.heatVector ? (settings.DrawResult | 2) : (settings.DrawResult & ~2);
  }
  settings.DrawGrid = fields.grid ? 1 : 0;
  settings.DrawMesh = fields.mesh ? 1 : 0;
  settings.DrawColorBar = fields.colorBar ? 1 : 0;
  display.ColorScaleMode = fields.colorScheme;
  // The range ends may be zero or negative, so finiteness is the one test here, unlike the grid
  // sizes.
  ReadFinite(fields.tempMin, settings.TempMin);
  ReadFinite(fields.tempMax, settings.TempMax);
  // Taken from the settings and not from the texts, so a refused text leaves the spins at the
  // value in force.
  effect.spinMin = SpinFromTempMin(settings.TempMin);
  effect.spinMax = SpinFromTempMax(settings.TempMax);
  return effect;
}

AnalysisPage1Enable AnalysisPage1EnableRule(BoardPresence presence) {
  // `messageWindow` is not set here and keeps the default its struct gives it, whatever the
  // board's state.
  AnalysisPage1Enable enable;
  enable.boardFields = presence.board;
  enable.grayHalation = presence.results;
  return enable;
}

bool AnalysisPage2Enabled(BoardPresence presence) { return presence.board; }

DisplayPageEnable DisplayPageEnableRule(BoardPresence presence, bool partTempChecked, bool colorBarChecked) {
  // A board without results, which is not the same as "no results": without a board both this and
  // `results` are false, and the whole page is disabled. Grid and fill mode need this state, the
  // temperature items the opposite one, and the mesh either.
  const bool noResults = presence.board && !presence.results;
  DisplayPageEnable enable;
  enable.partItems = presence.results;
  enable.partItemKinds = presence.results && partTempChecked;
  enable.heatVector = enable.colorBar = presence.results;
  enable.grid = noResults;
  enable.mesh = presence.board;
  enable.tempRange = presence.results;
  enable.fillMode = noResults;
  enable.colorScheme = presence.results && colorBarChecked;
  return enable;
}

OtherPageFields FillOtherPage(const EnvSettings& env, const FastCalcOptions& fast) {
  OtherPageFields fields;
  fields.userName = env.USERNAME;
  fields.workFolder = env.WORKFOLDER;
  fields.deleteAtEnd = env.DELETE_AT_END2 != 0;
  fields.deleteNoVerify = env.DELETE_NOVERIFY2 != 0;
  fields.fast = fast.FastCalc != 0;
  fields.fastMaterial = fast.FastCalcMaterial != 0;
  fields.fastCoarse = fast.FastCalcCoarse != 0;
  fields.fastMapCheck = fast.FastCalcMapCheck != 0;
  return fields;
}

void ApplyOtherPage(const OtherPageFields& fields, EnvSettings& env, FastCalcOptions& fast) {
  env.DELETE_AT_END2 = fields.deleteAtEnd ? 1 : 0;
  env.DELETE_NOVERIFY2 = fields.deleteNoVerify ? 1 : 0;
  // The detail flags below are stored as they stand even when this one is off, so they are still
  // there when fast calculation is switched on again.
  fast.FastCalc = fields.fast ? 1 : 0;
  fast.FastCalcMaterial = fields.fastMaterial ? 1 : 0;
  fast.FastCalcCoarse = fields.fastCoarse ? 1 : 0;
  fast.FastCalcMapCheck = fields.fastMapCheck ? 1 : 0;
  env.USERNAME = fields.userName;
  env.WORKFOLDER = fields.workFolder;
}

bool FastCalcDetailsEnabled(const OtherPageFields& fields) { return fields.fast; }

std::string MouseModeEntry(int uiLanguage) { return GetHost().TranslateText("$MOUSEMODE3BUTTON", uiLanguage); }

// ---- The pages as forms ----

namespace {

// Which control shows which field of a page: one table serves filling the form and
// reading it back.
template <typename Fields>
struct FieldTable {
  // Controls are tied to fields by pointers to members, which lets the same entry write the field
  // in Read and show it in Show.
  struct Text {
    int id;
    std::string Fields::*field;
    bool number;  // shows the value in force again when the user leaves it
  };
  struct Check {
    int id;
    bool Fields::*field;
  };
  // Radio buttons that choose one value of a field: (button, value), the first also
  // standing for any other value.
  struct Radios {
    // `choices` must not be empty, since the functions below take its front unchecked. The order
    // counts: the first pair is the fallback.
    int Fields::*field;
    std::vector<std::pair<int, int>> choices;
  };
  std::vector<Text> texts;
  std::vector<Check> checks;
  std::vector<Radios> radios = {};

  void Show(FormState& form, const Fields& fields) const {
    for (const Text& text : texts) form.SetText(text.id, fields.*text.field);
    for (const Check& check : checks) form.SetChecked(check.id, fields.*check.field);
    for (const Radios& group : radios) {
      // A value no button stands for shows as the first button. A `partTempKind` of 0 shows as
      // kMaxFace, and Read then returns 1, so filling and applying can change such a value.
      int chosen = group.choices.front().first;
      for (const auto& [id, value] : group.choices)
        if (fields.*group.field == value) chosen = id;
      // Every button of the group is set, on or off, so a choice shown earlier does not stay on
      // beside the new one.
      for (const auto& choice : group.choices) form.SetChecked(choice.first, choice.first == chosen);
    }
  }
  Fields Read(const FormState& form) const {
    // A field without an entry in the table comes back with its default, not its current value. A
    // new field needs its entry too, or Apply would store that default.
    Fields fields;
    for (const Text& text : texts) fields.*text.field = form.Text(text.id);
    for (const Check& check : checks) fields.*check.field = form.Checked(check.id);
    for (const Radios& group : radios) {
      // Stands when no button of the group is on. If several were on, the last in the table would
      // win.
      fields.*group.field = group.choices.front().second;
      for (const auto& [id, value] : group.choices)
        if (form.Checked(id)) fields.*group.field = value;
    }
    return fields;
  }
  // As the controls are made: texts empty, boxes clear, each group's first radio chosen.
  void ShowEmpty(FormState& form) const {
    for (const Text& text : texts) form.SetText(text.id, "");
    for (const Check& check : checks) form.SetChecked(check.id, false);
    for (const Radios& group : radios) {
      // The whole pair is compared, so this is the first button as long as no pair occurs twice in
      // a group.
      for (const auto& choice : group.choices) form.SetChecked(choice.first, choice == group.choices.front());
    }
  }
  // Replaces a number text only when it does not give the value in force, so "0.50" survives for
  // 0.5 while an empty or refused text is overwritten. Names, boxes and radios are not touched.
  void ShowNumbersInForce(FormState& form, const Fields& inForce) const {
    for (const Text& text : texts)
      if (text.number && !GivesValueInForce(form.Text(text.id), inForce.*text.field))
        form.SetText(text.id, inForce.*text.field);
  }
  // Picks by the same `number` flag as ShowNumbersInForce, so the ids returned are the fields that
  // function can correct.
  std::vector<int> NumberIds() const {
    std::vector<int> ids;
    for (const Text& text : texts)
      if (text.number) ids.push_back(text.id);
    return ids;
  }
};

void EnableIds(FormState& form, std::initializer_list<int> ids, bool on) {
  for (int id : ids) form.Enable(id, on);
}

using Page1 = AnalysisPage1Fields;
// Built at the first call and shared from then on. The work folder control is left out on purpose
// of reading: it is shown beside the table and never read back into a setting.
const FieldTable<Page1>& Page1Table() {
  using namespace analysis1_ids;
  static const FieldTable<Page1> table{
      {{kUserName, &Page1::userName, false},
       {kTitle, &Page1::title, false},
       {kRadiationTemp, &Page1::radiationTemp, true},
       {kCalcNum, &Page1::calcNum, true},
       {kMeshWidth, &Page1::meshWidth, true},
       {kSyuusoku, &Page1::syuusoku, true},
       {kDigitTemp, &Page1::digitTemp, true},
       {kDigitHeat, &Page1::digitHeat, true}},
      {{kGrayHalation, &Page1::grayHalation}, {kShowMsgWindow, &Page1::showMsgWindow}},
  };
  return table;
}

using Page2 = AnalysisPage2Fields;
const FieldTable<Page2>& Page2Table() {
  using namespace analysis2_ids;
  static const FieldTable<Page2> table{
      {{kSnap, &Page2::snap, true}, {kInterval, &Page2::interval, true}, {kMinimumMesh, &Page2::minimumMesh, true}},
      {{kProhibitResize, &Page2::prohibitResize}, {kAlert, &Page2::alert}},
  };
  return table;
}

using Display = DisplayPageFields;
// Both temperatures are number fields. The first pair of each radio group is also its fallback:
// transparency, temperature, maximum face and standard colours.
const FieldTable<Display>& DisplayTable() {
  using namespace display_ids;
  static const FieldTable<Display> table{
      {{kTempMin, &Display::tempMin, true}, {kTempMax, &Display::tempMax, true}},
      {{kPartTemp, &Display::partTemp},
       {kPartHeat, &Display::partHeat},
       {kHeatVector, &Display::heatVector},
       {kGrid, &Display::grid},
       {kMesh, &Display::mesh},
       {kColorBar, &Display::colorBar}},
      {{&Display::fill, {{kTransparency, 0}, {kFill, 1}}},
       {&Display::partTempMode, {{kTemp, 1}, {kMargin, 2}}},
       {&Display::partTempKind, {{kMaxFace, 1}, {kTopFace, 2}, {kBottomFace, 3}}},
       {&Display::colorScheme, {{kStandard, 1}, {kThermo, 2}}}},
  };
  return table;
}

using Other = OtherPageFields;
// No text here is a number, so this page has nothing to show again after a refusal. The
// environment folder is set separately, as it is shown and not read back.
const FieldTable<Other>& OtherTable() {
  using namespace other_ids;
  static const FieldTable<Other> table{
      {{kUserName, &Other::userName, false}, {kWorkFolder, &Other::workFolder, false}},
      {{kDeleteAtEnd, &Other::deleteAtEnd},
       {kDeleteNoVerify, &Other::deleteNoVerify},
       {kFast, &Other::fast},
       {kFastMaterial, &Other::fastMaterial},
       {kFastCoarse, &Other::fastCoarse},
       {kFastMapCheck, &Other::fastMapCheck}},
  };
  return table;
}

}  // namespace

AnalysisPage1Form::AnalysisPage1Form() {
  Page1Table().ShowEmpty(form);
  // Not in the table, so ShowEmpty does not reach it.
  form.SetText(analysis1_ids::kWorkFolder, "");
}

void AnalysisPage1Form::Fill(const BoardSettings& settings, const DisplayOptions& display, int calcNum,
                             const std::string& workFolder) {
  Page1Table().Show(form, FillAnalysisPage1(settings, display, calcNum));
  form.SetText(analysis1_ids::kWorkFolder, workFolder);
}

AnalysisPage1Effect AnalysisPage1Form::Apply(AnalysisPage1Targets targets) {
  using namespace analysis1_ids;
  // The page is read in full before anything is written to the form, so the corrections below
  // cannot feed into this Apply.
  const AnalysisPage1Effect effect = ApplyAnalysisPage1(Page1Table().Read(form), targets);
  // Only the three counts are corrected at once. Other refused numbers stay as typed until
  // ShowValuesInForce, so that typing can go on.
  if (effect.calcNumText) form.SetText(kCalcNum, *effect.calcNumText);
  if (effect.digitTempText) form.SetText(kDigitTemp, *effect.digitTempText);
  if (effect.digitHeatText) form.SetText(kDigitHeat, *effect.digitHeatText);
  return effect;
}

void AnalysisPage1Form::ShowValuesInForce(const BoardSettings& settings, const DisplayOptions& display, int calcNum) {
  // Expected texts come from the same function that fills the page, so both show a value in the
  // same format.
  Page1Table().ShowNumbersInForce(form, FillAnalysisPage1(settings, display, calcNum));
}

void AnalysisPage1Form::UpdateEnableState(BoardPresence presence) {
  using namespace analysis1_ids;
  const AnalysisPage1Enable enable = AnalysisPage1EnableRule(presence);
  EnableIds(form, {kShowMsgWindow}, enable.messageWindow);
  EnableIds(form,
            {kMeshWidth, kSyuusoku, kUserName, kTitle, kRadiationTemp, kCalcNum, kDigitTemp, kDigitHeat, kOpen,
             kRiseUnit, kMeshUnit, kDigitsTitle, kDigitTempUnit},
            enable.boardFields);
  EnableIds(form, {kGrayHalation}, enable.grayHalation);
}

std::vector<int> AnalysisPage1Form::NumberIds() { return Page1Table().NumberIds(); }

AnalysisPage2Form::AnalysisPage2Form() { Page2Table().ShowEmpty(form); }

void AnalysisPage2Form::Fill(const BoardSettings& settings, const EnvSettings& env) {
  Page2Table().Show(form, FillAnalysisPage2(settings, env));
}

AnalysisPage2Effect AnalysisPage2Form::Apply(BoardSettings& settings, EnvSettings& env) const {
  // The form is const here: a refused size stays in its field and the setting keeps the last
  // accepted one.
  return ApplyAnalysisPage2(Page2Table().Read(form), settings, env);
}

void AnalysisPage2Form::ShowValuesInForce(const BoardSettings& settings, const EnvSettings& env) {
  Page2Table().ShowNumbersInForce(form, FillAnalysisPage2(settings, env));
}

void AnalysisPage2Form::UpdateEnableState(BoardPresence presence) {
  using namespace analysis2_ids;
  EnableIds(form, {kSnap, kInterval, kMinimumMesh, kProhibitResize, kAlert}, AnalysisPage2Enabled(presence));
}

std::vector<int> AnalysisPage2Form::NumberIds() { return Page2Table().NumberIds(); }

DisplayPageForm::DisplayPageForm() { DisplayTable().ShowEmpty(form); }

void DisplayPageForm::Fill(const BoardSettings& settings, const DisplayOptions& display, int drawFill) {
  DisplayTable().Show(form, FillDisplayPage(settings, display, drawFill));
}

DisplayPageEffect DisplayPageForm::Apply(BoardSettings& settings, DisplayOptions& display, int& drawFill) const {
  // The returned spin positions are not put into the form; the caller gets them to place the spin
  // controls.
  return ApplyDisplayPage(DisplayTable().Read(form), settings, display, drawFill);
}

void DisplayPageForm::OnSpin(int spinId, int position, BoardSettings& settings) {
  using namespace display_ids;
  if (spinId == kSpinMax) {
    // The setting is written first and the text made from it, so the two agree. Position 510 gives
    // a maximum of 180. An id that is neither spin changes nothing.
    settings.TempMax = TempMaxFromSpin(position);
    form.SetText(kTempMax, FormatNumber(settings.TempMax, NumberStyle::G16));
  } else if (spinId == kSpinMin) {
    settings.TempMin = TempMinFromSpin(position);
    form.SetText(kTempMin, FormatNumber(settings.TempMin, NumberStyle::G16));
  }
}

void DisplayPageForm::ShowValuesInForce(const BoardSettings& settings, const DisplayOptions& display, int drawFill) {
  DisplayTable().ShowNumbersInForce(form, FillDisplayPage(settings, display, drawFill));
}

void DisplayPageForm::UpdateEnableState(BoardPresence presence) {
  using namespace display_ids;
  // The two boxes are read from the form, not from the settings, so this has to run again after
  // either is clicked or the page is filled.
  const DisplayPageEnable enable = DisplayPageEnableRule(presence, form.Checked(kPartTemp), form.Checked(kColorBar));
  EnableIds(form, {kPartTemp, kPartHeat}, enable.partItems);
  EnableIds(form, {kTemp, kMargin, kMaxFace, kTopFace, kBottomFace}, enable.partItemKinds);
  EnableIds(form, {kHeatVector}, enable.heatVector);
  EnableIds(form, {kColorBar}, enable.colorBar);
  EnableIds(form, {kGrid}, enable.grid);
  EnableIds(form, {kMesh}, enable.mesh);
  // The spins go with their text fields, since both change the same two settings.
  EnableIds(form, {kTempMin, kTempMax, kSpinMin, kSpinMax}, enable.tempRange);
  EnableIds(form, {kTransparency, kFill}, enable.fillMode);
  EnableIds(form, {kStandard, kThermo}, enable.colorScheme);
}

std::vector<int> DisplayPageForm::NumberIds() { return DisplayTable().NumberIds(); }

OtherPageForm::OtherPageForm() {
  OtherTable().ShowEmpty(form);
  form.SetText(other_ids::kEnvFolder, "");
}

void OtherPageForm::Fill(const EnvSettings& env, const FastCalcOptions& fast, const std::string& envFolder) {
  OtherTable().Show(form, FillOtherPage(env, fast));
  form.SetText(other_ids::kEnvFolder, envFolder);
}

void OtherPageForm::Apply(EnvSettings& env, FastCalcOptions& fast) const {
  ApplyOtherPage(OtherTable().Read(form), env, fast);
}

// The leading `::` picks the free function; the plain name would find this member, which takes no
// argument. Reading the form makes the answer follow the box before anything is applied.
bool OtherPageForm::FastCalcDetailsEnabled() const { return ::FastCalcDetailsEnabled(OtherTable().Read(form)); }
