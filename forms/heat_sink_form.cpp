#include "forms/heat_sink_form.h"

#include <algorithm>
#include <vector>

#include "forms/dialog_services.h"
#include "forms/fill_guard.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"
#include "model/object_creation.h"

using namespace heat_sink_ids;

namespace {

// Real values a sink and the new-heat-sink values share, with the field of each and the
// rule its text must meet to be taken.
struct RealField {
  TypedField typed;
  double CPartObj_Cool::*sink;
  double BoardSettings::*fresh;
};
const RealField kRealFields[] = {
    {TableField(kConductivity, SinkValueRows(), &CPartObj_Cool::CoolCap), &CPartObj_Cool::CoolCap,
     &BoardSettings::NewCoolCap},
    {TableField(kEmissivity, SinkValueRows(), &CPartObj_Cool::Radiation), &CPartObj_Cool::Radiation,
     &BoardSettings::NewCoolRadiation},
    {TableField(kCorrection, SinkValueRows(), &CPartObj_Cool::Hosei), &CPartObj_Cool::Hosei,
     &BoardSettings::NewCoolHosei},
    {TableField(kFinWidth, SinkValueRows(), &CPartObj_Cool::FinD), &CPartObj_Cool::FinD, &BoardSettings::NewCoolFinD},
    {TableField(kWindVelocity, SinkValueRows(), &CPartObj_Cool::FinV), &CPartObj_Cool::FinV,
     &BoardSettings::NewCoolFinV},
    {TableField(kResistance, SinkValueRows(), &CPartObj_Cool::FinR), &CPartObj_Cool::FinR, &BoardSettings::NewCoolR},
    {TableField(kInletTemperature, SinkValueRows(), &CPartObj_Cool::Temperature), &CPartObj_Cool::Temperature,
     &BoardSettings::NewCoolTemperature},
};

// The base of a plate fin is the sink's block (its height in the project file): it
// takes the value table's rule of that height, named as the dialog names the base.
const TypedField kBaseField{kBaseThickness,
                            {{"$0033"}, TableRule(ObjectValueRows(tags::kCool), &CPartObj::WidthZ).kind}};
const TypedField kFinCountField{kFinCount, {{"$0030"}, FieldKind::WholeNumber, 1, kMaxFins}};

// The sizes a type uses: X and Y; the height of a plate; the height and the base of a
// plate fin.
std::vector<TypedField> SizeFields(int type) {
  const auto& rows = ObjectValueRows(tags::kCool);
  std::vector<TypedField> sizes = {TableField(kSizeX, rows, &CPartObj::WidthX),
                                   TableField(kSizeY, rows, &CPartObj::WidthY)};
  if (type == 1 || type == 2) sizes.push_back(TableField(kSizeZ, rows, &CPartObj::WidthZ));
  if (type == 2) sizes.push_back(kBaseField);
  return sizes;
}

// A distance set by hand: a sink below zero would sit in the board.
const TypedField kDistanceField{kDistance, {{"$0048"}, FieldKind::LengthOrNone}};

// Choices shown by radios (the value is the index of the checked one) or a check box.
struct ChoiceField {
  std::vector<int> ids;
  int CPartObj_Cool::*sink;
  int BoardSettings::*fresh;
};
const ChoiceField kChoiceFields[] = {
    {{kFlowX, kFlowY}, &CPartObj_Cool::Direction, &BoardSettings::NewCoolDirection},
    {{kForced, kNatural}, &CPartObj_Cool::ForceNatural, &BoardSettings::NewCoolForceNatural},
    {{kInletAmbient, kInletEnclosure, kInletUser},
     &CPartObj_Cool::UseTemperature,
     &BoardSettings::NewCoolUseTemperature},
};
const ChoiceField kCheckFields[] = {
    {{kSpecifyR}, &CPartObj_Cool::SpecifyR, &BoardSettings::NewCoolSpecifyR},
    {{kAutoContact}, &CPartObj_Cool::AutoTIM, &BoardSettings::NewCoolAutoTIM},
};

// Controls shown only for a plate fin.
const int kFinOnly[] = {kForced,
                        kNatural,
                        kFinParameterLabel,
                        kFinCountLabel,
                        kFinWidthLabel,
                        kGapWidthLabel,
                        kBaseThicknessLabel,
                        kFlowLabel,
                        kWindLabel,
                        kInletLabel,
                        kFinWidthUnit,
                        kGapWidthUnit,
                        kBaseThicknessUnit,
                        kWindUnit,
                        kResistanceUnit,
                        kInletUnit,
                        kFinCount,
                        kBaseThickness,
                        kFinWidth,
                        kGapWidth,
                        kResistance,
                        kWindVelocity,
                        kSpecifyR,
                        kFlowX,
                        kFlowY,
                        kInletAmbient,
                        kInletEnclosure,
                        kInletUser,
                        kInletTemperature};

void CheckChoice(FormState& form, const std::vector<int>& ids, int value) {
  int k = 0;
  for (int id : ids) form.SetChecked(id, value == k++);
}

int CheckedChoice(const FormState& form, const std::vector<int>& ids) {
  int k = 0;
  for (int id : ids) {
    if (form.Checked(id)) return k;
    ++k;
  }
  return 0;
}

// 1 plate, 2 plate fin, 3 connection to the enclosure, by the checked radio.
int CheckedType(const FormState& form) { return 1 + CheckedChoice(form, {kTypePlate, kTypeFin, kTypeEnclosure}); }

// The face of a layer that a sink below the board hangs under: the bottom of its copper.
double LowerFace(const CObjLayer& layer) { return layer.PositionZmax - layer.WidthHaisenZ; }
// The floor of the enclosure's inner space.
double EnclosureFloor(const BoardSettings& s) { return s.Case_OZ - s.Case_DZ + 2 * s.Case_BD; }

bool OnFirstLayer(const CPartObj_Cool& sink) { return !sink.OwnerLayer || sink.OwnerLayer->LayerIndex == 0; }
double LowerFaceOf(const CPartObj_Cool& sink) { return sink.OwnerLayer ? LowerFace(*sink.OwnerLayer) : 0; }

// The height the Z field shows for a sink.
double ShownHeight(const CPartObj_Cool& sink, const BoardSettings& s) {
  switch (sink.CoolType) {
    case 2: return sink.WidthZ + sink.FinH;
    case 3: return OnFirstLayer(sink) ? s.Case_OZ - sink.PositionZ : sink.WidthZ + sink.PositionZ - EnclosureFloor(s);
    default: return sink.WidthZ;
  }
}

// The height the Z field shows for a new sink of the chosen type on the current layer.
double ShownNewHeight(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  switch (s.NewCoolType) {
    case 2: return s.NewCoolFinZ;
    case 3: {
      if (s.CurLayer == 0) return s.Case_OZ;
      // A board without layers has no face to hang from; the board's top stands in.
      const double face = doc.Layers.empty() ? 0 : LowerFace(*doc.Layers.back());
      return face - EnclosureFloor(s);
    }
    default: return s.NewCoolPlateZ;
  }
}

double ShownDistance(const CPartObj_Cool& sink) {
  return OnFirstLayer(sink) ? sink.PositionZ : LowerFaceOf(sink) - (sink.PositionZ + sink.WidthZ);
}

std::string StateText(int state) {
  switch (state) {
    case kContactTouching: return TranslateText("$0069");
    case kContactGap: return TranslateText("$0101");
    case kContactInterference: return TranslateText("$INTERRCT");
    default: return "";
  }
}

}  // namespace

