// The operations of an RS-274X file: draws, arcs and flashes with the current
// aperture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/told_list.h"
#include "import/gerber_shape.h"

using namespace rs274x;

void Rs274xReader::Draw(double x, double y, double scale) {
  if (!region_ && BlockDrawn()) return;
  const double tolerance = 1e-8 * scale;
  if (std::fabs(x - currentX_) <= tolerance && std::fabs(y - currentY_) <= tolerance) {
    // A draw whose ends coincide is the aperture's shape at that point (already there
    // at the end of a draw it continues); in a region it adds nothing, and the format
    // does not allow it there.
    if (region_) Tell("$GBRZEROSEGMENT");
    else if (!polyline_) Flash(x, y);
    return;
  }
  if (region_) {
    if (!Room(1)) return;
    auto s = std::make_unique<Gm2DSegment>();
    s->Start = {currentX_, currentY_, 0, 0};
    s->End = {x, y, 0, 0};
    AddToRegion(std::move(s));
    return;
  }
  // Any aperture but a circle is carried along the draw: the shape it sweeps.
  if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Shape != kApertureCircle) {
    polyline_ = nullptr;
    if (SweepAllowed(*a, false)) Sweep(TransformedOutline(*a), {currentX_, currentY_}, {x, y});
    return;
  }
  if (!polyline_) {
    if (!ApertureDefined()) {
      // a draw without one is kept but never written
    } else if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Params[1] > 0) {
      Tell("$GBRHOLEDRAW", {ApertureName(aperture_)});  // a round aperture's hole is not carried along
    }
  }
  if (!polyline_) {
    if (!Room(1)) return;
    auto line = std::make_unique<Gm2DPolyline>();
    line->Aperture = ScaledAperture(aperture_, transform_.scale);
    line->Polarity = polarity_;
    line->AddPoint(currentX_, currentY_);
    polyline_ = drawing_->Add(std::move(line));
    if (!polyline_) return;
  }
  polyline_->AddPoint(x, y);
}

namespace {

// The angle swept from a to b about c in the direction of G02 (clockwise) or G03,
// between 0 and 2 pi.
double ArcSweptAngle(int g, Point2 c, Point2 a, Point2 b) {
  double t = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
  if (g == 2) t = -t;
  t = std::fmod(t, 2 * kPi);
  return t < 0 ? t + 2 * kPi : t;
}

}  // namespace

bool Rs274xReader::SingleQuadrantCentre(int g, Point2 start, Point2 end, double i, double j, Point2& centre) const {
  // Of the four centres the unsigned offsets allow, the one giving an arc of at most
  // 90 degrees in the commanded direction whose ends lie nearest to one circle.
  bool found = false;
  double best = HUGE_VAL, nearest = HUGE_VAL;
  Point2 fallback = start;
  for (const double si : {1.0, -1.0})
    for (const double sj : {1.0, -1.0}) {
      const Point2 c{start.x + si * std::fabs(i), start.y + sj * std::fabs(j)};
      const double gap = std::fabs(std::hypot(start.x - c.x, start.y - c.y) - std::hypot(end.x - c.x, end.y - c.y));
      if (gap < nearest) nearest = gap, fallback = c;
      if (ArcSweptAngle(g, c, start, end) > kPi / 2 + 1e-9 || !(gap < best)) continue;
      best = gap;
      centre = c;
      found = true;
    }
  if (!found) centre = fallback;
  return found;
}

std::vector<Point2> Rs274xReader::SpiralPoints(Point2 start, Point2 end, Point2 centre, int g) const {
  const double r0 = std::hypot(start.x - centre.x, start.y - centre.y);
  const double r1 = std::hypot(end.x - centre.x, end.y - centre.y);
  const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
  double sweep = ArcSweptAngle(g, centre, start, end);
  if (sweep == 0) sweep = 2 * kPi;
  if (g == 2) sweep = -sweep;
  const int n = ChordsForArc(std::max(r0, r1), sweep);
  std::vector<Point2> points;
  for (int k = 1; k < n; ++k) {
    const double t = a0 + sweep * k / n, r = r0 + (r1 - r0) * k / n;
    points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
  }
  points.push_back(end);
  return points;
}

