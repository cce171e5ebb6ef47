#pragma once
// Objects placed by a turn, a mirror and a scale about an origin and then moved: how a
// flash takes the aperture transformation in force (LM, LR, LS), and how the objects
// of a block aperture are laid down where the block is flashed.
#include <cstddef>
#include <functional>

#include "import/gm2d_drawing.h"

// What LM, LR and LS set: the mirror, then the turn (degrees counter-clockwise), then
// the scale, all about the aperture's origin.
struct ApertureTransform {
  bool mirrorX = false, mirrorY = false;
  double degrees = 0, scale = 1;
  bool Identity() const { return !mirrorX && !mirrorY && degrees == 0 && scale == 1; }
};

// A map of the plane that keeps shapes (a turn, a mirror and a uniform scale) followed
// by a move: p becomes (a x + b y + dx, c x + d y + dy).
struct Placement {
  double a = 1, b = 0, c = 0, d = 1, dx = 0, dy = 0;

  // The transformation about the origin, then the move to (x, y). Whole quarter turns
  // are exact, so that rectangles stay rectangles.
  static Placement Of(const ApertureTransform& t, double x = 0, double y = 0);
  // This placement followed by `outer`.
  Placement Then(const Placement& outer) const;
  Gm2DPoint Apply(const Gm2DPoint& p) const { return {a * p.x + b * p.y + dx, c * p.x + d * p.y + dy, p.z, p.w}; }
  // The factor lengths are multiplied by.
  double Scale() const;
  bool Mirrors() const { return a * d - b * c < 0; }
  // Whether the axes go onto the axes (a box stays a box), and whether they swap.
  bool KeepsAxes() const { return (b == 0 && c == 0) || (a == 0 && d == 0); }
  bool SwapsAxes() const { return a == 0 && d == 0; }
};

// Places an object of the drawing (with the pieces of its boundary): its points moved
// by the placement, its lengths scaled, its arcs turned the other way round by a
// mirror. A draw takes the aperture `scaledAperture` gives for its own (a round one
// as much wider as the scale says). A rectangle or obround whose sides no longer run
// along the axes becomes an area at the same place in the drawing, made only when
// `room` allows its pieces. Returns the object now standing there (null when none).
Gm2DEntity* PlaceEntity(Gm2DDrawing& drawing, Gm2DEntity& e, const Placement& p,
                        const std::function<int(int)>& scaledAperture, const std::function<bool(std::size_t)>& room);
