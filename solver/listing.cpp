/*
 * Writes lines to the list file and lays out the numbers and names that go into them. The number
 * formatters first build the bare text and then pass it through Fit, which settles the width;
 * FormatG12 picks between the fixed and exponent forms.
 */
#include "solver/listing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "solver/solver_files.h"

bool ListFile::Open(const std::string& path) {
  // Closes an earlier file first, so that reopening does not leak its handle.
  Close();
  file_ = GetSolverFiles().OpenToWrite(path);
  return file_ != nullptr;
}

void ListFile::Close() {
  if (file_) std::fclose(file_);
  // The null pointer makes a second Close, such as the destructor's, do nothing.
  file_ = nullptr;
}

void ListFile::Line(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

namespace {

std::string Fit(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

// d decimals in exponent form with a Fortran-style exponent field of two digits.
std::string ExponentText(double value, int decimals) {
  // Printed infinities and NaNs have no exponent to split at, so they are handled before the
  // search for 'E'.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", decimals, value);
  std::string text = buffer;
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  std::string digits = text.substr(e + 2);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  // Dropping the "E" keeps the width the same: 1.5E+100 with four decimals becomes 1.5000+100, as
  // long as 1.5000E+10.
  if (digits.size() > 2) return mantissa + sign + digits;
  return mantissa + "E" + sign + digits;
}

}  // namespace

std::string FormatI(long long value, int width) { return Fit(std::to_string(value), width); }

std::string FormatE(double value, int width, int decimals) { return Fit(ExponentText(value, decimals), width); }

std::string FormatF(double value, int width, int decimals) {
  if (!std::isfinite(value)) return Fit(ExponentText(value, decimals), width);
  char buffer[512];
  // Fortran keeps the point when there are no decimals ("99999.").
  std::snprintf(buffer, sizeof buffer, decimals > 0 ? "%.*f" : "%#.*f", decimals, value);
  return Fit(buffer, width);
}

// The exponent is read from the rounded text, so rounding decides the form: 12.345 has exponent 1
// and prints with three decimals, while 99999.6 rounds to 1.0000e+05 and takes the E form.
std::string FormatG12(double value) {
  constexpr int kDigits = 5;
  if (value == 0.0) return FormatF(value, 8, kDigits - 1) + "    ";
  if (std::isfinite(value)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", kDigits - 1, std::fabs(value));
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent >= -1 && exponent <= kDigits - 1) return FormatF(value, 8, kDigits - 1 - exponent) + "    ";
  }
  return FormatE(value, 12, kDigits);
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string ListedName(std::string_view name) {
  const std::string_view trimmed = TrimRight(name);
  return trimmed.empty() ? std::string(" ") : std::string(trimmed);
}
