#pragma once
// A via block: a rectangle of the board filled with a regular array of thermal vias,
// through the board or between two layers.
#include "model/part_obj.h"

// The most vias along one side of a block that a project may ask for.
inline constexpr int kMaxViasPerSide = 10000;

class CPartObj_Beer : public CPartObj {
 public:
  CPartObj_Beer();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  void CopyValues(const CPartObj& source) override;

  // The layer range: LayerPosS..LayerPosE, or every layer when either is negative.
  bool RangeHolds(int layer) const {
    return LayerPosS < 0 || LayerPosE < 0 || (LayerPosS <= layer && layer <= LayerPosE);
  }

  int isTHUorIVH = 0;  // 0 through-hole, 1 IVH
  int Filled = 0;
  int numBeerX = 1;
  int numBeerY = 1;
  double valR1 = 1.0;  // via diameter, mm
  double valR2 = 1.0;  // plating thickness
};
