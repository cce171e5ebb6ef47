/*
 * Holds a whole input file in memory and hands it out record by record, as token lines or as
 * free-format items. Load and LoadText fill the same buffer and reset the same position; every
 * later read goes through NextLine, which alone moves that position forward. NextTokenLine cuts
 * each record with SplitTokens, while NextItems does its own splitting across records. The two
 * Parse functions are independent of the reader and turn one token into a number, leaving the
 * target untouched on failure.
 */
#include "solver/s_file_input.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <vector>
#include <functional>

#include "solver/solver_files.h"

bool SFileInput::Load(const std::string& path, const std::function<void()>& sign) {
  std::FILE* in = GetSolverFiles().OpenToRead(path);
  if (!in) return false;
  // Read a piece at a time into room for the whole file, with a sign after each: an
  // input of hundreds of megabytes takes seconds (a stream copy of it grew and copied
  // its buffer again and again).
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::string text;
  // With the full size reserved, the appends below need not move the text. When the size is
  // unknown the string simply grows.
  if (!error) text.reserve(static_cast<std::size_t>(size));
  // The piece no larger than the file: it is cleared when taken, and 16 MB of fresh
  // pages cost more than reading the S file of a million cells.
  constexpr std::size_t kLargestPiece = std::size_t{16} << 20;
  // The extra byte leaves room beyond the end, so a 10-byte file is read whole into an 11-byte
  // piece and an empty file still gets a piece of 1 byte. A 40 MB file comes in pieces of 16, 16
  // and 8 MB, with three signs.
  std::vector<char> piece(error ? kLargestPiece
                                : static_cast<std::size_t>(std::min<std::uintmax_t>(kLargestPiece, size + 1)));
  for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), in)) > 0;) {
    text.append(piece.data(), got);
    if (sign) sign();
  }
  // A read of zero bytes means either the end or an error, and only ferror tells them apart. It
  // has to be asked before the file is closed.
  const bool read = !std::ferror(in);
  std::fclose(in);
  if (!read) return false;
  LoadText(std::move(text));
  return true;
}

void SFileInput::LoadText(std::string text) {
  text_ = std::move(text);
  position_ = 0;
  open_ = true;
}

void SFileInput::Close() {
  text_.clear();
  // Clearing alone would keep the memory of a large input allocated.
  text_.shrink_to_fit();
  position_ = 0;
  open_ = false;
}

// The returned view points into text_ and is valid only until the next LoadText or Close. For
// "A\r\nB" the first call gives "A" and moves the position to 3, the second gives "B" and moves it
// to 4, and the third returns false. A final line feed therefore adds no empty record.
bool SFileInput::NextLine(std::string_view& line) {
  if (!open_ || position_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', position_);
  const std::size_t next = end == std::string::npos ? text_.size() : end + 1;
  if (end == std::string::npos) end = text_.size();
  line = std::string_view(text_).substr(position_, end - position_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  position_ = next;
  return true;
}

void SplitTokens(std::string_view line, int max_tokens, std::vector<std::string>& tokens) {
  constexpr std::size_t kRecordLength = 1024;
  tokens.clear();
  if (line.size() > kRecordLength) line = line.substr(0, kRecordLength);
  std::size_t p = 0;
  while (p < line.size()) {
    const char c = line[p];
    if (c == '!') break;
    // Runs of separators count as one, so "5,,15" gives two tokens and no empty one between them.
    if (c == ' ' || c == '\t' || c == ',') {
      ++p;
      continue;
    }
    if (static_cast<int>(tokens.size()) >= max_tokens) break;
    std::size_t end = p;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',' && line[end] != '!') ++end;
    tokens.emplace_back(line.substr(p, end - p));
    p = end;
  }
}

bool SFileInput::NextTokenLine(int max_tokens, std::vector<std::string>& tokens) {
  std::string_view line;
  while (NextLine(line)) {
    SplitTokens(line, max_tokens, tokens);
    if (!tokens.empty()) return true;
  }
  tokens.clear();
  return false;
}

// Unlike SplitTokens, this treats "!" as an ordinary character and has no record length limit.
// Asking for 3 items from the records "1 2" and "3 4" returns 1, 2, 3; the 4 is lost because
// NextLine has already moved past its record.
int SFileInput::NextItems(int count, std::vector<std::string>& items) {
  items.clear();
  std::string_view line;
  while (static_cast<int>(items.size()) < count && NextLine(line)) {
    std::size_t p = 0;
    while (p < line.size() && static_cast<int>(items.size()) < count) {
      const char c = line[p];
      if (c == ' ' || c == '\t' || c == ',') {
        ++p;
        continue;
      }
      std::size_t end = p;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') ++end;
      items.emplace_back(line.substr(p, end - p));
      p = end;
    }
  }
  return static_cast<int>(items.size());
}

bool ParseTokenInt(std::string_view token, int& value) {
  // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty() || token[0] == '+') return false;
  // Parsing in the wider type lets a value such as 3000000000 be read and then refused by the
  // range test.
  long long parsed = 0;
  const auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
  if (result.ec != std::errc() || result.ptr != token.data() + token.size()) return false;
  if (parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseTokenReal(std::string_view token, double& value) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty() || token[0] == '+') return false;
  std::string text(token);
  // from_chars knows no "D" exponent: "1.5D-03" becomes "1.5e-03" and reads as 0.0015.
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  // Only plain decimal numbers: from_chars would also take "inf" and "nan".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  double parsed = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end pointer must reach the end of the token. In "1.5e" the conversion stops before the
  // "e", so the token is refused instead of being read as 1.5.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}
