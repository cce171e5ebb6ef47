// The plated copper of drilled holes as each cell of the calculation gets it. A hole's
// plating is the ring of its thickness inside the wall; the calculation spreads it over
// the hole's cross-section, so a cell holds the ring's share of the hole times the part
// of the hole's disc inside the cell. That part is worked out here exactly (the disc
// against the cell's rectangle), hole by hole, and set against the via rates the grid
// gives the cells of holes from a fifth of a coverage pixel to ten pixels across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/import/drill_copper.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

// The integral of sqrt(r² - t²) from 0 to x, |x| <= r.
double HalfChordIntegral(double x, double r) {
  const double t = std::clamp(x / r, -1.0, 1.0);
  return 0.5 * r * r * (t * std::sqrt(1 - t * t) + std::asin(t));
}

// The area of the disc of radius r about (cx, cy) inside the rectangle x0 .. x1,
// y0 .. y1: over x, the chord's part between y0 and y1, integrated in closed form
// between the places where the chord's ends pass y0 or y1.
double DiscInRectangle(double cx, double cy, double r, double x0, double x1, double y0, double y1) {
  x0 -= cx, x1 -= cx, y0 -= cy, y1 -= cy;
  const double a = std::max(x0, -r), b = std::min(x1, r);
  if (!(b > a) || !(y1 > y0)) return 0;
  std::vector<double> cuts = {a, b};
  for (const double y : {y0, y1})
    if (std::fabs(y) < r)
      for (const double x : {-std::sqrt(r * r - y * y), std::sqrt(r * r - y * y)})
        if (x > a && x < b) cuts.push_back(x);
  std::sort(cuts.begin(), cuts.end());
  double area = 0;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double u = cuts[k], v = cuts[k + 1], m = (u + v) / 2;
    const double s = std::sqrt(std::max(r * r - m * m, 0.0));
    const double chord = HalfChordIntegral(v, r) - HalfChordIntegral(u, r);
    if (std::min(y1, s) <= std::max(y0, -s)) continue;  // the chord misses the rectangle here
    const double top = y1 < s ? y1 * (v - u) : chord, bottom = y0 > -s ? y0 * (v - u) : -chord;
    area += top - bottom;
  }
  return area;
}

// The area of the cap of height h (<= r) of a disc of radius r.
double Cap(double r, double h) { return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(h * (2 * r - h)); }

struct ScatteredHole {
  double x, y, d;  // mm, from the board's corner
};

// A drill file in millimetres with decimal points: the holes in the order given, one
// tool per diameter.
std::string DrillText(const std::vector<ScatteredHole>& holes) {
  std::vector<double> tools;
  for (const ScatteredHole& h : holes)
    if (std::find(tools.begin(), tools.end(), h.d) == tools.end()) tools.push_back(h.d);
  std::ostringstream out;
  out.precision(10);
  out << "M48\nMETRIC\n";
  for (std::size_t t = 0; t < tools.size(); ++t) out << "T" << t + 1 << "C" << tools[t] << "\n";
  out << "%\n";
  for (std::size_t t = 0; t < tools.size(); ++t) {
    out << "T" << t + 1 << "\n";
    for (const ScatteredHole& h : holes)
      if (h.d == tools[t]) out << "X" << h.x << "Y" << h.y << "\n";
  }
  out << "M30\n";
  return out.str();
}

// The copper each cell should hold: per hole, its ring's share of its disc times the
// disc's part inside the cell, mm².
std::vector<double> MeantCells(const std::vector<ScatteredHole>& holes, double plating, const DrillCopper& got,
                               double grow = 0) {
  const std::size_t nx = got.xLines.size() - 1, ny = got.yLines.size() - 1;
  std::vector<double> cells(nx * ny, 0.0);
  for (const ScatteredHole& h : holes) {
    const double r = h.d / 2, share = PlatedRing(h.d, plating) / (kPi * r * r);
    for (std::size_t j = 0; j < ny; ++j) {
      if (got.yLines[j + 1] + grow <= h.y - r || got.yLines[j] - grow >= h.y + r) continue;
      for (std::size_t i = 0; i < nx; ++i) {
        if (got.xLines[i + 1] + grow <= h.x - r || got.xLines[i] - grow >= h.x + r) continue;
        const double x0 = got.xLines[i] - grow, x1 = got.xLines[i + 1] + grow;
        const double y0 = got.yLines[j] - grow, y1 = got.yLines[j + 1] + grow;
        cells[j * nx + i] += share * DiscInRectangle(h.x, h.y, r, x0, x1, y0, y1);
      }
    }
  }
  return cells;
}

