#pragma once
// The sign of the orientation of three points, exact for any finite coordinates.
//
// Geometry that decides by a sign (which side of an edge a point lies on, whether a
// corner turns left or right, whether three points are collinear) must not be
// misled by rounding: a vertex one rounding step off a straight edge is either on it
// or not, and two tests of the same three points must agree. The determinant is
// worked out in double precision first; only when it is too close to zero for that to
// be trusted is it summed again exactly, from error-free products and sums.

// +1 when a, b, c turn counter-clockwise (c lies left of the directed line a -> b),
// -1 when they turn clockwise, 0 when the three points are exactly collinear. Not a
// number anywhere gives 0.
int Orientation(double ax, double ay, double bx, double by, double cx, double cy);
