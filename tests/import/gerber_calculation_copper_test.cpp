// Files whose copper the calculation once took otherwise than the format defines it:
// each loaded as a board's wiring artwork, the wiring rates of the analysis cells
// summed, against the area worked out by hand; or told, naming file, line and block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/calculation_copper.h"
#include "tests/import/gerber_construct_rows.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/pi.h"
#include "tests/support/recording_host.h"

namespace {

using gerber_oracle::At;
using gerber_oracle::kHead;

struct Case {
  const char* what;
  std::string text;
  double area;       // mm², the copper the format defines
  double tolerance;  // of the area, as its curves need
  const char* told;  // words of the warning that names the file and the line, or null
  int line;          // that line
};

// A track 1 mm wide from (5, 5) to (24.995, 5), then an arc of radius 150 mm whose
// chord is 10 micrometres (a sweep of 6.7e-5 radians): 20.005 mm of track and its
// round ends. Read as a full circle, it was a ring across the board.
std::string TinyArcTrack(bool singleQuadrant, const char* g03) {
  return kHead + "%ADD10C,1*%\nD10*\n" + (singleQuadrant ? "G74*\n" : "G75*\n") + At(5, 5) + "D02*\n" + At(24.995, 5) +
         "D01*\n" + g03 + "*\n" + At(25.005, 5) + (singleQuadrant ? "I5000J150000000" : "I5000J150000000") +
         "D01*\nG01*\nM02*\n";
}

std::vector<Case> Cases() {
  const double track = 20.005 * 1 + kPi / 4;
  std::vector<Case> cases;
  cases.push_back(
      {"a track ending in an arc of 6.7e-5 rad (G75)", TinyArcTrack(false, "G03"), track, 0.002, nullptr, 0});
  cases.push_back(
      {"a track ending in an arc of 6.7e-5 rad (G74)", TinyArcTrack(true, "G03"), track, 0.002, nullptr, 0});
  {
    // A region whose bottom edge is the same arc: 20.005 x 10 (the arc's sliver is
    // 8e-8 mm²).
    const std::string text = kHead + "G75*\nG36*\n" + At(5, 5) + "D02*\nG01*\n" + At(24.995, 5) + "D01*\nG03*\n" +
                             At(25.005, 5) + "I5000J150000000D01*\nG01*\n" + At(25.005, 15) + "D01*\n" + At(5, 15) +
                             "D01*\n" + At(5, 5) + "D01*\nG37*\nM02*\n";
    cases.push_back({"a region edge of an arc of 6.7e-5 rad", text, 200.05, 0.002, nullptr, 0});
  }
  // A half circle of radius 5 mm drawn 1 mm wide: 5 pi + pi / 4 (straight, 10.79).
  const double halfCircle = 5 * kPi + kPi / 4;
  const std::string toTheArc = kHead + "%ADD10C,1*%\nD10*\nG75*\n" + At(20, 10) + "D02*\n";
  cases.push_back({"a lower-case g03", toTheArc + "g03*\n" + At(10, 10) + "I-5000000J0D01*\nG01*\nM02*\n", halfCircle,
                   0.002, "g03*: written in a style the format revoked in 2020", 8});
  cases.push_back({"lower-case codes in an operation", toTheArc + "g03x10000000y10000000i-5000000j0d01*\nG01*\nM02*\n",
                   halfCircle, 0.002, "read as G03X10000000Y10000000I-5000000J0D01*", 8});
  cases.push_back(
      {"G3 and G1 alone",
       toTheArc + "G3*\n" + At(10, 10) + "I-5000000J0D01*\nG1*\n" + At(2, 2) + "D02*\n" + At(12, 2) + "D01*\nM02*\n",
       halfCircle + 10 + kPi / 4, 0.002, "G3*: written in a style the format revoked in 2020", 8});
  cases.push_back({"G2 alone, three digits", toTheArc + "G002*\n" + At(10, 10) + "I-5000000J0D01*\nM02*\n", halfCircle,
                   0.002, "it was read as G02*", 8});
  {
    // A 40 x 20 outline with a 20 x 10 hole on a cut-in, the hole traversed the way the
    // outline runs (counter-clockwise both): the format makes it a hole all the same.
    const std::vector<std::pair<double, double>> contour = {{40, 0}, {40, 20}, {0, 20},  {0, 10},  {10, 10}, {10, 5},
                                                            {30, 5}, {30, 15}, {10, 15}, {10, 10}, {0, 10},  {0, 0}};
    std::string text = kHead + "G36*\n" + At(0, 0) + "D02*\n";
    for (const auto& [x, y] : contour) text += At(x, y) + "D01*\n";
    cases.push_back({"a cut-in hole traversed the outline's way", text + "G37*\nM02*\n", 600, 0.0005, nullptr, 0});
    // The same contour clear over a dark 40 x 20 region: the hole keeps its copper.
    const std::string dark = kHead + "G36*\n" + At(0, 0) + "D02*\n" + At(40, 0) + "D01*\n" + At(40, 20) + "D01*\n" +
                             At(0, 20) + "D01*\n" + At(0, 0) + "D01*\nG37*\n%LPC*%\n";
    cases.push_back({"a clear cut-in hole traversed the outline's way",
                     dark + text.substr(kHead.size()) + "G37*\nM02*\n", 200, 0.0005, nullptr, 0});
  }
  // Aperture numbers go to 2^31 - 1: a disc of 2 mm flashed with each.
  cases.push_back(
      {"aperture D100000", kHead + "%ADD100000C,2*%\nD100000*\n" + At(5, 5) + "D03*\nM02*\n", kPi, 0.002, nullptr, 0});
  cases.push_back({"apertures D2147483647 and D99999 beside it",
                   kHead + "%ADD2147483647C,2*%\n%ADD99999C,1*%\nD2147483647*\n" + At(5, 5) + "D03*\nD99999*\n" +
                       At(10, 5) + "D03*\nM02*\n",
                   kPi * 1.25, 0.002, nullptr, 0});
  cases.push_back({"aperture D2147483648",
                   kHead + "%ADD10C,2*%\n%ADD2147483648C,1*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n", kPi, 0.002,
                   "aperture number D2147483648 is above 2147483647", 5});
  return cases;
}

TEST(GerberCalculationCopper, IssueCases) {
  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  int n = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string name = "case" + std::to_string(++n) + ".gbr";
    const std::string path = dir.Write(name, c.text).string();
    for (const double mesh : {0.25, 0.5, 1.0}) {
      CalculationBoard board(path, 40, 30, mesh, dir);
      const double got = board.Copper();
      std::printf("%-50s mesh %.2f: %9.4f mm2 (want %9.4f, %+.3f %%)\n", c.what, mesh, got, c.area,
                  100 * (got / c.area - 1));
      EXPECT_NEAR(got, c.area, c.tolerance * c.area) << mesh;
      // Told at its block, naming file and line, or nothing said.
      bool told = false;
      for (const Message& m : board.said) {
        const bool here = c.told && m.text.find(name + ":" + std::to_string(c.line) + ":") != std::string::npos &&
                          m.text.find(c.told) != std::string::npos;
        told = told || here;
        EXPECT_TRUE(here || (c.told && m.text.find("more") != std::string::npos)) << m.text;
      }
      EXPECT_EQ(told, c.told != nullptr) << (board.said.empty() ? "" : board.said[0].text);
    }
  }
}