void Rs274xReader::Arc(const GerberCommand& written, double x, double y, double xScale, double yScale) {
  polyline_ = nullptr;
  if (!region_ && BlockDrawn()) return;
  // Coordinates mirrored along one axis (MI) turn the arc the other way round.
  GerberCommand command = written;
  if ((xScale < 0) != (yScale < 0)) command.G = command.G == 2 ? 3 : 2;
  // Coordinates scaled differently along X and Y (SF) make the arc part of an ellipse,
  // which is drawn between the circles through its ends.
  if (std::fabs(xScale) != std::fabs(yScale)) Tell("$GBRARCSCALED");
  const double i = command.I * xScale, j = command.J * yScale, scale = std::max(std::fabs(xScale), std::fabs(yScale));
  const double tolerance = 1e-8 * scale;
  const bool sameEnds = std::fabs(x - currentX_) <= tolerance && std::fabs(y - currentY_) <= tolerance;
  // Ends that are one point in the file's coordinates are one point: under G75 a full
  // circle. Any others are an arc of the sweep between them, however small.
  const Point2 start{currentX_, currentY_}, end = sameEnds ? start : Point2{x, y};
  Point2 centre{start.x + i, start.y + j};
  if (singleQuadrant_) {
    // A single-quadrant arc that ends where it starts has no length: a dot.
    if (sameEnds) return Draw(x, y, scale);
    if (!SingleQuadrantCentre(command.G, start, end, i, j, centre)) Tell("$GBRQUADRANTARC");
  }
  const double toStart = std::hypot(start.x - centre.x, start.y - centre.y);
  const double toEnd = std::hypot(end.x - centre.x, end.y - centre.y);
  if (toStart <= tolerance) {
    // No offset to a centre: no circle through the start; the ends are joined straight.
    // (Offsets left out altogether were told as such.)
    if (!sameEnds && (command.hasI || command.hasJ)) Tell("$GBRARCNOCENTRE");
    return Draw(x, y, scale);
  }
  if (!sameEnds && !ArcDrawable(start, end, centre, ArcSweptAngle(command.G, centre, start, end)))
    return Draw(x, y, scale);
  if (std::fabs(toStart - toEnd) > tolerance) {
    // Ends at different distances from the centre: any curve between the two circles
    // from start to end is the arc; one whose distance changes evenly is drawn. A
    // difference that can change the image is told.
    const double gap = std::fabs(toStart - toEnd);
    if (gap > std::max(1e-6, 0.005 * std::max(toStart, toEnd))) Tell("$GBRARCRADII", {FormatText("%.4f", gap * 1000)});
    for (const Point2& p : SpiralPoints(start, end, centre, command.G)) {
      Draw(p.x, p.y, scale);
      currentX_ = p.x;
      currentY_ = p.y;
    }
    polyline_ = nullptr;
    return;
  }
  if (!Room(1)) return;
  auto arc = std::make_unique<Gm2DArc>();
  arc->Direction = command.G;
  arc->Start = {start.x, start.y, 0, 0};
  arc->End = {end.x, end.y, 0, 0};
  arc->Centre = {centre.x, centre.y, 0, 0};
  arc->Radius = toStart;
  arc->Aperture = region_ ? 0 : ScaledAperture(aperture_, transform_.scale);
  arc->Polarity = polarity_;
  arc->SetAngles();
  if (region_) {
    AddToRegion(std::move(arc));
    return;
  }
  if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Shape != kApertureCircle) {
    // Carried along the arc chord by chord, the outline worked out once.
    if (!SweepAllowed(*a, true)) return;
    const std::vector<ShapePoint> outline = TransformedOutline(*a);
    double sweep = arc->EndAngle - arc->StartAngle;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / kSweepChordAngle)), 1, 3600);
    // Each chord makes an area and at most an edge for every point of both ends.
    if (!Room(static_cast<std::size_t>(steps) * (1 + 2 * outline.size()))) return;
    Point2 from{start.x, start.y};
    for (int k = 1; k <= steps; ++k) {
      const double t = arc->StartAngle + sweep * k / steps;
      const Point2 to =
          k == steps ? end : Point2{centre.x + arc->Radius * std::cos(t), centre.y + arc->Radius * std::sin(t)};
      Sweep(outline, from, to);
      from = to;
    }
    return;
  }
  if (ApertureDefined())
    if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Params[1] > 0)
      Tell("$GBRHOLEDRAW", {ApertureName(aperture_)});
  drawing_->Add(std::move(arc));
}

