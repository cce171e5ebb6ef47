// Random IDF boards written here from the format's rules: outlines and cut-outs with
// arcs and circles, written in any loop order, either way round and from any point,
// in millimetres or thou, anywhere in the file's plane; parts of packages that have
// several part numbers, turned, mirrored to the bottom side and given a mounting offset
// (told, as a component stands on its layer's copper), in library entries of either unit. Each file is imported
// as the user does (open, Load, the board dialog's OK) and judged where the
// calculation meets it: the built outline object against the area and extent worked
// out here by geometry, and every part's cells in the solver input as the solver
// itself reads them against the box worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "forms/board_commit.h"
#include "forms/idf_import.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "run/mesh_grid.h"
#include "run/solver_input.h"
#include "shell/env_settings.h"
#include "solver/context.h"
#include "tests/support/assembled_system.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/pi.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr double kThou = 0.0254;  // mm
// Curves reach the board as chords that stray from them by at most this (mm), so an
// area may fall short by at most this much per mm of curve, and an extent by this.
constexpr double kChordStray = 0.001;

struct Point {
  double x, y;
};

// A closed loop of the board's plane, counter-clockwise: edge i runs from p[i] to
// p[i + 1] (the last to the first) as an arc of included angle a[i] degrees (0
// straight, positive counter-clockwise). A circle is its centre and the point on it
// the file writes, its radius their distance.
struct Shape {
  std::vector<Point> p;
  std::vector<double> a;
  bool circle = false;
  Point centre{0, 0}, on{0, 0};
  double radius = 0;
};

// The centre, radius, start angle and signed sweep (radians) of the arc from p0 to p1
// of included angle `degrees`: the centre lies on the chord's perpendicular bisector,
// to the left of the chord for a counter-clockwise arc under a half turn.
struct Arc {
  Point centre;
  double radius, start, sweep;
};
Arc ArcOf(Point p0, Point p1, double degrees) {
  const double theta = std::fabs(degrees) * kPi / 180;
  const double cx = p1.x - p0.x, cy = p1.y - p0.y, chord = std::hypot(cx, cy);
  const double side = degrees > 0 ? 1 : -1;
  const double nx = -cy / chord * side, ny = cx / chord * side;  // left of the chord when counter-clockwise
  const double d = chord / 2 / std::tan(theta / 2);
  Arc arc;
  arc.centre = {(p0.x + p1.x) / 2 + nx * d, (p0.y + p1.y) / 2 + ny * d};
  arc.radius = chord / 2 / std::sin(theta / 2);
  arc.start = std::atan2(p0.y - arc.centre.y, p0.x - arc.centre.x);
  arc.sweep = side * theta;
  return arc;
}

// The area of a shape, positive counter-clockwise: the polygon of its points and the
// circular segment each arc adds or takes away.
double SignedArea(const Shape& s) {
  if (s.circle) return kPi * s.radius * s.radius;
  double twice = 0, segments = 0;
  for (std::size_t i = 0; i < s.p.size(); ++i) {
    const Point a = s.p[i], b = s.p[(i + 1) % s.p.size()];
    twice += a.x * b.y - b.x * a.y;
    if (s.a[i] == 0) continue;
    const Arc arc = ArcOf(a, b, s.a[i]);
    const double theta = std::fabs(arc.sweep);
    segments += (s.a[i] > 0 ? 1 : -1) * arc.radius * arc.radius / 2 * (theta - std::sin(theta));
  }
  return twice / 2 + segments;
}

// The length of a shape's curves.
double CurveLength(const Shape& s) {
  if (s.circle) return 2 * kPi * s.radius;
  double length = 0;
  for (std::size_t i = 0; i < s.p.size(); ++i) {
    if (s.a[i] == 0) continue;
    const Arc arc = ArcOf(s.p[i], s.p[(i + 1) % s.p.size()], s.a[i]);
    length += arc.radius * std::fabs(arc.sweep);
  }
  return length;
}

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void Add(double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
};

