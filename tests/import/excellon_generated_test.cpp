// Random valid drill files, written here from the format's own rules (units, zero
// omission, digit patterns, decimal points, tools of the header and of the body, tool
// changes back and forth, absolute and incremental positions, omitted axes, repeats),
// each beside the hole list it means: the reader must give that list and say nothing,
// and the calculation the plated copper of those holes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/drill_copper.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct MeantHole {
  double x, y, diameter;  // mm
};

struct DrillFile {
  std::string text;
  std::vector<MeantHole> holes;
};

// How coordinates are written: in steps of 10^-decimals of the unit, with the leading
// zeros (LZ) or the trailing zeros (TZ) omitted, or with a decimal point.
struct NumberStyle {
  bool inch = false;
  int integers = 3, decimals = 3;
  enum Zeros { kLeadingKept, kTrailingKept, kPoint } zeros = kTrailingKept;
};

// A coordinate of `steps` (of 10^-decimals units) as the style writes it.
std::string Written(long long steps, const NumberStyle& style) {
  const std::string sign = steps < 0 ? "-" : "";
  const long long magnitude = std::llabs(steps);
  if (style.zeros == NumberStyle::kPoint) {
    long long scale = 1;
    for (int i = 0; i < style.decimals; ++i) scale *= 10;
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, style.decimals - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();  // "1." and "1.5" are fine
    return sign + std::to_string(magnitude / scale) + "." + fraction;
  }
  std::string digits = std::to_string(magnitude);
  digits.insert(0, style.integers + style.decimals - digits.size(), '0');
  if (style.zeros == NumberStyle::kLeadingKept) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  } else {
    while (digits.size() > 1 && digits.front() == '0') digits.erase(0, 1);
  }
  return sign + digits;
}

class DrillFileMaker {
 public:
  explicit DrillFileMaker(unsigned seed) : random_(seed) {}

