#pragma once
// The shapes the Gerber format defines, written as point-inside tests in millimetres:
// what the reader's output is compared with, pixel by pixel, written apart from the
// reader's own geometry.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/pi.h"

namespace gerber_oracle {

// Whether a point (millimetres) is copper.
using Inside = std::function<bool(double, double)>;

struct P {
  double x, y;
};

// ---- the shapes the format defines, as point-inside tests ------------------

inline Inside Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) < r; };
}
inline Inside Box(double cx, double cy, double w, double h) {
  return [=](double x, double y) { return std::fabs(x - cx) < w / 2 && std::fabs(y - cy) < h / 2; };
}
// An obround: the box with round ends along its longer side.
inline Inside Obround(double cx, double cy, double w, double h) {
  const double r = std::min(w, h) / 2, ex = w / 2 - r, ey = h / 2 - r;
  return [=](double x, double y) {
    const double dx = std::max(0.0, std::fabs(x - cx) - ex), dy = std::max(0.0, std::fabs(y - cy) - ey);
    return std::hypot(dx, dy) < r;
  };
}
inline Inside Or(Inside a, Inside b) {
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}
inline Inside Minus(Inside a, Inside b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}
// The shape turned by `degrees` about (ox, oy).
inline Inside Turned(Inside a, double degrees, double ox = 0, double oy = 0) {
  const double t = -degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
  return [=](double x, double y) {
    const double dx = x - ox, dy = y - oy;
    return a(ox + dx * c - dy * s, oy + dx * s + dy * c);
  };
}
// A point moved by the map before it is tested: the image of the shape under the
// map's inverse.
inline Inside Mapped(Inside a, std::function<P(double, double)> inverse) {
  return [=](double x, double y) {
    const P p = inverse(x, y);
    return a(p.x, p.y);
  };
}
// A shape given about the origin, mirrored (x, then y), turned by `degrees`
// counter-clockwise, scaled and moved to (x, y): each point of the plane is taken back
// through those steps in reverse order before it is tested.
inline Inside Placed(Inside a, bool mirrorX, bool mirrorY, double degrees, double scale, double x, double y) {
  const double t = -degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
  return [=](double px, double py) {
    const double ux = (px - x) / scale, uy = (py - y) / scale;
    const double rx = ux * c - uy * s, ry = ux * s + uy * c;
    return a(mirrorX ? -rx : rx, mirrorY ? -ry : ry);
  };
}
// A polygon by the even-odd rule.
inline Inside Polygon(std::vector<P> points) {
  return [=](double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
      if ((points[i].y > y) != (points[j].y > y) &&
          x < points[i].x + (y - points[i].y) * (points[j].x - points[i].x) / (points[j].y - points[i].y))
        in = !in;
    return in;
  };
}
// A regular polygon of n vertices on a circle of radius r, the first at `degrees`.
inline Inside Regular(double cx, double cy, double r, int n, double degrees) {
  const double apothem = r * std::cos(kPi / n);
  return [=](double x, double y) {
    for (int k = 0; k < n; ++k) {
      const double a = (degrees + (k + 0.5) * 360.0 / n) * kPi / 180;
      if ((x - cx) * std::cos(a) + (y - cy) * std::sin(a) > apothem) return false;
    }
    return true;
  };
}
// Whether (x, y) is on a round-ended stroke.
inline bool OnStroke(P a, P b, double w, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(x - a.x - t * dx, y - a.y - t * dy) < w / 2;
}
// A round-ended stroke.
inline Inside Stroke(P a, P b, double w) {
  return [=](double x, double y) { return OnStroke(a, b, w, x, y); };
}
// A round-ended stroke along an arc about (cx, cy) of radius r from angle a0 through
// the sweep (degrees, positive counter-clockwise).
inline Inside ArcStroke(double cx, double cy, double r, double a0, double sweep, double w) {
  return [=](double x, double y) {
    double t = std::atan2(y - cy, x - cx) * 180 / kPi - std::min(a0, a0 + sweep);
    t = std::fmod(std::fmod(t, 360) + 360, 360);
    if (t <= std::fabs(sweep)) return std::fabs(std::hypot(x - cx, y - cy) - r) < w / 2;
    const auto end = [&](double a) {
      return std::hypot(x - cx - r * std::cos(a * kPi / 180), y - cy - r * std::sin(a * kPi / 180)) < w / 2;
    };
    return end(a0) || end(a0 + sweep);
  };
}
// A convex shape (half-planes n.q <= h about its centre) carried from a to b: some t
// in [0, 1] puts the point inside the shape centred at a + t (b - a).
inline Inside Carried(std::vector<std::pair<P, double>> halfPlanes, P a, P b) {
  return [=](double x, double y) {
    double lo = 0, hi = 1;
    for (const auto& [n, h] : halfPlanes) {
      // n.(p - a) - t n.(b - a) <= h
      const double c = n.x * (x - a.x) + n.y * (y - a.y), d = n.x * (b.x - a.x) + n.y * (b.y - a.y);
      if (std::fabs(d) < 1e-15) {
        if (c > h) return false;
      } else if (d > 0) {
        lo = std::max(lo, (c - h) / d);
      } else {
        hi = std::min(hi, (c - h) / d);
      }
    }
    return lo < hi;
  };
}
inline std::vector<std::pair<P, double>> BoxPlanes(double w, double h) {
  return {{{1, 0}, w / 2}, {{-1, 0}, w / 2}, {{0, 1}, h / 2}, {{0, -1}, h / 2}};
}
inline std::vector<std::pair<P, double>> RegularPlanes(double r, int n, double degrees) {
  std::vector<std::pair<P, double>> planes;
  for (int k = 0; k < n; ++k) {
    const double a = (degrees + (k + 0.5) * 360.0 / n) * kPi / 180;
    planes.push_back({{std::cos(a), std::sin(a)}, r * std::cos(kPi / n)});
  }
  return planes;
}
// An obround w x h (w > h) carried from a to b: within h/2 of the parallelogram swept
// by its straight middle.
inline Inside CarriedObround(double w, double h, P a, P b) {
  const double e = (w - h) / 2, r = h / 2;
  return [=](double x, double y) {
    // Points a + s (e, 0) + t (b - a), s in [-1, 1], t in [0, 1].
    const P u{2 * e, 0}, v{b.x - a.x, b.y - a.y}, o{a.x - e, a.y};
    const double det = u.x * v.y - u.y * v.x;
    const double px = x - o.x, py = y - o.y;
    const double s = (px * v.y - py * v.x) / det, t = (u.x * py - u.y * px) / det;
    if (s >= 0 && s <= 1 && t >= 0 && t <= 1) return true;
    const P c[4] = {o, {o.x + u.x, o.y + u.y}, {o.x + u.x + v.x, o.y + u.y + v.y}, {o.x + v.x, o.y + v.y}};
    for (int k = 0; k < 4; ++k)
      if (OnStroke(c[k], c[(k + 1) % 4], 2 * r, x, y)) return true;
    return false;
  };
}
inline Inside Thermal(double cx, double cy, double outer, double inner, double gap, double degrees) {
  return Turned(
      [=](double x, double y) {
        const double r = std::hypot(x - cx, y - cy);
        return r < outer / 2 && r > inner / 2 && std::fabs(x - cx) > gap / 2 && std::fabs(y - cy) > gap / 2;
      },
      degrees);
}
inline Inside Nothing() {
  return [](double, double) { return false; };
}

}  // namespace gerber_oracle
