/*
 * Splits a line of UTF-8 text into tokens or comma-separated fields, and cuts text by characters
 * instead of bytes. GetToken runs a fresh TokenScanner from the start of the line on each call,
 * and TokenAt goes through GetToken; GetCsvField scans by itself and cuts with TruncateToChars.
 * Tokens lose their quotes, fields keep them.
 */
#include "model/text_tokens.h"

namespace {

// Bytes of the form 10xxxxxx continue a character, so the two bytes CE B8 count as one.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool TruncateToChars(std::string& text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    // Tested at a first byte before it is counted, so the cut never splits a character and text of
    // exactly maxChars stays whole.
    if (chars == maxChars) {
      text.erase(i);
      return true;
    }
    ++chars;
  }
  return false;
}

bool TokenScanner::Next(std::string* out, std::size_t maxChars) {
  while (at_ < line_.size() && BlankAt(at_)) ++at_;
  if (at_ >= line_.size()) return false;
  start_ = at_;
  chars_ = 0;
  if (out) out->clear();
  bool quoted = false;
  for (; at_ < line_.size(); ++at_) {
    const char c = line_[at_];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && BlankAt(at_)) break;
    if (!IsContinuationByte(c)) ++chars_;
    // Counting goes on past maxChars, so that GetToken can tell from Chars() that the token was
    // cut.
    if (out && chars_ <= maxChars) *out += c;
  }
  return true;
}

int GetToken(std::string_view line, int n, std::string* out, std::size_t size) {
  TokenScanner scan(line);
  const std::size_t maxChars = size > 0 ? size - 1 : 0;
  for (int count = 0;; ++count) {
    const bool wanted = count == n;
    if (!scan.Next(wanted ? out : nullptr, maxChars)) {
      // A negative n never matches count, so the loop has passed over all tokens.
      if (n < 0) return count;
      if (out) out->clear();
      return -1;
    }
    if (!wanted) continue;
    if (!out) return static_cast<int>(scan.Chars());
    return scan.Chars() > maxChars ? -1 : static_cast<int>(scan.Start());
  }
}

std::string TokenAt(std::string_view line, int n, std::size_t maxChars) {
  std::string token;
  GetToken(line, n, &token, maxChars + 1);
  return token;
}

int GetCsvField(std::string_view line, int n, std::string* out, std::size_t size) {
  int field = 0;
  std::size_t start = 0;
  bool quoted = false;
  // The step past the end closes the last field; an empty line has one.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool end = i == line.size();
    if (!end && line[i] == '"') quoted = !quoted;
    if (!end && (quoted || line[i] != ',')) continue;
    if (field == n && out) {
      std::string text(line.substr(start, i - start));
      // Cut before trimming: leading blanks use up the limit, so "  abc" with size 4 gives "a".
      TruncateToChars(text, size > 0 ? size - 1 : 0);
      const std::size_t first = text.find_first_not_of(' ');
      const std::size_t last = text.find_last_not_of(' ');
      *out = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
      return static_cast<int>(start);
    }
    ++field;
    start = i + 1;
  }
  if (n < 0) return field;
  if (out) out->clear();
  return 0;
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string InsertSuffixBeforeExtension(std::string_view path, std::string_view suffix) {
  std::string result(path);
  if (suffix.empty()) return result;
  const std::size_t nameStart = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (nameStart != std::string_view::npos && dot < nameStart)) {
    return result;
  }
  result.insert(dot, suffix);
  return result;
}
