/*
 * Copies a board's ambient, cooling and orientation settings into an editable set of values, keeps
 * that set in step with the form's controls, and writes it back to the document. One table of
 * radio pairs drives loading, filling, reading and storing, so the four agree. The constructor
 * fills the controls and then sets the enable states; each later change is read back and the
 * states are worked out again. Applying the values checks nothing, so CheckFields has to be asked
 * first.
 */
#include "forms/environment_form.h"

#include "forms/field_checks.h"
#include "forms/fill_guard.h"
#include "forms/form_text.h"
#include "model/document.h"
#include "run/enclosure_estimate.h"

using namespace environment_ids;

namespace {

// A radio pair, the member it sets (the first radio for 0, the second for 1) and the
// board setting that member stands for.
struct RadioPair {
  int first, second;
  int EnvironmentValues::*member;
  int BoardSettings::*setting;
};
const RadioPair kPairs[] = {
    {kNatural, kForced, &EnvironmentValues::coolingType, &BoardSettings::CoolingType},
    {kFlowX, kFlowY, &EnvironmentValues::flowDirection, &BoardSettings::DirectionType4},
    {kHorizontal, kVertical, &EnvironmentValues::position, &BoardSettings::PositionType},
    {kL1Top, kL1Bottom, &EnvironmentValues::l1Side, &BoardSettings::DirectionType1},
    {kHeightX, kHeightY, &EnvironmentValues::heightAxis, &BoardSettings::DirectionType2},
    {kUpPositive, kUpNegative, &EnvironmentValues::upward, &BoardSettings::DirectionType3},
};

}  // namespace

EnvironmentValues EnvironmentValuesOf(const BoardSettings& s) {
  EnvironmentValues v;
  v.ambient = s.AtmsTemp;
  v.windVelocity = s.CoolingTemp;
  for (const RadioPair& pair : kPairs) v.*pair.member = s.*pair.setting;
  return v;
}

void ApplyEnvironmentValues(Document& doc, const EnvironmentValues& v) {
  BoardSettings& s = doc.Settings;
  s.AtmsTemp = v.ambient;
  s.CoolingTemp = v.windVelocity;
  for (const RadioPair& pair : kPairs) s.*pair.setting = v.*pair.member;
  // The settings are stored before the estimate runs, so that whatever it reads from the document
  // is already new.
  s.isAtmsSet = 1;
  ComputeEnclosureTemperature(doc);
}

EnvironmentForm::EnvironmentForm(const EnvironmentValues& values) : values_(values) {
  {
    // Without the guard, a change handler called during the fill would read radios not yet written
    // back into values_.
    FillGuard guard(filling_);
    form.SetNumber(kAmbient, values.ambient, NumberStyle::G16);
    form.SetNumber(kWindVelocity, values.windVelocity, NumberStyle::G16);
    for (const RadioPair& pair : kPairs) {
      // A stored value other than 0 or 1 leaves both radios unchecked, and OnControlChanged then
      // keeps that value as it is.
      form.SetChecked(pair.first, values.*pair.member == 0);
      form.SetChecked(pair.second, values.*pair.member == 1);
    }
  }
  UpdateEnableState();
}

void EnvironmentForm::OnControlChanged() {
  if (filling_) return;
  values_.ambient = form.Real(kAmbient);
  values_.windVelocity = form.Real(kWindVelocity);
  for (const RadioPair& pair : kPairs) {
    if (form.Checked(pair.first)) values_.*pair.member = 0;
    if (form.Checked(pair.second)) values_.*pair.member = 1;
  }
  UpdateEnableState();
}

std::optional<FieldRefusal> EnvironmentForm::CheckFields() const {
  if (auto refused = CheckField(form, TableField(kAmbient, BoardValueRows(), &BoardSettings::AtmsTemp))) return refused;
  // Under natural cooling the wind velocity field is disabled, so its text must not hold up OK.
  if (!form.Checked(kForced)) return std::nullopt;
  return CheckField(form, TableField(kWindVelocity, BoardValueRows(), &BoardSettings::CoolingTemp));
}

void EnvironmentForm::UpdateEnableState() {
  for (int id : {kAmbient, kNatural, kForced}) form.Enable(id, true);
  const bool forced = form.Checked(kForced);
  for (int id : {kWindVelocity, kWindLabel, kWindUnit, kFlowX, kFlowY, kFlowLabel}) form.Enable(id, forced);
  // Anything but a checked forced radio counts as natural. With neither orientation checked, both
  // groups of side controls stay disabled.
  const bool natural = !forced;
  form.Enable(kHorizontal, natural);
  form.Enable(kVertical, natural);
  const bool horizontal = natural && form.Checked(kHorizontal);
  for (int id : {kL1Top, kL1Bottom, kL1SideLabel}) form.Enable(id, horizontal);
  const bool vertical = natural && form.Checked(kVertical);
  for (int id : {kHeightX, kHeightY, kUpPositive, kUpNegative, kVerticalLabel}) form.Enable(id, vertical);
}
