// Every text a user reads comes from the language table: the code neither chooses
// between an English and a Japanese literal by the interface language, nor names a key
// that the table lacks in either language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "shell/language_table.h"

namespace fs = std::filesystem;

namespace {

// The folders of the program's own code.
const char* const kCodeFolders[] = {"gui", "forms",  "edit",  "shell",  "draw", "library",
                                    "run", "import", "model", "solver", "tools"};

struct SourceLine {
  std::string file;
  int number = 0;
  std::string code;                   // the line, comments removed, literals kept
  std::vector<std::string> literals;  // its string literals' contents
};

// The lines of a C++ source with comments removed; each line keeps its literals.
std::vector<SourceLine> ReadSource(std::istream& in, const std::string& name) {
  std::vector<SourceLine> lines;
  bool inBlockComment = false;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    SourceLine line{name, ++number, {}, {}};
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (inBlockComment) {
        if (text.compare(i, 2, "*/") == 0) inBlockComment = false, ++i;
        continue;
      }
      if (text.compare(i, 2, "/*") == 0) {
        inBlockComment = true;
        ++i;
        continue;
      }
      if (text.compare(i, 2, "//") == 0) break;
      if (text[i] == '\'' && i + 2 < text.size()) {
        // A character literal ('"' among them) is no string.
        const std::size_t end = text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2));
        if (end == std::string::npos) break;
        line.code += text.substr(i, end - i + 1);
        i = end;
        continue;
      }
      if (text[i] != '"') {
        line.code += text[i];
        continue;
      }
      std::string literal;
      std::size_t j = i + 1;
      for (; j < text.size() && text[j] != '"'; ++j) {
        if (text[j] == '\\' && j + 1 < text.size()) literal += text[j++];
        literal += text[j];
      }
      line.literals.push_back(literal);
      line.code += "\"" + literal + "\"";
      i = j;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<SourceLine> CodeLines(const fs::path& root) {
  std::vector<SourceLine> all;
  for (const char* folder : kCodeFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      auto lines = ReadSource(in, fs::relative(entry.path(), root).generic_string());
      all.insert(all.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
  }
  return all;
}

// A literal that is a text: it holds a letter or a character beyond ASCII, and is
// neither a key nor a resource path ("report/report_en.html").
bool IsText(const std::string& literal) {
  if (literal.empty() || literal[0] == '$') return false;
  const bool path = literal.find_first_of(" \t") == std::string::npos && literal.find('/') != std::string::npos &&
                    literal.find('.') != std::string::npos;
  if (path) return false;
  for (char c : literal) {
    if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// A test of the interface language: `english`, `English()`, `japanese`, or a language
// variable compared with a number.
const std::regex& LanguageTest() {
  static const std::regex test(
      R"((\b(english|English\(\)|japanese|isEnglish)|\b\w*[Ll]anguage\w*(\(\))?\s*[=!]=\s*\d)\s*\)?\s*$)");
  return test;
}

// The text of the statement from `line` on: its lines joined until one ends it.
std::string Statement(const std::vector<SourceLine>& lines, std::size_t line, std::size_t from) {
  std::string text = lines[line].code.substr(from);
  for (std::size_t k = line + 1; k < lines.size() && k < line + 8; ++k) {
    const std::string& code = lines[k].code;
    const std::size_t end = code.find_first_of(";{}");
    if (text.find_first_of(";}") != std::string::npos) break;
    text += " " + code;
    if (end != std::string::npos) break;
  }
  return text;
}

// The text literals of a piece of code.
std::set<std::string> TextLiterals(const std::string& code) {
  std::set<std::string> texts;
  static const std::regex literal(R"re("((\\.|[^"\\])*)")re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
    if (IsText((*it)[1])) texts.insert((*it)[1]);
  }
  return texts;
}

// Splits "a ? b : c..." after the "?" at `question` into b and the rest of the
// expression, at the ":" of the same depth (not a "::").
std::pair<std::string, std::string> Branches(const std::string& code, std::size_t question) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = question + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' && code[i - 1] != '\\') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (depth < 0) break;
    if (c == ':' && depth == 0) {
      if (i + 1 < code.size() && code[i + 1] == ':') {
        ++i;
        continue;
      }
      std::string rest = code.substr(i + 1);
      int d = 0;
      bool q = false;
      for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k] == '"' && (k == 0 || rest[k - 1] != '\\')) q = !q;
        if (q) continue;
        if (rest[k] == '(' || rest[k] == '[') ++d;
        if (rest[k] == ')' || rest[k] == ']') --d;
        if (d < 0 || (d == 0 && (rest[k] == ';' || rest[k] == ','))) {
          rest.resize(k);
          break;
        }
      }
      return {code.substr(question + 1, i - question - 1), rest};
    }
  }
  return {};
}