// Holes of the given diameters, `count` of each, spread over a board of dx x dy mm at
// random places (kept `gap` mm apart and off the board's edge); the file's four
// decimals are the positions the test works with.
std::vector<ScatteredHole> ScatteredHoles(const std::vector<double>& diameters, int count, double dx, double dy,
                                          double gap, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<ScatteredHole> holes;
  for (int tries = 0; static_cast<int>(holes.size()) < count * static_cast<int>(diameters.size()) && tries < 100000;
       ++tries) {
    const double d = diameters[holes.size() % diameters.size()];
    std::uniform_real_distribution<double> x(gap, dx - gap), y(gap, dy - gap);
    const ScatteredHole h{std::round(x(random) * 1e4) / 1e4, std::round(y(random) * 1e4) / 1e4, d};
    bool apart = true;
    for (const ScatteredHole& o : holes) apart = apart && std::hypot(o.x - h.x, o.y - h.y) > (o.d + h.d) / 2 + gap;
    if (apart) holes.push_back(h);
  }
  return holes;
}

}  // namespace

// Holes from 0.2 to 1 mm on boards whose coverage pixels are 0.03, 0.1 and 0.3 mm,
// plated 25 and 35 µm, at meshes of 0.25, 0.5 and 1 mm. Each hole's copper (the cells
// round it) must be its ring within what the coverage may stray by: a pixel's share
// is exact along 16 lines through each pixel row (the hole's polygon holds the
// circle's area), which may miss the disc's top and bottom or take a sixteenth of a
// row there whole (at most the copper of a cap that high at each end) and otherwise
// strays far less than 0.1 %; and a pixel's copper is rounded to 1/255 of the pixel,
// what rounding leaves carried on to the next pixel, so that a hole gains or loses
// about a step where its chains of carries end (two steps allowed). Each cell must hold
// its exact share within that and the copper of the pixels a cell line crosses (a
// pixel's copper is shared between two cells by the pixel's area, not by where in it
// the copper lies).
TEST(DrillCellCopper, EachCellHoldsItsShareOfThePlatedRings) {
  RecordingHost host;
  TempDir dir;
  const struct {
    double dx, dy;  // mm; 1000 pixels across
    std::vector<double> diameters;
  } boards[] = {
      {30, 24, {0.2, 0.3, 0.5}},
      {100, 80, {0.2, 0.3, 0.5, 1.0}},
      {300, 240, {0.2, 0.3, 0.6, 1.0}},
  };
  unsigned seed = 20261218;
  for (const auto& board : boards)
    for (const double plating : {0.025, 0.035}) {
      const std::vector<ScatteredHole> holes = ScatteredHoles(board.diameters, 12, board.dx, board.dy, 2.5, ++seed);
      const std::string path = dir.Write("h" + std::to_string(seed) + ".drl", DrillText(holes)).string();
      for (const double mesh : {0.25, 0.5, 1.0}) {
        SCOPED_TRACE(testing::Message() << "board " << board.dx << " mm, plating " << plating << ", mesh " << mesh);
        const DrillCopper got =
            DrillCopperOnBoard(path, 0, plating, {0, 0, board.dx, board.dy}, mesh, dir.path().string() + "/");
        ASSERT_TRUE(got.built) << got.said;
        const double pixel = got.pixel, step = got.pixelArea / 255, line = got.pixelArea / pixel / 16;
        const auto slack = [&](const ScatteredHole& h) {
          const double r = h.d / 2, ring = PlatedRing(h.d, plating);
          return 0.001 * ring + 2 * step + 2 * ring / (kPi * r * r) * Cap(r, std::min(line, r));
        };
        double widest = 0;
        for (const ScatteredHole& h : holes) widest = std::max(widest, slack(h));
        const std::size_t nx = got.xLines.size() - 1;
        // Per hole: the cells within its reach (the holes lie a cell and more apart).
        double worst = 0, mean = 0;
        for (const ScatteredHole& h : holes) {
          const double r = h.d / 2, ring = PlatedRing(h.d, plating);
          double sum = 0;
          for (std::size_t k = 0; k < got.cells.size(); ++k) {
            const std::size_t i = k % nx, j = k / nx;
            if (got.xLines[i + 1] > h.x - r - pixel && got.xLines[i] < h.x + r + pixel &&
                got.yLines[j + 1] > h.y - r - pixel && got.yLines[j] < h.y + r + pixel)
              sum += got.cells[k];
          }
          worst = std::max(worst, std::fabs(sum - ring) / ring);
          mean += std::fabs(sum - ring) / ring / static_cast<double>(holes.size());
          EXPECT_NEAR(sum, ring, slack(h)) << "hole d " << h.d << " at " << h.x << ", " << h.y;
        }
        // Per cell: against the exact share, within what its crossed pixels hold.
        const std::vector<double> meant = MeantCells(holes, plating, got);
        const std::vector<double> grown = MeantCells(holes, plating, got, pixel);
        const std::vector<double> shrunk = MeantCells(holes, plating, got, -pixel);
        for (std::size_t k = 0; k < meant.size(); ++k) {
          if (grown[k] == 0 && got.cells[k] == 0) continue;
          EXPECT_NEAR(got.cells[k], meant[k], grown[k] - shrunk[k] + widest) << "cell " << k % nx << ", " << k / nx;
        }
        std::printf(
            "[ figures  ] board %g mm (pixel %g mm), plating %g mm, mesh %g mm: %zu holes off by %.3f %% at most, %.3f "
            "%% on average\n",
            board.dx, pixel, plating, mesh, holes.size(), 100 * worst, 100 * mean);
      }
    }
}

