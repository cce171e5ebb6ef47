// Random Gerber files built from the format's grammar (flashes of every aperture kind
// with round and rectangular holes, macros with expressions, draws, multi- and
// single-quadrant arcs, regions with arc edges, dark and clear objects over one another,
// step and repeat, absolute and incremental coordinates, leading or trailing zeros left
// out), each
// rendered here from the shapes the generator meant, object by object in file order,
// and compared pixel by pixel with what the reader's drawing file covers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/exact_geometry_raster.h"
#include "tests/import/gbf_test_util.h"
#include "tests/import/gerber_construct_rows.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace gerber_oracle;

constexpr double kWindow = 10;  // millimetres, from the origin
// Pixels of the comparison: fine enough that 1 % of a file's copper is many pixels,
// coarse enough that a few hundred files are compared in seconds. No pixel centre lies
// on a whole micrometre, where the files' lengths end: a shape's edge never passes
// exactly through one.
constexpr double kPixel = kWindow / 256;
constexpr unsigned kFirstSeed = 20261216;
// The seeds are read in four shards, each a suite of its own (so a test of its own for
// CTest), which a parallel run takes side by side.
constexpr int kCasesPerShard = 120;

struct Shape {
  Inside inside;
  double x0, y0, x1, y1;  // a box holding it
  bool dark;
};

Inside Shifted(Inside a, double dx, double dy) {
  return [=](double x, double y) { return a(x - dx, y - dy); };
}

// One random file and the shapes its objects lay down, in order.
class Generator {
 public:
  // The choices added later (notation, rectangular holes) draw from a stream of their
  // own, so that a seed still makes the shapes it made before them.
  explicit Generator(unsigned seed) : rng_(seed), more_(seed ^ 0x5a5a5a5au) {}

  std::string File(std::vector<Shape>& shapes) {
    // Absolute coordinates, incremental ones by the format, or by G91; leading or
    // trailing zeros left out.
    const int notation = std::uniform_int_distribution<int>(0, 3)(more_);
    incremental_ = notation >= 2;
    trailing_ = More(0.3);
    text_ = std::string("%FS") + (trailing_ ? "T" : "L") + (notation == 2 ? "I" : "A") + "X46Y46*%\n%MOMM*%\n";
    if (notation == 3) text_ += "G91*\n";
    const int objects = Int(3, 7);
    for (int k = 0; k < objects; ++k) {
      if (Chance(0.12)) {
        Repeated();
      } else {
        Object();
      }
    }
    text_ += "M02*\n";
    shapes = std::move(shapes_);
    return text_;
  }

