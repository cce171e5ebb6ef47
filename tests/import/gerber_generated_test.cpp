// Random Gerber files built from the format's grammar (flashes of every aperture kind
// with round and rectangular holes, macros with expressions, draws, multi- and
// single-quadrant arcs, regions with arc edges, dark and clear objects over one another,
// step and repeat, apertures mirrored, turned and scaled, block apertures nested and
// flashed dark or clear, absolute and incremental coordinates, leading or trailing zeros
// left out; and in files of every unit and coordinate format, the image mirrored,
// scaled, moved and turned, arcs of every sweep from a hundred-thousandth of a radian
// to a whole turn, draws with rectangles, block apertures repeated), each
// rendered here from the shapes the generator meant, object by object in file order,
// and compared pixel by pixel with what the reader's drawing file covers, and cell by
// cell with the copper the calculation's grid takes from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/exact_geometry_raster.h"
#include "tests/import/calculation_copper.h"
#include "tests/import/gbf_test_util.h"
#include "tests/import/gerber_construct_rows.h"
#include "tests/support/built_in_texts.h"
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
// The seeds are read in shards, each a suite of its own (so a test of its own for
// CTest), which a parallel run takes side by side. The shards from this one on make
// files with transformed apertures and block apertures too.
constexpr int kCasesPerShard = 120;
constexpr int kFirstTransformedShard = 4;
// The shards from this one on make files of the whole grammar (units, coordinate
// formats, image commands, arcs of every sweep).
constexpr int kFirstGrammarShard = 7;
// The calculation's cells: 8 pixels of the comparison a side (0.3125 mm).
constexpr double kCellMesh = 8 * kPixel;

struct Shape {
  Inside inside;
  double x0, y0, x1, y1;  // a box holding it
  bool dark;
};

Inside Shifted(Inside a, double dx, double dy) {
  return [=](double x, double y) { return a(x - dx, y - dy); };
}

// What a contour is written with on purpose against the format, and so told.
enum class ContourFault { kNone, kSpike, kSplitCutIn, kVertexOnEdge, kFullCircle };

// A fault's message: the line it names, and words of its text.
struct Told {
  int line = 0;
  std::string words;
};

// The aperture transformation in force: mirror, then turn, then scale.
struct Transformation {
  bool mirrorX = false, mirrorY = false;
  double degrees = 0, scale = 1;
  // Where a point given about the origin goes, before the move to the flash point.
  P Map(double x, double y) const {
    const double mx = mirrorX ? -x : x, my = mirrorY ? -y : y, t = degrees * kPi / 180;
    return {scale * (mx * std::cos(t) - my * std::sin(t)), scale * (mx * std::sin(t) + my * std::cos(t))};
  }
  // A shape given about the origin, transformed and moved to (x, y), with its box.
  Shape Place(const Shape& s, double x, double y, bool dark) const {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const P& corner : {P{s.x0, s.y0}, P{s.x1, s.y0}, P{s.x0, s.y1}, P{s.x1, s.y1}}) {
      const P q = Map(corner.x, corner.y);
      x0 = std::min(x0, q.x + x), y0 = std::min(y0, q.y + y), x1 = std::max(x1, q.x + x), y1 = std::max(y1, q.y + y);
    }
    return {Placed(s.inside, mirrorX, mirrorY, degrees, scale, x, y), x0, y0, x1, y1, dark};
  }
};

// One random file and the shapes its objects lay down, in order.
class Generator {
 public:
  // `transformed`: the files also mirror, turn and scale apertures and hold block
  // apertures (the files of the other seeds stay as they were before those came). The
  // choices added later (notation, rectangular holes) draw from a stream of their own,
  // so that a seed still makes the shapes it made before them.
  Generator(unsigned seed, bool transformed, bool grammar = false)
      : rng_(seed), more_(seed ^ 0x5a5a5a5au), transformed_(transformed || grammar), grammar_(grammar) {}

  // Where a point of the image the objects make (design millimetres) lies in the image
  // the file defines: turned by the file's %IR% after its %OF% (which keep it in the
  // window), and back.
  P ImageOf(double x, double y) const {
    switch (turn_) {
      case 1: return {kWindow - y, x};
      case 2: return {kWindow - x, kWindow - y};
      case 3: return {y, kWindow - x};
      default: return {x, y};
    }
  }
  P DesignOf(double x, double y) const {
    switch (turn_) {
      case 1: return {y, kWindow - x};
      case 2: return {kWindow - x, kWindow - y};
      case 3: return {kWindow - y, x};
      default: return {x, y};
    }
  }

  // A file of one region whose contour has holes on cut-ins and the fault; what it
  // tells goes into `told`.
  std::string ContourFile(ContourFault fault, std::vector<Shape>& shapes, Told& told) {
    text_ = "%FSLAX46Y46*%\n%MOMM*%\n";
    RegionWithCutIns(fault, &told);
    text_ += "M02*\n";
    shapes = std::move(shapes_);
    return text_;
  }

