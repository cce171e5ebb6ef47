#pragma once
// Numbers as dialog fields show and read them. Formatting and reading never follow
// the user's locale ("0.5", never "0,5"), whatever a toolkit or a test set LC_NUMERIC to.
//
// Reading follows the dialogs' rule: the leading number of the text counts, blanks in
// front are skipped, and text without a number reads as 0 ("12abc" -> 12, "" -> 0,
// "3.9" as an integer -> 3). TryReadReal is the strict form for the few places that
// must tell "not a number" apart.
#include <optional>
#include <string>
#include <string_view>

// The printf conversions the dialogs write fields with.
enum class NumberStyle {
  G16,  // "%.16g": enough digits to read the same double back
  G,    // "%g": six significant digits
  G4,   // "%.4g": four significant digits
  D,    // "%d": the value truncated to an integer
};

// Lengths as the dialogs and the report show them (mm, or μm for copper): six significant
// digits, a micrometre on a board up to a metre, without the tail of a binary fraction
// ("0.486667", not "0.48666666666666666").
inline constexpr NumberStyle kLengthStyle = NumberStyle::G;

std::string FormatNumber(double value, NumberStyle style);
// "%.Ng" for any precision N >= 1.
std::string FormatSignificant(double value, int digits);
// "%.Nf".
std::string FormatFixed(double value, int decimals);

double ReadReal(std::string_view text);
int ReadInt(std::string_view text);
// The value when the whole text (blanks around it allowed) is one number.
std::optional<double> TryReadReal(std::string_view text);