 private:
  double Real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  bool Chance(double p) { return Real(0, 1) < p; }
  // A length in thousandths of a millimetre.
  double Milli(double a, double b) { return std::round(Real(a, b) * 1000) / 1000; }
  bool More(double p) { return std::uniform_real_distribution<double>(0, 1)(more_) < p; }
  static std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
  }

  void Polarity() {
    const bool dark = !Chance(0.3);
    if (dark != dark_) text_ += dark ? "%LPD*%\n" : "%LPC*%\n";
    dark_ = dark;
  }
  void Add(Inside inside, double cx, double cy, double reach) {
    shapes_.push_back({std::move(inside), cx - reach, cy - reach, cx + reach, cy + reach, dark_});
  }
  int NewAperture(const std::string& definition) {
    const int d = next_++;
    text_ += "%ADD" + std::to_string(d) + definition + "*%\nD" + std::to_string(d) + "*\n";
    return d;
  }

  // A coordinate in millionths of a millimetre as the format writes it: without its
  // leading zeros, or with all 10 digits and without the trailing zeros.
  std::string Coordinate(long long v) const {
    std::string digits = std::to_string(std::llabs(v));
    if (trailing_) {
      digits = std::string(10 - std::min<std::size_t>(10, digits.size()), '0') + digits;
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    }
    return (v < 0 ? "-" : "") + digits;
  }
  std::string Offset(double v) const { return Coordinate(std::llround(v * 1e6)); }
  // "X..Y.." to the point: absolute, or the increments from the current point with an
  // axis that does not move left out.
  std::string To(double x, double y) {
    const long long nx = std::llround(x * 1e6), ny = std::llround(y * 1e6);
    std::string s;
    if (!incremental_) {
      s = "X" + Coordinate(nx) + "Y" + Coordinate(ny);
      pointKnown_ = true;
    } else {
      if (nx != atX_) s = "X" + Coordinate(nx - atX_);
      if (ny != atY_ || s.empty()) s += "Y" + Coordinate(ny - atY_);
    }
    atX_ = nx, atY_ = ny;
    return s;
  }
  // Now and then the other notation, incremental only from a point the format defines.
  void Notation() {
    if (!More(0.2) || (!incremental_ && !pointKnown_)) return;
    incremental_ = !incremental_;
    text_ += incremental_ ? "G91*\n" : "G90*\n";
  }

  void Object() {
    Notation();
    Polarity();
    switch (Int(0, 5)) {
      case 0: Flash(); break;
      case 1: Macro(); break;
      case 2: Draw(); break;
      case 3: MultiQuadrantArc(); break;
      case 4: SingleQuadrantArc(); break;
      default: RegionWithArc(); break;
    }
  }

  // A hole of at most 0.7 of `room` across, or none.
  double Hole(double room) { return Chance(0.5) ? Milli(0.1, 0.7 * room) : 0; }
  // The height of a rectangular hole of at most 0.7 of `room` across (so that it lies
  // inside the circle of that diameter), or 0 for a round one.
  double HoleHeight(double hole, double room) {
    if (hole <= 0 || !More(0.5)) return 0;
    return std::round(std::uniform_real_distribution<double>(0.1, 0.7 * room)(more_) * 1000) / 1000;
  }
  std::string HoleText(double hole, double height) {
    return (hole > 0 ? "X" + Num(hole) : "") + (height > 0 ? "X" + Num(height) : "");
  }

  void Flash() {
    const double x = Milli(1.5, 8.5), y = Milli(1.5, 8.5);
    Inside shape;
    double reach = 0, hole = 0, height = 0;
    switch (Int(0, 3)) {
      case 0: {
        const double d = Milli(0.3, 3);
        hole = Hole(d);
        height = HoleHeight(hole, d);
        NewAperture("C," + Num(d) + HoleText(hole, height));
        shape = Disc(x, y, d / 2), reach = d / 2;
        break;
      }
      case 1:
      case 2: {
        // A rectangle or an obround, with the same parameters.
        const bool box = Chance(0.5);
        const double w = Milli(0.3, 3), h = Milli(0.3, 3);
        hole = Hole(std::min(w, h));
        height = HoleHeight(hole, std::min(w, h));
        NewAperture(std::string(box ? "R," : "O,") + Num(w) + "X" + Num(h) + HoleText(hole, height));
        shape = box ? Box(x, y, w, h) : Obround(x, y, w, h), reach = std::hypot(w, h) / 2;
        break;
      }
      default: {
        const double d = Milli(0.5, 3), rotation = Milli(0, 90);
        const int n = Int(3, 12);
        hole = Hole(d * std::cos(kPi / n));
        height = HoleHeight(hole, d * std::cos(kPi / n));
        NewAperture("P," + Num(d) + "X" + std::to_string(n) + "X" + Num(rotation) + HoleText(hole, height));
        shape = Regular(x, y, d / 2, n, rotation), reach = d / 2;
        break;
      }
    }
    text_ += To(x, y) + "D03*\n";
    // A rectangular hole keeps its sides along the axes, whatever the polygon's rotation.
    if (height > 0) shape = Minus(shape, Box(x, y, hole, height));
    else if (hole > 0) shape = Minus(shape, Disc(x, y, hole / 2));
    Add(shape, x, y, reach);
  }

  // A disc with a band taken out by exposure off, and a smaller disc turned about the
  // origin, from variables, an expression with unary minus and parentheses.
  void Macro() {
    const std::string name = "MAC" + std::to_string(next_);
    text_ += "%AM" + name + "*\n1,1,$1x2,0,0*\n$5=-(-$1-$2)/2*\n21,0,$5x2,$2/2,0,0,$3*\n1,1,$1-$2,$1,0,$3*%\n";
    const double a = Milli(0.6, 1.5), b = Milli(0.1, a - 0.2), rotation = Milli(0, 360);
    NewAperture(name + "," + Num(a) + "X" + Num(b) + "X" + Num(rotation));
    const double x = Milli(2, 8), y = Milli(2, 8);
    text_ += To(x, y) + "D03*\n";
    const double t = rotation * kPi / 180;
    const Inside shape = Or(Minus(Disc(0, 0, a), Turned(Box(0, 0, a + b, b / 2), rotation)),
                            Disc(a * std::cos(t), a * std::sin(t), (a - b) / 2));
    Add(Shifted(shape, x, y), x, y, 2 * a);
  }

  void Draw() {
    const double w = Milli(0.1, 1);
    NewAperture("C," + Num(w));
    P from{Milli(1, 9), Milli(1, 9)};
    text_ += To(from.x, from.y) + "D02*\nG01*\n";
    for (int k = Int(1, 3); k > 0; --k) {
      P to{Milli(1, 9), Milli(1, 9)};
      // Now and then along an axis, which an incremental block writes alone.
      if (More(0.2)) to = More(0.5) ? P{from.x, to.y} : P{to.x, from.y};
      text_ += To(to.x, to.y) + "D01*\n";
      shapes_.push_back({Stroke(from, to, w), std::min(from.x, to.x) - w, std::min(from.y, to.y) - w,
                         std::max(from.x, to.x) + w, std::max(from.y, to.y) + w, dark_});
      from = to;
    }
  }

  void Arc(bool singleQuadrant) {
    const double w = Milli(0.1, 0.8);
    NewAperture("C," + Num(w));
    const double r = Milli(0.5, 3);
    const P c{Milli(3, 7), Milli(3, 7)};
    const double a0 = Real(0, 360);
    const bool full = !singleQuadrant && Chance(0.15);
    double sweep = singleQuadrant ? Real(10, 85) : Real(10, 340);
    if (Chance(0.5)) sweep = -sweep;
    const P s{std::round((c.x + r * std::cos(a0 * kPi / 180)) * 1000) / 1000,
              std::round((c.y + r * std::sin(a0 * kPi / 180)) * 1000) / 1000};
    const double a1 = a0 + sweep;
    P e{std::round((c.x + r * std::cos(a1 * kPi / 180)) * 1000) / 1000,
        std::round((c.y + r * std::sin(a1 * kPi / 180)) * 1000) / 1000};
    if (full) e = s;
    const double i = c.x - s.x, j = c.y - s.y;
    text_ +=
        To(s.x, s.y) + "D02*\n" + std::string(singleQuadrant ? "G74*\n" : "G75*\n") + (sweep > 0 ? "G03*\n" : "G02*\n");
    text_ += To(e.x, e.y) + "I" + Offset(singleQuadrant ? std::fabs(i) : i) + "J" +
             Offset(singleQuadrant ? std::fabs(j) : j) + "D01*\nG01*\n";
    const double start = std::atan2(s.y - c.y, s.x - c.x) * 180 / kPi;
    double turned = std::atan2(e.y - c.y, e.x - c.x) * 180 / kPi - start;
    if (full) turned = 360;
    else if (sweep > 0) turned = std::fmod(turned + 720, 360);
    else turned = -std::fmod(720 - turned, 360);
    Add(ArcStroke(c.x, c.y, std::hypot(s.x - c.x, s.y - c.y), start, turned, w), c.x, c.y, r + w);
  }
  void MultiQuadrantArc() { Arc(false); }
  void SingleQuadrantArc() { Arc(true); }

  // A rectangle whose top edge bulges out as a half circle.
  void RegionWithArc() {
    const double x0 = Milli(1, 6), y0 = Milli(1, 6);
    const double half = Int(300, 1500) / 1000.0, height = Milli(0.5, 3);
    const double x1 = x0 + 2 * half, y1 = y0 + height, xm = x0 + half;
    text_ += "G75*\nG36*\n" + To(x0, y0) + "D02*\nG01*\n";
    text_ += To(x1, y0) + "D01*\n";
    text_ += To(x1, y1) + "D01*\nG03*\n";
    text_ += To(x0, y1) + "I" + Offset(-half) + "J" + Offset(0) + "D01*\nG01*\n";
    text_ += To(x0, y0) + "D01*\nG37*\n";
    const Inside top = [=](double x, double y) { return y >= y1 && std::hypot(x - xm, y - y1) < half; };
    Add(Or(Box(xm, (y0 + y1) / 2, x1 - x0, y1 - y0), top), xm, y1, half + height);
  }

  // A few objects stepped and repeated.
  void Repeated() {
    const int nx = Int(1, 2), ny = Int(1, 3);
    const double dx = Milli(0, 3), dy = Milli(0, 3);
    text_ += "%SRX" + std::to_string(nx) + "Y" + std::to_string(ny) + "I" + Num(dx) + "J" + Num(dy) + "*%\n";
    const std::size_t first = shapes_.size();
    for (int k = Int(1, 3); k > 0; --k) Object();
    text_ += "%SR*%\n";
    // The format leaves the current point undefined after a repeat: the next point is
    // absolute.
    if (incremental_) text_ += "G90*\n";
    incremental_ = pointKnown_ = false;
    const std::vector<Shape> block(shapes_.begin() + static_cast<long>(first), shapes_.end());
    for (int ix = 0; ix < nx; ++ix)
      for (int iy = 0; iy < ny; ++iy) {
        if (ix == 0 && iy == 0) continue;
        for (const Shape& s : block)
          shapes_.push_back({Shifted(s.inside, ix * dx, iy * dy), s.x0 + ix * dx, s.y0 + iy * dy, s.x1 + ix * dx,
                             s.y1 + iy * dy, s.dark});
      }
  }

  std::mt19937 rng_, more_;
  std::string text_;
  bool incremental_ = false, pointKnown_ = true;  // the point (0, 0) at the start
  bool trailing_ = false;                         // trailing zeros left out
  long long atX_ = 0, atY_ = 0;                   // the current point, in the file's units
  std::vector<Shape> shapes_;
  bool dark_ = true;
  int next_ = 10;
};

