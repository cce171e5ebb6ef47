#pragma once
// Gerber files written for one construct each, and what the format says they hold:
// the copper (a point-inside test), or the message that tells or refuses them.
#include <string>
#include <vector>

#include "tests/import/gerber_oracle.h"

namespace gerber_oracle {

// ---- writing the files -------------------------------------------------------

// "X..Y.." in the 4.6 millimetre format.
inline std::string At(double x, double y) {
  return "X" + std::to_string(std::llround(x * 1e6)) + "Y" + std::to_string(std::llround(y * 1e6));
}
inline const std::string kHead = "%FSLAX46Y46*%\n%MOMM*%\nG01*\n";
inline std::string Flash(const std::string& aperture, double x, double y) {
  return kHead + "%ADD10" + aperture + "*%\nD10*\n" + At(x, y) + "D03*\nM02*\n";
}
inline std::string Macro(const std::string& lines, const std::string& parameters, double x, double y) {
  return kHead + "%AMM*\n" + lines + "%\n%ADD10M" + (parameters.empty() ? "" : "," + parameters) + "*%\nD10*\n" +
         At(x, y) + "D03*\nM02*\n";
}
inline std::string Draw(const std::string& aperture, P a, P b) {
  return kHead + "%ADD10" + aperture + "*%\nD10*\n" + At(a.x, a.y) + "D02*\n" + At(b.x, b.y) + "D01*\nM02*\n";
}
inline std::string Region(const std::vector<P>& points) {
  std::string s = kHead + "G36*\n" + At(points[0].x, points[0].y) + "D02*\n";
  for (std::size_t i = 1; i < points.size(); ++i) s += At(points[i].x, points[i].y) + "D01*\n";
  return s + At(points[0].x, points[0].y) + "D01*\nG37*\nM02*\n";
}

struct Row {
  std::string construct;
  std::string text;
  Inside copper;                            // what the format defines
  double x0 = 0, y0 = 0, x1 = 10, y1 = 10;  // the window looked at, millimetres
  const char* told = nullptr;               // a warning that names the file and holds this
  const char* refused = nullptr;            // or: the file is refused, with an error holding this
  int line = 0;                             // the line the message names (after the file's name)
};

// The constructs of the format one by one, their examples worked by hand.
std::vector<Row> FormatRows();

}  // namespace gerber_oracle