// Tracks 0.1 to 1 mm wide, along the axes and slanting, on a 100 mm board: a pixel of
// the coverage bitmap is 0.1 mm, as wide as the thinnest, and the cells of 0.25 and
// 0.5 mm hold two or three pixels, none of them whole on a border.
TEST(GerberCalculationCopper, ThinTracksAtTheMeshesUsersChoose) {
  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  std::string text = kHead;
  double area = 0;
  const double widths[] = {0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1.0};
  for (int d = 10; d < 17; ++d) {
    const double w = widths[d - 10];
    char aperture[64];
    std::snprintf(aperture, sizeof aperture, "%%ADD%dC,%.3f*%%\nD%d*\n", d, w, d);
    text += aperture;
    for (int k = 0; k < 6; ++k) {
      // Across, up and slanting, at offsets that fall anywhere in a pixel and a cell.
      const double y = 3 + 13.7 * (d - 10) + 2.113 * k, x0 = 2.037 + 0.61 * k, x1 = 93.4 - 0.37 * k;
      const double dy = k % 3 == 2 ? 0.9 : 0;
      text += At(x0, y) + "D02*\n" + At(x1, y + dy) + "D01*\n";
      area += std::hypot(x1 - x0, dy) * w + kPi * w * w / 4;
    }
  }
  text += "M02*\n";
  const std::string path = dir.Write("tracks.gbr", text).string();
  for (const double mesh : {0.25, 0.5, 1.0, 2.0}) {
    for (const double shift : {0.0, 0.1234}) {
      CalculationBoard board(path, 100, 100, mesh, dir, shift);
      EXPECT_TRUE(board.said.empty()) << board.said[0].text;
      const double got = board.Copper();
      std::printf("thin tracks, mesh %.2f, lines from %.4f: %9.4f mm2 (want %9.4f, %+.3f %%)\n", mesh, shift, got, area,
                  100 * (got / area - 1));
      // The bitmap shades its pixels by the share the copper covers (exact along each of
      // 16 lines a row) and the cells take the pixels by the share inside them.
      EXPECT_NEAR(got, area, 0.002 * area) << mesh << " " << shift;
    }
  }
}

}  // namespace

