#pragma once
// Pieces of the names of parametrized test cases: a case is named by what it holds, so
// that a failing case is found by its name rather than by a dump of its bytes.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// A text as a name: every character that is no letter or digit becomes "_".
inline std::string NamePart(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// A number as a name: "0p125", "minus0p5", "12".
inline std::string NamePart(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value < 0 ? -value : value);
  std::string name = value < 0 ? "minus" : "";
  for (const char* c = text; *c; ++c) name += *c == '.' ? 'p' : *c == '+' || *c == '-' ? '_' : *c;
  return name;
}
