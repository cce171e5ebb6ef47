#pragma once
// How the result display looks: the colour scale and the part labels, set by the
// display settings page and the environment file; not saved with a project.
#include "model/color_scale.h"

struct DisplayOptions {
  int ColorScaleMode = kScaleStandard;  // 1 "$STANDARD", 2 "$THERMO"
  int ShowPartTemp = 1;                 // "$TMPCNTR": a temperature or margin line on each part
  int PartTempMode = 1;                 // 1 "$TEMP" temperature, 2 "$TMPMRGN" margin to the limit
  int PartTempKind = 1;                 // 1 "$MAXTT" maximum, 2 "$TTOP" top, 3 "$BBTM" bottom
  int ShowPartHeat = 0;                 // "$HEATVAL2": a heat line on each part
  int DigitTemp = 1;                    // DIGIT_TEMP: decimals of temperatures
  int DigitHeat = 2;                    // DIGIT_HEAT: decimals of heat values
  int TemperatureErrorMode2 = 1;        // TEMPERATURE_ERROR_MODE2: "-" for parts in error
};
