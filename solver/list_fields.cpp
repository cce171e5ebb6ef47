/*
 * Formats numbers with snprintf and hands text and length to one helper that pads on the left or
 * fills the field with asterisks.
 */
#include "solver/list_fields.h"

#include <cstdio>

namespace {
std::string FitToWidth(const char* text, int length, int width) {
  // snprintf reports a negative length on failure and the untruncated length otherwise; 12345 in
  // width 4 gives "****".
  if (length < 0 || length > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width - length), ' ') + text;
}
}  // namespace

std::string IntField(long long value, int width) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld", value);
  return FitToWidth(text, length, width);
}

std::string FixedField(double value, int width, int decimals) {
  // The largest doubles have 309 digits before the point.
  char text[400];
  const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return FitToWidth(text, length, width);
}

std::string ExpField(double value, int width, int decimals) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*E", decimals, value);
  return FitToWidth(text, length, width);
}

std::string TrimTrailingBlanks(std::string_view text) {
  // All-blank text has no such position and gives an empty string.
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}
