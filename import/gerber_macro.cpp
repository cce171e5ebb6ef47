// Apertures: the arithmetic of aperture macros, their instantiation with an
// aperture's parameters, the shapes their primitives make, and the shapes of the
// standard apertures that are more than a plain circle, rectangle or oval.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "import/gerber_shape.h"
#include "import/rs274x.h"
#include "model/loop_crossing.h"
#include "model/number_format.h"
#include "model/pi.h"

namespace {

// Parentheses nested deeper than this are not followed.
constexpr int kMaxNesting = 200;
// Points on each half circle of an obround's outline.
constexpr int kHalfCirclePoints = 64;
// What a circle's polygon costs of the point budget.
constexpr std::size_t kCirclePointsTaken = 128;

// A recursive-descent reader of a macro expression without blanks:
//   expression = term { ("+" | "-") term }
//   term       = factor { ("x" | "X" | "/") factor }
//   factor     = ("+" | "-") factor | "(" expression ")" | "$" digits | number
class ExpressionReader {
 public:
  // Keeps a view and a reference, no copies: the text and the variables must outlive the reader.
  // EvalMacroExpression meets this because its temporary string lives until Read has returned.
  ExpressionReader(std::string_view text, const MacroVariables& variables) : s_(text), variables_(variables) {}

  // The expression has to use up the whole text: "2x3" gives 6, while "2x3)" leaves the bracket
  // over and fails. On failure the value is 0, which callers go on to use after reporting the
  // fault.
  bool Read(double& value) {
    value = Expression();
    if (at_ != s_.size()) fault_ = true;
    if (fault_ || !std::isfinite(value)) value = 0;
    return !fault_ && std::isfinite(value);
  }

 private:
  bool At(const char* any) const { return at_ < s_.size() && std::strchr(any, s_[at_]) != nullptr; }

  // Works from left to right, so "5-2-1" is 2. The loop ends at a fault, since the rest of the
  // text has no meaning then.
  double Expression() {
    double a = Term();
    while (!fault_ && At("+-")) {
      const char op = s_[at_++];
      const double b = Term();
      a = op == '+' ? a + b : a - b;
    }
    return a;
  }

  // Binds tighter than Expression and also runs from left to right: "8/2x4" is 16, not 1.
  double Term() {
    double a = Factor();
    while (!fault_ && At("xX/")) {
      const char op = s_[at_++];
      const double b = Factor();
      if (op != '/') {
        a *= b;
      } else if (b == 0) {
        fault_ = true;  // a division by zero has no value
      } else {
        a /= b;
      }
    }
    return a;
  }

  // The depth bounds the recursion, so a long run of brackets or signs in a file cannot exhaust
  // the stack. Signs count too, as each calls Factor again. The early return leaves depth_ raised,
  // which does no harm because fault_ ends the reading.
  double Factor() {
    if (at_ >= s_.size() || ++depth_ > kMaxNesting) {
      fault_ = true;
      return 0;
    }
    double v = 0;
    const char c = s_[at_];
    if (c == '+' || c == '-') {
      ++at_;
      v = c == '-' ? -Factor() : Factor();
    } else if (c == '(') {
      ++at_;
      v = Expression();
      if (At(")")) ++at_;
      else fault_ = true;
    } else if (c == '$') {
      const std::size_t start = ++at_;
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
      // Eighteen digits fit a 64-bit integer without overflow. A bare "$" or a longer number
      // becomes -1 and is refused below together with "$0", since variables are numbered from 1.
      const long long k = at_ > start && at_ - start <= 18 ? ParseLeadingInt(s_.substr(start, at_ - start)) : -1;
      // A variable the aperture gives no value (and no line sets) is 0.
      const auto found = variables_.find(k);
      if (k < 1) fault_ = true;
      else v = found == variables_.end() ? 0 : found->second;
    } else {
      // Digits and points only: signs were dealt with above, and there is no exponent form. In
      // "1.5x2" the number therefore ends before the "x", which Term then reads as the operator.
      const std::size_t start = at_;
      while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '.')) ++at_;
      if (at_ == start || !ParseReal(s_.substr(start, at_ - start), v)) fault_ = true;
    }
    --depth_;
    return v;
  }

  std::string_view s_;
  const MacroVariables& variables_;
  std::size_t at_ = 0;
  int depth_ = 0;
  // Once set it is never cleared, so a fault deep in a bracket still makes Read fail.
  bool fault_ = false;
};

// Blanks go wherever they stand, even inside a number: "1 0" becomes "10".
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  return out;
}

