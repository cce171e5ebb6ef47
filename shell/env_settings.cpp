/*
 * Moves settings between the structs and a text file of "key = value" lines, with one table naming
 * each key and the member that holds it. ReadWriteEnv works in two directions: given an open file
 * it writes everything, given none it assigns the one key passed in. LoadEnvFile calls it once per
 * line, SaveEnvFile once for the whole file. The preset count has to come before the numbered
 * presets, because a preset is stored only in a slot that already exists. A null frame leaves out
 * the keys that need one, both ways.
 */
#include "shell/env_settings.h"

#include <algorithm>
#include <variant>

#include "model/atomic_file.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/project_line.h"
#include "model/text_file.h"
#include "model/text_tokens.h"
#include "model/user_file.h"

namespace {

// One setting of the file: its key, where its value lives, and whether only the main
// frame's presence makes it readable and writable.
struct EnvKey {
  const char* key;
  // The alternative held here decides both which struct the member is taken from and how its value
  // is formatted and parsed.
  std::variant<std::string EnvSettings::*, int EnvSettings::*, double EnvSettings::*, int FrameEnvSettings::*,
               double FrameEnvSettings::*>
      member;
  bool needsFrame;
};

// Lines are written in this order. An entry that points into FrameEnvSettings must have needsFrame
// set, since WriteKey and AssignKey use the frame pointer without testing it.
// TEMPERATURE_ERROR_MODE2 lives in EnvSettings but is still skipped when there is no frame.
const EnvKey kKeys[] = {
    {"USERNAME", &EnvSettings::USERNAME, false},
    {"WORKFOLDER", &EnvSettings::WORKFOLDER, false},
    {"LIBRARYFOLDER", &EnvSettings::LIBRARYFOLDER, false},
    {"CSVLIBPATH", &EnvSettings::CSVLIBPATH, false},
    {"DELETE_AT_END2", &EnvSettings::DELETE_AT_END2, false},
    {"DELETE_NOVERIFY2", &EnvSettings::DELETE_NOVERIFY2, false},
    {"MESH_SIZE", &EnvSettings::MESH_SIZE, false},
    {"SYUUSOKU", &EnvSettings::SYUUSOKU, false},
    {"GRID_SIZE1", &EnvSettings::GRID_SIZE1, false},
    {"GRID_SIZE2", &EnvSettings::GRID_SIZE2, false},
    {"GRIP_RATE", &EnvSettings::GRIP_RATE, false},
    {"ESTIMATE_TEMP", &FrameEnvSettings::ESTIMATE_TEMP, true},
    {"CALC_NUM", &FrameEnvSettings::CALC_NUM, true},
    {"DIGIT_TEMP", &FrameEnvSettings::DIGIT_TEMP, true},
    {"DIGIT_HEAT", &FrameEnvSettings::DIGIT_HEAT, true},
    {"USE_ALERT", &FrameEnvSettings::USE_ALERT, true},
    {"TEMPERATURE_ERROR_MODE2", &EnvSettings::TEMPERATURE_ERROR_MODE2, true},
    {"DEFAULT_ATMS", &EnvSettings::DEFAULT_ATMS, false},
    {"DEFAULT_LAYER_NUM", &EnvSettings::DEFAULT_LAYER_NUM, false},
    {"DEFAULT_REF_LAYER_DZ", &EnvSettings::DEFAULT_REF_LAYER_DZ, false},
    {"DEFAULT_ALL_DX", &EnvSettings::DEFAULT_ALL_DX, false},
    {"DEFAULT_ALL_DY", &EnvSettings::DEFAULT_ALL_DY, false},
    {"DEFAULT_ALL_DZ", &EnvSettings::DEFAULT_ALL_DZ, false},
    {"DEFAULT_APPLY_EACH", &EnvSettings::DEFAULT_APPLY_EACH, false},
};

const char kPresetCountKey[] = "DEFAULT_STRS_NUM";
const char kPresetPrefix[] = "DEFAULT_STR";
const char kRenameKey[] = "USE_RENAMEWHENXMLSAVED";

void WriteInt(std::FILE* file, const char* key, int value) {
  // The key is padded to 20 characters; a longer one such as TEMPERATURE_ERROR_MODE2, with 23, is
  // written whole and moves the "=" to the right.
  WriteEncodedText(file, kEncodingAnsi, "        %-20s =  %d \n", key, value);
}

void WriteText(std::FILE* file, const std::string& key, const std::string& value) {
  // Quoted when a blank or a tab would split it on reading.
  const bool quote = value.find_first_of(" \t") != std::string::npos;
  const std::string shown = quote ? "\"" + value + "\"" : value;
  WriteEncodedText(file, kEncodingAnsi, "        %-20s =  %s \n", key.c_str(), shown.c_str());
}

void WriteKey(std::FILE* file, const EnvKey& k, const EnvSettings& env, const FrameEnvSettings* frame) {
  // The branch is chosen at compile time for each member type, so a new type in the variant needs
  // its own branch here and in AssignKey, or it falls into the last one.
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, std::string EnvSettings::*>) {
          WriteText(file, k.key, env.*member);
        } else if constexpr (std::is_same_v<M, int EnvSettings::*>) {
          WriteInt(file, k.key, env.*member);
        } else if constexpr (std::is_same_v<M, double EnvSettings::*>) {
          WriteEncodedText(file, kEncodingAnsi, "        %-20s =  %s \n", k.key, FormatReal(env.*member).c_str());
        } else if constexpr (std::is_same_v<M, int FrameEnvSettings::*>) {
          WriteInt(file, k.key, frame->*member);
        } else {
          WriteEncodedText(file, kEncodingAnsi, "        %-20s =  %s \n", k.key, FormatReal(frame->*member).c_str());
        }
      },
      k.member);
}