bool Rs274xReader::ArcDrawable(Point2 start, Point2 end, Point2 centre, double sweep) {
  const double dx = end.x - start.x, dy = end.y - start.y, chord = std::hypot(dx, dy);
  const double cx = centre.x - start.x, cy = centre.y - start.y;
  // A centre on the line through the ends but not between them: no arc joins them.
  const double along = cx * dx + cy * dy;
  if (std::fabs(cx * dy - cy * dx) <= 1e-12 * chord * std::hypot(cx, cy) && !(along > 0 && along < chord * chord)) {
    Tell("$GBRARCCENTREOUTSIDE");
    return false;
  }
  // Ends closer than the format lets distinct points be: the direction alone decides
  // between an arc of almost nothing and almost a full circle.
  if (chord < 1e-6) Tell("$GBRARCENDSCLOSE", {FormatText("%.3f", chord * 1e6), FormatText("%.1f", sweep * 180 / kPi)});
  return true;
}

// Whether the aperture can be carried along a draw: macro apertures are not (the
// format does not allow them in draws), and a hole is not carried along. Only a round
// aperture draws in the format (and a rectangle along a straight line, in older
// files): any other is told, and carried along without turning.
bool Rs274xReader::SweepAllowed(const Gm2DAttribute& a, bool arc) {
  if (a.Shape == kApertureMacro) {
    Tell("$GBRMACRODRAW", {ApertureName(aperture_)});
    return false;
  }
  if (a.Params[a.Shape == kAperturePolygon ? 3 : 2] > 0) Tell("$GBRHOLEDRAW", {ApertureName(aperture_)});
  if (a.Shape != kApertureRectangle || arc) Tell("$GBRSHAPEDRAW", {ApertureName(aperture_)});
  return true;
}

// The area a rectangle, obround or polygon of this outline (about its centre)
// covers as it moves from one point to the next: the convex hull of the shape at
// both ends.
void Rs274xReader::Sweep(const std::vector<ShapePoint>& outline, Point2 from, Point2 to) {
  if (outline.size() < 3 || !Room(1 + 2 * outline.size())) return;
  std::vector<ShapePoint> points;
  points.reserve(2 * outline.size());
  for (const ShapePoint& p : outline) {
    points.push_back({from.x + p.x, from.y + p.y});
    points.push_back({to.x + p.x, to.y + p.y});
  }
  const std::vector<ShapePoint> hull = ConvexHull(std::move(points));
  std::vector<Point2> corners;
  for (const ShapePoint& p : hull) corners.push_back({p.x, p.y});
  if (corners.size() >= 3)
    if (Gm2DArea* area = AddOutlineArea(*drawing_, corners, true, aperture_)) area->Polarity = polarity_;
}

void Rs274xReader::NoteOnce(std::vector<int>& codes, int code) {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

void Rs274xReader::FlashPartsAt(const std::vector<Gm2DFlashPart>& parts, double x, double y) {
  if (!Room(parts.size() + PointsOf(parts))) return;
  // The shape takes the polarity whole; its holes are transparent, neither dark nor
  // clear.
  const int before = drawing_->GetEntityCount();
  FlashParts(*drawing_, parts, x, y, aperture_, polarity_ != 0);
  for (int k = before + 1; k <= drawing_->GetEntityCount(); ++k)
    if (Gm2DEntity* made = drawing_->EntityAt(k); made && !made->Parent) made->Polarity = polarity_;
}

void Rs274xReader::FlashShape(double x, double y) {
  const Gm2DAttribute* a = drawing_->AttributeAt(aperture_);
  if (!a) return;
  const bool dark = polarity_ != 0;
  const double p1 = a->Params[0], p2 = a->Params[1];
  if (a->Parts || a->Shape == kApertureMacro || a->Shape == kAperturePolygon) {
    if (a->Parts) FlashPartsAt(*a->Parts, x, y);
    return;
  }
  if (!Room(1)) return;
  std::unique_ptr<Gm2DEntity> shape;
  switch (a->Shape) {
    case kApertureCircle: {
      auto c = std::make_unique<Gm2DCircle>();
      c->Centre = {x, y, 0, 0};
      c->Radius = p1 / 2;
      c->Tool = aperture_;
      shape = std::move(c);
      break;
    }
    case kApertureRectangle: {
      auto r = std::make_unique<Gm2DRectangle>();
      r->Corner = {x - p1 / 2, y - p2 / 2, 0, 0};
      r->Width = p1;
      r->Height = p2;
      shape = std::move(r);
      break;
    }
    case kApertureOval: {
      auto o = std::make_unique<Gm2DOval>();
      o->Centre = {x, y, 0, 0};
      o->Width = p1;
      o->Height = p2;
      shape = std::move(o);
      break;
    }
    default: return;
  }
  shape->Aperture = aperture_;
  shape->Polarity = polarity_;
  shape->Solid = dark ? 1 : 0;
  drawing_->Add(std::move(shape));
}