// Makes a modifier that the file leaves out count as 0, so shapes can be built from short value
// lists without reading past the end.
double ValueAt(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

// Whether value i of a primitive (the exposure at 0) is a length; counts and
// rotations are not. `n` is the number of values.
bool IsLength(int code, std::size_t i, std::size_t n) {
  // Decides what InstantiateMacro multiplies by the unit. An outline of n = 3 has 11 values: 2 to
  // 9 are the four points, 10 is the rotation. For code 6 index 6 is the ring count and 9 the
  // rotation, so both stay as they are.
  switch (code) {
    case 1: return i >= 1 && i <= 3;
    case 2:
    case 20: return i >= 1 && i <= 5;
    case 21:
    case 22: return i >= 1 && i <= 4;
    case 4: return i >= 2 && i + 1 < n;  // every point; the rotation is last
    case 5: return i >= 2 && i <= 4;
    case 6: return (i >= 1 && i <= 5) || i == 7 || i == 8;
    case 7: return i >= 1 && i <= 5;
    default: return false;
  }
}

ShapePoint Rotated(ShapePoint p, double degrees) {
  // Unrotated points come back exactly as they were, free of rounding. Otherwise positive angles
  // turn counter-clockwise: 90 degrees takes (1, 0) to (0, 1).
  if (degrees == 0) return p;
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

ShapeLoop RotatedLoop(ShapeLoop loop, double degrees) {
  for (ShapePoint& p : loop) p = Rotated(p, degrees);
  return loop;
}

// Counter-clockwise from the lower left corner, provided x0 < x1 and y0 < y1.
// StandardApertureParts reverses this order for a rectangular hole.
ShapeLoop Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A thermal's quarter in the first quadrant: within radii ri and ro, outside the
// bands |x| < h and |y| < h. Empty when the gap takes it all.
ShapeLoop ThermalQuarter(double ri, double ro, double h) {
  ShapeLoop q;
  // The corner (h, h) of the two bands lies h times the square root of 2 from the centre. Unless
  // the outer circle reaches beyond it, nothing is left of the quarter.
  if (!(ro * ro > 2 * h * h)) return q;
  // a0 is where the outer circle meets y = h, and a1 mirrors it at x = h. With ro = 1 and h = 0.5
  // the arc runs from 30 to 60 degrees.
  const double a0 = std::atan2(h, std::sqrt(ro * ro - h * h)), a1 = kPi / 2 - a0;
  const int steps = 32;
  for (int k = 0; k <= steps; ++k) {
    const double t = a0 + (a1 - a0) * k / steps;
    q.push_back({ro * std::cos(t), ro * std::sin(t)});
  }
  // The inner arc is followed backwards so that the outline closes without crossing itself. When
  // the inner circle does not pass the corner of the bands, the bands alone bound the copper and
  // the corner (h, h) takes the arc's place.
  if (ri * ri > 2 * h * h) {
    const double b0 = std::atan2(h, std::sqrt(ri * ri - h * h)), b1 = kPi / 2 - b0;
    for (int k = steps; k >= 0; --k) {
      const double t = b0 + (b1 - b0) * k / steps;
      q.push_back({ri * std::cos(t), ri * std::sin(t)});
    }
  } else {
    q.push_back({h, h});
  }
  return q;
}

// One primitive's copper, each piece an outline with its holes, before rotation.
struct PrimitiveShape {
  // A disc is held twice: as a polygon here, for when layers must be combined, and as centre and
  // radius below, for when MacroParts can emit a true circle.
  std::vector<ShapePiece> pieces;
  bool circle = false;  // one plain disc: kept whole
  ShapePoint centre;
  double radius = 0;
};

// Each loop's points are taken from `budget` before they are made; when it runs out
// the shape stops there. `cut` is set when vertices or rings beyond those drawn are
// left out.
PrimitiveShape ShapeOf(const Gm2DAttribute::Primitive& p, ApertureBudget& budget, bool& cut) {
  const std::vector<double>& v = p.values;
  PrimitiveShape shape;
  const auto take = [&](std::size_t points) { return budget.Take(points); };
  const auto piece = [&](ShapeLoop outline, std::vector<ShapeLoop> holes = {}) {
    // Outlines of fewer than three points enclose nothing and are dropped here, so the cases below
    // need not test for them.
    if (outline.size() >= 3) shape.pieces.push_back({std::move(outline), std::move(holes)});
  };
  switch (p.code) {
    case 1: {
      const double r = ValueAt(v, 1) / 2;
      // The size is tested before the budget, so a disc that draws nothing costs nothing. The
      // other cases keep the same order.
      if (!(r > 0) || !take(kCirclePointsTaken)) break;
      shape.circle = true;
      shape.centre = {ValueAt(v, 2), ValueAt(v, 3)};
      shape.radius = r;
      piece(CircleLoop(shape.centre.x, shape.centre.y, r));
      break;
    }
    case 2:
    case 20: {
      const double w = ValueAt(v, 1);
      const ShapePoint a{ValueAt(v, 2), ValueAt(v, 3)}, b{ValueAt(v, 4), ValueAt(v, 5)};
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      if (!(length > 0) || !(w > 0) || !take(4)) break;  // a line of no length covers nothing
      // Half the width at right angles to the line. For a = (0, 0), b = (4, 0) and w = 2 it is (0,
      // -1), giving the corners (0, -1), (4, -1), (4, 1) and (0, 1), counter-clockwise.
      const ShapePoint n{w / 2 * dy / length, -w / 2 * dx / length};
      piece({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}});
      break;
    }
    case 21:
    case 22: {
      const double w = ValueAt(v, 1), h = ValueAt(v, 2);
      if (!(w > 0) || !(h > 0) || !take(4)) break;
      double cx = ValueAt(v, 3), cy = ValueAt(v, 4);
      // Code 22 gives the lower left corner instead of the centre: corner (1, 1) with w = 2 and h
      // = 4 has its centre at (2, 3).
      if (p.code == 22) cx += w / 2, cy += h / 2;
      piece(Box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2));
      break;
    }
    case 4: {
      const double n = ValueAt(v, 1);
      if (!(n >= 1)) break;
      const std::size_t available = v.size() >= 2 ? (v.size() - 2) / 2 : 0;
      // n counts the points without the closing one, hence n + 1, but no more than the values
      // hold. With 11 values (11 - 2) / 2 = 4 pairs are there, the rotation falling away in the
      // division. Comparing as doubles keeps a huge n from being converted to an integer.
      const std::size_t count = std::min<double>(n + 1, static_cast<double>(available));
      if (!take(count)) break;
      ShapeLoop loop;
      for (std::size_t k = 0; k < count; ++k) loop.push_back({v[2 + 2 * k], v[3 + 2 * k]});
      // The last point repeats the first.
      if (loop.size() > 1 && loop.front().x == loop.back().x && loop.front().y == loop.back().y) loop.pop_back();
      // The file may give the points in either direction; a loop of negative area is turned round
      // so that both ways end up alike.
      if (LoopDoubleArea(loop) < 0) std::reverse(loop.begin(), loop.end());
      piece(std::move(loop));
      break;
    }
    case 5: {
      const double n = ValueAt(v, 1), r = ValueAt(v, 4) / 2;
      // A polygon beyond the limit is left out whole, not drawn with fewer vertices, and `cut`
      // lets the caller know. Below the limit a fraction is dropped: 5.7 vertices make 5.
      if (n > kMaxPolygonVertices) cut = true;
      if (!(n >= 3 && n <= kMaxPolygonVertices) || !(r > 0)) break;
      const int vertices = static_cast<int>(n);
      if (!take(static_cast<std::size_t>(vertices))) break;
      ShapeLoop loop;
      for (int k = 0; k < vertices; ++k) {
        const double a = k * 2 * kPi / vertices;
        loop.push_back({ValueAt(v, 2) + r * std::cos(a), ValueAt(v, 3) + r * std::sin(a)});
      }
      piece(std::move(loop));
      break;
    }
    case 6: {
      const double cx = ValueAt(v, 1), cy = ValueAt(v, 2), thickness = ValueAt(v, 4), gap = ValueAt(v, 5);
      const double rings = ValueAt(v, 6), hairWidth = ValueAt(v, 7), hairLength = ValueAt(v, 8);
      double outer = ValueAt(v, 3) / 2;
      int k = 0;
      // Works inwards from the outermost ring. Diameter 10, thickness 1 and gap 0.5 give rings of
      // radii 5 to 4, 3.5 to 2.5 and 2 to 1, then a full disc of radius 0.5, after which the
      // radius is negative and the loop ends whatever ring count was asked for.
      for (; k < rings && k < kMaxMoireRings && outer > 0 && thickness > 0; ++k) {
        // Pays for both circles of the ring, even when the last one turns out to be a disc. The
        // partial shape returned here is not used: MacroParts gives up once the budget is spent.
        if (!take(2 * kCirclePointsTaken)) return shape;
        const double inner = outer - thickness;
        std::vector<ShapeLoop> holes;
        if (inner > 0) {
          ShapeLoop hole = CircleLoop(cx, cy, inner);
          // A hole runs against the direction of its outline.
          std::reverse(hole.begin(), hole.end());
          holes.push_back(std::move(hole));
        }
        piece(CircleLoop(cx, cy, outer), std::move(holes));
        outer = inner - gap;
      }
      // Reaching the limit is not enough: `cut` is set only if another ring was asked for and
      // there was still room to draw it.
      if (k == kMaxMoireRings && rings > k && outer > 0 && thickness > 0) cut = true;
      if (hairWidth > 0 && hairLength > 0 && take(8)) {
        piece(Box(cx - hairLength / 2, cy - hairWidth / 2, cx + hairLength / 2, cy + hairWidth / 2));
        piece(Box(cx - hairWidth / 2, cy - hairLength / 2, cx + hairWidth / 2, cy + hairLength / 2));
      }
      break;
    }
    case 7: {
      const double cx = ValueAt(v, 1), cy = ValueAt(v, 2), ro = ValueAt(v, 3) / 2, ri = ValueAt(v, 4) / 2;
      const double h = ValueAt(v, 5) / 2;
      // A gap of 0 and an inner diameter of 0 are both allowed; an inner circle as large as the
      // outer one leaves no copper.
      if (!(ro > 0) || !(ri >= 0) || !(ri < ro) || !(h >= 0)) break;
      const ShapeLoop quarter = ThermalQuarter(ri, ro, h);
      if (quarter.size() < 3 || !take(4 * quarter.size())) break;
      for (int k = 0; k < 4; ++k) {
        // The quarter is turned about the thermal's own centre, so the centre is added afterwards.
        // The primitive's rotation is about the macro's origin and is applied later by MacroParts.
        ShapeLoop q = RotatedLoop(quarter, 90.0 * k);
        for (ShapePoint& pt : q) pt = {pt.x + cx, pt.y + cy};
        piece(std::move(q));
      }
      break;
    }
    default: break;
  }
  return shape;
}