// The extent of a shape: its points, and the points of its arcs that face along an
// axis.
Box ExtentOf(const Shape& s) {
  Box box;
  if (s.circle) {
    box.Add(s.centre.x - s.radius, s.centre.y - s.radius);
    box.Add(s.centre.x + s.radius, s.centre.y + s.radius);
    return box;
  }
  for (std::size_t i = 0; i < s.p.size(); ++i) {
    box.Add(s.p[i].x, s.p[i].y);
    if (s.a[i] == 0) continue;
    const Arc arc = ArcOf(s.p[i], s.p[(i + 1) % s.p.size()], s.a[i]);
    const double lo = std::min(arc.start, arc.start + arc.sweep), hi = std::max(arc.start, arc.start + arc.sweep);
    for (int k = -8; k <= 8; ++k) {
      const double facing = k * kPi / 2;
      if (facing > lo && facing < hi)
        box.Add(arc.centre.x + arc.radius * std::cos(facing), arc.centre.y + arc.radius * std::sin(facing));
    }
  }
  return box;
}

// The same shape the other way round: its points in reverse, each arc turned.
Shape Reversed(const Shape& s) {
  Shape r = s;
  const std::size_t n = s.p.size();
  for (std::size_t i = 0; i < n; ++i) {
    r.p[i] = s.p[n - 1 - i];
    r.a[i] = -s.a[(2 * n - 2 - i) % n];
  }
  return r;
}

// A library outline as the board sees it: a rectangle from (x0, y0) to (x1, y1) or a
// circle, in the part's own frame.
struct Footprint {
  bool circle = false;
  double x0, y0, x1, y1;  // the rectangle, or the circle's centre and radius in x0, y0, x1
  Point on;               // the point of a circle the file writes
};

struct LibraryEntry {
  std::string package, partNumber;
  bool thou = false;
  double height;  // mm
  Footprint shape;
  double power;
};

struct Placement {
  int entry;  // -1: a part number the library lacks
  std::string package, partNumber, refdes;
  double x, y, offset, rotation;  // mm, degrees
  bool bottom;
};

// The box of a placed footprint in the file's plane: mirrored for the bottom side, then
// turned, then moved to the placement.
Box PlacedBox(const Footprint& f, const Placement& p) {
  const double t = p.rotation * kPi / 180, c = std::cos(t), s = std::sin(t);
  const double m = p.bottom ? -1 : 1;
  Box box;
  if (f.circle) {
    const double cx = m * f.x0, cy = f.y0;
    const double x = p.x + cx * c - cy * s, y = p.y + cx * s + cy * c;
    box.Add(x - f.x1, y - f.x1);
    box.Add(x + f.x1, y + f.x1);
    return box;
  }
  for (const double fx : {f.x0, f.x1})
    for (const double fy : {f.y0, f.y1}) box.Add(p.x + m * fx * c - fy * s, p.y + m * fx * s + fy * c);
  return box;
}

// One board: the files and what they mean.
struct IdfBoardFiles {
  std::string board, library;
  double thickness;  // mm
  Shape outline;
  std::vector<Shape> cutOuts;
  std::vector<LibraryEntry> entries;
  std::vector<Placement> placements;
  std::vector<Point> holes;
  double holeDiameter;
  std::string story;  // what the file holds, for a failing seed
};

class IdfBoardMaker {
 public:
  explicit IdfBoardMaker(unsigned seed) : random_(seed) {}

  IdfBoardFiles Make() {
    IdfBoardFiles f;
    thou_ = Chance(0.5);
    version3_ = Chance(0.75);
    const Point origin = BoardPoint(Real(-150, 150), Real(-150, 150));
    Box inner = MakeOutline(f, origin);
    MakeCutOuts(f, inner);
    MakeParts(f, inner);
    f.thickness = Board(Real(0.4, 3.2));
    f.holeDiameter = Board(Real(0.2, 1.2));
    for (int i = Pick(0, 4); i > 0; --i)
      f.holes.push_back(BoardPoint(Real(inner.x0, inner.x1), Real(inner.y0, inner.y1)));
    f.board = BoardText(f);
    f.library = LibraryText(f);
    f.story = std::string(thou_ ? "THOU" : "MM") + (version3_ ? " 3.0" : " 2.0") + ", " +
              (f.outline.circle ? "round" : std::to_string(f.outline.p.size()) + "-point") + " outline, " +
              std::to_string(f.cutOuts.size()) + " cut-outs, " + std::to_string(f.placements.size()) + " placements";
    return f;
  }

