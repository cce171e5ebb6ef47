/*
 * Works out where the program keeps its files and which language it speaks, from environment
 * variables, stored configuration values and marker files. GetHomeFolder prefers the stored folder
 * and falls back on ComposeAppDataFolder; both return text ending in "/" so that names can be
 * appended. File system queries take an error_code, so a failure leads to a fallback value instead
 * of an exception.
 */
#include "shell/shell_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "shell/config_store.h"
#include "model/file_road.h"

namespace fs = std::filesystem;

namespace {

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset, so callers need only test for null.
  return value && *value ? value : nullptr;
}

}  // namespace

fs::path UserConfigFolder() {
  if (const char* xdg = Env("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = Env("HOME")) return fs::path(home) / ".config";
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  return (error ? fs::path("/tmp") : temporary) / ".config";
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

std::string GetExeBaseName(const fs::path& exePath) { return exePath.stem().string(); }

std::string ProductKey(const std::string& exeBaseName) { return "KALVO2/" + exeBaseName; }

std::string WithTrailingSlash(std::string folder) {
  // An empty text stays empty because adding "/" would turn it into the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string ComposeAppDataFolder(const fs::path& configFolder, const std::string& productKey) {
  std::string folder = WithTrailingSlash(configFolder.string()) + "Brenic/";
  if (!productKey.empty()) folder += productKey + "/";
  return folder;
}

std::string GetHomeFolder(const ConfigStore& store, const fs::path& configFolder, const std::string& productKey) {
  std::string home;
  if (auto value = store.Read("software/BRENIC/" + productKey, "EnvHomeDirectory")) home = *value;
  if (home.empty()) home = ComposeAppDataFolder(configFolder, productKey);
  return WithTrailingSlash(home);
}

// Looks only at whether the path is a directory, so an empty folder gives true as well.
bool FolderHasEntries(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

int EnsureDirectory(const fs::path& folder) {
  if (folder.empty()) return 0;
  if (FolderHasEntries(folder)) return 1;
  fs::path level;
  // Works down from the top, since a level can only be made once its parent exists. Normalizing
  // removes "." and doubled slashes; the empty last part that a trailing "/" leaves is skipped.
  for (const fs::path& part : folder.lexically_normal()) {
    if (part.empty()) continue;
    level /= part;
    std::error_code ec;
    // symlink_status does not follow links, so even a link with a missing target counts as
    // existing and is left alone.
    const fs::file_status status = fs::symlink_status(level, ec);
    if (fs::exists(status)) continue;
    // New folders are the user's own: the home and work folders hold the user's
    // boards and results.
    if (MakeFolder(level, 0700) != 0) return 0;
  }
  return 0;
}

bool ReadEulaAccepted(const ConfigStore& store, const std::string& exeBaseName) {
  return store.Read("Software/Brenic/Tools/" + exeBaseName, "EndUserAgreement2").has_value();
}

void WriteEulaAccepted(const ConfigStore& store, const std::string& exeBaseName, const std::string& text) {
  store.Write("Software/BRENIC/Tools/" + exeBaseName, "EndUserAgreement2", text);
}

int SystemLanguageId() {
  // The first variable that is set decides, in the usual locale order: LC_ALL overrides
  // LC_MESSAGES, which overrides LANG.
  const char* locale = Env("LC_ALL");
  if (!locale) locale = Env("LC_MESSAGES");
  if (!locale) locale = Env("LANG");
  const std::string text = locale ? locale : "";
  if (text.rfind("ja", 0) == 0) return 1041;
  if (text.rfind("zh_CN", 0) == 0 || text.rfind("zh_SG", 0) == 0) return 2052;
  return 1033;
}

int DetectLanguage(const fs::path& exeFolder, int systemLanguageId) {
  std::error_code ec;
  // Markers are tested before the system language, except that 2052 is joined to the third test:
  // with the English marker present, a Chinese system still gets 1.
  if (fs::exists(exeFolder / "brenic_lang_jpn", ec)) return 0;
  if (fs::exists(exeFolder / "brenic_lang_eng", ec)) return 1;
  if (fs::exists(exeFolder / "brenic_lang_chs", ec) || systemLanguageId == 2052) return 2;
  if (systemLanguageId == 1041) return 0;
  return 1;
}