// The rotation of a primitive (about the macro's origin), in degrees.
double RotationOf(const Gm2DAttribute::Primitive& p) {
  // The indices count the exposure as value 0, including the one ParseMacroPrimitive puts in for
  // codes 6 and 7. An outline's rotation is taken from the end, because its position depends on
  // the number of points.
  switch (p.code) {
    case 1: return ValueAt(p.values, 4);
    case 2:
    case 20: return ValueAt(p.values, 6);
    case 21:
    case 22: return ValueAt(p.values, 5);
    case 4: return p.values.empty() ? 0 : p.values.back();
    case 5: return ValueAt(p.values, 5);
    case 6: return ValueAt(p.values, 9);
    case 7: return ValueAt(p.values, 6);
    default: return 0;
  }
}

Gm2DFlashLoop FlashLoopOf(const ShapeLoop& loop) {
  Gm2DFlashLoop out;
  for (const ShapePoint& p : loop) {
    out.x.push_back(p.x);
    out.y.push_back(p.y);
  }
  return out;
}

// Loop 0 is the outline and the later ones are holes. FlashParts relies on this order when it
// numbers the contours.
Gm2DFlashPart FlashPartOf(const ShapePiece& piece) {
  Gm2DFlashPart part;
  part.loops.push_back(FlashLoopOf(piece.outline));
  for (const ShapeLoop& hole : piece.holes) part.loops.push_back(FlashLoopOf(hole));
  return part;
}

