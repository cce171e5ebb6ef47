#pragma once
// The work folder of one run of the program: a folder named by the start time below
// the parent work folder (the environment's WORKFOLDER), removed at exit when the
// settings say so.
#include <ctime>
#include <string>

#include "shell/env_settings.h"

// "%04d%02d%02d%02d%02d%02d" (English) or "%04d年%02d月%02d日%02d時%02d分%02d秒" (Japanese).
std::string FormatWorkFolderName(const std::tm& localTime, int language);

// Creates "<parent>/<name>/" and returns it with a trailing "/". A name another
// running instance took already gets "_2", "_3", ... appended, so that no two
// instances share a folder. Empty when no folder could be created, with the system's
// reason in `why` when given.
std::string CreateWorkFolder(const std::string& parent, const std::tm& localTime, int language,
                             std::string* why = nullptr);

// True when the folder is a real folder (not a symbolic link) directly inside `parent`.
bool IsWorkFolderOf(const std::string& folder, const std::string& parent);

// Removes the folder with everything in it, but only when it is a real folder (not a
// symbolic link) directly inside `parent`; links inside it are removed, never
// followed. False when nothing was removed or something stayed.
bool RemoveWorkFolder(const std::string& folder, const std::string& parent);

// The answer of the exit dialog.
enum class ExitChoice { Delete = 0, Keep = 1, Cancel = 2 };

// What the exit does with the settings: asks (through `ask`, only when
// DELETE_NOVERIFY2 is set) and updates DELETE_NOVERIFY2 and DELETE_AT_END2 from the
// answer. Returns false when the exit is cancelled; `removeFolder` says whether the
// work folder goes.
template <typename Ask>
bool DecideExit(EnvSettings& env, Ask ask, bool& removeFolder) {
  removeFolder = false;
  if (env.DELETE_NOVERIFY2 != 0) {
    bool dontAskAgain = false;
    const ExitChoice choice = ask(dontAskAgain);
    if (choice == ExitChoice::Cancel) return false;
    if (dontAskAgain) env.DELETE_NOVERIFY2 = 0;
    env.DELETE_AT_END2 = choice == ExitChoice::Delete ? 1 : 0;
  }
  removeFolder = env.DELETE_AT_END2 != 0;
  return true;
}