 private:
  // The outline, counter-clockwise; returns the rectangle inside it clear of its curves
  // and edges, where cut-outs and parts go.
  Box MakeOutline(IdfBoardFiles& f, Point origin) {
    Box inner;
    if (Chance(0.15)) {
      const double r = Board(Real(15, 60));
      f.outline.circle = true;
      Circle(f.outline, origin, r, thou_);
      const double h = r / std::sqrt(2.0) - 1;
      inner.Add(origin.x - h, origin.y - h);
      inner.Add(origin.x + h, origin.y + h);
      return inner;
    }
    const double w = Board(Real(20, 120)), h = Board(Real(15, 100));
    f.outline.p = {BoardPoint(origin.x, origin.y), BoardPoint(origin.x + w, origin.y),
                   BoardPoint(origin.x + w, origin.y + h), BoardPoint(origin.x, origin.y + h)};
    double bite[4] = {0, 0, 0, 0};  // how far each edge's arc reaches into the board
    for (int e = 0; e < 4; ++e) {
      const double kind = Real(0, 1);
      double angle = 0;
      if (kind < 0.3) {
        angle = Degrees(Real(0.5, 180));  // bulges out
      } else if (kind < 0.6) {
        // Bites in; under 60 degrees, two bites meeting at a corner leave it apart, and
        // each reaching under a third across the board, two opposite ones do.
        const double chord = e % 2 == 0 ? w : h, across = e % 2 == 0 ? h : w;
        const double most = std::min(60.0, 4 * std::atan(across / 3 / (chord / 2)) * 180 / kPi);
        angle = -Degrees(Real(0.5, std::max(most, 0.6)));
        bite[e] = chord / 2 * std::tan(std::fabs(angle) * kPi / 180 / 4);
      }
      f.outline.a.push_back(angle);
    }
    inner.Add(origin.x + bite[3] + 1, origin.y + bite[0] + 1);
    inner.Add(origin.x + w - bite[1] - 1, origin.y + h - bite[2] - 1);
    return inner;
  }

