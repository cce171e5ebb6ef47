#include "import/drill_arc.h"

#include <algorithm>
#include <cmath>

#include "import/gerber_shape.h"
#include "model/pi.h"

namespace {

// A radius short of half the chord by no more than rounding is half the chord.
constexpr double kRadiusRounding = 1e-9;

}  // namespace

bool AppendDrillArc(const DrillArc& arc, std::vector<DrillPathPoint>& out) {
  const DrillPathPoint& s = arc.start;
  const DrillPathPoint& e = arc.end;
  double cx = arc.centre.x, cy = arc.centre.y;
  if (!arc.byCentre) {
    const double r = std::fabs(arc.radius);
    const double chord = std::hypot(e.x - s.x, e.y - s.y);
    if (!(chord > 0) || !(r >= chord / 2 * (1 - kRadiusRounding))) return false;
    const double rise = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    const double ux = (e.x - s.x) / chord, uy = (e.y - s.y) / chord;
    // The centre of the shorter arc lies left of the chord for a counter-clockwise arc.
    const double side = arc.counterClockwise ? 1 : -1;
    cx = (s.x + e.x) / 2 - uy * rise * side;
    cy = (s.y + e.y) / 2 + ux * rise * side;
  }
  const double r = std::hypot(s.x - cx, s.y - cy);
  if (!(r > 0) || !std::isfinite(r)) return false;
  const double a0 = std::atan2(s.y - cy, s.x - cx);
  double sweep = std::atan2(e.y - cy, e.x - cx) - a0;
  // Ends that meet make a whole turn.
  if (arc.counterClockwise) {
    if (sweep <= 1e-12) sweep += 2 * kPi;
  } else if (sweep >= -1e-12) {
    sweep -= 2 * kPi;
  }
  const int chords = ChordsForArc(r, sweep);
  for (int k = 1; k < chords; ++k) {
    const double a = a0 + sweep * k / chords;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return true;
}
