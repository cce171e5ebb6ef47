#pragma once
// Fixed-width fields of the solver's list file. Numbers are right-aligned in their field;
// a value too wide for its field shows as a row of asterisks of the field's width, so the
// columns of a table never shift. Exponents have (at least) two digits: 1.5000E+00.
#include <string>
#include <string_view>

std::string IntField(long long value, int width);
// Fixed point with `decimals` digits after the point.
std::string FixedField(double value, int width, int decimals);
// One digit before the point, `decimals` after it, then E and a signed exponent.
std::string ExpField(double value, int width, int decimals);

std::string TrimTrailingBlanks(std::string_view text);