  // Cut-outs in some cells of a grid over the inner rectangle, each well inside its
  // cell: circles, and rectangles whose edges may be arcs.
  void MakeCutOuts(IdfBoardFiles& f, const Box& inner) {
    const int nx = Pick(1, 3), ny = Pick(1, 2);
    const double cw = (inner.x1 - inner.x0) / nx, ch = (inner.y1 - inner.y0) / ny;
    const double small = std::min(cw, ch), margin = 0.1 * small + 0.2;
    const double q = small / 2 - margin;  // the largest side, whose arcs stay in the cell
    if (q < 0.5) return;
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) {
        if (!Chance(0.6)) continue;
        const Point c = BoardPoint(inner.x0 + (i + 0.5) * cw, inner.y0 + (j + 0.5) * ch);
        Shape s;
        if (Chance(0.3)) {
          s.circle = true;
          Circle(s, c, Real(0.3, 1) * (small / 2 - margin), thou_);
        } else {
          const double hx = Real(0.4, 1) * q / 2, hy = Real(0.4, 1) * q / 2;
          s.p = {BoardPoint(c.x - hx, c.y - hy), BoardPoint(c.x + hx, c.y - hy), BoardPoint(c.x + hx, c.y + hy),
                 BoardPoint(c.x - hx, c.y + hy)};
          for (int e = 0; e < 4; ++e) {
            const double kind = Real(0, 1);
            s.a.push_back(kind < 0.3 ? Degrees(Real(0.5, 180)) : kind < 0.5 ? -Degrees(Real(0.5, 60)) : 0);
          }
        }
        f.cutOuts.push_back(s);
      }
  }

  // Library entries sized to the cells of a grid over the inner rectangle, one part a
  // cell and side at most, so that no two parts of a side meet.
  void MakeParts(IdfBoardFiles& f, const Box& inner) {
    const int nx = 3, ny = 2;
    const double cw = (inner.x1 - inner.x0) / nx, ch = (inner.y1 - inner.y0) / ny;
    const double reach = 0.4 * std::min(cw, ch);  // every footprint point lies this near its origin
    const char* packages[] = {"PKA", "PKB", "\"PK C\""};
    for (int k = 0; k < 3; ++k) {
      const int numbers = Pick(1, 3);
      for (int n = 0; n < numbers; ++n) {
        LibraryEntry e;
        e.package = packages[k];
        e.partNumber = "PN" + std::to_string(k) + std::to_string(n);
        e.thou = Chance(0.5);
        const auto snap = [&e](double mm) { return Snap(mm, e.thou); };
        e.height = snap(Real(0.3, 5));
        e.power = Real(0.1, 2);
        Footprint& s = e.shape;
        if (Chance(0.25)) {
          Shape circle;
          Circle(circle, {snap(Real(-0.3, 0.3) * reach), snap(Real(-0.3, 0.3) * reach)}, Real(0.1, 0.6) * reach,
                 e.thou);
          s.circle = true;
          s.x0 = circle.centre.x, s.y0 = circle.centre.y, s.x1 = circle.radius, s.on = circle.on;
        } else {
          const double w = Real(0.2, 0.7) * reach, h = Real(0.2, 0.7) * reach;
          s.x0 = snap(-Real(0, 1) * w), s.y0 = snap(-Real(0, 1) * h);
          s.x1 = snap(s.x0 + w), s.y1 = snap(s.y0 + h);
        }
        f.entries.push_back(e);
      }
    }
    const double turns[] = {0, 90, 180, 270, -90, 450};
    int count = 0;
    for (int side = 0; side < 2; ++side)
      for (int cell = 0; cell < nx * ny; ++cell) {
        if (!Chance(0.4)) continue;
        Placement p;
        p.entry = Pick(0, static_cast<int>(f.entries.size()) - 1);
        p.package = f.entries[p.entry].package;
        p.partNumber = f.entries[p.entry].partNumber;
        if (Chance(0.1)) {
          // A part number the library has no outline of: no part, whatever the package.
          p.partNumber = "NONE";
          p.entry = -1;
        }
        p.refdes = "U" + std::to_string(++count);
        p.x = Board(inner.x0 + (cell % nx + 0.5) * cw);
        p.y = Board(inner.y0 + (cell / nx + 0.5) * ch);
        p.offset = version3_ && Chance(0.7) ? Board(Real(0, 2)) : 0;
        p.rotation = Chance(0.5) ? turns[Pick(0, 5)] : Degrees(Real(-360, 360));
        p.bottom = side == 1;
        f.placements.push_back(p);
      }
  }

  // Every length is made as the file writes it (to a nanometre, or a ten-thousandth of
  // a thou), and every angle to a millionth of a degree: the file says it exactly.
  static double Snap(double mm, bool thou) {
    return thou ? std::round(mm / kThou * 1e4) / 1e4 * kThou : std::round(mm * 1e6) / 1e6;
  }
  double Board(double mm) const { return Snap(mm, thou_); }
  Point BoardPoint(double x, double y) const { return {Board(x), Board(y)}; }
  static double Degrees(double angle) { return std::round(angle * 1e6) / 1e6; }
  // A circle about `centre` (written exactly) through a point at a random angle, as
  // written; its radius is the distance between the two.
  void Circle(Shape& s, Point centre, double r, bool thou) {
    const double t = Real(0, 2 * kPi);
    s.circle = true;
    s.centre = centre;
    s.on = {Snap(centre.x + r * std::cos(t), thou), Snap(centre.y + r * std::sin(t), thou)};
    s.radius = std::hypot(s.on.x - centre.x, s.on.y - centre.y);
  }

  // A number in the file's unit.
  static std::string Number(double mm, bool thou) {
    char text[40];
    std::snprintf(text, sizeof text, thou ? "%.4f" : "%.6f", thou ? mm / kThou : mm);
    return text;
  }
  std::string Length(double mm) const { return Number(mm, thou_); }

  // The points of a loop as the file writes them: `label`, from a random point, in
  // either direction, closed by its first point again; a circle as its centre and a
  // point on it with 360 either way.
  std::string LoopText(const Shape& shape, int label, bool thou) {
    std::ostringstream out;
    const std::string l = std::to_string(label) + " ";
    if (shape.circle) {
      out << l << Number(shape.centre.x, thou) << " " << Number(shape.centre.y, thou) << " 0\n";
      out << l << Number(shape.on.x, thou) << " " << Number(shape.on.y, thou) << " " << (Chance(0.5) ? "360" : "-360")
          << "\n";
      return out.str();
    }
    const Shape s = Chance(0.5) ? shape : Reversed(shape);
    const std::size_t n = s.p.size(), first = Pick(0, static_cast<int>(n) - 1);
    for (std::size_t k = 0; k <= n; ++k) {
      const std::size_t i = (first + k) % n;
      const double angle = k == 0 ? 0 : s.a[(i + n - 1) % n];
      char degrees[40];
      std::snprintf(degrees, sizeof degrees, "%.6f", angle);
      out << l << Number(s.p[i].x, thou) << " " << Number(s.p[i].y, thou) << " " << degrees << "\n";
    }
    return out.str();
  }

  std::string BoardText(const IdfBoardFiles& f) {
    std::ostringstream out;
    const std::string owner = version3_ ? " ECAD" : "";
    out << ".HEADER\nBOARD_FILE " << (version3_ ? "3.0" : "2.0") << " \"maker\" 2026/01/01.00:00:00 1\nboard "
        << (thou_ ? "THOU" : "MM") << "\n.END_HEADER\n";
    out << ".BOARD_OUTLINE" << owner << "\n" << Length(f.thickness) << "\n";
    // The outline goes among its cut-outs wherever the file likes.
    const int outlineAt = Pick(0, static_cast<int>(f.cutOuts.size()));
    for (int k = 0; k <= static_cast<int>(f.cutOuts.size()); ++k) {
      if (k == outlineAt) out << LoopText(f.outline, 0, thou_);
      if (k < static_cast<int>(f.cutOuts.size())) out << LoopText(f.cutOuts[k], k + 1, thou_);
    }
    out << ".END_BOARD_OUTLINE\n";
    out << ".DRILLED_HOLES\n";
    for (const Point& h : f.holes)
      out << Length(f.holeDiameter) << " " << Length(h.x) << " " << Length(h.y) << " PTH BOARD VIA" << owner << "\n";
    out << ".END_DRILLED_HOLES\n.PLACEMENT\n";
    const char* statuses[] = {"PLACED", "ECAD", "MCAD"};
    for (const Placement& p : f.placements) {
      char rotation[40];
      std::snprintf(rotation, sizeof rotation, "%.6f", p.rotation);
      out << p.package << " " << p.partNumber << " " << p.refdes << "\n"
          << Length(p.x) << " " << Length(p.y) << " " << (version3_ ? Length(p.offset) + " " : "") << rotation << " "
          << (p.bottom ? "BOTTOM " : "TOP ") << statuses[Pick(0, 2)] << "\n";
    }
    out << ".END_PLACEMENT\n";
    return out.str();
  }

  std::string LibraryText(const IdfBoardFiles& f) {
    std::ostringstream out;
    out << ".HEADER\nLIBRARY_FILE 3.0 \"maker\" 2026/01/01.00:00:00 1\n.END_HEADER\n";
    for (const LibraryEntry& e : f.entries) {
      out << ".ELECTRICAL\n"
          << e.package << " " << e.partNumber << " " << (e.thou ? "THOU " : "MM ") << Number(e.height, e.thou)
          << "\nPROP POWER_OPR " << e.power << "\n";
      Shape s;
      if (e.shape.circle) {
        s.circle = true;
        s.centre = {e.shape.x0, e.shape.y0};
        s.on = e.shape.on;
        s.radius = e.shape.x1;
      } else {
        s.p = {{e.shape.x0, e.shape.y0}, {e.shape.x1, e.shape.y0}, {e.shape.x1, e.shape.y1}, {e.shape.x0, e.shape.y1}};
        s.a.assign(4, 0.0);
      }
      out << LoopText(s, 0, e.thou) << ".END_ELECTRICAL\n";
    }
    return out.str();
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::mt19937 random_;
  bool thou_ = false;
  bool version3_ = true;
};

