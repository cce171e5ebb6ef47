#pragma once
// What a calculation refuses before the solver is given it: temperatures a project file
// may hold but no calculation can take.
#include <string>

class Document;

// Temperatures in degrees Celsius a calculation can take: above absolute zero and below
// 1e19, a decade clear of 1e20, its mark for "no result" (a little above 1e104 the
// board's radiation coefficient overflows and the solver stops on it).
inline constexpr double kLowestTemperature = -273.15;
inline constexpr double kHighestTemperature = 1e19;
inline bool CalculableTemperature(double celsius) {
  return celsius > kLowestTemperature && celsius < kHighestTemperature;
}

// Why the ambient temperature, the ambient plus the expected temperature rise, or the
// inlet temperature a plate-fin heat sink is given, cannot be calculated, with where to
// correct it; empty when every one can.
std::string UncalculableTemperature(const Document& doc);
