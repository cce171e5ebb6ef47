#pragma once
// Line splitters and small text tests shared by the settings files, the language
// table, the parts list and the library readers.
//
// Positions are byte offsets into the UTF-8 line; sizes and lengths count characters.
#include <cstddef>
#include <string>
#include <string_view>

// Walks the tokens of a line. Blanks and tabs separate tokens; a double quote toggles
// a quoted state in which blanks and tabs belong to the token, and the quotes are not
// copied. `alsoBlankAt` names one more byte that separates tokens outside quotes (the
// first "=" of a project file's line); npos for none.
class TokenScanner {
 public:
  explicit TokenScanner(std::string_view line, std::size_t alsoBlankAt = std::string_view::npos)
      : line_(line), alsoBlankAt_(alsoBlankAt) {}

  // Moves to the next token; false when the line has none left. With `out`, it gets the
  // token's first `maxChars` characters.
  bool Next(std::string* out, std::size_t maxChars);
  // The position of the token's first character (of its opening quote when quoted).
  std::size_t Start() const { return start_; }
  // Its length in characters, the quotes not counted.
  std::size_t Chars() const { return chars_; }

 private:
  bool BlankAt(std::size_t i) const { return line_[i] == ' ' || line_[i] == '\t' || i == alsoBlankAt_; }

  std::string_view line_;
  std::size_t alsoBlankAt_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
  std::size_t chars_ = 0;
};

// Token `n` of a line, as TokenScanner splits it. n < 0: the number of tokens. A missing token: -1. With `out`: the
// token cut to size - 1 characters (-1 when it had to be cut), else the position of its first character (of the opening
// quote for a quoted token). Without `out`: its length.
int GetToken(std::string_view line, int n, std::string* out, std::size_t size);

// The token as a string (empty when missing), cut to `maxChars` characters.
std::string TokenAt(std::string_view line, int n, std::size_t maxChars = 999);

// Field `n` of a comma-separated line. A double quote toggles a quoted state and is
// kept; a comma outside quotes ends a field. n < 0: the number of fields. Otherwise
// `out` gets at most size - 1 characters of the field with blanks trimmed at both
// ends, and the result is the field's start position (0 for a missing field).
int GetCsvField(std::string_view line, int n, std::string* out, std::size_t size);

// True when the text is not empty and every character is one of "0" to "9".
bool IsAllDigits(std::string_view text);

// The path with `suffix` inserted before the extension of its file name
// ("a.xml" + "_x" -> "a_x.xml"). A file name without "." is returned unchanged, also
// when a folder name holds one.
std::string InsertSuffixBeforeExtension(std::string_view path, std::string_view suffix);

// Cuts UTF-8 text to at most `maxChars` characters; true when something was cut.
bool TruncateToChars(std::string& text, std::size_t maxChars);
