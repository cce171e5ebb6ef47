#pragma once
// The language table: "$KEY" texts mapped to an English, a Japanese and a third text.
// Source lines (UTF-8) hold the key, the English text and the Japanese text as tokens
// separated by blanks, with double quotes around texts that hold blanks; "\n" in a text
// is a line break. Texts with "%s" or "%d" are filled with FillPlaceholders (model/host.h).

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class LanguageTable {
 public:
  struct Entry {
    std::string key;
    std::string japanese;
    std::string english;
    std::string third;
  };

  void Clear() {
    entries_.clear();
    firstByKey_.clear();
  }
  // Appends one entry per line of UTF-8 source text (empty lines included).
  void AppendSource(std::string_view text);
  // The built-in table.
  void LoadBuiltIn();
  // Replaces the whole table by a ".lang" file (byte-order mark optional). False, and
  // the table unchanged, when the file cannot be opened.
  bool LoadReplacementFile(const std::filesystem::path& path);

  // The text of `language` (0 Japanese, 1 English, 2 third) of the first entry whose
  // key equals `key` exactly; empty when there is none.
  std::string Lookup(std::string_view key, int language) const;
  // Lookup, or the key itself when that gives an empty text.
  std::string Translate(std::string_view key, int language) const;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void AppendLine(std::string_view line);

  std::vector<Entry> entries_;
  // Position of the first entry of each key: every tree row and layer name asks.
  std::unordered_map<std::string, std::size_t> firstByKey_;
};

// A text of the built-in table, for what is shown before the program has loaded its own
// table (the end-user agreement and its batch refusal).
std::string BuiltInText(std::string_view key, int language);

// Makes the built-in table the language table of runs without a window (model/host.h),
// so that their solver input and messages hold the texts the window shows.
void UseBuiltInLanguageTable();

// The ".lang" file beside the program: its path with ".lang" in place of its extension.
std::filesystem::path ReplacementLanguageFile(const std::filesystem::path& exePath);

// The year (four digits), month, day, hour, minute and second of a time (two digits
// each), in this order, for the date texts of the table.
std::vector<std::string> DateTimeFields(const std::tm& t);

// The built-in table's resource name.

inline constexpr const char* kLanguageTableResource = "lang/kalvo.lang";
