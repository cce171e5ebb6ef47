/*
 * Carries three material values from the board settings to the dialog's fields and back. The form
 * holds its own copy, so the settings change only through ApplyMaterialValues, and CheckFields
 * should pass before Values is used, since unreadable text reads as 0.
 */
#include "forms/material_form.h"

#include "forms/field_checks.h"
#include "model/board_settings.h"

using namespace material_ids;

// The initialiser follows the member order of MaterialValues; all three are doubles, so a swap
// would still compile.
MaterialValues MaterialValuesOf(const BoardSettings& s) { return {s.HAISEN_R, s.ZETUEN_R, s.RadiationRate}; }

void ApplyMaterialValues(BoardSettings& s, const MaterialValues& values) {
  s.HAISEN_R = values.wiringConductivity;
  s.ZETUEN_R = values.insulationConductivity;
  s.RadiationRate = values.emissivity;
}

MaterialForm::MaterialForm(const MaterialValues& values) {
  form.SetNumber(kWiringConductivity, values.wiringConductivity, NumberStyle::G);
  form.SetNumber(kInsulationConductivity, values.insulationConductivity, NumberStyle::G);
  form.SetNumber(kEmissivity, values.emissivity, NumberStyle::G);
}

MaterialValues MaterialForm::Values() const {
  return {form.Real(kWiringConductivity), form.Real(kInsulationConductivity), form.Real(kEmissivity)};
}

std::optional<FieldRefusal> MaterialForm::CheckFields() const {
  // The order decides which field is reported when several fail.
  static const std::vector<TypedField> kFields = {
      TableField(kWiringConductivity, BoardValueRows(), &BoardSettings::HAISEN_R),
      TableField(kInsulationConductivity, BoardValueRows(), &BoardSettings::ZETUEN_R),
      TableField(kEmissivity, BoardValueRows(), &BoardSettings::RadiationRate),
  };
  return FirstRefused(form, kFields);
}
