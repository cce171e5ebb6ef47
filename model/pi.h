#pragma once
// π to the precision of a double.
inline constexpr double kPi = 3.14159265358979323846;
