#pragma once
// A component: an electronic part mounted on a layer, with its heat and thermal data.
#include "model/part_obj.h"

class CPartObj_Part : public CPartObj {
 public:
  CPartObj_Part();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  void CopyValues(const CPartObj& source) override;

  double ParameterCAP = 0;       // conductivity of the body, W/(m K)
  double ParameterHEAT = 0;      // heat dissipation, W
  double ParameterRADRAT = 0.9;  // emissivity
  double ParameterSTSNTK = 0;    // contact resistance to the board, K/W
  double ParameterLIMITT = 100;  // allowable temperature
  double ParameterHOSEI = 1;     // convection correction factor

  bool IsHeatSource() const { return ParameterUSEHEAT != 0; }
  // The heat the part gives the calculation, the reports and the library: its
  // dissipation while it is a heat source, none otherwise.
  double EffectiveHeat() const { return IsHeatSource() ? ParameterHEAT : 0; }
};

// A component whose heat source is on and gives some watts: its heat is lost with its
// last cell of the analysis grid.
inline bool GivesHeat(const CPartObj& object) {
  return object.HasTag(tags::kPart) && static_cast<const CPartObj_Part&>(object).EffectiveHeat() != 0;
}

// The watts an object gives the board: a component's heat with its source on, else 0.
inline double HeatGiven(const CPartObj& object) {
  return GivesHeat(object) ? static_cast<const CPartObj_Part&>(object).ParameterHEAT : 0.0;
}
