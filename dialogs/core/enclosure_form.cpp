/*
 * Keeps the enclosure controls and the board settings in step, with a backup that Cancel can
 * return to. Edits go into the settings at once through ReadControls, so Preview estimates from
 * the real document, and what Apply adds is to move the backup forward. Fill runs the other way,
 * from settings to controls, and then renews the enable states and the estimate. Open has to come
 * first, since it takes the backup that Cancel and the state of the Apply button depend on.
 */
#include "dialogs/core/enclosure_form.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "dialogs/core/fill_guard.h"
#include "model/document.h"
#include "run/enclosure_estimate.h"

using namespace enclosure_ids;

namespace {

// The real fields in the order of the settings, with the member each one edits.
using RealMember = double EnclosureValues::*;
// Comparing, filling and reading all walk this table. A member without a row here would not be
// shown, and ReadControls would put its default into the settings.
const std::pair<int, RealMember> kRealFields[] = {
    {kSizeX, &EnclosureValues::sizeX},
    {kSizeY, &EnclosureValues::sizeY},
    {kSizeZ, &EnclosureValues::sizeZ},
    {kWallThickness, &EnclosureValues::wallThickness},
    {kWallConductivity, &EnclosureValues::wallConductivity},
    {kOffsetZ, &EnclosureValues::offsetZ},
    {kOffsetX, &EnclosureValues::offsetX},
    {kOffsetY, &EnclosureValues::offsetY},
    {kEmissivity, &EnclosureValues::emissivity},
    {kVentArea, &EnclosureValues::ventArea},
    {kVentVelocity, &EnclosureValues::ventVelocity},
    {kOtherHeat, &EnclosureValues::otherHeat},
};

// The field's number as the Apply rule compares it: the exact value while untouched,
// none when the text is not a number.
std::optional<double> ComparedNumber(const FormState& form, int id) {
  const auto& fields = form.Fields();
  const auto it = fields.find(id);
  if (it == fields.end()) return std::nullopt;
  // Comparing the shown digits would make mere rounding look like an edit. If a third is shown as
  // 0.333333, the untouched field still yields the exact third; only changed text is parsed.
  if (it->second.value && it->second.text == it->second.shownText) return it->second.value;
  return TryReadReal(it->second.text);
}

}  // namespace

bool EnclosureValues::operator==(const EnclosureValues& o) const {
  if (use != o.use) return false;
  // The comparison is exact, without a tolerance, and a NaN on either side makes the two unequal.
  for (const auto& field : kRealFields) {
    if (this->*field.second != o.*field.second) return false;
  }
  return true;
}

EnclosureValues EnclosureValuesOf(const BoardSettings& s) {
  EnclosureValues v;
  v.use = s.Case_Use;
  v.sizeX = s.Case_DX;
  v.sizeY = s.Case_DY;
  v.sizeZ = s.Case_DZ;
  v.wallThickness = s.Case_BD;
  v.wallConductivity = s.Case_HR;
  v.offsetZ = s.Case_OZ;
  v.offsetX = s.Case_OX;
  v.offsetY = s.Case_OY;
  v.emissivity = s.Case_RD;
  v.ventArea = s.Case_HA;
  v.ventVelocity = s.Case_VL;
  v.otherHeat = s.Case_OH;
  return v;
}

// Must cover the same members as EnclosureValuesOf, or Cancel would restore a setting from a
// default instead of the backup.
void ApplyEnclosureValues(BoardSettings& s, const EnclosureValues& v) {
  s.Case_Use = v.use;
  s.Case_DX = v.sizeX;
  s.Case_DY = v.sizeY;
  s.Case_DZ = v.sizeZ;
  s.Case_BD = v.wallThickness;
  s.Case_HR = v.wallConductivity;
  s.Case_OZ = v.offsetZ;
  s.Case_OX = v.offsetX;
  s.Case_OY = v.offsetY;
  s.Case_RD = v.emissivity;
  s.Case_HA = v.ventArea;
  s.Case_VL = v.ventVelocity;
  s.Case_OH = v.otherHeat;
}

