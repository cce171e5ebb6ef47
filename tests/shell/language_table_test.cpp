/*
 * Checks the table that maps language keys to their English and Japanese texts: the built-in
 * entries, the parsing of source lines, and the replacement by a file. Tests that read the
 * built-in entries share one constant table, while those that load or append make their own.
 * Lookup gives an empty text for a missing entry where Translate falls back to the key, so the
 * searches for gaps use Lookup. Key lists and program sources are read below KALVO_SOURCE_DIR, so
 * the source tree has to be present when the tests run.
 */
#include "shell/language_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "model/number_format.h"
#include "tests/support/temp_dir.h"

namespace {

// These indexes run against the column order of a source line, where the English text comes first
// and the Japanese second.
constexpr int kJapanese = 0;
constexpr int kEnglish = 1;

const LanguageTable& BuiltIn() {
  static const LanguageTable table = [] {
    LanguageTable t;
    t.LoadBuiltIn();
    return t;
  }();
  return table;
}

// Blank lines and lines starting with "#" are dropped. A file that cannot be opened gives an empty
// list instead of an error, so a caller has to check the size if that matters.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The string literals of a source line that are language keys ("$" and then letters,
// digits, "_" or "/").
std::vector<std::string> KeyLiterals(const std::string& line) {
  std::vector<std::string> keys;
  for (std::size_t at = line.find("\"$"); at != std::string::npos; at = line.find("\"$", at + 1)) {
    std::size_t end = at + 2;
    // The cast is needed because isalnum is undefined for negative values, which the bytes of
    // UTF-8 text can be where char is signed.
    while (end < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_' || line[end] == '/')) {
      ++end;
    }
    // The closing quote must follow the word directly, so "$A b" is no key, and a bare "$" is
    // refused by the length test. For "$AB" with its opening quote at 0, end stops at 4 and
    // substr(1, 3) yields $AB.
    if (end > at + 2 && end < line.size() && line[end] == '"') keys.push_back(line.substr(at + 1, end - at - 1));
  }
  return keys;
}

}  // namespace

TEST(LanguageTable, TellingEntries) {
  const LanguageTable& t = BuiltIn();
  EXPECT_EQ(t.Translate("$DRAWMODE", kEnglish), "DrawMode");
  EXPECT_EQ(t.Translate("$DRAWMODE", kJapanese), "描画モード");
  // A single space is a real text here; an empty one would bring back the key.
  EXPECT_EQ(t.Translate("$TO1", kJapanese), " ");
  EXPECT_EQ(t.Translate("$FROM1", kEnglish), "From");
  EXPECT_EQ(t.Translate("$CANCEL", kJapanese), "キャンセル");
  EXPECT_EQ(t.Translate("$LANG_ID", kEnglish), "1033");
  EXPECT_EQ(t.Translate("$UNTITLED", kEnglish), "Untitled");
  EXPECT_EQ(t.Translate("$0044B", kEnglish), ".%s.Extended gerber(%s)");
  // Texts that are no keys come back unchanged.
  EXPECT_EQ(t.Translate("board.kalvo", kEnglish), "board.kalvo");
  EXPECT_EQ(t.Translate("$NO_SUCH_KEY", kJapanese), "$NO_SUCH_KEY");
  EXPECT_EQ(t.Lookup("$NO_SUCH_KEY", kJapanese), "");
}

TEST(LanguageTable, LayerEntriesMatchThePartsText) {
  // The layer combo box recognises its entries by this rule.
  for (int language : {kJapanese, kEnglish}) {
    const std::string format = BuiltIn().Translate("$PARTLL", language);
    for (int k = 1; k <= 8; ++k) {
      EXPECT_EQ(FormatText(format.c_str(), k), "L" + std::to_string(k) + " " + BuiltIn().Translate("$PARTS", language));
    }
  }
}

