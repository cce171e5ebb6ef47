#include "forms/enclosure_form.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>

#include "forms/fill_guard.h"
#include "model/document.h"
#include "model/number_format.h"
#include "run/board_consistency.h"
#include "run/enclosure_estimate.h"

using namespace enclosure_ids;

namespace {

// The real fields in the order of the settings, with the member each one edits and the
// board setting it stands for.
struct RealField {
  int id;
  double EnclosureValues::*value;
  double BoardSettings::*setting;
};
const RealField kRealFields[] = {
    {kSizeX, &EnclosureValues::sizeX, &BoardSettings::Case_DX},
    {kSizeY, &EnclosureValues::sizeY, &BoardSettings::Case_DY},
    {kSizeZ, &EnclosureValues::sizeZ, &BoardSettings::Case_DZ},
    {kWallThickness, &EnclosureValues::wallThickness, &BoardSettings::Case_BD},
    {kWallConductivity, &EnclosureValues::wallConductivity, &BoardSettings::Case_HR},
    {kOffsetZ, &EnclosureValues::offsetZ, &BoardSettings::Case_OZ},
    {kOffsetX, &EnclosureValues::offsetX, &BoardSettings::Case_OX},
    {kOffsetY, &EnclosureValues::offsetY, &BoardSettings::Case_OY},
    {kEmissivity, &EnclosureValues::emissivity, &BoardSettings::Case_RD},
    {kVentArea, &EnclosureValues::ventArea, &BoardSettings::Case_HA},
    {kVentVelocity, &EnclosureValues::ventVelocity, &BoardSettings::Case_VL},
    {kOtherHeat, &EnclosureValues::otherHeat, &BoardSettings::Case_OH},
};

const std::vector<TypedField> kSizeFields = {
    TableField(kSizeX, BoardValueRows(), &BoardSettings::Case_DX),
    TableField(kSizeY, BoardValueRows(), &BoardSettings::Case_DY),
    TableField(kSizeZ, BoardValueRows(), &BoardSettings::Case_DZ),
};
const TypedField kWallField = TableField(kWallThickness, BoardValueRows(), &BoardSettings::Case_BD);
// A wall that conducts nothing stops the calculation; a negative emissivity, vent area
// or vent flow leaves the air-temperature estimate without a finite value; letters
// would be taken as 0.
const std::vector<TypedField> kValueFields = {
    TableField(kWallConductivity, BoardValueRows(), &BoardSettings::Case_HR),
    TableField(kOffsetZ, BoardValueRows(), &BoardSettings::Case_OZ),
    TableField(kOffsetX, BoardValueRows(), &BoardSettings::Case_OX),
    TableField(kOffsetY, BoardValueRows(), &BoardSettings::Case_OY),
    TableField(kOtherHeat, BoardValueRows(), &BoardSettings::Case_OH),
    TableField(kEmissivity, BoardValueRows(), &BoardSettings::Case_RD),
    TableField(kVentArea, BoardValueRows(), &BoardSettings::Case_HA),
    TableField(kVentVelocity, BoardValueRows(), &BoardSettings::Case_VL),
};

// The field's number as the Apply rule compares it: the exact value while untouched,
// none when the text is not a number.
std::optional<double> ComparedNumber(const FormState& form, int id) {
  const auto& fields = form.Fields();
  const auto it = fields.find(id);
  if (it == fields.end()) return std::nullopt;
  if (it->second.value && it->second.text == it->second.shownText) return it->second.value;
  return TryReadReal(it->second.text);
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

bool EnclosureValues::operator==(const EnclosureValues& o) const {
  if (use != o.use) return false;
  for (const RealField& field : kRealFields) {
    if (this->*field.value != o.*field.value) return false;
  }
  return true;
}

EnclosureValues EnclosureValuesOf(const BoardSettings& s) {
  EnclosureValues v;
  v.use = s.Case_Use;
  for (const RealField& field : kRealFields) v.*field.value = s.*field.setting;
  return v;
}

void ApplyEnclosureValues(BoardSettings& s, const EnclosureValues& v) {
  s.Case_Use = v.use;
  for (const RealField& field : kRealFields) s.*field.setting = v.*field.value;
}

void EnclosureForm::Open(Document& doc) {
  backup_ = EnclosureValuesOf(doc.Settings);
  Fill(doc);
}

void EnclosureForm::Fill(Document& doc) {
  doc_ = &doc;
  minimumMesh_ = doc.Settings.GridSize3;
  {
    FillGuard guard(filling_);
    const EnclosureValues v = EnclosureValuesOf(doc.Settings);
    form.SetChecked(kUse, v.use != 0);
    for (const RealField& field : kRealFields) form.SetNumber(field.id, v.*field.value, NumberStyle::G);
  }
  OnChangeField();
  // Filled (after a project load too), the dialog only shows the estimate: a fall-back
  // is said when the user asks for an estimate, and by the calculation that uses it.
  Messages shownByOthers;
  ShowEstimate(ComputeEnclosureTemperature(doc, shownByOthers));
}

void EnclosureForm::OnChangeField() {
  const bool use = form.Checked(kUse);
  bool differs = use != (backup_.use != 0);
  for (const RealField& field : kRealFields) {
    const std::optional<double> value = ComparedNumber(form, field.id);
    if (!value || *value != backup_.*field.value) differs = true;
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
  for (const RealField& field : kRealFields) v.*field.value = form.Real(field.id);
  ApplyEnclosureValues(doc.Settings, v);
  OnChangeField();
}

std::optional<FieldRefusal> EnclosureForm::CheckFields() const {
  if (!form.Checked(kUse)) return std::nullopt;
  if (auto refused = FirstRefused(form, kSizeFields)) return refused;
  if (auto refused = CheckField(form, kWallField)) return refused;
  const double wall = form.Real(kWallThickness);
  if (wall <= minimumMesh_) {
    return FieldRefusal{
        kWallThickness,
        LabelledMessage(kWallField.rule.label, UiMessage::Key("$WALLTHINMESH", {FormatText("%g", minimumMesh_)}))};
  }
  for (const TypedField& size : kSizeFields) {
    if (form.Real(size.id) <= 2 * wall)
      return FieldRefusal{size.id, LabelledMessage(size.rule.label, UiMessage::Key("$CASESMALLWALL"))};
  }
  if (auto refused = FirstRefused(form, kValueFields)) return refused;
  const BoardSettings s = FieldSettings();
  // A vent cannot be larger than the walls it is cut in.
  if (const double walls = EnclosureWallArea(s); s.Case_HA > walls)
    return Refused(kVentArea, UiMessage::Key("$VENTOVERWALLS", {FormatNumber(walls, NumberStyle::G)}));
  if (auto refused = CheckFit()) return refused;
  // The calculation takes the air inside from the estimate: a box that takes away more
  // heat than reaches it has none.
  if (!doc_) return std::nullopt;
  const EnclosureEstimate e = EstimateEnclosure(s, ComponentHeat(*doc_));
  if (!e.fellBack) return std::nullopt;
  return Refused(kOtherHeat, HeatTakenAwayRefusal(s, e));
}

UiMessage HeatTakenAwayRefusal(const BoardSettings& s, const EnclosureEstimate& e) {
  return UiMessage::Key("$CASEHEATTAKEN", {FormatNumber(-e.heat, NumberStyle::G),
                                           FormatNumber(s.AtmsTemp - (s.AtmsTemp + 273.15) / 2, NumberStyle::G)});
}

BoardSettings EnclosureForm::FieldSettings() const {
  BoardSettings s = doc_ ? doc_->Settings : BoardSettings{};
  s.Case_Use = 1;
  for (const RealField& field : kRealFields) s.*field.setting = form.Real(field.id);
  return s;
}

FieldRefusal EnclosureForm::Refused(int id, const UiMessage& why) const {
  const auto labelled =
      std::find_if(std::begin(kValueFields), std::end(kValueFields), [id](const TypedField& f) { return f.id == id; });
  return FieldRefusal{id, LabelledMessage(labelled->rule.label, why)};
}

std::optional<FieldRefusal> EnclosureForm::CheckFit() const {
  if (!doc_) return std::nullopt;
  const auto misfit = FindEnclosureMisfit(*doc_, FieldSettings());
  if (!misfit) return std::nullopt;
  // A side crossed at the low end moves with the offset, at the high end with the size;
  // the ceiling is the offset above the board's top.
  using Side = EnclosureMisfitPlace::Side;
  static const std::map<Side, int> fieldOf = {{Side::LowX, kOffsetX}, {Side::HighX, kSizeX}, {Side::LowY, kOffsetY},
                                              {Side::HighY, kSizeY},  {Side::Floor, kSizeZ}, {Side::Ceiling, kOffsetZ}};
  const int id = fieldOf.at(misfit->side);
  const auto labelled =
      std::find_if(std::begin(kValueFields), std::end(kValueFields), [id](const TypedField& f) { return f.id == id; });
  const auto sized =
      std::find_if(kSizeFields.begin(), kSizeFields.end(), [id](const TypedField& f) { return f.id == id; });
  const FieldLabel& label = labelled != std::end(kValueFields) ? labelled->rule.label : sized->rule.label;
  const UiMessage said =
      misfit->object.empty()
          ? UiMessage::Key("$CASENOTHOLDBOARD", Joined(misfit->inner, misfit->box))
          : UiMessage::Key("$CASENOTHOLDOBJECT", Joined(Joined({misfit->object}, misfit->box), misfit->inner));
  return FieldRefusal{id, LabelledMessage(label, said)};
}

bool EnclosureForm::Preview(Document& doc) {
  minimumMesh_ = doc.Settings.GridSize3;
  if (CheckFields()) return false;
  ReadControls(doc);
  Estimate(doc);
  return true;
}

bool EnclosureForm::Apply(Document& doc) {
  minimumMesh_ = doc.Settings.GridSize3;
  if (CheckFields()) return false;
  ReadControls(doc);
  backup_ = EnclosureValuesOf(doc.Settings);
  // Filled again so that a field that held no number shows the 0 the board took, and
  // Apply, now equal to the backup, becomes disabled.
  Fill(doc);
  return true;
}

void EnclosureForm::Cancel(Document& doc) {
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
