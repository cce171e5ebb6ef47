#pragma once
// The analysis, display and other-settings pages of the property window without their
// windows. A page has no values of its own: every change a control makes goes at once
// into the board settings, the display options, the environment settings or the run
// options. The functions here take the fields' texts and check states and say what
// the window must do afterwards (rebuild the grid, lay the panes out, show a field
// again with the value in force).
//
// Out-of-range texts change nothing: a value that must be above 0, one that is not a
// finite number, decimals outside 0..kMaxDigits and pass counts outside kMinCalcNum..kMaxCalcNum
// are refused. An integer field then shows the value in force again (an empty field
// stays empty while the user types); a real field keeps the typed text, since "0" or
// "-" are on the way to valid numbers. When the user leaves a number field whose text
// does not stand for the value in force, the field shows that value.
//
// Each page is also a form (at the end): its controls' texts and checks in a FormState
// by the ids below, which the window half copies to and from the controls.
#include <optional>
#include <string>
#include <vector>

#include "forms/form_state.h"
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

// ---- The pages as forms ----
// The ids of the pages' controls.
namespace analysis1_ids {
enum : int {
  kWorkFolder = 1018,
  kUserName = 1022,
  kTitle = 1025,
  kOpen = 1029,
  kMeshWidth = 1037,
  kDigitTemp = 1038,
  kDigitHeat = 1039,
  kRadiationTemp = 1040,
  kShowMsgWindow = 1054,
  kCalcNum = 1069,
  kGrayHalation = 1074,
  kSyuusoku = 2301,
  // Labels: the units of the temperature rise and the mesh size, the decimals' title
  // and the units of the two decimals fields.
  kRiseUnit = 1057,
  kMeshUnit = 1058,
  kDigitsTitle = 1071,
  kDigitTempUnit = 1072,
  kDigitHeatUnit = 1063,
};
}  // namespace analysis1_ids
namespace analysis2_ids {
enum : int { kAlert = 1059, kInterval = 1068, kSnap = 1069, kProhibitResize = 1121, kMinimumMesh = 1175 };
}  // namespace analysis2_ids
namespace display_ids {
enum : int {
  kTransparency = 1019,
  kFill = 1020,
  kStandard = 1021,
  kThermo = 1022,
  kMaxFace = 1023,
  kTopFace = 1024,
  kBottomFace = 1025,
  kTemp = 1026,
  kMargin = 1027,
  kMesh = 1053,
  kColorBar = 1056,
  kHeatVector = 1057,
  kGrid = 1058,
  kPartTemp = 1097,
  kPartHeat = 1098,
  kTempMin = 1503,
  kTempMax = 1504,
  kSpinMin = 1505,
  kSpinMax = 1506,
};
}  // namespace display_ids
namespace other_ids {
enum : int {
  kWorkFolder = 1017,
  kEnvFolder = 1018,
  kUserName = 1020,
  kBrowse = 1021,
  kOfficeName = 1022,
  kOpenEnvFolder = 1038,
  kOpenWorkFolder = 1039,
  kMouseMode = 1056,
  kDeleteAtEnd = 1072,
  kDeleteNoVerify = 1180,
  kFast = 1181,
  kFastMaterial = 1182,
  kFastCoarse = 1183,
  kFastMapCheck = 1184,
};
}  // namespace other_ids

// A page's form starts as its controls are made: every field empty, every box clear and
// the first radio of each group chosen. Apply reads the form (nothing else), and writes
// into it only the fields it shows again; the enable rules set the control states.
class AnalysisPage1Form {
 public:
  AnalysisPage1Form();
  // The values in force and the work folder of this run.
  void Fill(const BoardSettings& settings, const DisplayOptions& display, int calcNum, const std::string& workFolder);
  AnalysisPage1Effect Apply(AnalysisPage1Targets targets);
  // The user left a number field: those whose text does not stand for the value in
  // force show it.
  void ShowValuesInForce(const BoardSettings& settings, const DisplayOptions& display, int calcNum);
  void UpdateEnableState(BoardPresence presence);
  // The fields ShowValuesInForce writes.
  static std::vector<int> NumberIds();

  FormState form;
};

class AnalysisPage2Form {
 public:
  AnalysisPage2Form();
  void Fill(const BoardSettings& settings, const EnvSettings& env);
  AnalysisPage2Effect Apply(BoardSettings& settings, EnvSettings& env) const;
  void ShowValuesInForce(const BoardSettings& settings, const EnvSettings& env);
  void UpdateEnableState(BoardPresence presence);
  static std::vector<int> NumberIds();

  FormState form;
};

class DisplayPageForm {
 public:
  DisplayPageForm();
  void Fill(const BoardSettings& settings, const DisplayOptions& display, int drawFill);
  DisplayPageEffect Apply(BoardSettings& settings, DisplayOptions& display, int& drawFill) const;
  // A spin button (kSpinMin or kSpinMax) moved to `position`: its temperature goes into
  // the settings and its field.
  void OnSpin(int spinId, int position, BoardSettings& settings);
  void ShowValuesInForce(const BoardSettings& settings, const DisplayOptions& display, int drawFill);
  // The rule follows the temperature-label and colour-bar boxes as the form holds them.
  void UpdateEnableState(BoardPresence presence);
  static std::vector<int> NumberIds();

  FormState form;
};

// The other settings page. Its fast-calculation boxes carry no control state: the
// property window shows them only to a user who holds Shift, so the window half greys
// the three after the first out by FastCalcDetailsEnabled itself.
class OtherPageForm {
 public:
  OtherPageForm();
  // The values in force and the folder of the environment files.
  void Fill(const EnvSettings& env, const FastCalcOptions& fast, const std::string& envFolder);
  void Apply(EnvSettings& env, FastCalcOptions& fast) const;
  bool FastCalcDetailsEnabled() const;

  FormState form;
};