void EnclosureForm::Open(Document& doc) {
  backup_ = EnclosureValuesOf(doc.Settings);
  Fill(doc);
}

void EnclosureForm::Fill(Document& doc) {
  {
    // While the guard holds, ReadControls returns at once, so a change event from a half-filled
    // form cannot reach the settings.
    FillGuard guard(filling_);
    const EnclosureValues v = EnclosureValuesOf(doc.Settings);
    form.SetChecked(kUse, v.use != 0);
    for (const auto& field : kRealFields) form.SetNumber(field.first, v.*field.second, NumberStyle::G);
  }
  OnChangeField();
  Estimate(doc);
}

void EnclosureForm::OnChangeField() {
  const bool use = form.Checked(kUse);
  bool differs = use != (backup_.use != 0);
  for (const auto& field : kRealFields) {
    const std::optional<double> value = ComparedNumber(form, field.first);
    // Text that is no number counts as a difference and so leaves Apply enabled.
    if (!value || *value != backup_.*field.second) differs = true;
  }
  form.Enable(kApply, differs);
  form.Enable(kOk, true);
  // The input area (fields 1001 to 1013, their labels and units) follows the check box.
  for (int id = kSizeX; id <= kOtherHeat; ++id) form.Enable(id, use);
  for (int id : {1124, 1126}) form.Enable(id, use);
  for (int id = 1128; id <= 1148; ++id) form.Enable(id, use);
  for (int id = 1704; id <= 1708; ++id) form.Enable(id, use);
}

void EnclosureForm::ReadControls(Document& doc) {
  if (filling_) return;
  EnclosureValues v;
  v.use = form.Checked(kUse) ? 1 : 0;
  for (const auto& field : kRealFields) v.*field.second = form.Real(field.first);
  // The settings change here even without Apply; backup_ stays as it was, which is what lets
  // Cancel undo a preview.
  ApplyEnclosureValues(doc.Settings, v);
  OnChangeField();
}

void EnclosureForm::Preview(Document& doc) {
  ReadControls(doc);
  Estimate(doc);
}

void EnclosureForm::Apply(Document& doc) {
  ReadControls(doc);
  // Taken after the controls are read, so that a later Cancel returns to the state applied here.
  backup_ = EnclosureValuesOf(doc.Settings);
  // Filled again so that a field that held no number shows the 0 the board took, and
  // Apply, now equal to the backup, becomes disabled.
  Fill(doc);
}

void EnclosureForm::Cancel(Document& doc) {
  // The settings go back first because Fill reads them.
  ApplyEnclosureValues(doc.Settings, backup_);
  Fill(doc);
}

void EnclosureForm::Estimate(Document& doc) { ShowEstimate(ComputeEnclosureTemperature(doc)); }

void EnclosureForm::ShowEstimate(const EnclosureEstimate& e) {
  form.SetNumber(kAreaX, e.Sx, NumberStyle::G);
  form.SetNumber(kAreaY, e.Sy, NumberStyle::G);
  form.SetNumber(kAreaZ, e.Sz, NumberStyle::G);
  form.SetNumber(kAreaTop, e.Stop, NumberStyle::G);
  form.SetNumber(kAreaBottom, e.Sbottom, NumberStyle::G);
  form.SetNumber(kAreaSide, e.Sside, NumberStyle::G);
  form.SetNumber(kHeat, e.heat, NumberStyle::G);
  form.SetNumber(kTotalHeat, e.heat, NumberStyle::G);
  form.SetNumber(kRise, e.rise, NumberStyle::G);
  form.SetNumber(kCheck, e.check, NumberStyle::G);
  form.SetNumber(kSteps, e.missedSteps, NumberStyle::D);
}
