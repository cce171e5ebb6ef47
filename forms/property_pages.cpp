#include "forms/property_pages.h"

#include <cmath>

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
  if (row && value && ValueFits(row->kind, *value)) settings.*member = *value;
}

void ReadFinite(const std::string& text, double& target) {
  const std::optional<double> value = FiniteReal(text);
  if (value) target = *value;
}

// An integer within [lowest, highest]; text outside it is refused and shown again.
void ReadBoundedInt(const std::string& text, int lowest, int highest, int& target,
                    std::optional<std::string>& shownAgain) {
  const std::optional<double> value = FiniteReal(text);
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
  return typed && std::isfinite(*typed) && typed == TryReadReal(inForceText);
}

BoardPresence PresenceOf(const BoardSettings& settings) {
  BoardPresence presence;
  presence.board = settings.Dialog_LayerNum > 0 && settings.isDoneInit != 0;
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
  ReadBoundedInt(fields.digitTemp, 0, kMaxDigits, targets.display.DigitTemp, effect.digitTempText);
  ReadBoundedInt(fields.digitHeat, 0, kMaxDigits, targets.display.DigitHeat, effect.digitHeatText);
  settings.UserName = fields.userName;
  settings.Title = fields.title;
  settings.GrayHalation = fields.grayHalation ? 1 : 0;
  const int showMsgWindow = fields.showMsgWindow ? 1 : 0;
  effect.messageWindowChanged = showMsgWindow != settings.ShowMsgWindow;
  settings.ShowMsgWindow = showMsgWindow;
  ReadOfItsKind(fields.radiationTemp, &BoardSettings::RadiationTemp, settings);
  ReadBoundedInt(fields.calcNum, 1, kMaxCalcNum, targets.calcNum, effect.calcNumText);
  ReadOfItsKind(fields.syuusoku, &BoardSettings::Syuusoku, settings);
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
  effect.gridChanged = ReallyChanged(minimumBefore, settings.GridSize3,
                                     std::fmax(std::fabs(minimumBefore), std::fabs(settings.GridSize3)));
  return effect;
}

double TempMinFromSpin(int position) { return 10.0 * position - 4980.0; }
double TempMaxFromSpin(int position) { return 10.0 * position - 4920.0; }

namespace {
int SpinFrom(double value, double atMiddle) {
  if (std::isnan(value)) return (kSpinLowest + kSpinHighest) / 2;
  const double position = (value - atMiddle) / 10.0 + 500.0;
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
    settings.DrawResult = fields.heatVector ? (settings.DrawResult | 2) : (settings.DrawResult & ~2);
  }
  settings.DrawGrid = fields.grid ? 1 : 0;
  settings.DrawMesh = fields.mesh ? 1 : 0;
  settings.DrawColorBar = fields.colorBar ? 1 : 0;
  display.ColorScaleMode = fields.colorScheme;
  ReadFinite(fields.tempMin, settings.TempMin);
  ReadFinite(fields.tempMax, settings.TempMax);
  effect.spinMin = SpinFromTempMin(settings.TempMin);
  effect.spinMax = SpinFromTempMax(settings.TempMax);
  return effect;
}

AnalysisPage1Enable AnalysisPage1EnableRule(BoardPresence presence) {
  AnalysisPage1Enable enable;
  enable.boardFields = presence.board;
  enable.grayHalation = presence.results;
  return enable;
}

bool AnalysisPage2Enabled(BoardPresence presence) { return presence.board; }

DisplayPageEnable DisplayPageEnableRule(BoardPresence presence, bool partTempChecked, bool colorBarChecked) {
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
  fast.FastCalc = fields.fast ? 1 : 0;
  fast.FastCalcMaterial = fields.fastMaterial ? 1 : 0;
  fast.FastCalcCoarse = fields.fastCoarse ? 1 : 0;
  fast.FastCalcMapCheck = fields.fastMapCheck ? 1 : 0;
  env.USERNAME = fields.userName;
  env.WORKFOLDER = fields.workFolder;
}

bool FastCalcDetailsEnabled(const OtherPageFields& fields) { return fields.fast; }

std::string MouseModeEntry(int uiLanguage) { return GetHost().TranslateText("$MOUSEMODE3BUTTON", uiLanguage); }
