#pragma once
// The insulating layer below a layer's wiring; shown only with results, never picked.
#include "model/part_obj.h"

class CPartObj_Zetuen : public CPartObj {
 public:
  CPartObj_Zetuen();
  bool Pick(double, double, const PickContext&) const override { return false; }
};
