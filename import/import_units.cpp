/*
 * Converts between length units through one constant table of metres per unit, searched by name or
 * by code, and adds a heapsort and a message filler. Nothing is kept between calls, so their order
 * is free.
 */
#include "import/import_units.h"

#include <strings.h>

#include <string>
#include <utility>

namespace {

struct UnitEntry {
  int code;
  const char* name;  // null: no name
  double metres;
};

// Compared in this order by UnitCodeFromName.
constexpr UnitEntry kUnits[] = {
    {kUnitThousandKilometre, "lm", 1000000.0},
    {kUnitKilometre, "km", 1000.0},
    {kUnitCentimetre, "cm", 0.01},
    {kUnitMillimetre, "mm", 0.001},
    {kUnitMicrometre, "um", 0.000001},
    {kUnitInch, "in", 0.0254},
    {kUnitFoot, "ft", 0.3048},
    {kUnitYard, "yd", 0.9144},
    {kUnitMile, "mi", 1609.344},
    {kUnitMix, "mix", 0.0254},
    {kUnitThousandFeet, "1000ft", 304.8},
    {kUnitMetre, nullptr, 1.0},
    {kUnitAngstrom, nullptr, 0.0000000001},
};

const UnitEntry* FindUnit(int code) {
  for (const UnitEntry& u : kUnits)
    if (u.code == code) return &u;
  return nullptr;
}

// Restores the max-heap in v[0, end), provided that only `root` may be smaller than its children.
void SiftDown(double* v, int root, int end) {
  for (;;) {
    int child = 2 * root + 1;
    if (child >= end) return;
    if (child + 1 < end && v[child + 1] > v[child]) ++child;
    if (v[child] < v[root]) return;
    std::swap(v[child], v[root]);
    root = child;
  }
}

}  // namespace

int UnitCodeFromName(std::string_view name) {
  // The copy supplies the terminating null that strcasecmp needs and a string_view may lack.
  const std::string text(name);
  for (const UnitEntry& u : kUnits)
    if (u.name && strcasecmp(text.c_str(), u.name) == 0) return u.code;
  return kUnitMetre;
}

double UnitFactor(int from, int to) {
  const UnitEntry* a = FindUnit(from);
  const UnitEntry* b = FindUnit(to);
  if (from == to || !a || !b) return 1.0;
  // Goes through metres: inch to millimetre is 0.0254 / 0.001 = 25.4.
  return a->metres / b->metres;
}

void HeapSortDoubles(double* values, int n) {
  if (n < 2) return;
  // Starts at the last node with a child: for n = 5 that is index 1, with children 3 and 4.
  for (int i = n / 2 - 1; i >= 0; --i) SiftDown(values, i, n);
  for (int end = n - 1; end > 0; --end) {
    // The largest remaining value moves behind the shrinking heap.
    std::swap(values[0], values[end]);
    SiftDown(values, 0, end);
  }
}

std::string WithArgument(std::string_view format, std::string_view argument) {
  std::string text(format);
  // The inserted argument is not searched again, so a "%s" inside it stays.
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, argument);
  return text;
}
