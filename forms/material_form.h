#pragma once
// The material setting dialog without its window: the thermal conductivities of the
// wiring and of the insulation and the board's emissivity, edited on a copy that OK
// hands back.
#include <optional>

#include "forms/field_checks.h"
#include "forms/form_state.h"

struct BoardSettings;

namespace material_ids {
enum : int {
  kWiringConductivity = 1040,
  kInsulationConductivity = 1041,
  kEmissivity = 1123,
};
}  // namespace material_ids

struct MaterialValues {
  double wiringConductivity = 0;      // HAISEN_R, W/(m K)
  double insulationConductivity = 0;  // ZETUEN_R, W/(m K)
  double emissivity = 0;              // RadiationRate
};

MaterialValues MaterialValuesOf(const BoardSettings& s);
void ApplyMaterialValues(BoardSettings& s, const MaterialValues& values);

class MaterialForm {
 public:
  // Fills the three fields ("%g"; a value left as shown keeps all its digits).
  explicit MaterialForm(const MaterialValues& values);
  // The fields as typed (text without a number is 0).
  MaterialValues Values() const;
  // Before OK ends the dialog: the conductivities must be numbers above zero and the
  // emissivity a number of zero or more. The first field that fails, with its message.
  std::optional<FieldRefusal> CheckFields() const;

  FormState form;
};
