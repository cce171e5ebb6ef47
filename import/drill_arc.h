#pragma once
// The arcs of a routed drill path (G02 clockwise, G03 counter-clockwise), given by
// their centre or by their radius, drawn with chords that keep the cut's area.
#include <vector>

struct DrillPathPoint {
  double x = 0, y = 0;  // metres
};

struct DrillArc {
  DrillPathPoint start, end;
  bool counterClockwise = false;
  bool byCentre = false;  // the centre is given; otherwise the radius
  DrillPathPoint centre;
  double radius = 0;
};

// The points of the arc after its start and before its end, appended to `out`: a
// radius gives the shorter of its two arcs, a centre whose arc ends where it starts a
// whole turn; no chord strays from the arc by more than a micrometre or 0.1 % of its
// radius. False (and nothing appended) when the radius is under half the chord or the
// arc has no size, so that no arc fits its ends.
bool AppendDrillArc(const DrillArc& arc, std::vector<DrillPathPoint>& out);
