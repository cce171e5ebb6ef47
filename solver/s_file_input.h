#pragma once
// Line-level reading of the S file's work copy: records without their line ends (CR LF
// or LF), token lines and the items of free-format reads. Knows nothing of messages;
// see input_reader.h for the reads that stop the solver on bad input.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SFileInput {
 public:
  // Reads the whole file, calling `sign` after every piece of some megabytes; false
  // when it cannot be read.
  bool Load(const std::string& path, const std::function<void()>& sign = {});
  // Reads from memory (tests, fuzzing).
  void LoadText(std::string text);
  void Close();
  bool IsOpen() const { return open_; }

  // The next record without its line end; false at the end of the file.
  bool NextLine(std::string_view& line);
  // The next record holding at least one token, at most max_tokens of them kept;
  // false at the end of the file.
  bool NextTokenLine(int max_tokens, std::vector<std::string>& tokens);
  // count items of a free-format read starting on the next record, across as many
  // records as needed; the rest of the record holding the last item is skipped.
  // Returns the number of items found (below count only at the end of the file).
  int NextItems(int count, std::vector<std::string>& items);

 private:
  std::string text_;
  std::size_t position_ = 0;
  bool open_ = false;
};

// Splits the first 1,024 characters of a record into tokens: blank, tab and comma
// separate them, "!" starts a comment. At most max_tokens are kept.
void SplitTokens(std::string_view line, int max_tokens, std::vector<std::string>& tokens);

// Free-format conversions of a whole token (Fortran list-directed style): an optional
// sign and digits for integers (32-bit range); reals with an optional exponent ("E",
// "e", "D" or "d", two or three digits). Locale-independent.
bool ParseTokenInt(std::string_view token, int& value);
bool ParseTokenReal(std::string_view token, double& value);
