// Aperture macros: their small expression language, their instantiation with an
// aperture's parameters, and the shapes their primitives flash.
#include <cmath>
#include <cstring>
#include <string>

#include "import/rs274x.h"
#include "model/number_format.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A text item of a macro line beyond this is dropped.
constexpr std::size_t kMaxItemText = 255;
// Regular polygons of more vertices are not drawn.
constexpr int kMaxPolygonVertices = 1000;

bool IsOperator(char c) { return c == '+' || c == '-' || c == '/' || c == 'X'; }

// An operand: $k (variable k, 0 beyond the table) or a number.
double Operand(std::string_view text, const double* variables, bool* isNumber = nullptr) {
  if (!text.empty() && text[0] == '$') {
    if (isNumber) *isNumber = false;
    const long long k = ParseLeadingInt(text.substr(1));
    return k >= 0 && k < kMacroVariables ? variables[k] : 0;
  }
  if (isNumber) *isNumber = true;
  return ParseLeadingReal(text);
}

double ScaledOperand(std::string_view text, const double* variables, double scale) {
  bool number = false;
  const double v = Operand(text, variables, &number);
  return number ? v * scale : v;
}

Point2 Rotated(Point2 p, double degrees) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

double ValueAt(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

void MakeMacroCircle(Gm2DDrawing& drawing, double x, double y, const std::vector<double>& v, int aperture) {
  auto c = std::make_unique<Gm2DCircle>();
  c->Centre = {x + ValueAt(v, 2), y + ValueAt(v, 3), 0, 0};
  c->Radius = ValueAt(v, 1) / 2;
  c->Aperture = c->Tool = aperture;
  c->Solid = 1;
  drawing.Add(std::move(c));
}

void MakeMacroLine(Gm2DDrawing& drawing, double x, double y, int code, const std::vector<double>& v, int aperture) {
  std::vector<Point2> corners;
  Point2 centre{0, 0};
  double rotation = 0;
  if (code == 2 || code == 20) {
    const double width = ValueAt(v, 1);
    const Point2 p1{ValueAt(v, 2), ValueAt(v, 3)}, p2{ValueAt(v, 4), ValueAt(v, 5)};
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, length = std::hypot(dx, dy);
    if (!(length > 0)) return;  // a line of no length covers nothing
    const Point2 n{width / 2 * dy / length, -width / 2 * dx / length};
    corners = {{p1.x + n.x, p1.y + n.y}, {p2.x + n.x, p2.y + n.y}, {p2.x - n.x, p2.y - n.y}, {p1.x - n.x, p1.y - n.y}};
    rotation = ValueAt(v, 6);
  } else {
    const double w = ValueAt(v, 1), h = ValueAt(v, 2);
    centre = {ValueAt(v, 3), ValueAt(v, 4)};
    if (code == 22) centre = {centre.x + w / 2, centre.y + h / 2};
    corners = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    rotation = ValueAt(v, 5);
  }
  for (Point2& c : corners) {
    c = Rotated(c, rotation);
    c = {c.x + x + centre.x, c.y + y + centre.y};
  }
  AddOutlineArea(drawing, corners, true, aperture);
}

void MakeMacroOutline(Gm2DDrawing& drawing, double x, double y, const std::vector<double>& v, int aperture) {
  const double n = ValueAt(v, 1);
  if (!(n >= 1)) return;
  // A truncated primitive keeps the points it has.
  const std::size_t available = v.size() >= 2 ? (v.size() - 2) / 2 : 0;
  const std::size_t count = n + 1 < available ? static_cast<std::size_t>(n) + 1 : available;
  const double rotation = ValueAt(v, 2 + 2 * count);
  std::vector<Point2> points;
  for (std::size_t k = 0; k < count; ++k) {
    const Point2 p = Rotated({v[2 + 2 * k], v[3 + 2 * k]}, rotation);
    points.push_back({p.x + x, p.y + y});
  }
  AddOutlineArea(drawing, points, false, aperture);
}

void MakeMacroPolygon(Gm2DDrawing& drawing, double x, double y, const std::vector<double>& v, int aperture) {
  const double n = ValueAt(v, 1);
  if (!(n >= 1 && n <= kMaxPolygonVertices)) return;
  const int vertices = static_cast<int>(n);
  const double cx = ValueAt(v, 2), cy = ValueAt(v, 3), r = ValueAt(v, 4) / 2;
  const double rotation = ValueAt(v, 5);
  std::vector<Point2> points;
  for (int k = 0; k < vertices; ++k) {
    const double a = k * 2 * kPi / vertices;
    const Point2 p = Rotated({r * std::cos(a), r * std::sin(a)}, rotation);
    points.push_back({p.x + x + cx, p.y + y + cy});
  }
  AddOutlineArea(drawing, points, true, aperture);
}

}  // namespace

