/*
 * Holds the start-up steps that need no window: reading options, working out rectangles, choosing
 * the splash picture and filling AppState. The first ones only compute from their arguments, while
 * PrepareApplication creates folders and loads files. Its order matters, because the home folder
 * depends on the program name and later steps depend on the home folder, the language and the
 * loaded texts.
 */
#include "shell/startup.h"

#include <strings.h>

#include <algorithm>

#include "shell/app_state.h"
#include "shell/config_store.h"
#include "shell/language_table.h"
#include "shell/manual_pages.h"
#include "shell/report_staging.h"
#include "shell/shell_paths.h"
#include "model/host.h"

StartOptions ParseStartOptions(const std::vector<std::string>& args) {
  StartOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (strcasecmp(args[i].c_str(), "/EULA") == 0) options.showEula = true;
    if (i > 0 && strcasecmp(args[i].c_str(), "/nosplash") == 0) options.noSplash = true;
  }
  return options;
}

StartupWindow ComputeStartupWindow(const std::vector<ScreenRect>& monitors, int cursorX, int cursorY,
                                   const ScreenRect& primary, double dpiFactor) {
  ScreenRect rect = primary;
  for (const ScreenRect& m : monitors) {
    // Edges count as inside, so on an edge shared by two monitors the first in the list wins. If
    // that one has no area, the primary screen is kept and the search still ends.
    if (cursorX >= m.left && cursorX <= m.right && cursorY >= m.top && cursorY <= m.bottom) {
      if (m.right > m.left && m.bottom > m.top) rect = m;
      break;
    }
  }
  StartupWindow w;
  w.cx = static_cast<int>((rect.left + rect.right) * 0.5);
  w.cy = static_cast<int>((rect.top + rect.bottom) * 0.5);
  // On a 1920 x 1080 monitor with factor 1.5 the width is 1725, but the height is held to 1080
  // because 800 x 1.5 is 1200.
  w.width = static_cast<int>(std::min<double>(rect.right - rect.left, 1150 * dpiFactor));
  w.height = static_cast<int>(std::min<double>(rect.bottom - rect.top, 800 * dpiFactor));
  return w;
}

ScreenRect EditDialogRect(const ScreenRect& boardView, int dialogWidth, int dialogHeight) {
  return {boardView.right - dialogWidth, boardView.top, boardView.right, boardView.top + dialogHeight};
}

bool IsSeasonalSplash(const std::tm& localDate) {
  // tm_mon counts from 0, so 11 is December.
  return localDate.tm_mon == 11 && localDate.tm_mday >= 15 && localDate.tm_mday <= 25;
}

std::string SplashPictureResource(int language, bool seasonal) {
  // Language 0 gives 400 or 401, any other language 402 or 403.
  const int id = (language == 0 ? 400 : 402) + (seasonal ? 1 : 0);
  return "splash/" + std::to_string(id) + ".png";
}

std::string BatchAgreementRefusal(int language) {
  // Asked before the program has loaded its language table: the built-in one speaks.
  return FillPlaceholders(BuiltInText("$BATCHNOAGREEMENT", language), {"\"/bmp\"", "\"/close\""});
}

void PrepareApplication(AppState& app, const ConfigStore& store, const StartupInputs& in) {
  std::string temp = in.tempFolder.string();
  while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  // Trailing slashes are gone by now, but a lone "/" is kept, so the root folder does not become
  // an empty text.
  app.TempFolder = temp;

  SetUILanguage(app, DetectLanguage(in.exePath.parent_path(), in.systemLanguageId));

  app.ExeBaseName = GetExeBaseName(in.exePath);
  app.HomeFolderPath = GetHomeFolder(store, in.configFolder, ProductKey(app.ExeBaseName));
  EnsureDirectory(app.HomeFolderPath);
  // What a killed Output left beside its report.
  RemoveLeftReportStaging(ReportFolderListPath(app.HomeFolderPath));

  app.LanguageTable.LoadBuiltIn();
  app.LanguageTable.LoadReplacementFile(ReplacementLanguageFile(in.exePath));

  app.Fonts = FontFacesFor(app.UILanguage);
  // Receives the language table, so it has to come after both loads above.
  app.PartsListColumns = PartsListColumnRows(app.UILanguage, &app.LanguageTable);
  ExtractManualPages(app.HomeFolderPath);

  // These defaults go in before LoadEnvFile gets the same settings; set afterwards, they would
  // overwrite what the file supplied.
  EnvSettings& env = app.EnvSettings;
  env.USERNAME = in.userName;
  env.WORKFOLDER = app.HomeFolderPath;
  env.LIBRARYFOLDER = app.HomeFolderPath + "Library/";
  env.CSVLIBPATH = app.HomeFolderPath + "CSVlibrary.csv";
  EnsureDirectory(env.LIBRARYFOLDER);

  // A file that cannot be read is told by the read that follows once the main window
  // exists: the program's texts do not speak yet.
  LoadEnvFile(EnvFilePath(app.HomeFolderPath), env, nullptr);
}