void AssignKey(const EnvKey& k, EnvSettings& env, FrameEnvSettings* frame, const std::string& value) {
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, std::string EnvSettings::*>) {
          env.*member = value;
        } else if constexpr (std::is_same_v<M, int EnvSettings::*>) {
          env.*member = static_cast<int>(ParseLeadingInt(value));
        } else if constexpr (std::is_same_v<M, double EnvSettings::*>) {
          env.*member = ParseLeadingReal(value);
        } else if constexpr (std::is_same_v<M, int FrameEnvSettings::*>) {
          frame->*member = static_cast<int>(ParseLeadingInt(value));
        } else {
          frame->*member = ParseLeadingReal(value);
        }
      },
      k.member);
}

void AssignPreset(EnvSettings& env, const std::string& key, const std::string& value) {
  // sizeof counts the terminating null, hence the -1: 11 characters are cut, and
  // "DEFAULT_STR000003" leaves "000003", which is index 3 and slot 2.
  const std::string number = key.substr(sizeof kPresetPrefix - 1);
  if (!IsAllDigits(number)) return;
  const long long index = ParseLeadingInt(number);
  // Numbers in the file start at 1. One beyond the current list is dropped instead of growing it.
  if (index >= 1 && index <= static_cast<long long>(env.DefaultStrs.size())) {
    env.DefaultStrs[static_cast<std::size_t>(index - 1)] = value;
  }
}

// Some hundred keys and the part presets: a few kilobytes.
constexpr std::uint64_t kMaxEnvFileBytes = std::uint64_t{16} << 20;

}  // namespace

