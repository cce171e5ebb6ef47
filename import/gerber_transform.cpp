// Placing the objects of a drawing by a turn, a mirror and a scale and a move: flashes
// under an aperture transformation, and the objects of a flashed block aperture.
#include "import/gerber_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "model/pi.h"

Placement Placement::Of(const ApertureTransform& t, double x, double y) {
  double turn = std::fmod(t.degrees, 360);
  if (turn < 0) turn += 360;
  double cs = std::cos(turn * kPi / 180), sn = std::sin(turn * kPi / 180);
  if (turn == 0) cs = 1, sn = 0;
  if (turn == 90) cs = 0, sn = 1;
  if (turn == 180) cs = -1, sn = 0;
  if (turn == 270) cs = 0, sn = -1;
  const double sx = t.mirrorX ? -t.scale : t.scale, sy = t.mirrorY ? -t.scale : t.scale;
  Placement p;
  p.a = cs * sx, p.b = -sn * sy, p.c = sn * sx, p.d = cs * sy;
  p.dx = x, p.dy = y;
  return p;
}

Placement Placement::Then(const Placement& o) const {
  Placement p;
  p.a = o.a * a + o.b * c, p.b = o.a * b + o.b * d;
  p.c = o.c * a + o.d * c, p.d = o.c * b + o.d * d;
  p.dx = o.a * dx + o.b * dy + o.dx, p.dy = o.c * dx + o.d * dy + o.dy;
  return p;
}

double Placement::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

namespace {

void PlaceArcPiece(Gm2DArc& arc, const Placement& p) {
  // A whole circle keeps its ends together, whatever the rounding.
  const bool full = arc.Start.x == arc.End.x && arc.Start.y == arc.End.y;
  arc.Start = p.Apply(arc.Start);
  arc.End = full ? arc.Start : p.Apply(arc.End);
  arc.Centre = p.Apply(arc.Centre);
  arc.Radius *= p.Scale();
  if (p.Mirrors()) arc.Direction = arc.Direction == 3 ? 2 : 3;
  arc.SetAngles();
}

std::unique_ptr<Gm2DSegment> OutlineSegment(double x0, double y0, double x1, double y1) {
  auto s = std::make_unique<Gm2DSegment>();
  s->Start = {x0, y0, 0, 0};
  s->End = {x1, y1, 0, 0};
  return s;
}

// A counter-clockwise half circle about (cx, cy) from the given start.
std::unique_ptr<Gm2DArc> HalfCircleArc(double cx, double cy, double r, double x0, double y0) {
  auto a = std::make_unique<Gm2DArc>();
  a->Centre = {cx, cy, 0, 0};
  a->Start = {x0, y0, 0, 0};
  a->End = {2 * cx - x0, 2 * cy - y0, 0, 0};
  a->Radius = r;
  a->Direction = 3;
  a->SetAngles();
  return a;
}

// The outline of a box or an obround as the pieces of an area, where they stand.
std::vector<std::unique_ptr<Gm2DEntity>> OutlinePieces(const Gm2DEntity& e) {
  std::vector<std::unique_ptr<Gm2DEntity>> pieces;
  if (e.IsType(kGm2DRectangle)) {
    const auto& r = static_cast<const Gm2DRectangle&>(e);
    const double x0 = r.Corner.x, y0 = r.Corner.y, x1 = x0 + r.Width, y1 = y0 + r.Height;
    pieces.push_back(OutlineSegment(x0, y0, x1, y0));
    pieces.push_back(OutlineSegment(x1, y0, x1, y1));
    pieces.push_back(OutlineSegment(x1, y1, x0, y1));
    pieces.push_back(OutlineSegment(x0, y1, x0, y0));
    return pieces;
  }
  const auto& o = static_cast<const Gm2DOval&>(e);
  // Along its longer side u, the straight part 2e long between two half circles of
  // radius r; n is u turned a quarter counter-clockwise.
  const bool wide = o.Width >= o.Height;
  const double r = std::min(o.Width, o.Height) / 2, half = std::fabs(o.Width - o.Height) / 2;
  const double ux = wide ? 1 : 0, uy = wide ? 0 : 1, nx = -uy, ny = ux;
  const double c1x = o.Centre.x + half * ux, c1y = o.Centre.y + half * uy;
  const double c2x = o.Centre.x - half * ux, c2y = o.Centre.y - half * uy;
  pieces.push_back(HalfCircleArc(c1x, c1y, r, c1x - r * nx, c1y - r * ny));
  pieces.push_back(OutlineSegment(c1x + r * nx, c1y + r * ny, c2x + r * nx, c2y + r * ny));
  pieces.push_back(HalfCircleArc(c2x, c2y, r, c2x + r * nx, c2y + r * ny));
  pieces.push_back(OutlineSegment(c2x - r * nx, c2y - r * ny, c1x - r * nx, c1y - r * ny));
  return pieces;
}

// A rectangle or obround turned off the axes: an area of its outline in its place.
Gm2DEntity* PlaceAsArea(Gm2DDrawing& drawing, Gm2DEntity& e, const Placement& p,
                        const std::function<bool(std::size_t)>& room) {
  std::vector<std::unique_ptr<Gm2DEntity>> pieces = OutlinePieces(e);
  if (!room(pieces.size())) {
    e.Skip = -1;  // reading stops here; a shape in the wrong place is not kept
    return &e;
  }
  auto area = std::make_unique<Gm2DArea>();
  area->Skip = e.Skip, area->Aperture = e.Aperture, area->Solid = e.Solid, area->Polarity = e.Polarity;
  const int index = e.Index;
  Gm2DArea* owner = area.get();
  owner->Index = index;
  drawing.Entities->SetAt(index, std::move(area));  // the box or obround goes
  for (std::unique_ptr<Gm2DEntity>& piece : pieces) {
    piece->Aperture = owner->Aperture;
    piece->Parent = owner;
    if (piece->IsType(kGm2DArc)) PlaceArcPiece(static_cast<Gm2DArc&>(*piece), p);
    else {
      auto& s = static_cast<Gm2DSegment&>(*piece);
      s.Start = p.Apply(s.Start), s.End = p.Apply(s.End);
    }
    if (Gm2DEntity* added = drawing.Add(std::move(piece))) owner->AddBoundary(added);
  }
  return owner;
}

}  // namespace

