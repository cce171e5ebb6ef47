#pragma once
// Small routines the import shares: the unit table, an in-place sort of reals and
// the readers' messages with a file name in them.
#include <string>
#include <string_view>

// Unit codes of the table.
enum UnitCode : int {
  kUnitMillimetre = 1,
  kUnitCentimetre = 2,
  kUnitMetre = 3,
  kUnitMicrometre = 4,
  kUnitKilometre = 5,
  kUnitThousandKilometre = 6,
  kUnitInch = 10,
  kUnitFoot = 11,
  kUnitThousandFeet = 12,
  kUnitYard = 13,
  kUnitMile = 14,
  kUnitMix = 15,
  kUnitAngstrom = 16,
};

// The code of a unit name, compared without regard to case; any other name, the
// empty name and "m" give metre.
int UnitCodeFromName(std::string_view name);
// The factor by which a length in unit `from` is multiplied to give it in unit
// `to`; 1 when the codes are equal or either is not in the table.
double UnitFactor(int from, int to);

// Sorts n reals ascending in place (heapsort).
void HeapSortDoubles(double* values, int n);

// The format with the argument in place of its first "%s" when it holds one, else the
// format as it stands.
std::string WithArgument(std::string_view format, std::string_view argument);
