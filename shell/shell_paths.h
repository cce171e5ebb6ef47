#pragma once
// Folders of the program: the per-user configuration folder, the home folder that
// holds "kalvo.env", folder creation, the language marker files and the acceptance
// value of the end-user agreement.
//
// Folder texts end with "/" (the home folder, the work folder), so that file names
// are appended to them directly.
#include <filesystem>
#include <string>

class ConfigStore;

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::filesystem::path UserConfigFolder();

// The running program file (/proc/self/exe), or an empty path.
std::filesystem::path ExecutablePath();
// The program file's name without folder and extension.
std::string GetExeBaseName(const std::filesystem::path& exePath);
// "KALVO2/<program base name>".
std::string ProductKey(const std::string& exeBaseName);

// "<config folder>/Brenic/<product key>/".
std::string ComposeAppDataFolder(const std::filesystem::path& configFolder, const std::string& productKey);

// The configuration value "EnvHomeDirectory" of the product when it is set and not
// empty, else the per-user data folder; always with a trailing "/".
std::string GetHomeFolder(const ConfigStore& store, const std::filesystem::path& configFolder,
                          const std::string& productKey);

// True when the folder exists.
bool FolderHasEntries(const std::filesystem::path& folder);
// 1 when the folder exists already; otherwise creates every missing level, private to
// the user, and returns 0 (also when the creation failed). A symbolic link on the way
// is never replaced.
int EnsureDirectory(const std::filesystem::path& folder);

// Appends "/" when the text does not end with one (an empty text stays empty).
std::string WithTrailingSlash(std::string folder);

// The acceptance value of the end-user agreement ("EndUserAgreement2").
bool ReadEulaAccepted(const ConfigStore& store, const std::string& exeBaseName);
void WriteEulaAccepted(const ConfigStore& store, const std::string& exeBaseName, const std::string& text);

// The user's language identifier from the locale variables: 1041 for Japanese, 2052
// for simplified Chinese, else 1033.
int SystemLanguageId();
// The UI language code by the marker files "brenic_lang_jpn", "brenic_lang_eng" and
// "brenic_lang_chs" beside the program, then the user's language: 0 Japanese,
// 1 English, 2 Chinese.
int DetectLanguage(const std::filesystem::path& exeFolder, int systemLanguageId);
