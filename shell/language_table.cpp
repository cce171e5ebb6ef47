/*
 * Holds the translated texts in a list of entries with an index from key to position. The built-in
 * resource and a replacement file both end in AppendLine, and reading goes through Lookup, with
 * Translate on top to supply the key where no text is found. A separate built-in table, made on
 * first use, serves callers that have no table of their own.
 */
#include "shell/language_table.h"

#include "model/host.h"
#include "model/number_format.h"
#include "model/text_codec.h"
#include "model/text_file.h"
#include "model/text_tokens.h"
#include "resources/resources.h"

namespace {

// A text of the table: "\n" in it stands for a line break, which a line cannot hold.
std::string TextAt(const std::string& line, int n) {
  std::string text = TokenAt(line, n);
  // The search goes on behind the line break just put in.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
    text.replace(at, 2, "\n");
  }
  return text;
}

}  // namespace

void LanguageTable::AppendLine(std::string_view line) {
  const std::string text = SanitizeUtf8(line);
  Entry entry;
  entry.key = TokenAt(text, 0);
  entry.english = TextAt(text, 1);
  entry.japanese = TextAt(text, 2);
  entry.third = TextAt(text, 3);

  // emplace leaves an existing key alone, so the first of several equal keys wins. The position is
  // taken before push_back, while size() is still the index of the new entry.
  firstByKey_.emplace(entry.key, entries_.size());
  entries_.push_back(std::move(entry));
}

void LanguageTable::AppendSource(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line feed still counts, but a line feed at the very end adds no empty
    // entry.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    AppendLine(line);
    start = end + 1;
  }
}

void LanguageTable::LoadBuiltIn() {
  // Old entries have to go first: as the first key wins, they would hide the new ones.
  Clear();
  AppendSource(FindResource(kLanguageTableResource));
}

namespace {

const LanguageTable& BuiltInTable() {
  static const LanguageTable table = [] {
    LanguageTable builtIn;
    builtIn.LoadBuiltIn();
    return builtIn;
  }();
  return table;
}

}  // namespace

std::string BuiltInText(std::string_view key, int language) { return BuiltInTable().Translate(key, language); }

void UseBuiltInLanguageTable() {
  // The table is built when the first text is asked for, not by this call.
  SetHeadlessTexts([](const std::string& key, int language) { return BuiltInTable().Translate(key, language); });
}

bool LanguageTable::LoadReplacementFile(const std::filesystem::path& path) {
  int code = kEncodingUtf8;
  FilePtr file = OpenTextFileSkipBom(path, code);
  if (!file) return false;
  // Cleared only once the file is open, so a failed open keeps the old table. Keys the file lacks
  // are not filled from the built-in table; Translate then gives the key.
  Clear();
  // The file is UTF-8 whether or not it starts with a byte-order mark; a line longer
  // than the line limit continues as the next entry.
  std::string line;
  while (ReadEncodedLineTrimmed(line, file.get(), kEncodingUtf8)) AppendLine(line);
  return true;
}

std::string LanguageTable::Lookup(std::string_view key, int language) const {
  const auto found = firstByKey_.find(std::string(key));
  if (found == firstByKey_.end()) return {};
  const Entry& e = entries_[found->second];
  switch (language) {
    case 0: return e.japanese;
    case 1: return e.english;
    default: return e.third;
  }
}

std::string LanguageTable::Translate(std::string_view key, int language) const {
  std::string text = Lookup(key, language);
  // An entry whose text is empty in this language counts as missing; no other language is tried.
  return text.empty() ? std::string(key) : text;
}

std::filesystem::path ReplacementLanguageFile(const std::filesystem::path& exePath) {
  std::filesystem::path path = exePath;
  return path.replace_extension(".lang");
}

std::vector<std::string> DateTimeFields(const std::tm& t) {
  // std::tm counts years from 1900 and months from 0, so 124 and 0 give "2024" and "01".
  return {FormatText("%04d", t.tm_year + 1900), FormatText("%02d", t.tm_mon + 1), FormatText("%02d", t.tm_mday),
          FormatText("%02d", t.tm_hour),        FormatText("%02d", t.tm_min),     FormatText("%02d", t.tm_sec)};
}