TEST(LanguageTable, EveryKnownKeyHasBothTexts) {
  const auto keys = ReadLines(KALVO_SOURCE_DIR "/tests/shell/data/language_keys.txt");
  // Guards against a missing or cut list, with which the loop below would pass without checking
  // much.
  ASSERT_GT(keys.size(), 400u);
  for (const std::string& key : keys) {
    EXPECT_FALSE(BuiltIn().Lookup(key, kEnglish).empty()) << key;
    EXPECT_FALSE(BuiltIn().Lookup(key, kJapanese).empty()) << key;
  }
}

TEST(LanguageTable, KnownEnglishTextsAreKeptExactly) {
  // key <TAB> English text.
  for (const std::string& line : ReadLines(KALVO_SOURCE_DIR "/tests/shell/data/english_texts.txt")) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(BuiltIn().Lookup(line.substr(0, tab), kEnglish), line.substr(tab + 1));
  }
}

TEST(LanguageTable, EveryKeyInTheCodeIsInTheTable) {
  std::set<std::string> missing;
  for (const char* folder : {"model", "run", "import", "library", "app", "view", "dialogs"}) {
    const std::filesystem::path root = std::filesystem::path(KALVO_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find("//"));  // comments may name keys as examples
        for (const std::string& key : KeyLiterals(line)) {
          if (BuiltIn().Lookup(key, kEnglish).empty()) missing.insert(key + " in " + entry.path().string());
        }
      }
    }
  }
  // Failures are reported after the whole scan, so one run shows all gaps. The set has merged
  // repeats of a key within the same file.
  for (const std::string& m : missing) ADD_FAILURE() << m;
}

TEST(LanguageTable, SourceLinesAndTheFirstEntryWins) {
  LanguageTable t;
  t.AppendSource(
      "\xEF\xBB\xBF# comment line\r\n"
      "$A   \"First A\"   \"最初\"\r\n"
      "\r\n"
      "$A   \"Second A\"  \"二番\"\r\n"
      "$B\tB\r\n"
      "$C   \"Two\\nlines\"  \"二\\n行\"\r\n");
  // One entry is kept per source line, comment and blank line included: comment, $A, blank, $A,
  // $B, $C.
  EXPECT_EQ(t.entries().size(), 6u);
  EXPECT_EQ(t.Translate("$C", kEnglish), "Two\nlines");
  EXPECT_EQ(t.Translate("$C", kJapanese), "二\n行");

  EXPECT_EQ(t.Translate("$A", kEnglish), "First A");
  EXPECT_EQ(t.Translate("$A", kJapanese), "最初");
  EXPECT_EQ(t.Translate("$B", kEnglish), "B");
  EXPECT_EQ(t.Translate("$B", kJapanese), "$B");  // empty text: the key
}

TEST(LanguageTable, ReplacementFileReplacesTheWholeTable) {
  TempDir dir;
  const std::string line = "$CANCEL \"Abort\" \"中止\"\r\n";
  const auto withBom = dir.Write("a.lang", "\xEF\xBB\xBF" + line);
  const auto withoutBom = dir.Write("b.lang", line);
  for (const auto& file : {withBom, withoutBom}) {
    LanguageTable t;
    t.LoadBuiltIn();
    ASSERT_TRUE(t.LoadReplacementFile(file));
    EXPECT_EQ(t.Translate("$CANCEL", kEnglish), "Abort");
    EXPECT_EQ(t.Translate("$CANCEL", kJapanese), "中止");
    // The built-in entry is gone after the load, so the file's lines are not merged into the old
    // table.
    EXPECT_EQ(t.Translate("$DRAWMODE", kEnglish), "$DRAWMODE");
  }
  LanguageTable t;
  t.LoadBuiltIn();
  EXPECT_FALSE(t.LoadReplacementFile(dir / "missing.lang"));
  // A failed load leaves the earlier entries in place.
  EXPECT_EQ(t.Translate("$DRAWMODE", kEnglish), "DrawMode");
  EXPECT_EQ(ReplacementLanguageFile("/opt/kalvo/bin/kalvo"), "/opt/kalvo/bin/kalvo.lang");
}
