/*
 * Formats doubles through std::to_chars at the precision each style asks for, and reads text
 * through the shared number parsers, adding the int limits and the optional result.
 */
#include "forms/form_text.h"

#include <charconv>
#include <climits>

#include "model/number_format.h"

namespace {

std::string ToChars(double value, std::chars_format format, int precision) {
  char buffer[400];  // "%.16f" of 1e308 needs 326 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  // A text too long for the buffer, such as one with 400 decimals, comes back empty, not cut
  // short.
  if (result.ec != std::errc()) return {};
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatSignificant(double value, int digits) {
  // A count below 1 is raised to 1, so 123.45 at 0 digits gives "1e+02".
  return ToChars(value, std::chars_format::general, digits < 1 ? 1 : digits);
}

std::string FormatFixed(double value, int decimals) {
  return ToChars(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string FormatNumber(double value, NumberStyle style) {
  switch (style) {
    case NumberStyle::G16: return FormatSignificant(value, 16);
    case NumberStyle::G: return FormatSignificant(value, 6);
    case NumberStyle::G4: return FormatSignificant(value, 4);
    case NumberStyle::D: {
      // A real that does not fit an int shows the nearest int, not undefined behaviour.
      const double clamped = value != value ? 0 : value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
      // The cast truncates toward zero, so -3.9 gives "-3"; NaN, unequal to itself, has become 0.
      return std::to_string(static_cast<int>(clamped));
    }
  }
  return {};
}

double ReadReal(std::string_view text) { return ParseLeadingReal(text); }

int ReadInt(std::string_view text) {
  const long long value = ParseLeadingInt(text);
  // Clamping before the cast keeps a large number at the nearest int limit instead of wrapping it.
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::optional<double> TryReadReal(std::string_view text) {
  double value = 0;
  if (!ParseReal(text, value)) return std::nullopt;
  return value;
}