double EvalMacroVariable(std::string_view text, const double* variables, double scale) {
  std::string expression;
  for (const char c : text)
    if (c != ' ') expression.push_back(c);
  const std::size_t last = expression.find_last_of("+-/X");
  if (last == std::string::npos) return ScaledOperand(expression, variables, scale);
  std::size_t before = last;
  while (before > 0 && !IsOperator(expression[before - 1])) --before;
  const std::string left = expression.substr(before, last - before);
  const double a = left.empty() ? 0 : Operand(left, variables);
  const double b = ScaledOperand(std::string_view(expression).substr(last + 1), variables, scale);
  switch (expression[last]) {
    case '+': return a + b;
    case '-': return a - b;
    case 'X': return a * b;
    default: return b != 0 ? a / b : 0;  // a division by zero gives 0, not infinity
  }
}

bool ParseMacroPrimitive(std::string_view line, double* variables, int& code, std::vector<double>& values,
                         double scale) {
  code = 0;
  values.clear();
  if (!line.empty() && line[0] == '$') {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const long long n = ParseLeadingInt(line.substr(1, equals - 1));
    const double value = EvalMacroVariable(line.substr(equals + 1), variables, scale);
    if (n >= 0 && n < kMacroVariables) variables[n] = value;
    return false;
  }
  std::vector<std::string> items;
  std::size_t at = 0;
  static const char kSeparators[] = " ,\t\n";
  while ((at = line.find_first_not_of(kSeparators, at)) != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kSeparators, at);
    const std::string_view item = line.substr(at, end - at);
    items.emplace_back(item.substr(0, kMaxItemText));
    at = end;
  }
  if (items.empty()) return false;
  const long long parsed = ParseLeadingInt(items[0]);
  code = parsed > 0 && parsed < 1000 ? static_cast<int>(parsed) : 0;
  if (code <= 0) return false;
  values.push_back(items.size() > 1 ? static_cast<double>(ParseLeadingInt(items[1])) : 0);
  for (std::size_t i = 2; i < items.size() && values.size() < kMaxPrimitiveValues; ++i)
    values.push_back(EvalMacroVariable(items[i], variables, scale));
  return true;
}

std::vector<Gm2DAttribute::Primitive> InstantiateMacro(const GerberMacro& macro, const std::vector<double>& parameters,
                                                       double unit) {
  double variables[kMacroVariables] = {};
  for (std::size_t i = 0; i < parameters.size() && i + 1 < kMacroVariables; ++i) variables[i + 1] = parameters[i];
  std::vector<Gm2DAttribute::Primitive> primitives;
  for (const std::string& line : macro.lines) {
    Gm2DAttribute::Primitive p;
    if (!ParseMacroPrimitive(line, variables, p.code, p.values, 1.0)) continue;
    // Lengths take the file's unit; exposures, counts and rotations do not.
    std::size_t first = 0, end = 0;
    const std::size_t n = p.values.size();
    if (p.code == 1) {
      first = 1;
      end = n;
    } else if (p.code == 2 || (p.code >= 20 && p.code <= 22)) {
      first = 1;
      end = n > 0 ? n - 1 : 0;
    } else if (p.code == 4 || p.code == 5) {
      first = 2;
      end = n > 0 ? n - 1 : 0;
    }
    for (std::size_t i = first; i < end; ++i) p.values[i] *= unit;
    primitives.push_back(std::move(p));
  }
  return primitives;
}

void FlashMacro(Gm2DDrawing& drawing, const Gm2DAttribute& aperture, double x, double y) {
  for (const Gm2DAttribute::Primitive& p : aperture.Primitives) {
    switch (p.code) {
      case 1: MakeMacroCircle(drawing, x, y, p.values, aperture.DCode); break;
      case 2:
      case 20:
      case 21:
      case 22: MakeMacroLine(drawing, x, y, p.code, p.values, aperture.DCode); break;
      case 4: MakeMacroOutline(drawing, x, y, p.values, aperture.DCode); break;
      case 5: MakeMacroPolygon(drawing, x, y, p.values, aperture.DCode); break;
      default: break;  // moire, thermal and unknown primitives make nothing
    }
  }
}

Gm2DArea* AddOutlineArea(Gm2DDrawing& drawing, const std::vector<Point2>& points, bool close, int aperture) {
  if (points.size() < 2) return nullptr;
  auto area = std::make_unique<Gm2DArea>();
  area->Aperture = aperture;
  area->Solid = 1;
  Gm2DArea* owner = drawing.Add(std::move(area));
  if (!owner) return nullptr;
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