// The area of a set of loops as they run (holes less) and their extent.
double LoopsArea(const PolygonSet& loops) {
  double area = 0;
  for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
    const CoordinateArray &x = loops.x[l], &y = loops.y[l];
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::size_t j = (i + 1) % x.size();
      area += (x[i] * y[j] - x[j] * y[i]) / 2;
    }
  }
  return area;
}

Box LoopExtent(const CoordinateArray& x, const CoordinateArray& y) {
  Box box;
  for (std::size_t i = 0; i < x.size(); ++i) box.Add(x[i], y[i]);
  return box;
}

// Each part's cells as the solver reads them from its input: the box of the cells
// that hold the part, mm, by the part's name.
std::map<std::string, Box> SolverPartBoxes(const SolverContext& ctx) {
  std::map<std::string, Box> boxes;
  const Grid& g = ctx.grid;
  std::vector<Box> byPart(ctx.parts.count + 1);
  std::vector<double> z0(ctx.parts.count + 1, 1e300), z1(ctx.parts.count + 1, -1e300);
  for (int k = 1; k <= g.km; ++k)
    for (int j = 1; j <= g.jm; ++j)
      for (int i = 1; i <= g.im; ++i) {
        const int part = g.MPA[g.At(i, j, k)];
        if (part <= 0 || part > ctx.parts.count) continue;
        byPart[part].Add(g.x[i - 1] * 1000, g.y[j - 1] * 1000);
        byPart[part].Add(g.x[i] * 1000, g.y[j] * 1000);
        z0[part] = std::min(z0[part], g.z[k - 1] * 1000);
        z1[part] = std::max(z1[part], g.z[k] * 1000);
      }
  for (int p = 1; p <= ctx.parts.count; ++p) {
    std::string name = ctx.parts.names[p];
    name.erase(name.find_last_not_of(' ') + 1);
    Box b = byPart[p];
    // x0..x1, y0..y1 the footprint; the heights ride along in a second box.
    boxes[name] = b;
    boxes[name + "#z"] = Box{z0[p], z0[p], z1[p], z1[p]};
  }
  return boxes;
}