Gm2DFlashLoop CircleFlashLoop(double cx, double cy, double radius) {
  Gm2DFlashLoop loop;
  loop.circle = true;
  loop.cx = cx, loop.cy = cy, loop.radius = radius;
  return loop;
}

}  // namespace

bool EvalMacroExpression(std::string_view text, const MacroVariables& variables, double& value) {
  return ExpressionReader(WithoutBlanks(text), variables).Read(value);
}

// True only when the line yields a primitive to draw. Blank lines, comments, assignments and
// unreadable codes give false, the last reported through `faults`. Assignments change `variables`
// for the lines that follow, so a macro's lines must be passed in their order.
bool ParseMacroPrimitive(std::string_view line, MacroVariables& variables, int& code, std::vector<double>& values,
                         MacroFaults& faults) {
  code = 0;
  values.clear();
  const std::string text = WithoutBlanks(line);
  if (text.empty()) return false;
  if (text[0] == '$') {
    const std::size_t equals = text.find('=');
    // Without an equals sign the name comes out empty, which the test below refuses. For "$4=$1x2"
    // it is "4".
    const std::string_view name = std::string_view(text).substr(1, equals == std::string::npos ? 0 : equals - 1);
    if (equals == std::string::npos || name.empty() || name.size() > 18 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      faults.Expression(text);
      return false;
    }
    double value = 0;
    // The variable is set even when its expression is faulty, to the 0 that the evaluation leaves
    // behind, so later lines still find it.
    if (!EvalMacroExpression(std::string_view(text).substr(equals + 1), variables, value)) faults.Expression(text);
    // The format lets a variable be defined once; a file that defines it again most
    // likely means the value to change there, as older revisions allowed.
    const auto [at, added] = variables.insert_or_assign(ParseLeadingInt(name), value);
    if (!added) faults.Redefined("$" + std::to_string(at->first));
    return false;
  }
  // Items are separated by commas; the first is the primitive's code.
  std::vector<std::string_view> items;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    // Two commas in a row or one at the end give an empty item. It is kept, evaluates to 0 and is
    // reported, so the items after it do not shift.
    items.push_back(std::string_view(text).substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  const std::string_view first = items[0];
  if (first == "0" || (first.size() > 1 && first[0] == '0' && !std::isdigit(static_cast<unsigned char>(first[1]))))
    return false;  // a comment
  double codeValue = 0;
  // The code must be a plain whole number, as it is read without variables or arithmetic. A
  // leading zero does no harm: "04" is not a comment and is read as 4.
  if (!ParseReal(first, codeValue) || codeValue != std::floor(codeValue)) {
    faults.Primitive(text);
    return false;
  }
  static const int kKnown[] = {1, 2, 4, 5, 6, 7, 20, 21, 22};
  if (std::find(std::begin(kKnown), std::end(kKnown), static_cast<int>(codeValue)) == std::end(kKnown)) {
    // A code such as "00" gets this far with the value 0 and is passed over without a report.
    if (codeValue != 0) faults.Primitive(text);
    return false;
  }
  code = static_cast<int>(codeValue);
  // Moiré and thermal have no exposure: they always add copper.
  if (code == 6 || code == 7) values.push_back(1);
  for (std::size_t i = 1; i < items.size(); ++i) {
    double value = 0;
    // A faulty item is reported but still pushed as 0, because the modifiers are known by their
    // position alone.
    if (!EvalMacroExpression(items[i], variables, value)) faults.Expression(std::string(items[i]));
    values.push_back(value);
  }
  // Read as written whatever the count (a missing modifier is 0), and told.
  const std::size_t given = items.size() - 1, wanted = MacroModifierCount(code, code == 4 ? ValueAt(values, 1) : 0);
  // A circle may lack its last modifier, the rotation. The rules are checked only when the count
  // is right, so one wrong count does not bring further complaints about values that merely moved.
  if (given != wanted && !(code == 1 && given == wanted - 1)) faults.Count(text, given, wanted);
  else if (const char* why = MacroRuleBroken(code, values)) faults.Rule(why);
  return true;
}

// Gives the message key of the first rule broken, or null. The answer is only reported: the
// primitive is kept and drawn as far as ShapeOf can. The values are still in the file's own unit
// here, which does not matter as lengths are only compared with each other.
const char* MacroRuleBroken(int code, const std::vector<double>& v) {
  const double exposure = ValueAt(v, 0);
  if (code != 6 && code != 7 && exposure != 0 && exposure != 1) return "$GBRWHYEXPOSURE";
  if (code == 4) {
    const double n = ValueAt(v, 1);
    // Also bounds the index arithmetic and the loop below, and being written in the negative it
    // refuses a NaN.
    if (!(n >= 3 && n <= 5000)) return "$GBRWHYOUTLINECOUNT";
    // The index of the closing point's x: n = 4 gives 10, with y at 11. The comparison is exact,
    // so a point that misses the first by a rounding step counts as not closed.
    const std::size_t last = 2 + 2 * static_cast<std::size_t>(n);
    if (ValueAt(v, 2) != ValueAt(v, last) || ValueAt(v, 3) != ValueAt(v, last + 1)) return "$GBRWHYNOTCLOSED";
    CoordinateArray x, y;
    // Stops before the closing point, which would only repeat the first.
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      x.push_back(ValueAt(v, 2 + 2 * k));
      y.push_back(ValueAt(v, 3 + 2 * k));
    }
    if (LoopCrossesItself(x, y)) return "$GBRWHYOUTLINECROSSES";
  }
  if (code == 5 && !(ValueAt(v, 1) >= 3 && ValueAt(v, 1) <= 12)) return "$GBRWHYVERTICES";
  if (code == 7) {
    const double outer = ValueAt(v, 3), inner = ValueAt(v, 4), gap = ValueAt(v, 5);
    // The same limit on the gap as in ThermalQuarter, in diameters instead of radii: with an outer
    // diameter of 10 the gap must stay below about 7.07.
    if (!(outer > inner && inner >= 0 && gap < outer / std::sqrt(2.0))) return "$GBRWHYTHERMAL";
  }
  return nullptr;
}