  DrillFile Make() {
    DrillFile file;
    ChooseStyle();
    const double unit = style_.inch ? 25.4 : 1.0;
    step_ = unit * std::pow(10.0, -style_.decimals);
    // Every position, and every increment between two of them, fits the digits.
    limit_ = 1;
    for (int i = 1; i < style_.integers + style_.decimals; ++i) limit_ *= 10;
    limit_ -= 1;
    std::ostringstream out;
    out << "M48\n";
    if (Chance(0.3)) out << "; made by the drill file maker\n";
    // Tools, some in the header, the rest defined where the body first takes them.
    const int tools = Pick(1, 6);
    std::vector<int> numbers;
    std::map<int, double> size;  // in the file's unit
    for (int i = 0; i < tools; ++i) {
      numbers.push_back(i + Pick(1, 3) * 10);
      size[numbers.back()] = style_.inch ? Pick(8, 125) / 1000.0 : Pick(2, 32) / 10.0;
    }
    std::map<int, bool> defined;
    const bool toolsFirst = Chance(0.3);  // the tool table before the unit line
    std::ostringstream table;
    for (int n : numbers) {
      if (Chance(0.5)) continue;
      table << "T" << (Chance(0.5) ? "0" : "") << n << (Chance(0.3) ? "F200S65" : "") << "C" << size[n] << "\n";
      defined[n] = true;
    }
    if (toolsFirst) out << table.str();
    out << UnitLine() << "\n";
    if (!toolsFirst) out << table.str();
    out << (Chance(0.5) ? "%\n" : "M95\n");
    out << "G90\nG05\n";
    // The body: tool changes, holes, mode changes and repeats.
    bool incremental = false;
    long long x = 0, y = 0;  // the machine's position, in steps
    int current = 0;
    const int lines = Pick(1, 40);
    for (int i = 0; i < lines; ++i) {
      const int what = Pick(0, 9);
      if (current == 0 || what == 0) {
        current = numbers[Pick(0, tools - 1)];
        out << "T" << current;
        if (!defined[current]) out << "C" << size[current];
        defined[current] = true;
        out << "\n";
      } else if (what == 1) {
        incremental = !incremental;
        out << (incremental ? "G91\n" : "G90\n");
      } else if (what == 2 && !file.holes.empty()) {
        const int count = Pick(1, 4);
        const long long dx = Pick(-limit_ / 20, limit_ / 20), dy = Chance(0.5) ? Pick(-limit_ / 20, limit_ / 20) : 0;
        if (std::llabs(x + count * dx) > limit_ / 2 || std::llabs(y + count * dy) > limit_ / 2) continue;
        out << "R" << count << "X" << Written(dx, style_);
        if (dy != 0) out << "Y" << Written(dy, style_);
        out << "\n";
        for (int k = 0; k < count; ++k) {
          x += dx, y += dy;
          Drill(file, x, y, size[current] * unit);
        }
      } else if (what == 3) {
        out << (Chance(0.5) ? "\n" : ";a remark X1Y1\n");
      } else {
        const long long nx = Chance(0.8) ? Pick(-limit_ / 2, limit_ / 2) : x;
        const long long ny = Chance(0.8) ? Pick(-limit_ / 2, limit_ / 2) : y;
        const bool writeX = nx != x || Chance(0.5), writeY = ny != y || !writeX || Chance(0.5);
        if (writeX) out << "X" << Written(incremental ? nx - x : nx, style_);
        if (writeY) out << "Y" << Written(incremental ? ny - y : ny, style_);
        out << "\n";
        x = writeX ? nx : x, y = writeY ? ny : y;
        Drill(file, x, y, size[current] * unit);
      }
    }
    if (file.holes.empty()) {
      out << "X" << Written(incremental ? 0 : x, style_) << "\n";
      Drill(file, x, y, size[current] * unit);
    }
    out << "M30\n";
    file.text = out.str();
    return file;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  void ChooseStyle() {
    style_.inch = Chance(0.5);
    style_.zeros = static_cast<NumberStyle::Zeros>(Pick(0, 2));
    if (style_.inch) {
      style_.integers = 2, style_.decimals = 4;
    } else {
      const int pattern = Pick(0, 2);
      style_.integers = pattern == 2 ? 4 : 3;
      style_.decimals = pattern == 0 ? 3 : 2;
    }
  }

  // The unit line with its zeros rule and digit pattern.
  std::string UnitLine() {
    std::string line = style_.inch ? "INCH" : "METRIC";
    if (style_.zeros == NumberStyle::kLeadingKept) line += ",LZ";
    if (style_.zeros == NumberStyle::kTrailingKept) line += ",TZ";
    if (style_.zeros != NumberStyle::kPoint || Chance(0.5))
      line += "," + std::string(style_.integers, '0') + "." + std::string(style_.decimals, '0');
    return line;
  }

  void Drill(DrillFile& file, long long x, long long y, double diameter) {
    file.holes.push_back({x * step_, y * step_, diameter});
  }

  std::mt19937 random_;
  NumberStyle style_;
  double step_ = 0;
  int limit_ = 0;  // the largest number of steps the digits hold, less one digit
};

// The holes the reader makes of a text, in mm, and what it said.
std::vector<MeantHole> ReadHoles(const std::string& text, Messages& said) {
  std::istringstream in(text);
  CGerberImport import;
  import.drillDigits = 0;  // every file says its own number format
  import.ReadExcellon(in, "g.drl");
  said = import.messages;
  std::vector<MeantHole> holes;
  const Gm2DDrawing* d = import.HoleDrawing();
  for (int i = 1; d && i <= d->GetEntityCount(); ++i) {
    const auto* c = static_cast<const Gm2DCircle*>(d->EntityAt(i));
    holes.push_back({c->Centre.x * 1000, c->Centre.y * 1000, c->Radius * 2000});
  }
  return holes;
}

// Where a file's holes differ from the ones it means; empty when they agree.
std::string Difference(const std::vector<MeantHole>& got, const std::vector<MeantHole>& meant) {
  if (got.size() != meant.size())
    return std::to_string(got.size()) + " holes read, " + std::to_string(meant.size()) + " meant";
  for (std::size_t i = 0; i < got.size(); ++i) {
    const MeantHole &g = got[i], &m = meant[i];
    if (std::fabs(g.x - m.x) > 1e-6 || std::fabs(g.y - m.y) > 1e-6 || std::fabs(g.diameter - m.diameter) > 1e-6) {
      char text[200];
      std::snprintf(text, sizeof text, "hole %zu read at (%.6f, %.6f) d %.6f, meant (%.6f, %.6f) d %.6f", i, g.x, g.y,
                    g.diameter, m.x, m.y, m.diameter);
      return text;
    }
  }
  return {};
}

TEST(ExcellonGenerated, RandomValidFilesGiveTheirHoles) {
  RecordingHost host;
  constexpr unsigned kFirstSeed = 20261216;
  constexpr int kFiles = 500;
  for (unsigned seed = kFirstSeed; seed < kFirstSeed + kFiles; ++seed) {
    const DrillFile file = DrillFileMaker(seed).Make();
    Messages said;
    const std::string difference = Difference(ReadHoles(file.text, said), file.holes);
    ASSERT_EQ(difference, "") << "seed " << seed << ":\n" << file.text;
    ASSERT_TRUE(said.empty()) << "seed " << seed << ": " << said.Texts().front() << "\n" << file.text;
  }
}

// The same files as the calculation meets them: each loaded as the board's drill
// artwork on a board round its holes, the grid built, and the via rates summed over
// the board against the plated rings the file means. A coverage pixel (1000 across the
// board) holds the copper of the part of it a hole covers, exact along 16 lines a
// pixel row and rounded to 1/255 of a pixel with what the rounding leaves carried on:
// within 0.1 % and two such steps a hole, however few pixels a hole spans. Files whose
// holes overlap are left to the hole lists above (a later hole lies over an earlier
// one, which the plated rings summed do not say).
TEST(ExcellonGenerated, RandomFilesGiveTheCalculationTheirPlatedCopper) {
  RecordingHost host;
  TempDir dir;
  constexpr double kCopperShare = 0.001;
  constexpr double kPlating = 0.025;  // mm
  constexpr unsigned kFirstSeed = 20261216;
  int judged = 0;
  for (unsigned seed = kFirstSeed; seed < kFirstSeed + 500; ++seed) {
    const DrillFile file = DrillFileMaker(seed).Make();
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, meant = 0;
    bool apart = true;
    for (std::size_t i = 0; i < file.holes.size(); ++i) {
      const MeantHole& h = file.holes[i];
      x0 = std::min(x0, h.x - h.diameter), x1 = std::max(x1, h.x + h.diameter);
      y0 = std::min(y0, h.y - h.diameter), y1 = std::max(y1, h.y + h.diameter);
      meant += PlatedRing(h.diameter, kPlating);
      for (std::size_t k = 0; k < i; ++k)
        apart = apart &&
                std::hypot(h.x - file.holes[k].x, h.y - file.holes[k].y) > (h.diameter + file.holes[k].diameter) / 2;
    }
    const BoardRectangle board{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
    if (!apart) continue;
    ++judged;
    const std::string path = dir.Write("g" + std::to_string(seed) + ".drl", file.text).string();
    const DrillCopper copper = DrillCopperOnBoard(path, 0, kPlating, board, 1.0, dir.path().string() + "/");
    ASSERT_TRUE(copper.built) << "seed " << seed << ": " << copper.said;
    const double steps = 2 * static_cast<double>(file.holes.size()) * copper.pixelArea / 255;
    EXPECT_NEAR(copper.area, meant, kCopperShare * meant + steps) << "seed " << seed << ":\n" << file.text;
  }
  EXPECT_GT(judged, 100);
}

}  // namespace