class IdfGenerated : public ::testing::Test {
 protected:
  // Imports the board as the user does, and checks what the calculation is given.
  // True when everything matched.
  bool Judge(unsigned seed) {
    const IdfBoardFiles f = IdfBoardMaker(seed).Make();
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + f.story);
    const int before = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    const std::string base = "board" + std::to_string(seed);
    const std::string emn = dir.Write(base + ".emn", f.board).string();
    dir.Write(base + ".emp", f.library);
    Document doc;
    doc.WorkFolder = dir.path().string() + "/";
    IdfData idf;
    IdfImportRoad road(doc, idf);
    const IdfImportStart start = road.Open(emn);
    EXPECT_TRUE(start.read && start.hasOutline) << ConsoleText(start.messages);
    road.Load();
    EnvSettings env;
    RecordingDialogServices services(doc);
    RunBoardCommand(doc, &road, env, services, [&](BoardForm& form) { return ConfirmBoardForm(form, services); });
    EXPECT_EQ(doc.Settings.IDFstate, 3);
    if (doc.LayerCount() < 2) return false;

    // What was said: the placements whose part number the library lacks, and those of
    // the others that stand off the board.
    int lacking = 0, lifted = 0;
    for (const Placement& p : f.placements) {
      lacking += p.entry < 0;
      lifted += p.entry >= 0 && p.offset != 0;
    }
    std::string said = ConsoleText(start.messages);
    for (const std::string& text : services.messages) said += text + "\n";
    EXPECT_EQ(said.find("no library outline of their package and part number") != std::string::npos, lacking > 0)
        << said;
    EXPECT_EQ(said.find("stand off the board by a mounting offset") != std::string::npos, lifted > 0) << said;

