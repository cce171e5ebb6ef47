// Clear objects laid over dark ones in file order. A clear object erases every dark
// object made before it wherever they overlap, whichever region or flash made them;
// a dark object made after it darkens again. Objects are grouped so that each group
// can be laid out on its own: every clear object joins every earlier dark object
// whose box meets its box. A point's last covering object then lies in the same group
// as every dark object under it, so the union of what each group leaves, and of the
// dark objects no clear one meets, is the image the file defines.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>
#include <functional>

#include "import/rs274x.h"
#include "model/pi.h"

namespace {

struct Bounds {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  void Add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  void Grow(double d) { x0 -= d, y0 -= d, x1 += d, y1 += d; }
  bool Meets(const Bounds& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  bool Valid() const { return x0 <= x1 && y0 <= y1 && std::isfinite(x0) && std::isfinite(x1); }
};

bool IsLaidObject(const Gm2DEntity* e) {
  if (!e || e->Skip < 0 || e->Parent) return false;
  switch (e->GetType()) {
    case kGm2DCircle:
    case kGm2DRectangle:
    case kGm2DOval:
    case kGm2DPolyline:
    case kGm2DArc: return true;
    case kGm2DArea: return !static_cast<const Gm2DArea*>(e)->Boundary.empty();
    default: return false;
  }
}

// The stroke width of a draw made with a round aperture; negative when it has none.
double RoundStrokeWidth(const Gm2DDrawing& drawing, const Gm2DEntity& e) {
  const Gm2DAttribute* a = drawing.AttributeAt(e.Aperture);
  if (!a || a->Shape != kApertureCircle) return -1;
  return a->Params[0];
}

void AppendArcPoints(ShapeLoop& loop, double cx, double cy, double r, double a0, double sweep) {
  const int n = ChordsForArc(r, sweep);
  for (int k = 0; k <= n; ++k) {
    const double t = a0 + sweep * k / n;
    loop.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
}

ShapeLoop DiscLoop(double cx, double cy, double r) {
  ShapeLoop loop;
  AppendArcPoints(loop, cx, cy, r, 0, 2 * kPi);
  loop.pop_back();
  return loop;
}

// A round-ended stroke from a to b of radius r.
ShapeLoop StadiumLoop(ShapePoint a, ShapePoint b, double r) {
  if (a.x == b.x && a.y == b.y) return DiscLoop(a.x, a.y, r);
  const double t = std::atan2(b.y - a.y, b.x - a.x);
  ShapeLoop loop;
  AppendArcPoints(loop, b.x, b.y, r, t - kPi / 2, kPi);
  AppendArcPoints(loop, a.x, a.y, r, t + kPi / 2, kPi);
  return loop;
}

// The loops of an area's boundary, contour by contour.
std::vector<ShapeLoop> AreaContourLoops(const Gm2DArea& area) {
  std::vector<ShapeLoop> loops;
  int contour = -1;
  for (const Gm2DEntity* piece : area.Boundary) {
    if (loops.empty() || piece->Contour != contour) loops.emplace_back();
    contour = piece->Contour;
    ShapeLoop& loop = loops.back();
    switch (piece->GetType()) {
      case kGm2DSegment: {
        const auto& s = static_cast<const Gm2DSegment&>(*piece);
        loop.push_back({s.Start.x, s.Start.y});
        break;
      }
      case kGm2DArc: {
        const auto& a = static_cast<const Gm2DArc&>(*piece);
        AppendArcPoints(loop, a.Centre.x, a.Centre.y, a.Radius, a.StartAngle, a.EndAngle - a.StartAngle);
        loop.pop_back();
        break;
      }
      case kGm2DCircle: {
        const auto& c = static_cast<const Gm2DCircle&>(*piece);
        const ShapeLoop d = DiscLoop(c.Centre.x, c.Centre.y, std::fabs(c.Radius));
        loop.insert(loop.end(), d.begin(), d.end());
        break;
      }
      default: break;
    }
  }
  return loops;
}

// The shapes one object lays down, all with its polarity.
std::vector<ShapeLayer> ObjectLayers(const Gm2DDrawing& drawing, const Gm2DEntity& e, const RegionRule& evenOdd) {
  ShapeLayer layer;
  layer.exposure = e.Polarity > 0 ? ShapeLayer::kDark : ShapeLayer::kClear;
  std::vector<ShapeLayer> layers;
  switch (e.GetType()) {
    case kGm2DCircle: {
      const auto& c = static_cast<const Gm2DCircle&>(e);
      if (c.Radius > 0) layer.loops.push_back(DiscLoop(c.Centre.x, c.Centre.y, c.Radius));
      break;
    }
    case kGm2DRectangle: {
      const auto& r = static_cast<const Gm2DRectangle&>(e);
      const double x = r.Corner.x, y = r.Corner.y;
      if (r.Width > 0 && r.Height > 0)
        layer.loops.push_back({{x, y}, {x + r.Width, y}, {x + r.Width, y + r.Height}, {x, y + r.Height}});
      break;
    }
    case kGm2DOval: {
      const auto& o = static_cast<const Gm2DOval&>(e);
      const double r = std::min(o.Width, o.Height) / 2, ex = o.Width / 2 - r, ey = o.Height / 2 - r;
      if (r > 0)
        layer.loops.push_back(StadiumLoop({o.Centre.x - ex, o.Centre.y - ey}, {o.Centre.x + ex, o.Centre.y + ey}, r));
      break;
    }
    case kGm2DPolyline: {
      // One layer per stroke: strokes of one object add up.
      const auto& p = static_cast<const Gm2DPolyline&>(e);
      const double w = RoundStrokeWidth(drawing, e);
      for (std::size_t k = 0; w > 0 && k < p.Points.size(); ++k) {
        const Gm2DPoint& a = p.Points[k];
        const Gm2DPoint& b = p.Points[std::min(k + 1, p.Points.size() - 1)];
        if (k + 1 == p.Points.size() && p.Points.size() > 1) break;
        layer.loops = {StadiumLoop({a.x, a.y}, {b.x, b.y}, w / 2)};
        layers.push_back(layer);
      }
      layer.loops.clear();
      break;
    }
    case kGm2DArc: {
      const auto& a = static_cast<const Gm2DArc&>(e);
      const double w = RoundStrokeWidth(drawing, e), sweep = a.EndAngle - a.StartAngle;
      if (!(w > 0)) break;
      // The band along the arc, then the round ends.
      ShapeLoop band;
      AppendArcPoints(band, a.Centre.x, a.Centre.y, a.Radius + w / 2, a.StartAngle, sweep);
      ShapeLoop inner;
      AppendArcPoints(inner, a.Centre.x, a.Centre.y, std::max(0.0, a.Radius - w / 2), a.StartAngle, sweep);
      if (std::fabs(sweep) >= 2 * kPi - 1e-9) {
        layer.loops = {band, inner};  // a ring, by the even-odd rule
        break;
      }
      band.insert(band.end(), inner.rbegin(), inner.rend());
      layer.loops.push_back(band);
      layers.push_back(layer);
      layer.loops = {DiscLoop(a.Start.x, a.Start.y, w / 2)};
      layers.push_back(layer);
      layer.loops = {DiscLoop(a.End.x, a.End.y, w / 2)};
      break;
    }
    case kGm2DArea: {
      const auto& area = static_cast<const Gm2DArea&>(e);
      layer.loops = AreaContourLoops(area);
      // A region's contour is filled by its winding (so that cut-ins leave their hole),
      // or by the even-odd rule where that keeps the holes its cut-ins join; a flashed
      // shape's further loops are its holes.
      layer.nonzero = area.Aperture == 36 && !(evenOdd && evenOdd(area));
      break;
    }
    default: break;
  }
  if (!layer.loops.empty()) layers.push_back(std::move(layer));
  return layers;
}

struct ObjectGroups {
  std::vector<int> parent;
  explicit ObjectGroups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  }
  void Join(int a, int b) {
    a = Find(a), b = Find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

// The boxes of the dark objects on a grid of cells, to find the dark objects a clear
// one meets without comparing every pair.
class BoxGrid {
 public:
  BoxGrid(const Bounds& all, std::size_t objects) : all_(all) {
    const double w = std::max(all.x1 - all.x0, 1e-9), h = std::max(all.y1 - all.y0, 1e-9);
    const double side = std::max(1.0, std::sqrt(static_cast<double>(objects)));
    cell_ = std::max(w, h) / std::min(side, 1024.0);
  }
  template <typename F>
  void ForCells(const Bounds& b, F f) const {
    const long long i0 = Cell(b.x0, all_.x0), i1 = Cell(b.x1, all_.x0);
    const long long j0 = Cell(b.y0, all_.y0), j1 = Cell(b.y1, all_.y0);
    for (long long i = i0; i <= i1; ++i)
      for (long long j = j0; j <= j1; ++j) f(i * 4096 + j);
  }
  void Insert(const Bounds& b, int id) {
    ForCells(b, [&](long long key) { cells_[key].push_back(id); });
  }
  const std::vector<int>* At(long long key) const {
    const auto found = cells_.find(key);
    return found == cells_.end() ? nullptr : &found->second;
  }

 private:
  long long Cell(double v, double origin) const {
    return std::clamp(static_cast<long long>(std::floor((v - origin) / cell_)), 0LL, 2047LL);
  }
  Bounds all_;
  double cell_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

// A new dark area of the piece: its outline, then its holes as further contours.
void AddPieceArea(Gm2DDrawing& drawing, const ShapePiece& piece) {
  auto made = std::make_unique<Gm2DArea>();
  made->Solid = 1;
  Gm2DArea* area = drawing.Add(std::move(made));
  if (!area) return;
  for (std::size_t c = 0; c <= piece.holes.size(); ++c) {
    const ShapeLoop& loop = c == 0 ? piece.outline : piece.holes[c - 1];
    for (std::size_t i = 0; i < loop.size(); ++i) {
      auto s = std::make_unique<Gm2DSegment>();
      s->Start = {loop[i].x, loop[i].y, 0, 0};
      s->End = {loop[(i + 1) % loop.size()].x, loop[(i + 1) % loop.size()].y, 0, 0};
      s->Contour = static_cast<int>(c);
      s->Parent = area;
      if (Gm2DSegment* added = drawing.Add(std::move(s))) area->AddBoundary(added);
    }
  }
}

void LeaveOutObject(Gm2DEntity& e) {
  e.Skip = -1;
  if (e.IsType(kGm2DArea))
    for (Gm2DEntity* piece : static_cast<Gm2DArea&>(e).Boundary) piece->Skip = -1;
}

}  // namespace

// The box an object covers: its points, widened by half the stroke of a draw.
Bounds ObjectBounds(const Gm2DDrawing& drawing, const Gm2DEntity& e) {
  Bounds box;
  if (e.IsType(kGm2DArc)) {
    const auto& a = static_cast<const Gm2DArc&>(e);
    box.Add(a.Centre.x, a.Centre.y);
    box.Grow(std::fabs(a.Radius) + std::max(0.0, RoundStrokeWidth(drawing, e)) / 2);
    return box;
  }
  Gm2DPoint lo{HUGE_VAL, HUGE_VAL, 0, 0}, hi{-HUGE_VAL, -HUGE_VAL, 0, 0};
  e.ExpandBounds(lo, hi);
  box.Add(lo.x, lo.y);
  box.Add(hi.x, hi.y);
  if (e.IsType(kGm2DPolyline)) box.Grow(std::max(0.0, RoundStrokeWidth(drawing, e)) / 2);
  return box;
}

ClearLayering LayClearObjects(Gm2DDrawing& drawing, ShapeWork& work, const std::function<bool(std::size_t)>& room,
                              const RegionRule& evenOdd) {
  ClearLayering result;
  const int count = drawing.GetEntityCount();
  bool anyClear = false;
  for (int i = 1; i <= count && !anyClear; ++i)
    anyClear = IsLaidObject(drawing.EntityAt(i)) && drawing.EntityAt(i)->Polarity <= 0;
  if (!anyClear) return result;
  // The objects in file order with their boxes.
  std::vector<Gm2DEntity*> objects;
  std::vector<Bounds> boxes;
  Bounds all;
  for (int i = 1; i <= count; ++i) {
    Gm2DEntity* e = drawing.EntityAt(i);
    if (!IsLaidObject(e)) continue;
    const Bounds box = ObjectBounds(drawing, *e);
    if (!box.Valid()) continue;
    objects.push_back(e);
    boxes.push_back(box);
    all.Add(box.x0, box.y0);
    all.Add(box.x1, box.y1);
  }
  // Each clear object joins the dark objects before it that its box meets.
  ObjectGroups groups(objects.size());
  BoxGrid grid(all, objects.size());
  std::vector<int> seen(objects.size(), -1);
  std::vector<bool> joined(objects.size(), false);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const int id = static_cast<int>(k);
    if (objects[k]->Polarity > 0) {
      grid.Insert(boxes[k], id);
      continue;
    }
    grid.ForCells(boxes[k], [&](long long key) {
      const std::vector<int>* cell = grid.At(key);
      if (!cell) return;
      for (const int d : *cell) {
        if (seen[d] == id || !boxes[d].Meets(boxes[k])) continue;
        seen[d] = id;
        groups.Join(id, d);
        joined[k] = joined[d] = true;
      }
    });
    // A clear object over nothing dark erases nothing.
    if (!joined[k]) LeaveOutObject(*objects[k]);
  }
  // Each group laid out in file order and replaced by the copper it leaves.
  std::unordered_map<int, std::vector<int>> members;
  for (std::size_t k = 0; k < objects.size(); ++k)
    if (joined[k]) members[groups.Find(static_cast<int>(k))].push_back(static_cast<int>(k));
  std::vector<int> roots;
  for (const auto& [root, list] : members) roots.push_back(root);
  std::sort(roots.begin(), roots.end());
  // The copper pieces of the objects laid one after the other, when the work and the
  // room for entities allow; false, and nothing made, otherwise.
  const auto lay = [&](const std::vector<int>& ids, std::vector<ShapePiece>& pieces) {
    std::vector<ShapeLayer> layers;
    for (const int k : ids)
      for (ShapeLayer& layer : ObjectLayers(drawing, *objects[k], evenOdd)) layers.push_back(std::move(layer));
    bool complete = true;
    pieces = CombineLayers(layers, &complete, &work);
    std::size_t points = 0;
    for (const ShapePiece& piece : pieces) {
      points += piece.outline.size() + 1;
      for (const ShapeLoop& hole : piece.holes) points += hole.size();
    }
    return complete && room(points);
  };
  for (const int root : roots) {
    const std::vector<int>& list = members[root];
    std::vector<ShapePiece> pieces;
    if (lay(list, pieces)) {
      ++result.groups;
      for (const int k : list) LeaveOutObject(*objects[k]);
      for (const ShapePiece& piece : pieces) AddPieceArea(drawing, piece);
      continue;
    }
    // Too entangled to lay out together: the image is also the union of what each dark
    // object keeps of itself under the clear objects after it, each worked out alone (two
    // large pours need not be combined with each other to take the pads off both).
    std::vector<bool> failed(objects.size(), false);
    for (std::size_t at = 0; at < list.size(); ++at) {
      const int dark = list[at];
      if (objects[dark]->Polarity <= 0) continue;
      std::vector<int> ids{dark};
      for (std::size_t later = at + 1; later < list.size(); ++later)
        if (objects[list[later]]->Polarity <= 0 && boxes[list[later]].Meets(boxes[dark])) ids.push_back(list[later]);
      if (ids.size() == 1) continue;
      if (!lay(ids, pieces)) {
        for (const int k : ids) failed[k] = true;
        continue;
      }
      LeaveOutObject(*objects[dark]);
      for (const ShapePiece& piece : pieces) AddPieceArea(drawing, piece);
    }
    bool any = false;
    for (const int k : list) {
      if (objects[k]->Polarity > 0) continue;
      if (!failed[k]) {
        LeaveOutObject(*objects[k]);
      } else {
        any = true;
        result.clearLeft.push_back(objects[k]);
      }
    }
    if (any) ++result.leftAsTheyWere;
    else ++result.groups;
  }
  return result;
}
