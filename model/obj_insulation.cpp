/*
 * Gives the insulating layer its tag, dark green colour and pick priority.
 */
#include "model/obj_insulation.h"

CPartObj_Zetuen::CPartObj_Zetuen() {
  TypeTag = tags::kInsulation;
  ColorR = 0;
  ColorG = 0.5;
  ColorB = 0;
  PickPriority = 0;
}