    // The board: its outline object's loops, moved so that the outline's extent starts
    // at the origin, against the area and extent of the shapes written.
    const Box extent = ExtentOf(f.outline);
    double area = SignedArea(f.outline), curves = CurveLength(f.outline);
    for (const Shape& c : f.cutOuts) area -= SignedArea(c), curves += CurveLength(c);
    const CPartObj_Mat0Pol* outline = nullptr;
    for (const auto& object : doc.Layers[0]->Objects)
      if (object->HasTag(tags::kPolygonCutout)) outline = static_cast<const CPartObj_Mat0Pol*>(object.get());
    EXPECT_NE(outline, nullptr);
    if (!outline) return false;
    const PolygonSet& loops = outline->Loops;
    EXPECT_EQ(loops.LoopCount(), 1 + f.cutOuts.size());
    EXPECT_NEAR(LoopsArea(loops), area, kChordStray * curves + 1e-9);
    // Either side of the board may fall short by the chords' stray.
    EXPECT_NEAR(doc.Settings.Dialog_LayerDX, extent.x1 - extent.x0, 2 * kChordStray);
    EXPECT_NEAR(doc.Settings.Dialog_LayerDY, extent.y1 - extent.y0, 2 * kChordStray);
    if (loops.LoopCount() > 0) {
      const Box built = LoopExtent(loops.x[0], loops.y[0]);
      EXPECT_NEAR(built.x0, 0, 1e-9);
      EXPECT_NEAR(built.y0, 0, 1e-9);
      EXPECT_NEAR(built.x1, extent.x1 - extent.x0, 2 * kChordStray);
      EXPECT_NEAR(built.y1, extent.y1 - extent.y0, 2 * kChordStray);
    }
    // Each cut-out where the file puts it, by its extent: drawn with chords, on a board
    // moved by its outline's extent as drawn with chords.
    std::vector<Box> meant, built;
    for (const Shape& c : f.cutOuts) meant.push_back(ExtentOf(c));
    for (std::size_t l = 1; l < loops.LoopCount(); ++l) built.push_back(LoopExtent(loops.x[l], loops.y[l]));
    const auto byCorner = [](const Box& a, const Box& b) { return a.x0 + 1e-3 * a.y0 < b.x0 + 1e-3 * b.y0; };
    std::sort(meant.begin(), meant.end(), byCorner);
    std::sort(built.begin(), built.end(), byCorner);
    for (std::size_t c = 0; c < std::min(meant.size(), built.size()); ++c) {
      EXPECT_NEAR(built[c].x0, meant[c].x0 - extent.x0, 2 * kChordStray) << "cut-out " << c;
      EXPECT_NEAR(built[c].x1, meant[c].x1 - extent.x0, 2 * kChordStray) << "cut-out " << c;
      EXPECT_NEAR(built[c].y0, meant[c].y0 - extent.y0, 2 * kChordStray) << "cut-out " << c;
      EXPECT_NEAR(built[c].y1, meant[c].y1 - extent.y0, 2 * kChordStray) << "cut-out " << c;
    }