// Holes drawn over one another: the later one lies on top, a hole given twice counts
// once. A 0.4 mm hole inside a 1 mm one leaves only the large ring's share of the large
// disc when it comes first, and its own share of its disc inside the rest when it
// comes last (the shares differ: 0.24 and 0.0975 of the disc at 25 µm).
TEST(DrillCellCopper, ALaterHoleLiesOverAnEarlierOne) {
  RecordingHost host;
  TempDir dir;
  constexpr double kPlating = 0.025;
  const auto disc = [](double d) { return kPi * d * d / 4; };
  const auto share = [&](double d) { return PlatedRing(d, kPlating) / disc(d); };
  const struct {
    const char* name;
    const char* body;
    double meant;
  } cases[] = {
      {"small then large", "T1\nX10.0Y10.0\nT2\nX10.1Y10.0\n", PlatedRing(1.0, kPlating)},
      {"large then small", "T2\nX10.1Y10.0\nT1\nX10.0Y10.0\n",
       share(1.0) * (disc(1.0) - disc(0.4)) + PlatedRing(0.4, kPlating)},
      {"one hole twice", "T2\nX10.1Y10.0\nX10.1Y10.0\n", PlatedRing(1.0, kPlating)},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("M48\nMETRIC\nT1C0.4\nT2C1.0\n%\n") + c.body + "M30\n";
    const std::string path = dir.Write(std::string(c.name) + ".drl", text).string();
    const DrillCopper got = DrillCopperOnBoard(path, 0, kPlating, {0, 0, 20, 20}, 0.5, dir.path().string() + "/");
    ASSERT_TRUE(got.built) << got.said;
    // Pixels of 0.02 mm: the same bound as for holes apart, for the two holes.
    EXPECT_NEAR(got.area, c.meant, 0.001 * c.meant + 4 * got.pixelArea / 255) << c.name;
  }
}

// Routed slots (G85) along x, along y and aslant, 1 mm wide and 4 mm long, plated 25 µm:
// the cells get the band of plating along both walls and round the ends. Their sides
// along x lie inside a sixteenth of a pixel row, where the filling works out what each
// part of it covers: that part too is copper at the slot's share. A slot's rows end
// their chains of carried rounding each, so it may lose or gain half a step a pixel
// row it spans, and the round ends stray as a hole's do.
TEST(DrillCellCopper, SlotsGiveTheirPlatedBands) {
  RecordingHost host;
  TempDir dir;
  constexpr double kPlating = 0.025, kWidth = 1.0, kLength = 4.0;
  const struct {
    double x0, y0, x1, y1;
  } slots[] = {{2.0, 3.0123, 6.0, 3.0123},
               {3.0, 6.0, 3.0, 10.0},
               {8.0, 8.0, 8.0 + kLength / std::sqrt(2.0), 8.0 + kLength / std::sqrt(2.0)}};
  for (const auto& s : slots) {
    std::ostringstream text;
    text.precision(10);
    text << "M48\nMETRIC\nT1C" << kWidth << "\n%\nT1\nX" << s.x0 << "Y" << s.y0 << "G85X" << s.x1 << "Y" << s.y1
         << "\nM30\n";
    const std::string path = dir.Write("slot.drl", text.str()).string();
    for (const double mesh : {0.25, 1.0}) {
      const DrillCopper got = DrillCopperOnBoard(path, 0, kPlating, {0, 0, 15, 15}, mesh, dir.path().string() + "/");
      ASSERT_TRUE(got.built) << got.said;
      const double meant = PlatedBand(kWidth, kLength, kPlating);
      const double rows = (std::fabs(s.y1 - s.y0) + kWidth) / got.pixel + 2;
      EXPECT_NEAR(got.area, meant, 0.001 * meant + rows * got.pixelArea / 255 / 2)
          << "slot from " << s.x0 << ", " << s.y0 << ", mesh " << mesh;
    }
  }
}