// The image the shapes make, laid one after the other on a bare window; rows from the
// bottom.
std::vector<char> Render(const std::vector<Shape>& shapes, int side) {
  std::vector<char> bits(static_cast<std::size_t>(side) * side, 0);
  for (const Shape& s : shapes) {
    const int c0 = std::max(0, static_cast<int>(std::floor(s.x0 / kPixel))),
              c1 = std::min(side - 1, static_cast<int>(s.x1 / kPixel));
    const int r0 = std::max(0, static_cast<int>(std::floor(s.y0 / kPixel))),
              r1 = std::min(side - 1, static_cast<int>(s.y1 / kPixel));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (s.inside((c + 0.5) * kPixel, (r + 0.5) * kPixel)) bits[static_cast<std::size_t>(r) * side + c] = s.dark;
  }
  return bits;
}

// The image as a plain bitmap ("P1", top row first), as the kept files hold it.
std::string Bitmap(const std::vector<char>& bits, int side) {
  std::string text = "P1\n" + std::to_string(side) + " " + std::to_string(side) + "\n";
  for (int r = side - 1; r >= 0; --r) {
    for (int c = 0; c < side; ++c) text += bits[static_cast<std::size_t>(r) * side + c] ? '1' : '0';
    text += '\n';
  }
  return text;
}