std::size_t MacroModifierCount(int code, double outlinePoints) {
  // Counts what follows the code in the file. Codes 6 and 7 have no exposure there, so the one
  // added to their values is not included.
  switch (code) {
    case 1: return 5;  // exposure, diameter, centre, rotation (which may be left out)
    case 2:
    case 20: return 7;
    case 21:
    case 22:
    case 5:
    case 7: return 6;
    case 6: return 9;
    case 4:
      // Exposure, the count n, n + 1 points and the rotation.
      return outlinePoints >= 0 && outlinePoints <= 1e6 ? 2 * static_cast<std::size_t>(outlinePoints) + 5 : 0;
    default: return 0;
  }
}

std::vector<Gm2DAttribute::Primitive> InstantiateMacro(const GerberMacro& macro, const std::vector<double>& parameters,
                                                       double unit, MacroFaults& faults) {
  MacroVariables variables;
  // The first parameter becomes $1, hence the shift by one. The map is shared by the lines of this
  // instance, so what one line assigns the next can use.
  for (std::size_t i = 0; i < parameters.size(); ++i) variables[static_cast<long long>(i) + 1] = parameters[i];
  std::vector<Gm2DAttribute::Primitive> primitives;
  for (std::size_t k = 0; k < macro.lines.size(); ++k) {
    // Set before parsing, so that a fault is tied to its line; counted from 0.
    faults.line = static_cast<int>(k);
    Gm2DAttribute::Primitive p;
    if (!ParseMacroPrimitive(macro.lines[k], variables, p.code, p.values, faults)) continue;
    // The unit is applied after the arithmetic, as expressions mix lengths with plain numbers.
    // With a unit of 0.001 a circle's diameter of 1.5 becomes 0.0015 while its exposure stays 1.
    for (std::size_t i = 0; i < p.values.size(); ++i)
      if (IsLength(p.code, i, p.values.size())) p.values[i] *= unit;
    primitives.push_back(std::move(p));
  }
  return primitives;
}