std::vector<ContactRow> ContactRows(const CPartObj_Cool& sink) {
  std::vector<ContactRow> rows;
  for (int i = 0; i < sink.ContactCount(); ++i) {
    if (sink.objState[i] <= 0) continue;
    const ContactUse use = sink.UseOfContact(i);
    // Resting on components, the sink meets the board through none of its values: the
    // first of them says why.
    const std::string unused = TranslateText("$CONTACTVALUEUNUSED");
    ContactRow row;
    row.entry = i;
    row.cells[kContactId] = std::to_string(i + 1);
    row.cells[kContactName] = sink.objName[i];
    row.cells[kContactState] = StateText(sink.objState[i]);
    row.cells[kContactTim] = use.timFits      ? TranslateText(sink.objTIM[i] == 1 ? "$0010" : "$0014")
                             : use.underParts ? TranslateText("$CONTACTONPARTS")
                                              : TranslateText("$TIMNOGAP");
    row.cells[kContactTimConductivity] = use.timActs ? FormatNumber(sink.objCap[i], NumberStyle::G) : unused;
    row.cells[kContactResistance] = use.resistanceActs ? FormatNumber(sink.objR[i], NumberStyle::G) : unused;
    row.editable[kContactTim] = use.timFits;
    row.editable[kContactTimConductivity] = use.timActs;
    row.editable[kContactResistance] = use.resistanceActs;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<FieldRule> ContactColumnRule(int column) {
  const std::vector<double> CPartObj_Cool::*member = column == kContactResistance        ? &CPartObj_Cool::objR
                                                     : column == kContactTimConductivity ? &CPartObj_Cool::objCap
                                                                                         : nullptr;
  for (const ContactValueRow& row : ContactValueRows())
    if (member && row.member == member) return FieldRule{FieldLabel(row.label), row.kind};
  return std::nullopt;
}

bool CommitContactCell(CPartObj_Cool& sink, int entry, int column, const std::string& text) {
  if (entry < 0 || entry >= sink.ContactCount()) return false;
  const ContactUse use = sink.UseOfContact(entry);
  const bool used = column == kContactTim               ? use.timFits
                    : column == kContactTimConductivity ? use.timActs
                                                        : column == kContactResistance && use.resistanceActs;
  if (!used) return false;
  switch (column) {
    case kContactTim: {
      int tim = sink.objTIM[entry];
      if (text == TranslateText("$0010")) tim = 1;
      else if (text == TranslateText("$0014")) tim = 0;
      if (tim == sink.objTIM[entry]) return false;
      sink.objTIM[entry] = tim;
      return true;
    }
    case kContactTimConductivity:
    case kContactResistance: {
      double& value = column == kContactResistance ? sink.objR[entry] : sink.objCap[entry];
      const double typed = ReadReal(text);
      if (typed == value) return false;
      value = typed;
      return true;
    }
    default: return false;
  }
}

CPartObj_Cool* SinkToOpen(const Document& doc, const CPartObj_Cool* shown) {
  const CObjLayer* layer = doc.CurrentLayer();
  if (!layer) return nullptr;
  CPartObj_Cool* first = nullptr;
  for (const auto& object : layer->Objects) {
    if (!object->HasTag(tags::kCool) || !object->isSelect) continue;
    auto* sink = static_cast<CPartObj_Cool*>(object.get());
    if (sink == shown) return sink;
    if (!first) first = sink;
  }
  return first;
}

std::string GapWidthText(double across, double finWidth, int finCount) {
  if (finCount < 2) return "";
  return FormatNumber((across - finWidth * finCount) / (finCount - 1), NumberStyle::G);
}

void HeatSinkForm::SetCurrent(const CPartObj_Cool* sink) {
  sink_ = sink ? ObjectRef::To(*sink) : ObjectRef();
  rows_.clear();
}

CPartObj_Cool* HeatSinkForm::Current(const Document& doc) const {
  return static_cast<CPartObj_Cool*>(sink_.Resolve(doc, tags::kCool));
}

CPartObj_Cool* HeatSinkForm::Resolve(const Document& doc) {
  CPartObj_Cool* sink = Current(doc);
  if (!sink && !sink_.Empty()) SetCurrent(nullptr);
  return sink;
}

void HeatSinkForm::Fill(const Document& doc) {
  FillGuard guard(filling_);
  const CPartObj_Cool* sink = Resolve(doc);
  const BoardSettings& s = doc.Settings;
  const int type = sink ? sink->CoolType : s.NewCoolType;
  form.SetText(kName, sink ? sink->LongName : s.NewCoolName);
  CheckChoice(form, {kTypePlate, kTypeFin, kTypeEnclosure}, type - 1);
  form.SetNumber(kSizeX, sink ? sink->WidthX : s.NewCoolX, NumberStyle::G);
  form.SetNumber(kSizeY, sink ? sink->WidthY : s.NewCoolY, NumberStyle::G);
  form.SetNumber(kSizeZ, sink ? ShownHeight(*sink, s) : ShownNewHeight(doc), NumberStyle::G);
  form.SetNumber(kDistance, sink ? ShownDistance(*sink) : 0, NumberStyle::G);
  const double newBase = type == 2 ? s.NewCoolBaseZ : type == 3 ? 1 : s.NewCoolPlateZ;
  form.SetNumber(kBaseThickness, sink ? sink->WidthZ : newBase, NumberStyle::G);
  form.SetNumber(kFinCount, sink ? sink->FinN : s.NewCoolFinN, NumberStyle::D);
  for (const RealField& f : kRealFields) form.SetNumber(f.typed.id, sink ? sink->*f.sink : s.*f.fresh, NumberStyle::G);
  for (const ChoiceField& f : kChoiceFields) CheckChoice(form, f.ids, sink ? sink->*f.sink : s.*f.fresh);
  for (const ChoiceField& f : kCheckFields) form.SetChecked(f.ids.front(), (sink ? sink->*f.sink : s.*f.fresh) != 0);
  WriteGap();
  form.Enable(kCreate, !sink);
  for (int id : {kApply, kPreview, kOk}) form.Enable(id, sink != nullptr);
  UpdateEnableState(doc);
}

void HeatSinkForm::WriteGap() {
  const double across = form.Real(form.Checked(kFlowY) ? kSizeX : kSizeY);
  form.SetText(kGapWidth, GapWidthText(across, form.Real(kFinWidth), form.Int(kFinCount)));
}

void HeatSinkForm::OnFieldChanged(Document& doc) {
  if (filling_) return;
  const bool hadSink = !sink_.Empty();
  CPartObj_Cool* sink = Resolve(doc);
  if (hadSink && !sink) {  // gone while the dialog showed it: nothing to read into
    Fill(doc);
    return;
  }
  if (sink) {
    ReadIntoSink(doc, *sink);
    WriteGap();
    UpdateContactList(doc);
  } else {
    ReadIntoDefaults(doc);
  }
  UpdateEnableState(doc);
}

std::optional<FieldRefusal> HeatSinkForm::CheckSizes() const {
  const int type = CheckedType(form);
  if (auto refused = FirstRefused(form, SizeFields(type))) return refused;
  // The fins stand on the base: a base as high as the sink leaves them no height.
  if (type == 2 && form.Real(kBaseThickness) >= form.Real(kSizeZ)) {
    return FieldRefusal{kBaseThickness, LabelledMessage(kBaseField.rule.label, UiMessage::Key("$BASETHICKSINK"))};
  }
  return std::nullopt;
}

std::optional<FieldRefusal> HeatSinkForm::CheckValues() const {
  std::vector<TypedField> values;
  for (const RealField& f : kRealFields) values.push_back(f.typed);
  values.push_back(kDistanceField);
  return FirstRefusedInUse(form, values);
}

std::optional<FieldRefusal> HeatSinkForm::CheckFins() const {
  const ControlState state = form.State(kFinCount);
  if (!state.enabled || !state.shown) return std::nullopt;
  if (auto refused = CheckField(form, kFinCountField)) return refused;
  const double across = form.Real(form.Checked(kFlowY) ? kSizeX : kSizeY);
  if (form.Int(kFinCount) * form.Real(kFinWidth) > across) {
    return FieldRefusal{kFinCount, LabelledMessage(kFinCountField.rule.label, UiMessage::Key("$FINSNOTFIT"))};
  }
  return std::nullopt;
}

std::optional<FieldRefusal> HeatSinkForm::CheckFields() const {
  if (auto refused = CheckSizes()) return refused;
  if (auto refused = CheckValues()) return refused;
  return CheckFins();
}

void HeatSinkForm::ReadIntoSink(Document& doc, CPartObj_Cool& sink) {
  const int type = CheckedType(form);
  sink.CoolType = type;
  // The distance is measured from the board with the height the sink had so far.
  // A distance that is no number or below zero would put the sink into the board.
  // With auto-contact the field only shows where the contacts put the sink.
  // A distance or a height as it was shown leaves the sink's own numbers alone: worked
  // back from what was shown, they would come out a rounding away from what they were.
  if (!form.Checked(kAutoContact) && kDistanceField.rule.Reads(form.Text(kDistance))) {
    const double distance = form.Real(kDistance);
    if (distance != ShownDistance(sink))
      sink.PositionZ = OnFirstLayer(sink) ? distance : LowerFaceOf(sink) - (distance + sink.WidthZ);
  }
  if (!CheckSizes()) {
    sink.WidthX = form.Real(kSizeX);
    sink.WidthY = form.Real(kSizeY);
    const double base = form.Real(kBaseThickness), height = form.Real(kSizeZ);
    if (type == 2 && (base != sink.WidthZ || height != sink.WidthZ + sink.FinH)) {
      sink.WidthZ = base;
      sink.FinH = height - base;
    } else if (type == 1) {
      sink.WidthZ = form.Real(kSizeZ);
    }
  }
  for (const RealField& f : kRealFields)
    if (f.typed.rule.Reads(form.Text(f.typed.id))) sink.*f.sink = form.Real(f.typed.id);
  if (!CheckFins()) sink.FinN = form.Int(kFinCount);
  for (const ChoiceField& f : kChoiceFields) sink.*f.sink = CheckedChoice(form, f.ids);
  for (const ChoiceField& f : kCheckFields) sink.*f.sink = form.Checked(f.ids.front()) ? 1 : 0;
  changedUnregistered_ = true;
}

void HeatSinkForm::ReadIntoDefaults(Document& doc) {
  BoardSettings& s = doc.Settings;
  const int type = CheckedType(form);
  s.NewCoolType = type;
  if (!CheckSizes()) {
    s.NewCoolX = form.Real(kSizeX);
    s.NewCoolY = form.Real(kSizeY);
    if (type == 2) s.NewCoolFinZ = form.Real(kSizeZ);
    if (type == 1) s.NewCoolPlateZ = form.Real(kSizeZ);
    // Only a plate fin shows its base; other types fill the field with their own height,
    // which must not become the next fin's base.
    if (type == 2) s.NewCoolBaseZ = form.Real(kBaseThickness);
  }
  for (const RealField& f : kRealFields)
    if (f.typed.rule.Reads(form.Text(f.typed.id))) s.*f.fresh = form.Real(f.typed.id);
  if (!CheckFins()) s.NewCoolFinN = form.Int(kFinCount);
  for (const ChoiceField& f : kChoiceFields) s.*f.fresh = CheckedChoice(form, f.ids);
  for (const ChoiceField& f : kCheckFields) s.*f.fresh = form.Checked(f.ids.front()) ? 1 : 0;
}

void HeatSinkForm::OnTypeChanged(Document& doc) {
  const int type = CheckedType(form);
  if (CPartObj_Cool* sink = Resolve(doc)) {
    sink->CoolType = type;
    changedUnregistered_ = true;
  } else {
    doc.Settings.NewCoolType = type;
  }
  Fill(doc);
}

void HeatSinkForm::UpdateEnableState(const Document& doc) {
  form.Enable(kTypeEnclosure, doc.Settings.Case_Use != 0);
  const int type = CheckedType(form);
  form.Enable(kSizeZ, type != 3);
  form.Show(kUnusedField, false);
  form.Show(kSetContact, true);
  const bool manual = !form.Checked(kAutoContact);
  form.Enable(kPickPart, manual && !sink_.Empty());
  form.Enable(kDistance, manual);
  const bool forced = form.Checked(kForced);
  for (int id : {kWindVelocity, kWindUnit, kFlowLabel, kFlowX, kFlowY}) form.Enable(id, forced);
  for (int id : {kEmissivity, kCorrection, kEmissivityLabel, kCorrectionLabel}) form.Show(id, type != 3);
  for (int id : kFinOnly) form.Show(id, type == 2);
  form.Enable(kResistance, form.Checked(kSpecifyR));
  form.Enable(kInletTemperature, form.Checked(kInletUser));
}

void HeatSinkForm::UpdateContactList(Document& doc) {
  CPartObj_Cool* sink = Resolve(doc);
  if (!sink) {
    rows_.clear();
    return;
  }
  sink->BuildTargetList(doc.LayerCount());
  rows_ = ContactRows(*sink);
  // Auto-contact has just placed the sink on what lies under it (after a drag, say):
  // the distance shown follows.
  if (sink->AutoTIM == 1) {
    FillGuard guard(filling_);
    form.SetNumber(kDistance, ShownDistance(*sink), NumberStyle::G);
  }
}

bool HeatSinkForm::CommitCell(Document& doc, DialogServices& services, int row, int column, const std::string& text) {
  CPartObj_Cool* sink = Resolve(doc);
  if (!sink || row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (column < 0 || column >= kContactColumns || !rows_[row].editable[column]) return false;
  // A number the column's rule refuses is said by the column's title; the cell shows
  // the value it had again.
  if (const auto rule = ContactColumnRule(column); rule && !rule->Reads(text)) {
    services.ShowMessage(rule->Refusal());
    UpdateContactList(doc);
    return false;
  }
  const bool changed = CommitContactCell(*sink, rows_[row].entry, column, text);
  UpdateContactList(doc);
  if (changed) Registered(services);
  return changed;
}

void HeatSinkForm::Registered(DialogServices& services, ChangeSet changes) {
  services.Commit(changes);
  changedUnregistered_ = false;
}

CPartObj_Cool* HeatSinkForm::Create(Document& doc, DialogServices& services) {
  if (const auto refused = CheckFields()) {
    services.ShowMessage(refused->message);
    return nullptr;
  }
  if (!Resolve(doc)) ReadIntoDefaults(doc);
  const Created<CPartObj_Cool> created = CreateCoolPart(doc);
  services.ShowMessages(created.messages);
  CPartObj_Cool* made = created.object;
  if (!made) return nullptr;
  SetCurrent(made);
  // With auto-contact the contacts place the sink first: filled before, the distance
  // would show where it was made, not where it rests.
  UpdateContactList(doc);
  Fill(doc);
  Registered(services, Change::Objects);
  return made;
}

bool HeatSinkForm::Apply(Document& doc, DialogServices& services) {
  // A sink that is gone is left to the reading below, which drops the dialog to none.
  if (Current(doc)) {
    if (const auto refused = CheckFields()) {
      services.ShowMessage(refused->message);
      return false;
    }
  }
  OnFieldChanged(doc);
  UpdateEnableState(doc);
  if (!Resolve(doc)) return false;
  Registered(services);
  return true;
}

void HeatSinkForm::Cancel(DialogServices& services) {
  if (changedUnregistered_) Registered(services);
}

void HeatSinkForm::AutoContact(Document& doc, DialogServices& services) {
  OnFieldChanged(doc);
  UpdateContactList(doc);
  UpdateEnableState(doc);
  Fill(doc);
  if (Resolve(doc)) Registered(services);
  else services.Commit(Change::Display);
}

bool HeatSinkForm::PickPart(Document& doc, DialogServices& services) {
  if (!Resolve(doc)) return false;
  doc.SinkPickMode = 1;
  services.Commit(Change::Display);
  return true;
}
