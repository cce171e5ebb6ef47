#pragma once
// π to the precision of a double, for the geometry the tests compute themselves.
inline constexpr double kPi = 3.14159265358979323846;
