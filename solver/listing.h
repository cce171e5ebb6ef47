#pragma once
// The list file and the fixed-width number layouts every listing routine shares. The
// layouts follow the Fortran edit descriptors the listing was designed with: numbers
// right-justified in their field, two-digit exponents, and a field of asterisks when a
// value does not fit.
#include <cstdio>
#include <string>
#include <string_view>

class ListFile {
 public:
  ListFile() = default;
  ~ListFile() { Close(); }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // Creates (or empties) the file; false when it cannot be created.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // One line; nothing happens while the file is closed.
  void Line(std::string_view text);

 private:
  std::FILE* file_ = nullptr;
};

// %wd: an integer right-justified in width columns.
std::string FormatI(long long value, int width);
// Ew.d: one digit before the point, d decimals, "E", sign and two exponent digits
// (three-digit exponents drop the "E", as Fortran does).
std::string FormatE(double value, int width, int decimals);
// Fw.d: fixed point.
std::string FormatF(double value, int width, int decimals);
// G12.5: fixed point with 5 significant digits in 8 columns and 4 blanks when the
// rounded magnitude lies in [0.1, 1e5) (or is 0), else E12.5.
std::string FormatG12(double value);
// text left-justified (blank-padded) in width columns; longer text is kept whole.
std::string PadRight(std::string_view text, std::size_t width);
// text without trailing blanks.
std::string_view TrimRight(std::string_view text);
// A name as listings show it: trimmed, at least one character.
std::string ListedName(std::string_view name);