namespace {

// Two dark regions whose left sides zigzag across 20 mm in steps of 4.7 micrometres
// (every edge spans the width), overlapping by 25 mm of their 30, and 50 clear pads
// over the overlap: the union of the regions less the pads, however many the vertices.
constexpr double kZigzagStep = 0.0047;

std::string ZigzagRegionsWithClearPads(int zigzag) {
  const double height = zigzag * kZigzagStep;
  std::string text = kHead + "%ADD10C,0.8*%\n";
  for (const double shift : {0.0, 5.0}) {
    text += "G36*\n" + At(30 + shift, 0) + "D02*\nG01*\n";
    for (int k = 0; k <= zigzag; ++k) text += At((k % 2 ? 20 : 0) + shift, k * kZigzagStep) + "D01*\n";
    text += At(30 + shift, height) + "D01*\n" + At(30 + shift, 0) + "D01*\nG37*\n";
  }
  text += "%LPC*%\nD10*\n";
  for (int k = 0; k < 50; ++k) text += At(26 + 3 * (k % 2), 0.5 + k * (height - 1) / 49) + "D03*\n";
  return text + "M02*\n";
}

TEST(GerberCalculationCopper, ClearPadsOverLargeRegionsAreSubtractedOrTold) {
  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  for (const int zigzag : {10000, 40000}) {
    const double height = zigzag * kZigzagStep, area = 25 * height - 50 * kPi * 0.4 * 0.4;
    const std::string path = dir.Write("zigzag.gbr", ZigzagRegionsWithClearPads(zigzag)).string();
    CalculationBoard board(path, 40, height, 0.5, dir);
    const double got = board.Copper();
    std::printf("zigzag of %d: %9.4f mm2 (want %9.4f, %+.3f %%)\n", zigzag, got, area, 100 * (got / area - 1));
    EXPECT_TRUE(board.said.empty()) << board.said[0].text;
    EXPECT_NEAR(got, area, 0.001 * area) << zigzag;
  }
}

// Past the work a file may take, the clear objects not laid over the dark ones are told
// at the first of them, with how many more.
TEST(GerberCalculationCopper, ClearObjectsBeyondTheWorkAreTold) {
  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  const std::string text = kHead + "%ADD10C,0.8*%\nG36*\n" + At(0, 0) + "D02*\n" + At(4, 0) + "D01*\n" + At(4, 4) +
                           "D01*\n" + At(0, 4) + "D01*\n" + At(0, 0) + "D01*\nG37*\n%LPC*%\nD10*\n" + At(2, 2) +
                           "D03*\n" + At(3, 3) + "D03*\nM02*\n";
  const std::string path = dir.Write("work.gbr", text).string();
  for (const long long work : {0LL, kMaxGerberShapeWork}) {
    CGerberImport import;
    import.maxGerberShapeWork = work;
    ASSERT_TRUE(import.ReadRS274X(path, 0.000001));
    const std::string told = "work.gbr:14: X2000000Y2000000D03*: this clear (LPC) object and 1 more could not be laid";
    if (work == 0) {
      // (With no work at all the region is told as too entangled to check, too.)
      bool found = false;
      for (const Message& m : import.messages) found = found || m.text.find(told) != std::string::npos;
      EXPECT_TRUE(found) << import.messages[0].text;
    } else {
      EXPECT_TRUE(import.messages.empty()) << import.messages[0].text;
    }
  }
}

}  // namespace
