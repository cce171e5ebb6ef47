#include "model/property_io.h"

#include <climits>

#include "model/number_format.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string KeyColumn(std::string_view key) {
  std::string line = "        ";
  line += key;
  if (key.size() < 20) line.append(20 - key.size(), ' ');
  return line;
}

}  // namespace

int ParsePropertyInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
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

bool PropertyIo::Int(const char* key, int& member) {
  if (out_) {
    WriteLine(key, std::to_string(member));
    return false;
  }
  if (!Matches(key)) return false;
  member = ParsePropertyInt(value_);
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
    if (!member.empty() && member.find(' ') != std::string::npos) {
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
  if (i < text.size() && (text[i] == 'C' || text[i] == 'c')) ++i;
  member = ParsePropertyInt(text.substr(i));
  return true;
}
