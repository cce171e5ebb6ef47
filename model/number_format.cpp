#include "model/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Widens the exponent of a formatted real ("1e+20" -> "1e+020"). Text without an
// exponent (inf, nan, fixed notation) is returned unchanged.
std::string WidenExponent(std::string text) {
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return text;
  std::size_t digits = e + 1;
  if (text[digits] == '+' || text[digits] == '-') ++digits;
  const std::size_t count = text.size() - digits;
  if (count < 3) text.insert(digits, 3 - count, '0');
  return text;
}

// Pads a converted field to its width the way printf does.
std::string Pad(std::string text, int width, bool leftJustify, bool zeroPad) {
  if (width <= 0 || static_cast<int>(text.size()) >= width) return text;
  const std::size_t fill = width - text.size();
  if (leftJustify) return text + std::string(fill, ' ');
  // Zeros go between the sign (or 0x) and the digits; infinities and NaN get blanks.
  const bool finite = text.find_first_of("nN") == std::string::npos;
  if (zeroPad && finite) {
    std::size_t after = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) after = 1;
    if (text.size() > after + 1 && text[after] == '0' && (text[after + 1] == 'x' || text[after + 1] == 'X')) after += 2;
    text.insert(after, fill, '0');
    return text;
  }
  return std::string(fill, ' ') + text;
}

std::string SnprintfV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (n < static_cast<int>(sizeof small)) return std::string(small, n);
  std::string big(n + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(n);
  return big;
}

std::string Snprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = SnprintfV(format, args);
  va_end(args);
  return s;
}

}  // namespace

std::string FormatTextV(const char* format, va_list args) {
  std::string out;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    // Parse one conversion: flags, width, precision, length, type.
    const char* start = p++;
    std::string flags;
    while (*p && std::strchr("-+ #0", *p)) flags += *p++;
    int width = 0;
    if (*p == '*') {
      width = va_arg(args, int);
      if (width < 0) {
        flags += '-';
        width = -width;
      }
      ++p;
    } else {
      while (std::isdigit(static_cast<unsigned char>(*p))) width = width * 10 + (*p++ - '0');
    }
    std::string precision;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        precision = "." + std::to_string(va_arg(args, int));
        ++p;
      } else {
        precision = ".";
        while (std::isdigit(static_cast<unsigned char>(*p))) precision += *p++;
      }
    }
    std::string length;
    while (*p && std::strchr("hlLqjzt", *p)) length += *p++;
    const char type = *p;
    if (!type) {
      out.append(start);
      break;
    }
    ++p;
    const bool left = flags.find('-') != std::string::npos;
    const bool zero = flags.find('0') != std::string::npos;
    std::string bare = "%" + flags;
    // Width is applied by Pad after the conversion, so it is left out here.
    bare.erase(std::remove(bare.begin(), bare.end(), '-'), bare.end());
    bare.erase(std::remove(bare.begin(), bare.end(), '0'), bare.end());
    const std::string conversion = bare + precision + length + type;
    std::string field;
    switch (type) {
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'f':
      case 'F':
      case 'a':
      case 'A': {
        const double v = length == "L" ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
        const std::string s = Snprintf((bare + precision + type).c_str(), v);
        field = (type == 'f' || type == 'F' || type == 'a' || type == 'A') ? s : WidenExponent(s);
        break;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
      case 'c': {
        if (length == "ll" || length == "q" || length == "j") {
          field = Snprintf(conversion.c_str(), va_arg(args, long long));
        } else if (length == "l" || length == "z" || length == "t") {
          field = Snprintf(conversion.c_str(), va_arg(args, long));
        } else {
          field = Snprintf(conversion.c_str(), va_arg(args, int));
        }
        break;
      }
      case 's': field = Snprintf(conversion.c_str(), va_arg(args, const char*)); break;
      case 'p': field = Snprintf(conversion.c_str(), va_arg(args, void*)); break;
      default: field = std::string(start, p); break;
    }
    const bool numeric = std::strchr("diouxXeEfFgGaA", type) != nullptr;
    out += Pad(std::move(field), width, left, zero && numeric);
  }
  return out;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatTextV(format, args);
  va_end(args);
  return s;
}

// Sixteen significant digits, as files have always been written, whenever they read
// back as the same value; otherwise seventeen, which always do. Values that round-trip
// with sixteen keep their text, so files saved before are written byte for byte alike.
std::string FormatReal(double value) {
  if (!std::isfinite(value)) return FormatText("%.16g", value);
  // What "%.16g" and "%.17g" give, without printf's cost: a project of a dense outline
  // writes millions of reals.
  const auto digits = [value](int precision) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
    return WidenExponent(std::string(buffer, end));
  };
  std::string text = digits(16);
  double back = 0;
  if (ParseReal(text, back) && back == value) return text;
  return digits(17);
}

namespace {

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

// Reads the longest prefix of text that is a real; returns the characters used.
std::size_t ReadRealPrefix(std::string_view text, double& value) {
  value = 0;
  std::size_t skip = 0;
  if (!text.empty() && text[0] == '+') skip = 1;  // from_chars does not take '+'
  const char* first = text.data() + skip;
  const char* last = text.data() + text.size();
  if (skip && first < last && (*first == '-' || *first == '+')) return 0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Keep C's behaviour: overflow gives +-HUGE_VAL, underflow 0.
    const std::string copy(first, result.ptr);
    value = std::strtod(copy.c_str(), nullptr);
    return result.ptr - text.data();
  }
  if (result.ec != std::errc()) return 0;
  return result.ptr - text.data();
}

}  // namespace

double ParseLeadingReal(std::string_view text) {
  double value = 0;
  ReadRealPrefix(SkipBlanks(text), value);
  return value;
}

long long ParseLeadingInt(std::string_view text) {
  text = SkipBlanks(text);
  std::size_t skip = (!text.empty() && text[0] == '+') ? 1 : 0;
  long long value = 0;
  const auto result = std::from_chars(text.data() + skip, text.data() + text.size(), value);
  if (result.ec != std::errc()) return 0;
  return value;
}

bool ParseReal(std::string_view text, double& value) {
  text = SkipBlanks(text);
  const std::size_t used = ReadRealPrefix(text, value);
  return used > 0 && SkipBlanks(text.substr(used)).empty();
}

bool ParseInt(std::string_view text, long long& value) {
  text = SkipBlanks(text);
  std::size_t skip = (!text.empty() && text[0] == '+') ? 1 : 0;
  const auto result = std::from_chars(text.data() + skip, text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr != text.data() + skip &&
         SkipBlanks(std::string_view(result.ptr, text.data() + text.size() - result.ptr)).empty();
}