    // The parts: each part object's box against the footprint placed, its height, on
    // the board's face on its side; and the cells of each as
    // the solver reads them from its input. The grid keeps every face of a heated part
    // in height; across the board it drops lines closer than its narrowest cell
    // (GridSize3), so a part's cells may reach that much beyond or short of its box.
    Messages gridSaid;
    EXPECT_TRUE(BuildMeshGrid(doc, gridSaid)) << ConsoleText(gridSaid);
    SolverInputOptions options;
    const std::string sPath = (dir / (base + ".s")).string();
    EXPECT_TRUE(WriteSolverInput(doc, sPath, options, gridSaid)) << ConsoleText(gridSaid);
    SolverContext ctx;
    ReadSFile(ctx, sPath, (dir / (base + ".lst")).string(), PropFilePath(doc, dir.path().string() + "/", options.pass));
    EXPECT_EQ(ctx.status, 0) << TempDir::Read(dir / (base + ".lst"));
    if (ctx.status != 0) return false;
    const std::map<std::string, Box> cells = SolverPartBoxes(ctx);
    std::map<std::string, const CPartObj_Part*> objects;
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects)
        if (object->HasTag(tags::kPart)) objects[object->LongName] = static_cast<const CPartObj_Part*>(object.get());
    const CObjLayer& last = *doc.Layers.back();
    const double top = doc.Layers[0]->PositionZmax, underside = last.PositionZmax - last.WidthHaisenZ;
    EXPECT_NEAR(top - underside, f.thickness, 1e-9);
    std::size_t parts = 0;
    for (const Placement& p : f.placements) {
      if (p.entry < 0) continue;
      ++parts;
      const LibraryEntry& e = f.entries[p.entry];
      std::string package = p.package;
      package.erase(std::remove(package.begin(), package.end(), '"'), package.end());
      std::replace(package.begin(), package.end(), ' ', '_');
      const std::string name = package + "." + p.refdes;
      const auto object = objects.find(name);
      const auto found = cells.find(name);
      EXPECT_TRUE(object != objects.end() && found != cells.end()) << name;
      if (object == objects.end() || found == cells.end()) continue;
      Box want = PlacedBox(e.shape, p);
      want = {want.x0 - extent.x0, want.y0 - extent.y0, want.x1 - extent.x0, want.y1 - extent.y0};
      const double base = p.bottom ? underside - e.height : top;
      // A rectangle's corners are exact, a circle is drawn with chords; and the board
      // moves by its outline's extent as drawn with chords.
      const double near = (e.shape.circle ? kChordStray : 1e-9) + kChordStray;
      const CPartObj_Part& o = *object->second;
      EXPECT_NEAR(o.PositionX, want.x0, near) << name;
      EXPECT_NEAR(o.PositionX + o.WidthX, want.x1, near) << name;
      EXPECT_NEAR(o.PositionY, want.y0, near) << name;
      EXPECT_NEAR(o.PositionY + o.WidthY, want.y1, near) << name;
      EXPECT_NEAR(o.PositionZ, base, 1e-9) << name;
      EXPECT_NEAR(o.WidthZ, e.height, 1e-9) << name;
      const Box& got = found->second;
      const double grid = near + doc.Settings.GridSize3;
      EXPECT_NEAR(got.x0, want.x0, grid) << name;
      EXPECT_NEAR(got.x1, want.x1, grid) << name;
      EXPECT_NEAR(got.y0, want.y0, grid) << name;
      EXPECT_NEAR(got.y1, want.y1, grid) << name;
      const Box& z = cells.at(name + "#z");
      EXPECT_NEAR(z.x0, base, 1e-9) << name;
      EXPECT_NEAR(z.x1, base + e.height, 1e-9) << name;
    }
    EXPECT_EQ(objects.size(), parts);
    // The outline's cut reaches through the whole board, its last layer's copper too
    // (where it has cells: a rectangle's cut has none beside the board).
    const auto cut = cells.find(outline->LongName + "#z");
    EXPECT_NE(cut, cells.end()) << outline->LongName;
    if (cut != cells.end() && cut->second.x0 <= cut->second.x1) {
      EXPECT_NEAR(cut->second.x0, underside, 1e-9);
      EXPECT_NEAR(cut->second.x1, top, 1e-9);
    }
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == before;
  }

  RecordingHost host;
  BuiltInTexts builtInTexts;
  TempDir dir;
};

// Boards that once failed stay here, tried before the random ones: 1000 (its cut-out
// stopped short of the last layer's copper, and the solver stopped on the mismatch of
// its input files), 3105 (a rectangular outline, whose cut has no cells).
const unsigned kKeptSeeds[] = {1000, 3105};

TEST_F(IdfGenerated, BoardsAndPartsReachTheCalculationAsTheFilesMeanThem) {
  if (const char* one = std::getenv("KALVO_IDF_SEED")) {
    const unsigned seed = static_cast<unsigned>(std::strtoul(one, nullptr, 10));
    const IdfBoardFiles f = IdfBoardMaker(seed).Make();
    std::printf("%s\n%s\n", f.board.c_str(), f.library.c_str());
    Judge(seed);
    return;
  }
  std::vector<unsigned> failing;
  for (unsigned seed : kKeptSeeds)
    if (!Judge(seed)) failing.push_back(seed);
  for (unsigned seed = 1000; seed < 1120; ++seed)
    if (!Judge(seed)) failing.push_back(seed);
  std::string seeds;
  for (unsigned seed : failing) seeds += " " + std::to_string(seed);
  EXPECT_TRUE(failing.empty()) << "failing seeds (try one with KALVO_IDF_SEED=<seed>):" << seeds;
}

}  // namespace