void ReadWriteEnv(EnvSettings& env, FrameEnvSettings* frame, std::FILE* file, const std::string& key,
                  const std::string& value) {
  if (file) {
    for (const EnvKey& k : kKeys) {
      if (!k.needsFrame || frame) WriteKey(file, k, env, frame);
    }
    // Written ahead of the presets so that reading the file back sizes the list before its entries
    // arrive.
    WriteInt(file, kPresetCountKey, static_cast<int>(env.DefaultStrs.size()));
    for (std::size_t i = 0; i < env.DefaultStrs.size(); ++i) {
      WriteText(file, FormatText("DEFAULT_STR%06zu", i + 1), env.DefaultStrs[i]);
    }
    WriteInt(file, kRenameKey, env.USE_RENAMEWHENXMLSAVED);
    return;
  }
  for (const EnvKey& k : kKeys) {
    // Keys must match exactly, letter case included. A frame key read without a frame matches
    // nothing further down either and is ignored.
    if (key == k.key && (!k.needsFrame || frame)) {
      AssignKey(k, env, frame, value);
      return;
    }
  }
  // Tested before the prefix below, because "DEFAULT_STRS_NUM" also begins with "DEFAULT_STR".
  if (key == kPresetCountKey) {
    const long long count = ParseLeadingInt(value);
    if (count >= 0) {
      // The count is limited before resizing, so a huge number in the file cannot demand a huge
      // list. A smaller count drops presets from the end, a larger one adds empty ones, and a
      // negative one changes nothing.
      env.DefaultStrs.resize(static_cast<std::size_t>(std::min<long long>(count, kMaxDefaultStrs)));
    }
  } else if (key == kRenameKey) {
    env.USE_RENAMEWHENXMLSAVED = static_cast<int>(ParseLeadingInt(value));
  } else if (key.rfind(kPresetPrefix, 0) == 0) {
    AssignPreset(env, key, value);
  }
}

std::string LoadEnvFile(const std::filesystem::path& path, EnvSettings& env, FrameEnvSettings* frame) {
  UserFile file(path, kMaxEnvFileBytes);
  std::string bytes;
  if (!file.ReadAll(bytes)) {
    // None yet is a fresh home folder; anything else there is the user's to mend.
    return file.Missing() ? std::string() : UserFileNotRead(path.string(), file.Why());
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its line break: for "a=1\nb=2" the second search fails, end becomes 7
    // and start 8, which ends the loop.
    if (end == std::string::npos) end = bytes.size();
    std::string line = DecodeToWideText(kEncodingAnsi, std::string_view(bytes).substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('=') == std::string::npos) continue;
    const ProjectLine entry = SplitProjectLine(line);
    ReadWriteEnv(env, frame, nullptr, entry.key, entry.value);
  }
  return {};
}

bool SaveEnvFile(const std::filesystem::path& path, EnvSettings& env, FrameEnvSettings* frame) {
  // Written beside the old file and put in its place only when whole.
  AtomicFile file(path);
  // Without this test a null file would switch ReadWriteEnv to its assigning direction.
  if (file.get()) ReadWriteEnv(env, frame, file.get(), std::string(), std::string());
  if (file.Commit()) return true;
  LogMessage(FillPlaceholders(TranslateText("$FILEUNCHANGED"), {path.string(), file.Error()}));
  return false;
}

std::filesystem::path EnvFilePath(const std::string& homeFolder) {
  return std::filesystem::path(homeFolder) / "kalvo.env";
}

int BoundedDigits(int digits) { return std::clamp(digits, 0, kMaxDigits); }
int BoundedCalcNum(int calcNum) { return std::clamp(calcNum, kMinCalcNum, kMaxCalcNum); }

SettingDefaults DocumentDefaults(const EnvSettings& env) {
  SettingDefaults d;
  d.MeshSize = env.MESH_SIZE;
  d.Convergence = env.SYUUSOKU;
  // Only the first of the two grid sizes is passed on; GRID_SIZE2 has no part in these defaults.
  d.GridSize = env.GRID_SIZE1;
  d.AmbientTemp = env.DEFAULT_ATMS;
  d.BoardDX = env.DEFAULT_ALL_DX;
  d.BoardDY = env.DEFAULT_ALL_DY;
  d.BoardDZ = env.DEFAULT_ALL_DZ;
  d.ReferenceLayerDZ = env.DEFAULT_REF_LAYER_DZ;
  return d;
}