std::size_t PointsOf(const std::vector<Gm2DFlashPart>& parts) {
  std::size_t points = 0;
  // A true circle holds no vertices and counts as one point.
  for (const Gm2DFlashPart& part : parts)
    for (const Gm2DFlashLoop& loop : part.loops) points += loop.circle ? 1 : loop.x.size();
  return points;
}

bool ApertureBudget::Take(std::size_t n) {
  // All or nothing, and a refusal is final: with 100 points left, asking for 128 fails and spends
  // the budget, so a later request for 4 fails too. That keeps a shape from continuing with a gap
  // in it.
  if (spent || n > points) {
    spent = true;
    points = 0;
    return false;
  }
  points -= n;
  return true;
}

std::vector<Gm2DFlashPart> MacroParts(const std::vector<Gm2DAttribute::Primitive>& primitives, bool& complete,
                                      ApertureBudget& budget, bool& cut) {
  // Stays true when the pieces stand alone; otherwise CombineLayers has the last word. An empty
  // result with budget.spent set means the budget ran out, not that the macro draws nothing.
  complete = true;
  std::vector<PrimitiveShape> shapes;
  std::vector<ShapeLayer::Exposure> exposures;
  std::vector<bool> windingFilled;
  bool combine = false;
  for (const Gm2DAttribute::Primitive& p : primitives) {
    PrimitiveShape shape = ShapeOf(p, budget, cut);
    // A macro is given up whole, since leaving out a primitive that clears copper would change the
    // shape.
    if (budget.spent) return {};
    const double rotation = RotationOf(p);
    // The polygons and the disc's centre are turned alike, so both forms of a circle stay in the
    // same place.
    for (ShapePiece& piece : shape.pieces) {
      piece.outline = RotatedLoop(std::move(piece.outline), rotation);
      for (ShapeLoop& hole : piece.holes) hole = RotatedLoop(std::move(hole), rotation);
    }
    shape.centre = Rotated(shape.centre, rotation);
    const double e = ValueAt(p.values, 0);
    // Any exposure but 0 and 2 adds copper, so a value already reported as wrong still draws.
    const ShapeLayer::Exposure exposure = e == 0   ? ShapeLayer::kClear
                                          : e == 2 ? ShapeLayer::kToggle
                                                   : ShapeLayer::kDark;
    if (exposure != ShapeLayer::kDark) combine = true;
    // An outline crossing itself (which the format does not allow, and which is told) is
    // filled wherever it winds round, so that the drawing file holds loops that do not
    // cross, which every later stage fills alike.
    std::vector<ShapeLoop> outlines;
    // Only outlines of code 4 can cross themselves as a file gives them, so the test is limited to
    // that code. Its effort is charged to budget.work, which the combination draws on as well.
    for (const ShapePiece& piece : shape.pieces) outlines.push_back(piece.outline);
    const bool crossing = p.code == 4 && LoopsCrossThemselves(outlines, nullptr, nullptr, &budget.work);
    combine = combine || crossing;
    windingFilled.push_back(crossing);
    shapes.push_back(std::move(shape));
    exposures.push_back(exposure);
  }
  std::vector<Gm2DFlashPart> parts;
  if (!combine) {
    // Copper only added: each piece stands alone, overlaps are copper once.
    for (const PrimitiveShape& shape : shapes) {
      if (shape.circle) {
        parts.push_back({{CircleFlashLoop(shape.centre.x, shape.centre.y, shape.radius)}});
        continue;
      }
      for (const ShapePiece& piece : shape.pieces) parts.push_back(FlashPartOf(piece));
    }
    return parts;
  }
  // Copper cleared or inverted: the primitives are laid one over the other.
  std::vector<ShapeLayer> layers;
  // The layers keep the order of the primitives, because a clearing one acts on the copper laid
  // before it. Circles take part as their polygons, and shapes[i], exposures[i] and
  // windingFilled[i] belong to the same primitive.
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (const ShapePiece& piece : shapes[i].pieces) {
      ShapeLayer layer;
      layer.exposure = exposures[i];
      layer.nonzero = windingFilled[i];
      layer.loops.push_back(piece.outline);
      for (const ShapeLoop& hole : piece.holes) layer.loops.push_back(hole);
      layers.push_back(std::move(layer));
    }
  shapes.clear();
  for (const ShapePiece& piece : CombineLayers(layers, &complete, &budget.work)) parts.push_back(FlashPartOf(piece));
  // What the combination makes is held as well.
  if (!budget.Take(PointsOf(parts))) return {};
  return parts;
}

