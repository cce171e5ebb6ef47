#pragma once
// A rectangular wiring area: a copper region of a layer with its own coverage ratio.
// Object 0 of every layer is its base wiring area.
#include "model/part_obj.h"

class CPartObj_HaisenBox : public CPartObj {
 public:
  CPartObj_HaisenBox();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  void CopyValues(const CPartObj& source) override;

  // True for the base wiring area of its layer (its first object).
  bool IsLayerBase() const;

  double valRate = 0;  // copper coverage ratio, percent
  int AreaNumber = 0;  // the number it got on its layer when it was drawn (not saved)
};
