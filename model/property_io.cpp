/*
 * Turns the members of persistent objects into the key lines of a project text and back, through
 * one set of calls for both directions. Whether out_ is set decides the direction: a writer
 * appends each line to that string, while a reader holds a single key and value and assigns the
 * member whose key matches. The typed calls return true only after such an assignment, so false is
 * also the normal result of writing. Strings first pass through HeldPropertyText, which keeps the
 * model equal to what the file can give back.
 */
#include "model/property_io.h"

#include <climits>
#include <cmath>

#include "model/host.h"
#include "model/number_format.h"
#include "model/text_codec.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string KeyColumn(std::string_view key) {
  std::string line = "        ";
  line += key;
  // The guard matters because the subtraction is unsigned: a key over 20 characters would wrap to
  // a huge padding. Such a key is written whole and merely pushes its value to the right.
  if (key.size() < 20) line.append(20 - key.size(), ' ');
  return line;
}

// The most characters a reader keeps of one token.
constexpr std::size_t kMaxTokenChars = 999;
constexpr char kHeldDoubleQuote[] = "\xE2\x80\x9D";  // U+201D, in CP932 as 81 68

// A text that passes needs no conversion. Bytes of multi-byte characters fail whether char is
// signed (below 0x20) or unsigned (above 0x7E).
bool PlainAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"') return false;
  }
  return text.size() <= kMaxTokenChars;
}

}  // namespace

std::string HeldPropertyText(std::string_view text) {
  if (PlainAscii(text)) return std::string(text);
  std::string plain;
  plain.reserve(text.size());
  for (const char c : text) {
    if (c == '"') plain += kHeldDoubleQuote;
    else if ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7F) plain += ' ';
    else plain += c;
  }
  std::string held = Cp932ToUtf8(Utf8ToCp932(plain));
  // Cut after the last whole character the reader keeps.
  std::size_t chars = 0;
  // Counts characters, not bytes, and only after the round trip, which can change the text; the
  // cut falls at the first byte of character 1000.
  for (std::size_t i = 0; i < held.size(); ++i) {
    if ((static_cast<unsigned char>(held[i]) & 0xC0) != 0x80 && ++chars > kMaxTokenChars) {
      held.resize(i);
      break;
    }
  }
  return held;
}

int ParsePropertyInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps long digit runs from overflowing value. 2147483648 itself does not stop
    // the loop, so "-2147483648" still gives INT_MIN exactly, while "2147483648" is clamped to
    // INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) break;  // saturated either way
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ParsePropertyReal(std::string_view text) { return ParseLeadingReal(text); }

void PropertyIo::Section(std::string_view name) {
  if (!out_) return;
  *out_ += "\n[";
  *out_ += name;
  *out_ += "]\n";
}

void PropertyIo::WriteLine(std::string_view key, std::string_view value) {
  if (!out_) return;
  *out_ += KeyColumn(key);
  *out_ += " =  ";
  *out_ += value;
  *out_ += " \n";
}

void PropertyIo::WriteLines(std::string_view lines) {
  if (out_) *out_ += lines;
}

bool PropertyIo::Int(const char* key, int& member) {
  if (out_) {
    WriteLine(key, std::to_string(member));
    return false;
  }
  if (!Matches(key)) return false;
  member = ParsePropertyInt(value_);
  intNoNumber_ = !std::isfinite(ParseLeadingReal(value_));
  return true;
}

bool PropertyIo::IntWithin(const char* key, int& member, int low, int high, const std::string& owner) {
  // Writing leaves here too, so a member out of range is written unchanged.
  if (!Int(key, member)) return false;
  if (member >= low && member <= high) return true;
  const int bound = member < low ? low : high;
  LogMessage(FillPlaceholders(TranslateText("$VALUEOUTSIDE"), {owner, key, std::to_string(member), std::to_string(low),
                                                               std::to_string(high), std::to_string(bound)}));
  member = bound;
  return true;
}

bool PropertyIo::Real(const char* key, double& member) {
  if (out_) {
    WriteLine(key, FormatReal(member));
    return false;
  }
  if (!Matches(key)) return false;
  member = ParsePropertyReal(value_);
  return true;
}

bool PropertyIo::String(const char* key, std::string& member) {
  if (out_) {
    if (std::string held = HeldPropertyText(member); held != member) {
      altered_.push_back({key, member, held});
      member = std::move(held);
    }
    // HeldPropertyText has already replaced inner double quotes, so the pair added here is the
    // only one on the line.
    if (member.find_first_of(" \t") != std::string::npos) {
      WriteLine(key, "\"" + member + "\"");
    } else {
      WriteLine(key, member);
    }
    return false;
  }
  if (!Matches(key)) return false;
  member = value_;
  return true;
}

bool PropertyIo::Color(const char* key, int& member) {
  if (out_) {
    WriteLine(key, "C" + std::to_string(member));
    return false;
  }
  if (!Matches(key)) return false;
  // The reader gets "C123"; the number follows the letter.
  std::string_view text = value_;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // The letter is optional: "C123", "c123" and "123" all give 123.
  if (i < text.size() && (text[i] == 'C' || text[i] == 'c')) ++i;
  member = ParsePropertyInt(text.substr(i));
  return true;
}