bool ReadBitmap(const std::string& text, std::vector<char>& bits, int& side) {
  std::istringstream in(text);
  std::string magic;
  int height = 0;
  if (!(in >> magic >> side >> height) || magic != "P1" || side <= 0 || side != height) return false;
  bits.assign(static_cast<std::size_t>(side) * side, 0);
  for (int r = side - 1; r >= 0; --r)
    for (int c = 0; c < side; ++c) {
      char bit = 0;
      if (!(in >> bit)) return false;
      bits[static_cast<std::size_t>(r) * side + c] = bit == '1';
    }
  return true;
}

// Whether the reader's copper for `text` matches the image `want` (side x side pixels
// over the window) within 1 % of its area, with nothing told; what differs is printed
// with `label` and the file.
bool SameCopper(const std::string& label, const std::string& text, const std::vector<char>& want, int side,
                TempDir& dir) {
  const std::string source = dir.Write("generated.gbr", text).string(), out = (dir / "generated.gbf").string();
  Messages said;
  if (!ConvertGerberToGbf(source, out, said)) {
    ADD_FAILURE() << label << ": not converted\n" << text;
    return false;
  }
  for (const Message& m : said) ADD_FAILURE() << label << ": " << m.text << "\n" << text;
  std::vector<GbfRecord> records;
  if (!ReadGbfRecords(out, records)) return false;
  const double pixel = kWindow / side;
  ExactGeometryRaster raster(0, 0, kWindow / 1000, kWindow / 1000, pixel / 1000);
  DrawRecords(records, raster);
  long copper = 0, wrong = 0, drawn = 0;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const bool w = want[static_cast<std::size_t>(r) * side + c] != 0;
      copper += w;
      wrong += w != raster.Covered(c, r);
      drawn += raster.Covered(c, r);
    }
  if (wrong <= std::max(5L, copper / 100) && said.empty()) return true;
  ADD_FAILURE() << label << ": " << wrong << " pixels differ of " << copper << " copper (" << drawn << " drawn)\n"
                << text;
  return false;
}