  std::string File(std::vector<Shape>& shapes) {
    // Absolute coordinates, incremental ones by the format, or by G91; leading or
    // trailing zeros left out.
    const int notation = std::uniform_int_distribution<int>(0, 3)(more_);
    incremental_ = notation >= 2;
    trailing_ = More(0.3);
    if (grammar_) Grammar();
    const std::string digits = std::to_string(integers_) + std::to_string(decimals_);
    text_ = std::string("%FS") + (trailing_ ? "T" : "L") + (notation == 2 ? "I" : "A") + "X" + digits + "Y" + digits +
            "*%\n" + (unit_ == 1 ? "%MOMM*%\n" : "%MOIN*%\n") + imageCommands_;
    if (notation == 3) text_ += "G91*\n";
    const int objects = Int(3, 7);
    for (int k = 0; k < objects; ++k) {
      if (Chance(0.12)) {
        Repeated();
      } else if (transformed_ && Chance(0.12)) {
        Block(0);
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
  // The step of the points the file can write, in design millimetres: its coordinate
  // resolution, in its unit, under its %SF% scale (a thousandth of a millimetre in the
  // other files).
  double Grid() const { return grammar_ ? scale_ * std::pow(10.0, -decimals_) / unit_ : 0.001; }
  double Snap(double v) const { return std::round(v / Grid()) * Grid(); }
  // A point's coordinate between a and b, one the file can write.
  double Pos(double a, double b) { return Snap(Real(a, b)); }
  // A size (aperture, step) as the file writes it: millimetres to three decimals, or in
  // the file's unit with the digits it needs.
  std::string Size(double v) const {
    if (!grammar_) return Num(v);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v * unit_);
    return buffer;
  }
  // The unit, coordinate format and image commands of a file of the whole grammar: %MI%
  // and %SF% act on the coordinates only, so they are written the other way and the
  // image stays the designed one; %OF% and %IR% move and turn the whole image, which
  // the rendering follows.
  void Grammar() {
    unit_ = More(0.5) ? 1 / 25.4 : 1;
    decimals_ = std::uniform_int_distribution<int>(unit_ == 1 ? 3 : 4, 6)(more_);
    integers_ = std::uniform_int_distribution<int>(unit_ == 1 ? 2 : 1, std::min(6, 10 - decimals_))(more_);
    if (More(0.4)) {
      mirrorA_ = More(0.5), mirrorB_ = !mirrorA_ || More(0.5);
      imageCommands_ += std::string("%MIA") + (mirrorA_ ? "1" : "0") + "B" + (mirrorB_ ? "1" : "0") + "*%\n";
    }
    if (More(0.4)) {
      scale_ = std::uniform_int_distribution<int>(500, 2000)(more_) / 1000.0;
      imageCommands_ += "%SFA" + Num(scale_) + "B" + Num(scale_) + "*%\n";
    }
    if (More(0.5)) {
      turn_ = std::uniform_int_distribution<int>(0, 3)(more_);
      static const double kOffsets[4][2] = {{0, 0}, {0, -kWindow}, {-kWindow, -kWindow}, {-kWindow, 0}};
      imageCommands_ += "%OFA" + Size(kOffsets[turn_][0]) + "B" + Size(kOffsets[turn_][1]) + "*%\n%IR" +
                        std::to_string(90 * turn_) + "*%\n";
    }
  }
  // Coordinates mirrored along one axis turn arcs the other way round.
  bool ArcsTurned() const { return mirrorA_ != mirrorB_; }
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
    out_->push_back({std::move(inside), cx - reach, cy - reach, cx + reach, cy + reach, dark_});
  }
  // A shape made about the origin by the aperture in use, flashed at (x, y).
  void AddFlashed(Inside local, double reach, double x, double y) {
    out_->push_back(transform_.Place({std::move(local), -reach, -reach, reach, reach, dark_}, x, y, dark_));
  }

  // The thinnest round aperture drawn: lines scaled below 0.1 mm would have so many
  // pixels on their edges that the flattening of their curves (1 micrometre) turns
  // more of them than the comparison allows.
  double Thinnest() const { return std::ceil(100 / transform_.scale) / 1000; }

  // Now and then a new mirror, turn or scale of the apertures; each stays until replaced.
  void Transform() {
    if (!transformed_) return;
    if (Chance(0.25)) {
      static const char* const kMirrors[] = {"N", "X", "Y", "XY"};
      const int m = Int(0, 3);
      transform_.mirrorX = m == 1 || m == 3, transform_.mirrorY = m >= 2;
      text_ += std::string("%LM") + kMirrors[m] + "*%\n";
    }
    if (Chance(0.25)) {
      transform_.degrees = Chance(0.4) ? 90 * Int(0, 3) : Milli(0, 360);
      text_ += "%LR" + Num(transform_.degrees) + "*%\n";
    }
    if (Chance(0.25)) {
      transform_.scale = Chance(0.3) ? 1 : Milli(0.5, 1.6);
      text_ += "%LS" + Num(transform_.scale) + "*%\n";
    }
  }
  int NewAperture(const std::string& definition) {
    const int d = next_++;
    text_ += "%ADD" + std::to_string(d) + definition + "*%\nD" + std::to_string(d) + "*\n";
    return d;
  }

  // A coordinate in the file's resolution as the format writes it: without its
  // leading zeros, or with all its digits and without the trailing zeros.
  std::string Coordinate(long long v) const {
    std::string digits = std::to_string(std::llabs(v));
    if (trailing_) {
      const std::size_t all = static_cast<std::size_t>(integers_ + decimals_);
      digits = std::string(all - std::min(all, digits.size()), '0') + digits;
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    }
    return (v < 0 ? "-" : "") + digits;
  }
  // The number the file writes for a design length along X (or Y): mirrored and
  // unscaled as %MI% and %SF% will take it back, in the file's unit and resolution.
  long long Written(double v, bool x) const {
    const bool mirrored = x ? mirrorA_ : mirrorB_;
    return std::llround((mirrored ? -v : v) / scale_ * unit_ * std::pow(10.0, decimals_));
  }
  std::string Offset(double v, bool x = true) const { return Coordinate(Written(v, x)); }
  // "X..Y.." to the point: absolute, or the increments from the current point with an
  // axis that does not move left out.
  std::string To(double x, double y) {
    const long long nx = Written(x, true), ny = Written(y, false);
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
  // After a block aperture or a step and repeat statement the current point is
  // undefined: what follows is written absolute until a point is set.
  void PointUndefined() {
    if (incremental_) text_ += "G90*\n", incremental_ = false;
    pointKnown_ = false;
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
    switch (Int(0, 6)) {
      case 0: Flash(); break;
      case 1: Macro(); break;
      case 2: Draw(); break;
      case 3: MultiQuadrantArc(); break;
      case 4: SingleQuadrantArc(); break;
      case 5: RegionWithArc(); break;
      default: RegionWithCutIns(ContourFault::kNone, nullptr); break;
    }
  }

  // A hole of at most 0.7 of `room` across, or none.
  double Hole(double room) { return Chance(0.5) ? Milli(0.1, 0.7 * room) : 0; }
  // The height of a rectangular hole of at most 0.7 of `room` across (so that it lies
  // inside the circle of that diameter), or 0 for a round one.
  // Only an aperture neither turned nor mirrored gets one: under LR or LM the reader
  // tells that it keeps the hole upright.
  double HoleHeight(double hole, double room, bool upright) {
    if (hole <= 0 || !More(0.5) || !upright) return 0;
    return std::round(std::uniform_real_distribution<double>(0.1, 0.7 * room)(more_) * 1000) / 1000;
  }
  std::string HoleText(double hole, double height) {
    return (hole > 0 ? "X" + Size(hole) : "") + (height > 0 ? "X" + Size(height) : "");
  }

  void Flash() {
    Transform();
    const bool upright = !transform_.mirrorX && !transform_.mirrorY && transform_.degrees == 0;
    const double x = Pos(1.5, 8.5), y = Pos(1.5, 8.5);
    Inside shape;
    double reach = 0, hole = 0, height = 0;
    switch (Int(0, 3)) {
      case 0: {
        const double d = Milli(0.3, 3);
        hole = Hole(d);
        height = HoleHeight(hole, d, upright);
        NewAperture("C," + Size(d) + HoleText(hole, height));
        shape = Disc(0, 0, d / 2), reach = d / 2;
        break;
      }
      case 1:
      case 2: {
        // A rectangle or an obround, with the same parameters.
        const bool box = Chance(0.5);
        const double w = Milli(0.3, 3), h = Milli(0.3, 3);
        hole = Hole(std::min(w, h));
        height = HoleHeight(hole, std::min(w, h), upright);
        NewAperture(std::string(box ? "R," : "O,") + Size(w) + "X" + Size(h) + HoleText(hole, height));
        shape = box ? Box(0, 0, w, h) : Obround(0, 0, w, h), reach = std::hypot(w, h) / 2;
        break;
      }
      default: {
        const double d = Milli(0.5, 3), rotation = Milli(0, 90);
        const int n = Int(3, 12);
        hole = Hole(d * std::cos(kPi / n));
        height = HoleHeight(hole, d * std::cos(kPi / n), upright);
        NewAperture("P," + Size(d) + "X" + std::to_string(n) + "X" + Num(rotation) + HoleText(hole, height));
        shape = Regular(0, 0, d / 2, n, rotation), reach = d / 2;
        break;
      }
    }
    text_ += To(x, y) + "D03*\n";
    // A rectangular hole keeps its sides along the axes, whatever the polygon's rotation
    // (and it is made only where the aperture is not turned or mirrored).
    if (height > 0) shape = Minus(shape, Box(0, 0, hole, height));
    else if (hole > 0) shape = Minus(shape, Disc(0, 0, hole / 2));
    AddFlashed(shape, reach, x, y);
  }

  // A disc with a band taken out by exposure off, and a smaller disc turned about the
  // origin, from variables, an expression with unary minus and parentheses.
  void Macro() {
    Transform();
    const std::string name = "MAC" + std::to_string(next_);
    text_ += "%AM" + name + "*\n1,1,$1x2,0,0*\n$5=-(-$1-$2)/2*\n21,0,$5x2,$2/2,0,0,$3*\n1,1,$1-$2,$1,0,$3*%\n";
    const double a = Milli(0.6, 1.5), b = Milli(0.1, a - 0.2), rotation = Milli(0, 360);
    NewAperture(name + "," + Size(a) + "X" + Size(b) + "X" + Num(rotation));
    const double x = Pos(2, 8), y = Pos(2, 8);
    text_ += To(x, y) + "D03*\n";
    const double t = rotation * kPi / 180;
    const Inside shape = Or(Minus(Disc(0, 0, a), Turned(Box(0, 0, a + b, b / 2), rotation)),
                            Disc(a * std::cos(t), a * std::sin(t), (a - b) / 2));
    AddFlashed(shape, 2 * a, x, y);
  }

  void Draw() {
    Transform();
    const double d = std::max(Milli(0.1, 1), Thinnest()), w = d * transform_.scale;  // a scaled circle: a wider line
    // In the files of the whole grammar, now and then a rectangle (not turned, mirrored
    // or scaled), which the format carries along a straight draw without turning it.
    const bool upright = !transform_.mirrorX && !transform_.mirrorY && transform_.degrees == 0 && transform_.scale == 1;
    const bool box = grammar_ && upright && More(0.3);
    const double bw = box ? std::round(std::uniform_real_distribution<double>(0.1, 1)(more_) * 1000) / 1000 : 0;
    NewAperture(box ? "R," + Size(bw) + "X" + Size(d) : "C," + Size(d));
    P from{Pos(1, 9), Pos(1, 9)};
    text_ += To(from.x, from.y) + "D02*\nG01*\n";
    for (int k = Int(1, 3); k > 0; --k) {
      P to{Pos(1, 9), Pos(1, 9)};
      // Now and then along an axis, which an incremental block writes alone.
      if (More(0.2)) to = More(0.5) ? P{from.x, to.y} : P{to.x, from.y};
      text_ += To(to.x, to.y) + "D01*\n";
      const double reach = box ? std::hypot(bw, d) : w;
      out_->push_back({box ? Carried(BoxPlanes(bw, d), from, to) : Stroke(from, to, w), std::min(from.x, to.x) - reach,
                       std::min(from.y, to.y) - reach, std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach,
                       dark_});
      from = to;
    }
  }

  // The code of an arc turning counter-clockwise (or not) in the image, as the file
  // writes it before its %MI%.
  std::string Turning(bool counterClockwise) const { return counterClockwise != ArcsTurned() ? "G03*\n" : "G02*\n"; }

  void Arc(bool singleQuadrant) {
    Transform();
    const double d = std::max(Milli(0.1, 0.8), Thinnest()), w = d * transform_.scale;
    NewAperture("C," + Size(d));
    if (grammar_ && More(0.3)) return TinyArc(singleQuadrant, w);
    const double r = Milli(0.5, 3);
    const P c{Pos(3, 7), Pos(3, 7)};
    const double a0 = Real(0, 360);
    const bool full = !singleQuadrant && Chance(0.15);
    double sweep = singleQuadrant ? Real(10, 85) : Real(10, 340);
    if (Chance(0.5)) sweep = -sweep;
    const P s{Snap(c.x + r * std::cos(a0 * kPi / 180)), Snap(c.y + r * std::sin(a0 * kPi / 180))};
    const double a1 = a0 + sweep;
    P e{Snap(c.x + r * std::cos(a1 * kPi / 180)), Snap(c.y + r * std::sin(a1 * kPi / 180))};
    if (full) e = s;
    // In the files of the whole grammar a single-quadrant arc may end where it starts:
    // a dot, not a circle.
    const bool dot = singleQuadrant && grammar_ && More(0.1);
    if (dot) e = s;
    const double i = c.x - s.x, j = c.y - s.y;
    text_ += To(s.x, s.y) + "D02*\n" + std::string(singleQuadrant ? "G74*\n" : "G75*\n") + Turning(sweep > 0);
    text_ += To(e.x, e.y) + "I" + Offset(singleQuadrant ? std::fabs(i) : i, true) + "J" +
             Offset(singleQuadrant ? std::fabs(j) : j, false) + "D01*\nG01*\n";
    if (dot) return Add(Disc(s.x, s.y, w / 2), s.x, s.y, w);
    const double start = std::atan2(s.y - c.y, s.x - c.x) * 180 / kPi;
    double turned = std::atan2(e.y - c.y, e.x - c.x) * 180 / kPi - start;
    if (full) turned = 360;
    else if (sweep > 0) turned = std::fmod(turned + 720, 360);
    else turned = -std::fmod(720 - turned, 360);
    Add(ArcStroke(c.x, c.y, std::hypot(s.x - c.x, s.y - c.y), start, turned, w), c.x, c.y, r + w);
  }

  // An arc of radius 20 to 200 mm whose chord of 3 to 40 micrometres lies along an axis,
  // its centre on the chord's bisector: a sweep of 1.5e-5 to 2e-3 radians, or (under
  // G75) all of the turn but that.
  void TinyArc(bool singleQuadrant, double w) {
    // Half a chord of 1.5 to 20 micrometres: ends at least the micrometre apart that
    // the format asks of distinct points.
    const double half = std::max(Grid(), Snap(std::uniform_real_distribution<double>(0.0015, 0.02)(more_)));
    const bool longWay = !singleQuadrant && More(0.3);
    // (The whole turn of a circle of 200 mm is made of thousands of chords: the long way
    // round is taken on smaller ones.)
    const double r = std::uniform_real_distribution<double>(longWay ? 5 : 20, longWay ? 20 : 200)(more_);
    const double h = Snap(std::sqrt(r * r - half * half));
    const bool across = More(0.5), above = More(0.5);
    const double mx = Pos(3, 7), my = Pos(3, 7);
    // The chord from s to e, the centre on the side `above` of it (in the chord's own
    // frame: along x, the centre at +h or -h in y).
    const auto point = [&](double along, double aside) {
      return across ? P{mx + along, my + aside} : P{mx + aside, my + along};
    };
    const P s = point(-half, 0), e = point(half, 0), c = point(0, above ? h : -h);
    // The short way from s to e turns counter-clockwise about a centre above the chord
    // where it runs along x; with x and y swapped, the other way.
    const bool shortCounterClockwise = above == across;
    const bool counterClockwise = longWay ? !shortCounterClockwise : shortCounterClockwise;
    text_ += To(s.x, s.y) + "D02*\n" + std::string(singleQuadrant ? "G74*\n" : "G75*\n") + Turning(counterClockwise);
    const double i = c.x - s.x, j = c.y - s.y;
    text_ += To(e.x, e.y) + "I" + Offset(singleQuadrant ? std::fabs(i) : i, true) + "J" +
             Offset(singleQuadrant ? std::fabs(j) : j, false) + "D01*\nG01*\n";
    const double radius = std::hypot(s.x - c.x, s.y - c.y);
    const double start = std::atan2(s.y - c.y, s.x - c.x) * 180 / kPi;
    double turned = std::atan2(e.y - c.y, e.x - c.x) * 180 / kPi - start;
    turned = counterClockwise ? std::fmod(turned + 720, 360) : -std::fmod(720 - turned, 360);
    if (longWay) {
      Add(ArcStroke(c.x, c.y, radius, start, turned, w), c.x, c.y, radius + w);
    } else {
      // Short enough to be its chord within a billionth of a millimetre.
      out_->push_back({Stroke(s, e, w), std::min(s.x, e.x) - w, std::min(s.y, e.y) - w, std::max(s.x, e.x) + w,
                       std::max(s.y, e.y) + w, dark_});
    }
  }
  void MultiQuadrantArc() { Arc(false); }
  void SingleQuadrantArc() { Arc(true); }

  // A rectangle whose top edge bulges out as a half circle (in the files of the whole
  // grammar also as two single-quadrant arcs, and with a bottom edge broken by an arc of
  // a few micrometres' chord about a centre far below).
  void RegionWithArc() {
    const double x0 = Pos(1, 6), y0 = Pos(1, 6);
    const double half = Snap(Int(300, 1500) / 1000.0), height = Pos(0.5, 3);
    const double x1 = x0 + 2 * half, y1 = y0 + height, xm = x0 + half;
    const bool quadrants = grammar_ && More(0.5), tiny = grammar_ && More(0.5);
    text_ += std::string(quadrants ? "G74*\n" : "G75*\n") + "G36*\n" + To(x0, y0) + "D02*\nG01*\n";
    if (tiny) {
      // A chord of about 10 micrometres (an even number of the grid's steps).
      const double chord = 2 * std::max(Grid(), Snap(0.005)), r = 150;
      const double a = Snap(xm - 0.2), b = a + chord;
      const double drop = Snap(std::sqrt(r * r - chord * chord / 4));
      text_ += To(a, y0) + "D01*\n" + Turning(false);
      text_ +=
          To(b, y0) + "I" + Offset((b - a) / 2, true) + "J" + Offset(quadrants ? drop : -drop, false) + "D01*\nG01*\n";
    }
    text_ += To(x1, y0) + "D01*\n";
    text_ += To(x1, y1) + "D01*\n" + Turning(true);
    if (quadrants) {
      text_ += To(xm, y1 + half) + "I" + Offset(half, true) + "J" + Offset(0, false) + "D01*\n";
      text_ += To(x0, y1) + "I" + Offset(0, true) + "J" + Offset(half, false) + "D01*\nG01*\n";
    } else {
      text_ += To(x0, y1) + "I" + Offset(-half, true) + "J" + Offset(0, false) + "D01*\nG01*\n";
    }
    text_ += To(x0, y0) + "D01*\nG37*\n";
    const Inside top = [=](double x, double y) { return y >= y1 && std::hypot(x - xm, y - y1) < half; };
    Add(Or(Box(xm, (y0 + y1) / 2, x1 - x0, y1 - y0), top), xm, y1, half + height);
  }

  // The line the next block starts on.
  int Line() const { return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n')); }

  // A rectangle with one to three holes, rectangles or circles, each in a band of height
  // of its own, joined to the left side by a horizontal cut-in; or all of it turned on
  // its side (x and y swapped), the cut-ins vertical. With a fault, the contour is
  // written against the format where the fault says, its copper the same but for a
  // notch (a vertex on a hole's edge) or a hole made none (a full circle hung on an edge).
  void RegionWithCutIns(ContourFault fault, Told* told) {
    const bool swapped = Chance(0.5);
    // Each point written in turn: in incremental notation a point counts from the last.
    const auto at = [&](double x, double y, const char* code) { text_ += (swapped ? To(y, x) : To(x, y)) + code; };
    const auto box = [&](double ax, double ay, double bx, double by) {
      return swapped ? Box((ay + by) / 2, (ax + bx) / 2, by - ay, bx - ax)
                     : Box((ax + bx) / 2, (ay + by) / 2, bx - ax, by - ay);
    };

    const double x0 = Pos(1, 2.5), y0 = Pos(1, 2.5), x1 = Pos(7.5, 9), y1 = Pos(7.5, 9);
    struct Hole {
      double x0, y0, x1, y1, c;  // its box, the height of its cut-in
      bool round;
    };
    std::vector<Hole> holes(static_cast<std::size_t>(Int(1, 3)));
    const double band = (y1 - y0 - 0.4) / static_cast<double>(holes.size());
    for (std::size_t k = 0; k < holes.size(); ++k) {
      const double low = y0 + 0.3 + band * static_cast<double>(k), high = low + band - 0.2;
      Hole& h = holes[k];
      h.round = fault != ContourFault::kVertexOnEdge && Chance(0.3);
      if (h.round) {
        // The hole fits its band and the width between the cut-in side and the right side.
        const double r = Pos(0.2, 0.45 * std::min(high - low, x1 - x0 - 1));
        h.c = Pos(low + r + 0.01, high - r - 0.01);
        h.x0 = Pos(x0 + 0.5, x1 - 2 * r - 0.5);
        h = {h.x0, h.c - r, h.x0 + 2 * r, h.c + r, h.c, true};
      } else {
        h.y0 = Pos(low, low + 0.2 * (high - low));
        h.y1 = Pos(high - 0.2 * (high - low), high);
        h.c = Pos(h.y0 + 0.05, h.y1 - 0.05);
        h.x0 = Pos(x0 + 0.5, x0 + 2);
        h.x1 = Pos(h.x0 + 0.5, x1 - 0.5);
      }
    }
    text_ += "G75*\nG36*\n";
    at(x0, y0, "D02*\nG01*\n");
    Inside copper = box(x0, y0, x1, y1);
    if (fault == ContourFault::kSpike) {
      // Along the bottom to a point, back part of the way, then on.
      const double far = Pos(x0 + 2, x1 - 1), back = Pos(x0 + 0.5, far - 0.5);
      const int farLine = Line();
      at(far, y0, "D01*\n");
      *told = {Line(), "runs along part of the edge at line " + std::to_string(farLine)};
      at(back, y0, "D01*\n");
    }
    at(x1, y0, "D01*\n");
    const Hole& notched = holes.front();
    if (fault == ContourFault::kVertexOnEdge) {
      // A notch in the right side whose tip lies on the right edge of the lowest hole.
      const double tip = Pos(notched.y0 + 0.1, notched.y1 - 0.1);
      const double below = Pos(notched.y0, tip - 0.05), above = Pos(tip + 0.05, notched.y1);
      at(x1, below, "D01*\n");
      told->line = Line();  // the edge to the tip, named by the hole's edge it touches
      at(notched.x1, tip, "D01*\n");
      at(x1, above, "D01*\n");
      const Inside notch = Polygon({{x1, below}, {notched.x1, tip}, {x1, above}});
      copper = Minus(copper, swapped ? Mapped(notch, [](double x, double y) { return P{y, x}; }) : notch);
    }
    if (fault == ContourFault::kFullCircle) {
      // A circle hung on the right side from the inside, between the holes' bands.
      const double r = Pos(0.05, 0.1), y = Pos(y1 - 0.25 + r, y1 - r - 0.01);
      at(x1, y, "D01*\n");
      text_ += Turning(!swapped);
      *told = {Line(), "a full circle inside a region's contour of more edges"};
      at(x1, y, "");
      text_ += (swapped ? "I0J" + Offset(-r, false) : "I" + Offset(-r, true) + "J0") + "D01*\nG01*\n";
    }
    at(x1, y1, "D01*\n");
    at(x0, y1, "D01*\n");
    for (std::size_t k = holes.size(); k-- > 0;) {
      const Hole& h = holes[k];
      at(x0, h.c, "D01*\n");
      const int inLine = Line();
      if (fault == ContourFault::kSplitCutIn && k == 0) {
        // In by two edges, back by one: the way back runs along part of each.
        at(Pos(x0 + 0.1, h.x0 - 0.1), h.c, "D01*\n");
      }
      at(h.x0, h.c, "D01*\n");
      if (h.round) {
        const double r = (h.x1 - h.x0) / 2;
        text_ += Turning(swapped);
        at(h.x0, h.c, "");
        text_ += (swapped ? "I0J" + Offset(r, false) : "I" + Offset(r, true) + "J0") + "D01*\nG01*\n";
        copper = Minus(copper, swapped ? Disc(h.c, h.x0 + r, r) : Disc(h.x0 + r, h.c, r));
      } else {
        at(h.x0, h.y1, "D01*\n");
        at(h.x1, h.y1, "D01*\n");
        if (fault == ContourFault::kVertexOnEdge && k == 0)
          *told = {Line(), "touches the edge at line " + std::to_string(told->line)};
        at(h.x1, h.y0, "D01*\n");
        at(h.x0, h.y0, "D01*\n");
        at(h.x0, h.c, "D01*\n");
        copper = Minus(copper, box(h.x0, h.y0, h.x1, h.y1));
      }
      if (fault == ContourFault::kSplitCutIn && k == 0)
        *told = {Line(), "runs along part of the edge at line " + std::to_string(inLine)};
      at(x0, h.c, "D01*\n");
    }
    at(x0, y0, "D01*\nG37*\n");
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    Add(copper, swapped ? cy : cx, swapped ? cx : cy, std::hypot(x1 - x0, y1 - y0) / 2);
  }

  // A block aperture of a few objects (blocks nested in it too), kept instead of drawn,
  // then flashed once or twice, dark or clear, under the transformation in force. Its
  // objects lie about (5, 5): each flash puts that point somewhere in the middle of the
  // window.
  void Block(int depth) {
    const int d = next_++;
    text_ += "%ABD" + std::to_string(d) + "*%\n";
    std::vector<Shape> content;
    std::vector<Shape>* outer = out_;
    out_ = &content;
    for (int k = Int(1, 3); k > 0; --k) {
      if (depth < 2 && Chance(0.25)) Block(depth + 1);
      else Object();
    }
    text_ += "%AB*%\n";
    PointUndefined();
    out_ = outer;
    text_ += "D" + std::to_string(d) + "*\n";
    for (int k = Int(1, 2); k > 0; --k) {
      Polarity();
      Transform();
      const P middle = transform_.Map(5, 5);
      const double x = Snap(Real(3, 7) - middle.x);
      const double y = Snap(Real(3, 7) - middle.y);
      text_ += To(x, y) + "D03*\n";
      // Flashed clear, every object of the block turns over.
      for (const Shape& s : content) out_->push_back(transform_.Place(s, x, y, dark_ ? s.dark : !s.dark));
    }
  }

  // A few objects stepped and repeated.
  void Repeated() {
    const int nx = Int(1, 2), ny = Int(1, 3);
    const double dx = Milli(0, 3), dy = Milli(0, 3);
    text_ += "%SRX" + std::to_string(nx) + "Y" + std::to_string(ny) + "I" + Size(dx) + "J" + Size(dy) + "*%\n";
    PointUndefined();
    const std::size_t first = shapes_.size();
    // In the files of the whole grammar, block apertures flashed in the block repeated.
    for (int k = Int(1, 3); k > 0; --k) {
      if (grammar_ && More(0.3)) Block(1);
      else Object();
    }
    text_ += "%SR*%\n";
    PointUndefined();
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
  const bool transformed_, grammar_;
  // The file's unit (file units per millimetre), coordinate digits, and image commands:
  // the coordinates' mirror and scale, and the whole image's quarter turns.
  double unit_ = 1;
  int integers_ = 4, decimals_ = 6;
  bool mirrorA_ = false, mirrorB_ = false;
  double scale_ = 1;
  int turn_ = 0;
  std::string imageCommands_;
  std::string text_;
  bool incremental_ = false, pointKnown_ = true;  // the point (0, 0) at the start
  bool trailing_ = false;                         // trailing zeros left out
  long long atX_ = 0, atY_ = 0;                   // the current point, in the file's units
  std::vector<Shape> shapes_;
  std::vector<Shape>* out_ = &shapes_;  // where the objects made go: the image, or a block
  bool dark_ = true;
  Transformation transform_;
  int next_ = 10;
};

// Whether a point of the window is copper in the image the shapes make, laid one after
// the other (the last to cover a point decides), the whole image placed by `image`
// (from where a point of the window lies in the design).
Inside Composite(const std::vector<Shape>& shapes, std::function<P(double, double)> designOf) {
  return [&shapes, designOf](double x, double y) {
    const P q = designOf(x, y);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
      if (q.x >= it->x0 && q.x <= it->x1 && q.y >= it->y0 && q.y <= it->y1 && it->inside(q.x, q.y)) return it->dark;
    return false;
  };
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
// over the window) within 1 % of its area, with nothing told but `told`; and, given the
// copper as a point-inside test, whether the calculation's cells hold it: within 1 % of
// it in all, as the drawing file (the files' copper and the drawing file's differ by up
// to 0.7 % where round shapes meet), and cell by cell within that and what the coverage
// bitmap's pixels on the cells' borders share out by their part in each cell (half a
// pixel along the copper's edges). What differs is printed with `label` and the file.
// The share of each pixel the copper wanted covers, and the length of its edges.
struct Shares {
  std::vector<double> share;
  double edge = 0;
};

bool SameCopper(const std::string& label, const std::string& text, const std::vector<char>& want, int side,
                TempDir& dir, const Told* told = nullptr, const Shares* copper = nullptr) {
  const std::string source = dir.Write("generated.gbr", text).string(), out = (dir / "generated.gbf").string();
  Messages said;
  if (!ConvertGerberToGbf(source, out, said)) {
    ADD_FAILURE() << label << ": not converted\n" << text;
    return false;
  }
  bool toldRight = !told;
  for (const Message& m : said) {
    if (!toldRight && m.text.find("generated.gbr:" + std::to_string(told->line) + ":") != std::string::npos &&
        m.text.find(told->words) != std::string::npos) {
      toldRight = true;
      continue;
    }
    ADD_FAILURE() << label << ": " << m.text << "\n" << text;
  }
  if (!toldRight) ADD_FAILURE() << label << ": not told at line " << told->line << ": " << told->words << "\n" << text;
  std::vector<GbfRecord> records;
  if (!ReadGbfRecords(out, records)) return false;
  const double pixel = kWindow / side;
  ExactGeometryRaster raster(0, 0, kWindow / 1000, kWindow / 1000, pixel / 1000);
  DrawRecords(records, raster);
  long pixels = 0, wrong = 0, drawn = 0;
  double wx0 = HUGE_VAL, wy0 = HUGE_VAL, wx1 = -HUGE_VAL, wy1 = -HUGE_VAL;  // where they differ, mm
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const bool w = want[static_cast<std::size_t>(r) * side + c] != 0;
      pixels += w;
      wrong += w != raster.Covered(c, r);
      drawn += raster.Covered(c, r);
      if (w != raster.Covered(c, r))
        wx0 = std::min(wx0, c * pixel), wy0 = std::min(wy0, r * pixel), wx1 = std::max(wx1, (c + 1) * pixel),
        wy1 = std::max(wy1, (r + 1) * pixel);
    }
  if (wrong > std::max(5L, pixels / 100) || !toldRight || said.size() != (told ? 1u : 0u)) {
    if (const char* keep = std::getenv("GERBER_KEEP")) {
      std::vector<char> got(want.size());
      for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) got[static_cast<std::size_t>(r) * side + c] = raster.Covered(c, r);
      std::ofstream(std::filesystem::path(keep) / "got.pbm", std::ios::binary) << Bitmap(got, side);
    }
    ADD_FAILURE() << label << ": " << wrong << " pixels differ of " << pixels << " copper (" << drawn
                  << " drawn), within x " << wx0 << " .. " << wx1 << ", y " << wy0 << " .. " << wy1 << " mm\n"
                  << text;
    return false;
  }
  if (!copper) return true;
  double area = 0;
  for (const double v : copper->share) area += v * pixel * pixel;
  // The drawing file just written, as the artwork of a board the size of the window.
  CalculationBoard board(out, kWindow, kWindow, kCellMesh, dir);
  const double calculated = board.Copper(), cells = board.CellDifference(copper->share, side, pixel);
  const double tolerance = std::max(0.01 * area, 0.001);
  const double cellTolerance = tolerance + 0.5 * board.BitmapPixel() * copper->edge;
  if (std::fabs(calculated - area) <= tolerance && cells <= cellTolerance) return true;
  ADD_FAILURE() << label << ": the calculation holds " << calculated << " mm2 of " << area << " mm2 (cells differ by "
                << cells << " mm2, " << cellTolerance << " allowed)\n"
                << text;
  return false;
}

// A random file against the image its generator meant. A failing one is written with
// that image into GERBER_KEEP (when set), to be kept in tests/data/import/gerber_generated.
bool SameCopper(unsigned seed, bool transformed, bool grammar, TempDir& dir) {
  std::vector<Shape> shapes;
  Generator generator(seed, transformed, grammar);
  const std::string text = generator.File(shapes);
  const int side = static_cast<int>(std::lround(kWindow / kPixel));
  const Inside copper = Composite(shapes, [&generator](double x, double y) { return generator.DesignOf(x, y); });
  std::vector<char> want;
  Shares shares;
  shares.share = ShareImage(copper, 0, 0, side, side, kPixel, shares.edge, &want, 4);
  if (SameCopper("seed " + std::to_string(seed), text, want, side, dir, nullptr, &shares)) return true;
  if (const char* keep = std::getenv("GERBER_KEEP")) {
    const std::filesystem::path folder(keep);
    std::ofstream(folder / ("seed" + std::to_string(seed) + ".gbr"), std::ios::binary) << text;
    std::ofstream(folder / ("seed" + std::to_string(seed) + ".pbm"), std::ios::binary) << Bitmap(want, side);
  }
  return false;
}

class GerberGeneratedFiles : public ::testing::TestWithParam<int> {};

// GERBER_SEED=<seed> runs that seed alone (in the first shard of each kind).
TEST_P(GerberGeneratedFiles, MatchTheirImage) {
  RecordingHost host;
  TempDir dir;
  const int shard = GetParam();
  const bool transformed = shard >= kFirstTransformedShard, grammar = shard >= kFirstGrammarShard;
  if (const char* one = std::getenv("GERBER_SEED")) {
    if (shard == 0 || shard == kFirstTransformedShard || shard == kFirstGrammarShard)
      SameCopper(static_cast<unsigned>(std::atol(one)), transformed, grammar, dir);
    return;
  }
  int failed = 0;
  const unsigned first = kFirstSeed + static_cast<unsigned>(shard * kCasesPerShard);
  for (int k = 0; k < kCasesPerShard && failed < 3; ++k) failed += !SameCopper(first + k, transformed, grammar, dir);
  EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(SeedsA, GerberGeneratedFiles, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(SeedsB, GerberGeneratedFiles, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(SeedsC, GerberGeneratedFiles, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(SeedsD, GerberGeneratedFiles, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(TransformedSeedsA, GerberGeneratedFiles, ::testing::Values(4));
INSTANTIATE_TEST_SUITE_P(TransformedSeedsB, GerberGeneratedFiles, ::testing::Values(5));
INSTANTIATE_TEST_SUITE_P(TransformedSeedsC, GerberGeneratedFiles, ::testing::Values(6));
INSTANTIATE_TEST_SUITE_P(GrammarSeedsA, GerberGeneratedFiles, ::testing::Values(7));
INSTANTIATE_TEST_SUITE_P(GrammarSeedsB, GerberGeneratedFiles, ::testing::Values(8));
INSTANTIATE_TEST_SUITE_P(GrammarSeedsC, GerberGeneratedFiles, ::testing::Values(9));

// Random contours with holes on cut-ins, each written against the format in one way (an
// edge running back along part of the one before, a cut-in split on its way in only, a
// vertex on a hole's edge, a full circle hung on a side): told at the block of the edge
// concerned, naming the other edge's line, and filled wherever they wind round.
TEST(GerberGeneratedContours, ForbiddenOnesAreToldWhereTheyAre) {
  RecordingHost host;
  BuiltInTexts texts;  // the messages as the user reads them
  TempDir dir;
  const ContourFault faults[] = {ContourFault::kSpike, ContourFault::kSplitCutIn, ContourFault::kVertexOnEdge,
                                 ContourFault::kFullCircle};
  const int side = static_cast<int>(std::lround(kWindow / kPixel));
  int failed = 0;
  for (unsigned k = 0; k < 60 && failed < 3; ++k) {
    std::vector<Shape> shapes;
    Told told;
    const unsigned seed = kFirstSeed + 100000 + k;
    const std::string text = Generator(seed, false).ContourFile(faults[k % 4], shapes, told);
    const Inside copper = Composite(shapes, [](double x, double y) { return P{x, y}; });
    Shares shares;
    std::vector<char> want;
    shares.share = ShareImage(copper, 0, 0, side, side, kPixel, shares.edge, &want, 4);
    failed += !SameCopper("contour seed " + std::to_string(seed), text, want, side, dir, &told, &shares);
  }
  EXPECT_EQ(failed, 0);
}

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