Gm2DEntity* PlaceEntity(Gm2DDrawing& drawing, Gm2DEntity& e, const Placement& p,
                        const std::function<int(int)>& scaledAperture, const std::function<bool(std::size_t)>& room) {
  const double s = p.Scale();
  switch (e.GetType()) {
    case kGm2DSegment: {
      auto& g = static_cast<Gm2DSegment&>(e);
      g.Start = p.Apply(g.Start), g.End = p.Apply(g.End);
      break;
    }
    case kGm2DArc:
      PlaceArcPiece(static_cast<Gm2DArc&>(e), p);
      if (!e.Parent && e.Aperture > 0) e.Aperture = scaledAperture(e.Aperture);
      break;
    case kGm2DCircle: {
      auto& g = static_cast<Gm2DCircle&>(e);
      g.Centre = p.Apply(g.Centre);
      g.Radius *= s;
      break;
    }
    case kGm2DPolyline:
      for (Gm2DPoint& point : static_cast<Gm2DPolyline&>(e).Points) point = p.Apply(point);
      if (e.Aperture > 0) e.Aperture = scaledAperture(e.Aperture);
      break;
    case kGm2DArea:
      for (Gm2DEntity* piece : static_cast<Gm2DArea&>(e).Boundary)
        if (piece->IsType(kGm2DSegment) || piece->IsType(kGm2DArc) || piece->IsType(kGm2DCircle))
          PlaceEntity(drawing, *piece, p, scaledAperture, room);
      break;
    case kGm2DRectangle: {
      if (!p.KeepsAxes()) return PlaceAsArea(drawing, e, p, room);
      auto& g = static_cast<Gm2DRectangle&>(e);
      const Gm2DPoint u = p.Apply(g.Corner), v = p.Apply({g.Corner.x + g.Width, g.Corner.y + g.Height, 0, 0});
      g.Corner = {std::min(u.x, v.x), std::min(u.y, v.y), 0, 0};
      g.Width = std::fabs(v.x - u.x), g.Height = std::fabs(v.y - u.y);
      break;
    }
    case kGm2DOval: {
      auto& g = static_cast<Gm2DOval&>(e);
      if (!p.KeepsAxes() && g.Width != g.Height) return PlaceAsArea(drawing, e, p, room);
      g.Centre = p.Apply(g.Centre);
      if (p.SwapsAxes()) std::swap(g.Width, g.Height);
      g.Width *= s, g.Height *= s;
      break;
    }
    default: break;
  }
  return &e;
}
