#pragma once
// Everything process-wide that is not part of a board: the settings of the
// environment file, the language table and UI language, the font faces, the
// parts-list columns, the folders found at start-up and the options of calculations.
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "shell/env_settings.h"
#include "shell/language_table.h"

struct PartsListColumn {
  std::string key;
  std::string caption;
  int visible = 1;
};

// The five faces panes, dialogs and the board view make their fonts from.
struct FontFaces {
  std::string FontFaceMain;
  std::string FontFaceSecond;
  std::string FontFaceUI;
  std::string FontFaceFixed;
  std::string FontFaceLatin;
};

struct AppState {
  ::EnvSettings EnvSettings;
  std::vector<PartsListColumn> PartsListColumns;
  std::string TempFolder;      // without trailing "/"
  std::string HomeFolderPath;  // with trailing "/"
  ::LanguageTable LanguageTable;
  int ResultReadBlockSize = 1024;
  int UILanguage = 0;  // 0 Japanese, 1 English
  FontFaces Fonts;
  std::string ExeBaseName;
  // Passes of a calculation: the environment's CALC_NUM, bounded, while the program runs
  // (the analysis page changes it, the environment file keeps it at exit).
  int CalcNum = 0;
  // The fast-calculation switches of the other-settings page; saved nowhere.
  FastCalcOptions FastCalc;
};

// What every calculation of the program is given.
RunOptions CalculationOptions(const AppState& app);

// UILanguage from a language code; Chinese (2) is shown in English.
void SetUILanguage(AppState& app, int languageCode);

// The faces by UI language.
FontFaces FontFacesFor(int language);

// The parts-list editor's 26 columns with the captions of the UI language, from `texts`
// (at start-up, before the host that translates exists) or else from the host.
std::vector<PartsListColumn> PartsListColumnRows(int language, const ::LanguageTable* texts = nullptr);