// A random file against the image its generator meant. A failing one is written with
// that image into GERBER_KEEP (when set), to be kept in tests/data/import/gerber_generated.
bool SameCopper(unsigned seed, TempDir& dir) {
  std::vector<Shape> shapes;
  const std::string text = Generator(seed).File(shapes);
  const int side = static_cast<int>(std::lround(kWindow / kPixel));
  const std::vector<char> want = Render(shapes, side);
  if (SameCopper("seed " + std::to_string(seed), text, want, side, dir)) return true;
  if (const char* keep = std::getenv("GERBER_KEEP")) {
    const std::filesystem::path folder(keep);
    std::ofstream(folder / ("seed" + std::to_string(seed) + ".gbr"), std::ios::binary) << text;
    std::ofstream(folder / ("seed" + std::to_string(seed) + ".pbm"), std::ios::binary) << Bitmap(want, side);
  }
  return false;
}

class GerberGeneratedFiles : public ::testing::TestWithParam<int> {};

// GERBER_SEED=<seed> runs that seed alone (in the first shard).
TEST_P(GerberGeneratedFiles, MatchTheirImage) {
  RecordingHost host;
  TempDir dir;
  const int shard = GetParam();
  if (const char* one = std::getenv("GERBER_SEED")) {
    if (shard == 0) SameCopper(static_cast<unsigned>(std::atol(one)), dir);
    return;
  }
  int failed = 0;
  const unsigned first = kFirstSeed + static_cast<unsigned>(shard * kCasesPerShard);
  for (int k = 0; k < kCasesPerShard && failed < 3; ++k) failed += !SameCopper(first + k, dir);
  EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(SeedsA, GerberGeneratedFiles, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(SeedsB, GerberGeneratedFiles, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(SeedsC, GerberGeneratedFiles, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(SeedsD, GerberGeneratedFiles, ::testing::Values(3));

// Files that once failed, kept with the image their generator meant: the generator has
// changed since, so their seeds no longer make them.
TEST(GerberGenerated, KeptFilesMatchTheirImage) {
  RecordingHost host;
  TempDir dir;
  const std::filesystem::path folder = std::filesystem::path(KALVO_TESTDATA_DIR) / "import" / "gerber_generated";
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".gbr") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<char> want;
    int side = 0;
    std::filesystem::path image = entry.path();
    ASSERT_TRUE(ReadBitmap(TempDir::Read(image.replace_extension(".pbm")), want, side));
    SameCopper(entry.path().filename().string(), TempDir::Read(entry.path()), want, side, dir);
    ++kept;
  }
  EXPECT_GT(kept, 0);
}

}  // namespace
