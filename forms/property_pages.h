#pragma once
// The analysis, display and other-settings pages of the property window without their
// windows. A page has no values of its own: every change a control makes goes at once
// into the board settings, the display options, the environment settings or the run
// options. The functions here take the fields' texts and check states and say what
// the window must do afterwards (rebuild the grid, lay the panes out, show a field
// again with the value in force).
//
// Out-of-range texts change nothing: a value that must be above 0, one that is not a
// finite number, decimals outside 0..kMaxDigits and pass counts outside 1..kMaxCalcNum
// are refused. An integer field then shows the value in force again (an empty field
// stays empty while the user types); a real field keeps the typed text, since "0" or
// "-" are on the way to valid numbers. When the user leaves a number field whose text
// does not stand for the value in force, the field shows that value.
#include <optional>
#include <string>

#include "shell/env_settings.h"

struct BoardSettings;
struct DisplayOptions;
struct FastCalcOptions;

// What a board's state allows the pages to offer.
struct BoardPresence {
  bool board = false;    // a board is set up (layers and its first commit)
  bool results = false;  // ... and a result is shown
};
BoardPresence PresenceOf(const BoardSettings& settings);

// Whether a number field's text stands for the value in force, given as the text the
// page's fill shows for it ("2.50" stands for "2.5"; "", "0" and "abc" for no value).
bool GivesValueInForce(const std::string& text, const std::string& inForceText);

// ---- Analysis page 1 ----
struct AnalysisPage1Fields {
  std::string userName, title;
  std::string radiationTemp, calcNum, meshWidth, syuusoku, digitTemp, digitHeat;
  bool grayHalation = false, showMsgWindow = false;
};
// Where page 1's values live.
struct AnalysisPage1Targets {
  BoardSettings& settings;
  DisplayOptions& display;  // DIGIT_TEMP, DIGIT_HEAT
  int& calcNum;             // CALC_NUM of the run
};
struct AnalysisPage1Effect {
  bool gridChanged = false;  // the mesh width really changed
  bool messageWindowChanged = false;
  // Fields to show again with the value in force, with that text.
  std::optional<std::string> calcNumText, digitTempText, digitHeatText;
};
AnalysisPage1Fields FillAnalysisPage1(const BoardSettings& settings, const DisplayOptions& display, int calcNum);
AnalysisPage1Effect ApplyAnalysisPage1(const AnalysisPage1Fields& fields, AnalysisPage1Targets targets);

// ---- Analysis page 2 ----
struct AnalysisPage2Fields {
  std::string snap, interval, minimumMesh;
  bool prohibitResize = false, alert = false;
};
struct AnalysisPage2Effect {
  bool gridChanged = false;  // the minimum mesh size really changed
};
AnalysisPage2Fields FillAnalysisPage2(const BoardSettings& settings, const EnvSettings& env);
AnalysisPage2Effect ApplyAnalysisPage2(const AnalysisPage2Fields& fields, BoardSettings& settings, EnvSettings& env);

// ---- Display page ----
// The spin buttons of the temperature range: positions 0..1000, 10 degC a step,
// position 500 at 20 degC for the minimum and 80 degC for the maximum.
constexpr int kSpinLowest = 0, kSpinHighest = 1000;
double TempMinFromSpin(int position);
double TempMaxFromSpin(int position);
// Clamped into the spin range; a value that is not a number gives the middle.
int SpinFromTempMin(double tempMin);
int SpinFromTempMax(double tempMax);

struct DisplayPageFields {
  int fill = 0;           // 0 transparency, 1 fill
  bool partTemp = false;  // temperature labels on parts
  int partTempMode = 1;   // 1 temperature, 2 margin
  int partTempKind = 1;   // 1 maximum, 2 top, 3 bottom
  bool partHeat = false;
  bool heatVector = false;  // the bit of value 2 of DrawResult
  bool grid = false, mesh = false, colorBar = false;
  int colorScheme = 1;  // 1 standard, 2 thermography
  std::string tempMin, tempMax;
};
struct DisplayPageEffect {
  int spinMin = 500, spinMax = 500;
};
DisplayPageFields FillDisplayPage(const BoardSettings& settings, const DisplayOptions& display, int drawFill);
DisplayPageEffect ApplyDisplayPage(const DisplayPageFields& fields, BoardSettings& settings, DisplayOptions& display,
                                   int& drawFill);

// ---- Enable rules ----
struct AnalysisPage1Enable {
  bool messageWindow = true;  // always
  bool boardFields = false;   // names, numbers, the Open button and their labels
  bool grayHalation = false;
};
AnalysisPage1Enable AnalysisPage1EnableRule(BoardPresence presence);
// Every control of page 2 follows the board.
bool AnalysisPage2Enabled(BoardPresence presence);
struct DisplayPageEnable {
  bool partItems = false;      // temperature and heat labels
  bool partItemKinds = false;  // their temperature/margin and face radios
  bool heatVector = false, colorBar = false, grid = false, mesh = false;
  bool tempRange = false;  // edits and spin buttons
  bool fillMode = false;
  bool colorScheme = false;
};
DisplayPageEnable DisplayPageEnableRule(BoardPresence presence, bool partTempChecked, bool colorBarChecked);

// ---- Other settings page ----
struct OtherPageFields {
  std::string userName, workFolder;
  bool deleteAtEnd = false, deleteNoVerify = false;
  bool fast = false, fastMaterial = false, fastCoarse = false, fastMapCheck = false;
};
OtherPageFields FillOtherPage(const EnvSettings& env, const FastCalcOptions& fast);
void ApplyOtherPage(const OtherPageFields& fields, EnvSettings& env, FastCalcOptions& fast);
// The single entry of the mouse operation list in the interface language (0 Japanese,
// 1 English).
std::string MouseModeEntry(int uiLanguage);
// The three boxes after fast calculation are offered only while it is on.
bool FastCalcDetailsEnabled(const OtherPageFields& fields);
