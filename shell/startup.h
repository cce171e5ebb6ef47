#pragma once
// The display-free steps of the program's start: command-line options, the window
// placement, the splash picture, and the preparation of folders, language and
// settings before the main frame exists.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct AppState;
class ConfigStore;

struct StartOptions {
  bool showEula = false;  // "/EULA" anywhere, the program path included
  bool noSplash = false;  // "/nosplash" after the program path
};
// Options compared without regard to letter case; args[0] is the program path.
StartOptions ParseStartOptions(const std::vector<std::string>& args);

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct StartupWindow {
  int cx = 0, cy = 0;  // centre
  int width = 0, height = 0;
};
// The window on the first monitor whose rectangle holds the cursor (edges included),
// or on the primary screen: min(monitor, 1150 x dpi) by min(monitor, 800 x dpi).
StartupWindow ComputeStartupWindow(const std::vector<ScreenRect>& monitors, int cursorX, int cursorY,
                                   const ScreenRect& primary, double dpiFactor);

// The modeless edit dialogs hang in the top right corner of the board view (screen
// pixels): they keep their size and leave the button strip above the view and the
// layer panel beside it free, whatever the title and menu bars take above them.
ScreenRect EditDialogRect(const ScreenRect& boardView, int dialogWidth, int dialogHeight);

// 15 to 25 December, both included.
bool IsSeasonalSplash(const std::tm& localDate);
// The resource name of the splash picture.
std::string SplashPictureResource(int language, bool seasonal);

// Why an unattended batch run ends at once when the end-user agreement has not been
// accepted (it is never accepted silently), and how to accept it; in the language of
// `language` (0 Japanese, 1 English).
std::string BatchAgreementRefusal(int language);

// What start-up takes from its surroundings.
struct StartupInputs {
  std::filesystem::path exePath;
  std::filesystem::path configFolder;
  std::filesystem::path tempFolder;
  std::string userName;
  int systemLanguageId = 1033;
};

// Temporary folder, UI language, home folder, language table (built in, or the
// ".lang" file beside the program), fonts, parts-list columns, the manual pages
// (unpacked afresh), user name, default folders (created), and the environment
// file's application settings.
void PrepareApplication(AppState& app, const ConfigStore& store, const StartupInputs& in);
