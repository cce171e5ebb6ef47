#pragma once
// The program's own number format. Its text files (project, environment, S file,
// reports) write reals with three-digit exponents ("1e+020", "2.560000e-002"), so
// files written here are byte-identical to those of the program's earlier builds.
// Reading is locale-independent and accepts two- and three-digit exponents alike.
#include <cstdarg>
#include <string>
#include <string_view>

// printf-style formatting whose %e, %E, %g and %G conversions write at least three
// exponent digits; field widths are applied after the exponent is widened.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args);

// A real as the persistent text formats write it: "%.16g" with three-digit exponents,
// or "%.17g" when sixteen digits would not read back as the same value.
std::string FormatReal(double value);

// Like C's atof/atoi, but independent of LC_NUMERIC: leading blanks are skipped, the
// longest valid prefix is read, and text without a number gives 0.
double ParseLeadingReal(std::string_view text);
long long ParseLeadingInt(std::string_view text);

// Strict: the whole text (blanks around it allowed) must be one number.
bool ParseReal(std::string_view text, double& value);
bool ParseInt(std::string_view text, long long& value);
