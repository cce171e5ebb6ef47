#pragma once
// The user settings of the environment file "kalvo.env" in the home folder: read at
// start-up (before and after the main frame exists), for every dropped ".env" file,
// and written at exit.
//
// The file is CP932 with CR LF line ends, one "        KEY                  =  value "
// line per setting. Keys are compared with their letter case.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board_settings.h"

// The settings the application holds. Members carry the keys' names.
struct EnvSettings {
  std::string USERNAME;
  std::string WORKFOLDER;
  std::string LIBRARYFOLDER;
  std::string CSVLIBPATH;
  int DELETE_AT_END2 = 1;
  int DELETE_NOVERIFY2 = 0;
  double MESH_SIZE = 3.0;
  double SYUUSOKU = 0.001;
  double GRID_SIZE1 = 1.0;
  double GRID_SIZE2 = 5.0;
  double GRIP_RATE = 1.0;
  int TEMPERATURE_ERROR_MODE2 = 1;
  double DEFAULT_ATMS = 20;
  int DEFAULT_LAYER_NUM = 4;
  double DEFAULT_REF_LAYER_DZ = 0.035;
  double DEFAULT_ALL_DX = 150;
  double DEFAULT_ALL_DY = 100;
  double DEFAULT_ALL_DZ = 3.35;
  int DEFAULT_APPLY_EACH = 0;
  // The "DEFAULT_STR%06d" presets; DEFAULT_STRS_NUM is their count.
  std::vector<std::string> DefaultStrs;
  int USE_RENAMEWHENXMLSAVED = 0;
};

// The settings the main frame holds; they are read and written only while it exists.
struct FrameEnvSettings {
  double ESTIMATE_TEMP = 50.0;
  int CALC_NUM = 0;  // 0: the passes go on until the temperatures settle
  int DIGIT_TEMP = 1;
  int DIGIT_HEAT = 2;
  int USE_ALERT = 1;
};

// The most decimals result texts show and the most passes of a calculation (0 asks for
// passes until the temperatures settle). The environment file and the analysis page may
// say more; the program uses these bounds.
constexpr int kMaxDigits = 10;
constexpr int kMinCalcNum = 0;
constexpr int kMaxCalcNum = 99;
int BoundedDigits(int digits);    // into 0..kMaxDigits
int BoundedCalcNum(int calcNum);  // into kMinCalcNum..kMaxCalcNum

// A DEFAULT_STRS_NUM above this is taken as this: the count comes from files the user
// may be given, and each preset costs memory.
constexpr int kMaxDefaultStrs = 10000;

// With a file: writes every setting in the file's order (frame settings, and
// TEMPERATURE_ERROR_MODE2, only when `frame` is given). Without one: assigns `value` to
// the setting named exactly `key`; other keys change nothing.
void ReadWriteEnv(EnvSettings& env, FrameEnvSettings* frame, std::FILE* file, const std::string& key,
                  const std::string& value);

// Reads an environment file; a file that cannot be read changes nothing and gives the
// message saying why (a missing one, as a fresh home folder has, none): the caller
// tells it once the program's language table speaks.
std::string LoadEnvFile(const std::filesystem::path& path, EnvSettings& env, FrameEnvSettings* frame);
// Writes the environment file, replacing an older one. False when it cannot be created.
bool SaveEnvFile(const std::filesystem::path& path, EnvSettings& env, FrameEnvSettings* frame);

// The values a new board's settings start from.
SettingDefaults DocumentDefaults(const EnvSettings& env);

// "kalvo.env" in the home folder.
std::filesystem::path EnvFilePath(const std::string& homeFolder);