std::vector<Gm2DFlashPart> StandardApertureParts(short shape, const double* params, bool& holeFits, bool* cut) {
  holeFits = true;
  std::vector<Gm2DFlashPart> parts;
  Gm2DFlashPart part;
  ShapeLoop outline;  // of every shape but the circle, counter-clockwise
  // The hole's sizes follow the shape's own parameters: one for a circle, three for a polygon, two
  // for the others. Both hole[0] and hole[1] are read, so a polygon needs five parameters in the
  // array.
  const double* hole = params + (shape == kApertureCircle ? 1 : shape == kAperturePolygon ? 3 : 2);
  switch (shape) {
    case kApertureCircle: part.loops.push_back(CircleFlashLoop(0, 0, params[0] / 2)); break;
    case kApertureRectangle: {
      const double w = params[0], h = params[1];
      outline = Box(-w / 2, -h / 2, w / 2, h / 2);
      break;
    }
    case kApertureOval: {
      const double w = params[0], h = params[1], r = std::min(w, h) / 2;
      // The half circles' centres lie at plus and minus (ex, ey) on the longer axis. For w = 4 and
      // h = 2, r is 1 and the centres are at x = 1 and -1. With equal sides both offsets are 0 and
      // the outline is a circle.
      const double ex = w > h ? w / 2 - r : 0, ey = w > h ? 0 : h / 2 - r;
      for (int k = 0; k <= kHalfCirclePoints; ++k) {  // the end at +x (or +y), then the other
        // A lying oval starts at -90 degrees on its right end, an upright one at 0 degrees on its
        // top end. The second half goes on from where the first stopped, and the straight sides
        // are the steps between the two.
        const double t = (w > h ? -kPi / 2 : 0) + k * kPi / kHalfCirclePoints;
        outline.push_back({ex + r * std::cos(t), ey + r * std::sin(t)});
      }
      for (int k = 0; k <= kHalfCirclePoints; ++k) {
        const double t = (w > h ? kPi / 2 : kPi) + k * kPi / kHalfCirclePoints;
        outline.push_back({-ex + r * std::cos(t), -ey + r * std::sin(t)});
      }
      break;
    }
    case kAperturePolygon: {
      const double r = params[0] / 2, n = params[1];
      // The 0.001 takes up rounding in a count held as a real: 5.9999 still makes 6 vertices.
      // `cut` may be null when the caller does not want to know.
      if (cut && n + 0.001 >= kMaxPolygonVertices + 1) *cut = true;
      if (!(n + 0.001 >= 3 && n + 0.001 <= kMaxPolygonVertices) || !(r > 0)) return parts;
      const int vertices = static_cast<int>(n + 0.001);
      for (int k = 0; k < vertices; ++k) {
        const double a = params[2] * kPi / 180 + k * 2 * kPi / vertices;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    default: return parts;
  }
  if (!outline.empty()) part.loops.push_back(FlashLoopOf(outline));
  // The hole: round (one size), or a rectangle of two sides along the axes whatever
  // the aperture's rotation. Every shape is convex, so a rectangle whose corners lie
  // inside it lies inside it.
  if (hole[0] > 0 && hole[1] > 0) {
    const ShapeLoop corners = Box(-hole[0] / 2, -hole[1] / 2, hole[0] / 2, hole[1] / 2);
    const auto inside = [&](const ShapePoint& p) {
      if (shape == kApertureCircle) return std::hypot(p.x, p.y) < params[0] / 2;
      for (std::size_t i = 0; i < outline.size(); ++i) {
        const ShapePoint& a = outline[i];
        const ShapePoint& b = outline[(i + 1) % outline.size()];
        // The outline runs counter-clockwise, so a point inside lies strictly to the left of its
        // edges. A corner exactly on an edge does not count as inside.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) <= 0) return false;
      }
      return true;
    };
    holeFits = std::all_of(corners.begin(), corners.end(), inside);
    // The corners are taken in reverse, so the hole runs against the outline. A hole that does not
    // fit is left out, and holeFits tells the caller that the aperture stays filled.
    if (holeFits) part.loops.push_back(FlashLoopOf(ShapeLoop(corners.rbegin(), corners.rend())));
  } else if (hole[0] > 0) {
    // The largest circle about the centre inside the shape.
    const double inner = shape == kApertureCircle    ? params[0] / 2
                         : shape == kAperturePolygon ? params[0] / 2 * std::cos(kPi / outline.size())
                                                     : std::min(params[0], params[1]) / 2;
    // For a polygon the limit is the distance to the middle of a side, not to a vertex. A hexagon
    // of diameter 2 gives 0.866, so a hole of 1.7 fits and one of 1.8 does not.
    holeFits = hole[0] / 2 < inner;
    if (holeFits) part.loops.push_back(CircleFlashLoop(0, 0, hole[0] / 2));
  }
  parts.push_back(std::move(part));
  return parts;
}

ShapeLoop ApertureOutline(const Gm2DAttribute& a) {
  bool fits = true;
  // A circle is turned into a polygon here because StandardApertureParts gives it as a centre and
  // radius without points.
  if (a.Shape == kApertureCircle) return CircleLoop(0, 0, a.Params[0] / 2);
  const std::vector<Gm2DFlashPart> parts = StandardApertureParts(a.Shape, a.Params, fits);
  ShapeLoop loop;
  // Empty for a shape that is not handled or a polygon that cannot be drawn. Only loop 0 is used,
  // so a hole does not show in the result.
  if (parts.empty() || parts[0].loops.empty()) return loop;
  const Gm2DFlashLoop& outline = parts[0].loops[0];
  for (std::size_t i = 0; i < outline.x.size(); ++i) loop.push_back({outline.x[i], outline.y[i]});
  return loop;
}

void FlashParts(Gm2DDrawing& drawing, const std::vector<Gm2DFlashPart>& parts, double x, double y, int aperture,
                bool dark) {
  for (const Gm2DFlashPart& part : parts) {
    if (part.loops.empty()) continue;
    if (part.loops.size() == 1 && part.loops[0].circle) {
      auto c = std::make_unique<Gm2DCircle>();
      c->Centre = {x + part.loops[0].cx, y + part.loops[0].cy, 0, 0};
      c->Radius = part.loops[0].radius;
      c->Aperture = c->Tool = aperture;
      c->Solid = 1;
      drawing.Add(std::move(c));
      continue;
    }
    auto area = std::make_unique<Gm2DArea>();
    area->Aperture = aperture;
    area->Solid = dark ? 1 : 0;
    Gm2DArea* owner = drawing.Add(std::move(area));
    // Once the drawing takes no further entity, the remaining parts are dropped too.
    if (!owner) return;
    for (std::size_t k = 0; k < part.loops.size(); ++k) {
      const Gm2DFlashLoop& loop = part.loops[k];
      if (loop.circle) {
        auto arc = std::make_unique<Gm2DArc>();
        arc->Centre = {x + loop.cx, y + loop.cy, 0, 0};
        // Start and end are the same point, at the right of the circle, so the arc stands for the
        // full turn.
        arc->Start = arc->End = {x + loop.cx + loop.radius, y + loop.cy, 0, 0};
        arc->Radius = loop.radius;
        arc->Direction = k == 0 ? 3 : 2;
        arc->SetAngles();
        arc->Aperture = aperture;
        // Contour 0 is the outline; WriteArea begins a cut-out at each change to a higher number,
        // so the loops must be added one after another.
        arc->Contour = static_cast<int>(k);
        // WriteWireLayer passes over entities with a parent. Without it the piece would also be
        // treated as a draw of its own beside the area.
        arc->Parent = owner;
        if (Gm2DArc* piece = drawing.Add(std::move(arc))) owner->AddBoundary(piece);
        continue;
      }
      const std::size_t n = std::min(loop.x.size(), loop.y.size());
      for (std::size_t i = 0; i < n && n >= 2; ++i) {
        auto s = std::make_unique<Gm2DSegment>();
        s->Start = {x + loop.x[i], y + loop.y[i], 0, 0};
        // The remainder leads the last edge back to the first point: four points give four
        // segments, the last from 3 to 0.
        s->End = {x + loop.x[(i + 1) % n], y + loop.y[(i + 1) % n], 0, 0};
        s->Aperture = aperture;
        s->Contour = static_cast<int>(k);
        s->Parent = owner;
        if (Gm2DSegment* piece = drawing.Add(std::move(s))) owner->AddBoundary(piece);
      }
    }
  }
}

// Makes a filled area with a single contour from a chain of points. The result belongs to the
// drawing; it is null for fewer than two points or when the drawing does not take the area.
Gm2DArea* AddOutlineArea(Gm2DDrawing& drawing, const std::vector<Point2>& points, bool close, int aperture) {
  if (points.size() < 2) return nullptr;
  auto area = std::make_unique<Gm2DArea>();
  area->Aperture = aperture;
  area->Solid = 1;
  Gm2DArea* owner = drawing.Add(std::move(area));
  if (!owner) return nullptr;
  // Without `close` the points are joined only as they stand, so the caller repeats the first one
  // to get a closed outline: a square is five points without it, or four with it.
  const std::size_t edges = close ? points.size() : points.size() - 1;
  for (std::size_t k = 0; k < edges; ++k) {
    const Point2& a = points[k];
    const Point2& b = points[(k + 1) % points.size()];
    auto s = std::make_unique<Gm2DSegment>();
    s->Start = {a.x, a.y, 0, 0};
    s->End = {b.x, b.y, 0, 0};
    s->Aperture = aperture;
    s->Parent = owner;
    if (Gm2DSegment* piece = drawing.Add(std::move(s))) owner->AddBoundary(piece);
  }
  return owner;
}