// The places of `lines` that pick a text by the interface language, as "file:line".
std::vector<std::string> InlineLanguageChoices(const std::vector<SourceLine>& lines) {
  std::vector<std::string> places;
  static const std::regex ifTest(
      R"(\bif\s*\(\s*!?\s*(english|English\(\)|japanese|[\w.>()-]*[Ll]anguage\w*(\(\))?\s*[=!]=\s*\d)\s*\))");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const SourceLine& line = lines[n];
    bool found = false;
    std::smatch m;
    if (std::regex_search(line.code, m, ifTest)) {
      const std::string body = Statement(lines, n, static_cast<std::size_t>(m.position(0) + m.length(0)));
      found = !TextLiterals(body).empty();
    }
    for (std::size_t q = line.code.find('?'); !found && q != std::string::npos; q = line.code.find('?', q + 1)) {
      std::string before = line.code.substr(0, q);
      // A "?" that starts its line continues the condition of the line before.
      if (before.find_first_not_of(" \t") == std::string::npos && n > 0) before = lines[n - 1].code;
      if (!std::regex_search(before, LanguageTest())) continue;
      const auto [yes, no] = Branches(Statement(lines, n, 0), q);
      const std::set<std::string> a = TextLiterals(yes), b = TextLiterals(no);
      found = (!a.empty() || !b.empty()) && a != b;
    }
    if (found) places.push_back(line.file + ":" + std::to_string(line.number));
  }
  return places;
}

std::vector<std::string> InlineLanguageChoicesOf(const std::string& source) {
  std::istringstream in(source);
  return InlineLanguageChoices(ReadSource(in, "sample.cpp"));
}

const LanguageTable& BuiltIn() {
  static const LanguageTable table = [] {
    LanguageTable t;
    t.LoadBuiltIn();
    return t;
  }();
  return table;
}

}  // namespace

TEST(TextRoad, NoInlineLanguageChoiceInTheCode) {
  const std::vector<std::string> places = InlineLanguageChoices(CodeLines(KALVO_SOURCE_DIR));
  for (const std::string& place : places) {
    ADD_FAILURE() << place << " picks a text by the interface language: give it a key of the language table";
  }
}

TEST(TextRoad, TheCheckFindsTheUsualForms) {
  const std::vector<std::string> found = InlineLanguageChoicesOf(
      "const std::string a = english ? \"Open\" : \"開く\";\n"                                // 1
      "  return GetHost().UiLanguage() == 1 ? \"The report \" + path\n"                       // 2
      "                                     : \"レポート \" + path;\n"                        // 3
      "  if (GetHost().UiLanguage() == 1) {\n"                                                // 4
      "    return FormatText(\"%d holes\", n);\n"                                             // 5
      "  }\n"                                                                                 // 6
      "  menu.Append(id, language_ == 0 ? Wx(\"CSVファイルに出力\") : wxString(\"CSV\"));\n"  // 7
      // Not texts: keys, the same literal both ways, numbers, no literal at all.
      "  const char* key = english ? \"$XDIREC\" : \"$YDIREC\";\n"               // 8
      "  const int id = (language == 0 ? 400 : 402);\n"                          // 9
      "  const wxFont f = english ? Font(\"Sans\", 15) : Font(\"Sans\", 10);\n"  // 10
      "  if (english) dc.DrawRotatedText(text, x, y, 90);\n"                     // 11
      "  // english ? \"a comment\" : \"注釈\"\n"                                // 12
      "  LogMessage(app_.state().UILanguage == 1\n"                              // 13
      "                 ? \"No work folder in \" + parent\n"                     // 14
      "                 : parent + \" に作業フォルダを作れません\");\n");        // 15
  EXPECT_EQ(found, (std::vector<std::string>{"sample.cpp:1", "sample.cpp:2", "sample.cpp:4", "sample.cpp:7",
                                             "sample.cpp:14"}));
}

TEST(TextRoad, EveryKeyInTheCodeHasBothTexts) {
  static const std::regex key(R"(^\$[A-Za-z0-9_/]+$)");
  std::set<std::string> missing;
  for (const SourceLine& line : CodeLines(KALVO_SOURCE_DIR)) {
    for (const std::string& literal : line.literals) {
      if (!std::regex_match(literal, key)) continue;
      for (int language : {0, 1}) {
        if (BuiltIn().Lookup(literal, language).empty()) {
          missing.insert(line.file + ":" + std::to_string(line.number) + " " + literal + " has no " +
                         (language == 0 ? "Japanese" : "English") + " text in the language table");
        }
      }
    }
  }
  for (const std::string& m : missing) ADD_FAILURE() << m;
}
