// Every text a user reads comes from the language table: the code neither chooses
// between an English and a Japanese literal by the interface language, nor builds a
// message, a pane line, a label or a tool's output from a literal, nor names a key that
// the table lacks in either language. A line for developers only (the run log file,
// a developer aid's output) says so with a "developer-only" comment; a name that is no
// text (a font family) with "not a user text".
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
  std::string code;                    // the line, comments removed, literals kept
  std::vector<std::string> literals;   // its string literals' contents
  std::vector<std::size_t> literalAt;  // where each literal starts in `code`
  std::string comment;                 // its comments' text
};

// The lines of a C++ source with comments removed; each line keeps its literals.
std::vector<SourceLine> ReadSource(std::istream& in, const std::string& name) {
  std::vector<SourceLine> lines;
  bool inBlockComment = false;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    SourceLine line{name, ++number, {}, {}, {}, {}};
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (inBlockComment) {
        if (text.compare(i, 2, "*/") == 0) inBlockComment = false, ++i;
        else line.comment += text[i];
        continue;
      }
      if (text.compare(i, 2, "/*") == 0) {
        inBlockComment = true;
        ++i;
        continue;
      }
      if (text.compare(i, 2, "//") == 0) {
        line.comment += text.substr(i);
        break;
      }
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
      line.literalAt.push_back(line.code.size());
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
    // The test needs an "if": most lines have none and are not searched.
    if (line.code.find("if") != std::string::npos && std::regex_search(line.code, m, ifTest)) {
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

// The line's code with its literals' contents blanked, so that a ";" or "{" in a
// literal ends nothing.
std::string Bare(const SourceLine& line) {
  std::string bare = line.code;
  for (std::size_t k = 0; k < line.literals.size(); ++k) {
    bare.replace(line.literalAt[k] + 1, line.literals[k].size(), line.literals[k].size(), '_');
  }
  return bare;
}

bool Marked(const SourceLine& line) {
  return line.comment.find("developer-only") != std::string::npos ||
         line.comment.find("not a user text") != std::string::npos;
}

// A literal's bytes with its "\x.." escapes decoded.
std::string Decoded(const std::string& literal) {
  std::string bytes;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 3 < literal.size() && literal.compare(i, 2, "\\x") == 0 &&
        std::isxdigit(static_cast<unsigned char>(literal[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(literal[i + 3]))) {
      bytes += static_cast<char>(std::stoi(literal.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    bytes += literal[i];
  }
  return bytes;
}

// Whether the literal holds a character beyond ASCII that is a word's (a unit sign
// such as "℃" or "μm" reads the same in every language; a byte-order mark or a
// binary signature is no text).
bool HoldsForeignLetters(const std::string& literal) {
  // The byte-order mark, the replacement character and the quotation mark a file's
  // double quote is held as are characters of the codecs, not words.
  static const std::set<std::string> signs = {"°",           "℃", "μ", "µ", "％", "ﾟ", "\xEF\xBB\xBF", "\xEF\xBF\xBD",
                                              "\xE2\x80\x9D"};
  const std::string bytes = Decoded(literal);
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > bytes.size()) return false;  // not UTF-8: binary bytes
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    if (!signs.count(bytes.substr(i, n))) return true;
    i += n;
  }
  return false;
}

// Whether a literal reads as words to a user: it holds a word of two letters or more
// (printf conversions and escapes aside) or letters beyond ASCII. Keys, file names
// and extensions, identifiers in capitals ("ATMS"), the trace lines of the run log
// ("*Start ...") and the product's name are not.
bool IsUserText(const std::string& literal) {
  static const std::regex conversion(R"(%(\d\$)?[-+ #0]*\d*(\.\d+)?(hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp%])");
  static const std::regex escape(R"(\\(x[0-9A-Fa-f]{1,2}|.))");
  static const std::regex identifier(R"([A-Z0-9_]+|\.[A-Za-z0-9]+)");
  static const std::regex trace(R"(\*(Start|End)\b.*)");
  static const std::regex word("[A-Za-z]{2,}");
  static const std::set<std::string> names = {"KALVO", "mm", "IVH", "ID"};
  if (literal.empty() || literal[0] == '$' || literal == "KALVO Version2") return false;
  if (std::regex_match(literal, identifier) || std::regex_match(literal, trace)) return false;
  const bool path = literal.find_first_of(" \t") == std::string::npos && literal.find('/') != std::string::npos &&
                    literal.find('.') != std::string::npos;
  if (path) return false;
  if (HoldsForeignLetters(literal)) return true;
  const std::string words = std::regex_replace(std::regex_replace(literal, conversion, " "), escape, " ");
  for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it) {
    if (!names.count(it->str())) return true;
  }
  return false;
}

// The calls whose text a user reads: messages and refusals, pane lines, message boxes,
// window titles and labels, list headers, what the tools print.
const std::regex& UserTextSink() {
  static const std::regex sink(
      R"((^|[^\w])(Error|Warning|Info|Note|Fail|Failed|fail|LogMessage|LogLines|MessageBox|wxMessageBox|)"
      R"(ShowMessageBox|AskYesNo|SetLabel|SetLabelText|SetTitle|SetToolTip|SetStatusText|InsertColumn|)"
      R"(AppendColumn|AddPage|DrawText|DrawRotatedText|DrawText3D|SetItemText|SetColLabelValue|SetRowLabelValue|)"
      R"(wxButton|wxStaticText|wxStaticBox|wxStaticBoxSizer|wxCheckBox|wxRadioButton|wxFileDialog|wxDirDialog|)"
      R"(wxDialog|wxFrame|wxTextEntryDialog|wxMessageDialog|wxProgressDialog|wxMenuItem|printf|fprintf|puts|)"
      R"(fputs|Log|Append|SetValue|EditDialog|Print)\s*\(|std::(cout|cerr)\s*<<)");
  return sink;
}

// The places of `lines` where a text a user reads is built from a literal, as
// "file:line: literal". A statement is followed from its call to the line that ends
// it; a trace line (log mode 2) and a statement marked for developers are not texts.
std::vector<std::string> TextsBuiltFromLiterals(const std::vector<SourceLine>& lines) {
  std::set<std::string> places;
  static const std::regex traceCall(R"(\bLog\(\s*2\s*,|\bLogMessage\(.*,\s*2\s*\)\s*;)");
  const auto place = [&](const SourceLine& line, const std::string& literal) {
    places.insert(line.file + ":" + std::to_string(line.number) + ": \"" + literal + "\"");
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const SourceLine& line = lines[n];
    for (std::size_t k = 0; k < line.literals.size(); ++k) {
      if (HoldsForeignLetters(line.literals[k]) && !Marked(line)) place(line, line.literals[k]);
    }
    const std::string bare = Bare(line);
    std::smatch call;
    // Every call the search finds opens a parenthesis or writes to a stream: most lines
    // do neither and are not searched.
    if (bare.find('(') == std::string::npos && bare.find("<<") == std::string::npos) continue;
    if (!std::regex_search(bare, call, UserTextSink())) continue;
    // The statement from the call on: (line index, first column) of each of its lines.
    std::vector<std::pair<std::size_t, std::size_t>> statement;
    std::string whole;
    bool marked = false;
    for (std::size_t k = n; k < lines.size() && k < n + 8; ++k) {
      const std::size_t from = k == n ? static_cast<std::size_t>(call.position(0)) : 0;
      const std::string code = Bare(lines[k]).substr(from);
      statement.emplace_back(k, from);
      whole += " " + code;
      marked = marked || Marked(lines[k]);
      if (code.find_first_of(";{") != std::string::npos) break;
    }
    if (marked || std::regex_search(whole, traceCall)) continue;
    for (const auto& [k, from] : statement) {
      for (std::size_t j = 0; j < lines[k].literals.size(); ++j) {
        if (lines[k].literalAt[j] >= from && IsUserText(lines[k].literals[j])) place(lines[k], lines[k].literals[j]);
      }
    }
  }
  return {places.begin(), places.end()};
}

std::vector<std::string> TextsBuiltFromLiteralsOf(const std::string& source) {
  std::istringstream in(source);
  return TextsBuiltFromLiterals(ReadSource(in, "sample.cpp"));
}

// The program's code, read once for the tests that look through it.
const std::vector<SourceLine>& ProgramCode() {
  static const std::vector<SourceLine> lines = CodeLines(KALVO_SOURCE_DIR);
  return lines;
}

const LanguageTable& BuiltInTable() {
  static const LanguageTable table = [] {
    LanguageTable t;
    t.LoadBuiltIn();
    return t;
  }();
  return table;
}

}  // namespace

TEST(TextRoad, NoInlineLanguageChoiceInTheCode) {
  const std::vector<std::string> places = InlineLanguageChoices(ProgramCode());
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
  for (const SourceLine& line : ProgramCode()) {
    for (const std::string& literal : line.literals) {
      if (!std::regex_match(literal, key)) continue;
      for (int language : {0, 1}) {
        if (BuiltInTable().Lookup(literal, language).empty()) {
          missing.insert(line.file + ":" + std::to_string(line.number) + " " + literal + " has no " +
                         (language == 0 ? "Japanese" : "English") + " text in the language table");
        }
      }
    }
  }
  for (const std::string& m : missing) ADD_FAILURE() << m;
}

TEST(TextRoad, NoUserTextIsBuiltFromALiteral) {
  for (const std::string& place : TextsBuiltFromLiterals(ProgramCode())) {
    ADD_FAILURE() << place
                  << ": a text a user reads is built from a literal: give it a key of the language table (a line "
                     "for developers only says so with a \"developer-only\" comment)";
  }
}

TEST(TextRoad, TheLiteralCheckFindsTextsInMessagesLabelsAndOutput) {
  const std::vector<std::string> found = TextsBuiltFromLiteralsOf(
      "  said.Error(\"Cannot write \" + path, path);\n"                                 // 1
      "  messages.Warning(FormatText(\"%s holds %d slots; \"\n"                         // 2
      "                              \"each was read as a hole.\", name, n), name);\n"  // 3
      "  LogMessage(\"loop overflow1\");\n"                                             // 4
      "  GetHost().Log(0, \"Pictures written to \" + path);\n"                          // 5
      "  auto* ok = new wxButton(this, wxID_OK, \"Undo\");\n"                           // 6
      "  std::fprintf(stderr, \"kalvo_calc: cannot make %s\\n\", p);\n"                 // 7
      "  const char* const kMixed = \"異種複数選択\";\n"                                // 8
      "  AddCheck(this, top, kFast, \"\\xE9\\xAB\\x98\\xE9\\x80\\x9F\");\n"             // 9
      // Not texts: keys, trace lines, numbers and formats alone, file names, identifiers,
      // marked lines, literals outside a call a user reads.
      "  said.Error(FillPlaceholders(TranslateText(\"$CANNOTWRITE\"), {path}), path);\n"  // 10
      "  LogMessage(\"*Start Write S\", 2);\n"                                            // 11
      "  GetHost().Log(2, \"pass \" + std::to_string(n));\n"                              // 12
      "  LogMessage(FormatText(\"%d x %g\\n\", n, x));\n"                                 // 13
      "  Fail(\"report/report_en.html\");\n"                                              // 14
      "  label.SetLabelText(\"ATMS\", text);\n"                                           // 15
      "  std::fprintf(stderr, \"usage: tool IN\\n\");  // developer-only\n"               // 16
      "  const std::string ext = \".kalvo\";\n"                                           // 17
      "  AddEditRow(box, grid, \"$TCONDUCT\", kId, \"K/W\");\n"                           // 18
      "  {\"メインC\", 0},  // not a user text: a font's name\n"                          // 19
      "  std::fwrite(\"\\xEF\\xBB\\xBF\", 1, 3, file);\n");                               // 20
  EXPECT_EQ(found, (std::vector<std::string>{
                       "sample.cpp:1: \"Cannot write \"",
                       "sample.cpp:2: \"%s holds %d slots; \"",
                       "sample.cpp:3: \"each was read as a hole.\"",
                       "sample.cpp:4: \"loop overflow1\"",
                       "sample.cpp:5: \"Pictures written to \"",
                       "sample.cpp:6: \"Undo\"",
                       "sample.cpp:7: \"kalvo_calc: cannot make %s\\n\"",
                       "sample.cpp:8: \"異種複数選択\"",
                       "sample.cpp:9: \"\\xE9\\xAB\\x98\\xE9\\x80\\x9F\"",
                   }));
}
