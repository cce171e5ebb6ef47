#pragma once

// How the coordinates of a drill file were read.
struct DrillFormat {
  bool leadingZeros = false;   // kept leading zeros: the digits count integer places
  int headerDigits = -1;       // the digits its header's number format ("METRIC,000.000")
                               // gave, which take the place of the ones asked for; -1: none
  bool decimalPoints = false;  // coordinates written with a decimal point, which no
                               // number of decimals changes
};
