#include "forms/part_forms.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/dialog_services.h"
#include "forms/field_checks.h"
#include "forms/enclosure_form.h"
#include "forms/fill_guard.h"
#include "forms/form_text.h"
#include "forms/part_values.h"
#include "forms/ui_message.h"
#include "model/document.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/object_creation.h"
#include "run/board_consistency.h"
#include "run/enclosure_estimate.h"
#include "run/layer_stack.h"

using namespace part_ids;

namespace {

// A part is found by its name (in the list, the S file, a heat sink's contacts): it
// has one, without blanks.
std::optional<FieldRefusal> CheckNameHasNoBlank(const std::string& name) {
  if (name.empty()) return FieldRefusal{kName, LabelledMessage({"$PTNAME"}, UiMessage::Key("$ENTERPARTNAME"))};
  if (!NameHasBlank(name)) return std::nullopt;
  return FieldRefusal{
      kName, LabelledMessage({"$PTNAME"}, UiMessage::Key("$NOBLANKINNAME", {name, BlanksAsUnderscores(name)}))};
}

// Visits the rows the part dialogs show, in the table's order.
template <class Visit>
void ForEachDialogField(Visit visit) {
  for (const PartField& row : PartFields())
    if (row.field != 0) visit(row);
}

// The values of a part that its dialog edits, to tell whether an Apply changed any.
struct DialogValues {
  std::vector<std::string> texts;
  std::vector<double> reals;
  std::vector<int> choices;
  explicit DialogValues(const CPartObj_Part& part) {
    ForEachDialogField([&](const PartField& row) {
      if (row.member.text) texts.push_back(part.*row.member.text);
      if (row.member.real) reals.push_back(part.*row.member.real);
      if (row.member.choice) choices.push_back(part.*row.member.choice);
    });
  }
  bool operator==(const DialogValues& o) const { return texts == o.texts && reals == o.reals && choices == o.choices; }
};

// The part as the fields would make it, standing where the layer stack puts it, while
// the trial lasts: the board's own checks see what Apply would give. Its values come
// back when the trial ends.
class PartTrial {
 public:
  PartTrial(const FormState& form, const Document& doc, CPartObj_Part& part) : part_(part), z_(part.PositionZ) {
    ForEachDialogField([&](const PartField& row) {
      if (row.member.real) reals_.push_back(part.*row.member.real);
      if (row.member.choice) choices_.push_back(part.*row.member.choice);
      if (row.member.real || row.member.choice) ReadPartField(form, row, part);
    });
    if (const int layer = part.OwnerLayerIndex(); layer >= 0 && layer < doc.LayerCount())
      part.PositionZ = PartPositionZ(doc, layer, part.WidthZ);
  }
  ~PartTrial() {
    auto real = reals_.begin();
    auto choice = choices_.begin();
    ForEachDialogField([&](const PartField& row) {
      if (row.member.real) part_.*row.member.real = *real++;
      if (row.member.choice) part_.*row.member.choice = *choice++;
    });
    part_.PositionZ = z_;
  }
  PartTrial(const PartTrial&) = delete;
  PartTrial& operator=(const PartTrial&) = delete;

 private:
  CPartObj_Part& part_;
  double z_;
  std::vector<double> reals_;
  std::vector<int> choices_;
};

}  // namespace

bool NameHasBlank(const std::string& name) { return name.find(' ') != std::string::npos; }

bool NameUsedElsewhere(const Document& doc, const std::string& name, const CPartObj* self) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object.get() != self && (object->GetLongName() == name || object->GetShortName() == name)) return true;
  return false;
}

void PartFormBase::ApplyEnableRule() {
  form.Enable(kHeat, form.Checked(kUseHeat));
  const bool conduction = form.Checked(kConductionModel);
  const bool circuit = form.Checked(kCircuitModel);
  for (int id : {kConductivity, kConductivityUnit}) form.Enable(id, conduction);
  for (int id : {kThetaJT, kThetaJTLabel, kThetaJB, kThetaJBLabel}) form.Enable(id, circuit);
}

std::optional<FieldRefusal> PartFormBase::CheckConductivity(const PartField& conductivity) const {
  // Zero, typed or left empty, has its message of its own; letters are no zero.
  const std::string& text = form.Text(conductivity.field);
  const auto value = TryReadReal(text);
  if (text.empty() || (value && *value == 0))
    return FieldRefusal{conductivity.field, LabelledMessage(conductivity.rule.label, UiMessage::Key("$ZEROINVALID"))};
  return CheckField(form, {conductivity.field, conductivity.rule});
}

std::optional<FieldRefusal> PartFormBase::CheckValues() const {
  // A field whose text is no number would otherwise be stored as 0 without a word.
  const bool heatSource = form.Checked(kUseHeat);
  const int model = form.Checked(kCircuitModel) ? 1 : 0;
  std::optional<FieldRefusal> refused;
  ForEachDialogField([&](const PartField& row) {
    if (refused || row.type != PartValueType::Real) return;
    // The conductivity is checked whichever model is chosen.
    if (row.field == kConductivity) refused = CheckConductivity(row);
    else if (PartValueInUse(row.use, heatSource, model)) refused = CheckField(form, {row.field, row.rule});
  });
  return refused;
}

void PartFormBase::ReadValuesInto(BoardSettings& s) const {
  // A field the model does not use is not checked; what it holds that its rule refuses
  // leaves the value the next part starts from as it was.
  ForEachDialogField([&](const PartField& row) {
    if (row.type != PartValueType::Real || row.rule.Reads(form.Text(row.field))) ReadPartField(form, row, s);
  });
}

void PartCreateForm::Fill(const BoardSettings& s) {
  {
    FillGuard guard(filling_);
    ForEachDialogField([&](const PartField& row) { ShowPartField(form, row, s); });  // no model number yet
    form.SetText(kName, s.NewPartName);
  }
  ApplyEnableRule();
}

std::optional<FieldRefusal> PartCreateForm::CheckFields() const {
  if (auto refused = CheckValues()) return refused;
  return CheckNameHasNoBlank(form.Text(kName));
}

CPartObj_Part* PartCreateForm::Create(Document& doc, DialogServices& services) {
  if (const auto refused = CheckFields()) {
    services.ShowMessage(refused->message);
    return nullptr;
  }
  BoardSettings& s = doc.Settings;
  s.NewPartName = form.Text(kName);
  s.NewPartPRDCT = form.Text(kModelNumber);
  ReadValuesInto(s);
  const Created<CPartObj_Part> made = CreatePart(doc);
  services.ShowMessages(made.messages);
  if (!made.ok()) return nullptr;
  Fill(s);
  services.Commit(Change::Objects);
  return made.object;
}

void PartModifyForm::Show(const CPartObj_Part& part, const Document& doc) {
  part_ = ObjectRef::To(part);
  Fill(doc);
}

CPartObj_Part* PartModifyForm::Part(const Document& doc) const {
  return static_cast<CPartObj_Part*>(part_.Resolve(doc, tags::kPart));
}

void PartModifyForm::Fill(const Document& doc) {
  const CPartObj_Part* part = Part(doc);
  {
    FillGuard guard(filling_);
    form.Enable(kApply, part != nullptr);
    if (!part) {
      part_.Clear();
      ForEachDialogField([&](const PartField& row) {
        if (row.type == PartValueType::Text || row.type == PartValueType::Real) form.SetText(row.field, "");
      });
      return;
    }
    ForEachDialogField([&](const PartField& row) { ShowPartField(form, row, *part); });
  }
  ApplyEnableRule();
}

std::optional<FieldRefusal> PartModifyForm::CheckFields(const Document& doc) const {
  if (auto refused = CheckValues()) return refused;
  const std::string name = form.Text(kName);
  if (auto refused = CheckNameHasNoBlank(name)) return refused;
  if (NameUsedElsewhere(doc, name, Part(doc)))
    return FieldRefusal{kName, LabelledMessage({"$PTNAME"}, UiMessage::Key("$ERRALREDYUSE", {name}))};
  return CheckOnBoard(doc);
}

std::optional<FieldRefusal> PartModifyForm::CheckOnBoard(const Document& doc) const {
  CPartObj_Part* part = Part(doc);
  const BoardSettings& s = doc.Settings;
  if (!part || !s.Case_Use) return std::nullopt;
  const PartTrial trial(form, doc, *part);
  const auto labelled = [](int id, const UiMessage& why) {
    return FieldRefusal{id, LabelledMessage(PartFieldOfControl(id)->rule.label, why)};
  };
  if (const auto misfit = FindEnclosureMisfitOf(s, *part)) {
    using Side = EnclosureMisfitPlace::Side;
    const int id = misfit->side == Side::LowX || misfit->side == Side::HighX   ? kSizeX
                   : misfit->side == Side::LowY || misfit->side == Side::HighY ? kSizeY
                                                                               : kSizeZ;
    std::vector<std::string> figures = {misfit->object};
    figures.insert(figures.end(), misfit->box.begin(), misfit->box.end());
    figures.insert(figures.end(), misfit->inner.begin(), misfit->inner.end());
    return labelled(id, UiMessage::Key("$CASENOTHOLDOBJECT", figures));
  }
  // Heat the part takes away can leave the enclosure's air with no estimate, which the
  // calculation refuses.
  if (part->ParameterUSEHEAT && part->ParameterHEAT < 0) {
    const EnclosureEstimate e = EstimateEnclosure(s, ComponentHeat(doc));
    if (e.fellBack) return labelled(kHeat, HeatTakenAwayRefusal(s, e));
  }
  return std::nullopt;
}

bool PartModifyForm::Apply(Document& doc, DialogServices& services) {
  CPartObj_Part* part = Part(doc);
  if (!part || filling_) {
    Fill(doc);
    return false;
  }
  if (const auto refused = CheckFields(doc)) {
    services.ShowMessage(refused->message);
    return false;
  }

  const DialogValues before(*part);
  ForEachDialogField([&](const PartField& row) { ReadPartField(form, row, *part); });
  // An Apply that changed nothing applied nothing: the part keeps its names and the next
  // new part the values it had, so the project stays as it was.
  if (!(DialogValues(*part) == before)) {
    part->ShortName = part->LongName;  // a component is named by one name
    // The create dialog offers the values last applied for the next part.
    ReadValuesInto(doc.Settings);
  }
  Fill(doc);
  // The name shows in the model tree; the enclosure's estimate follows the heat.
  services.Commit(Change::Objects | Change::ObjectValues);
  return true;
}

void PartCopyForm::Fill() {
  {
    FillGuard guard(filling_);
    form.SetNumber(copy_ids::kDistanceX, doc_.CopyPreviewDX, NumberStyle::G);
    form.SetNumber(copy_ids::kDistanceY, doc_.CopyPreviewDY, NumberStyle::G);
    form.SetNumber(copy_ids::kCount, doc_.CopyPreviewCount, NumberStyle::D);
    form.SetChecked(copy_ids::kMoveOnly, doc_.CopyPreviewMoveOnly != 0);
  }
  ApplyEnableRule();
}

void PartCopyForm::ApplyEnableRule() { form.Enable(copy_ids::kCount, !form.Checked(copy_ids::kMoveOnly)); }

void PartCopyForm::Read() {
  if (filling_) return;
  doc_.CopyPreviewDX = form.Real(copy_ids::kDistanceX);
  doc_.CopyPreviewDY = form.Real(copy_ids::kDistanceY);
  // Each copy is a new object: a slip of the keyboard must not exhaust the memory.
  doc_.CopyPreviewCount = std::clamp(form.Int(copy_ids::kCount), 0, kMaxCopies);
  doc_.CopyPreviewMoveOnly = form.Checked(copy_ids::kMoveOnly) ? 1 : 0;
}

std::optional<FieldRefusal> PartCopyForm::CheckFields() const {
  static const std::vector<TypedField> kDistances = {
      // A move of a place: as far as a place may be from the origin.
      {copy_ids::kDistanceX, {{"$DISTANCE", "X"}, FieldKind::Place}},
      {copy_ids::kDistanceY, {{"$DISTANCE", "Y"}, FieldKind::Place}},
  };
  if (auto refused = FirstRefused(form, kDistances)) return refused;
  if (!form.State(copy_ids::kCount).enabled) return std::nullopt;
  if (auto refused = CheckField(form, {copy_ids::kCount, {{"$COPYNUM"}, FieldKind::WholeNumber, 1, kMaxCopies}}))
    return refused;
  // A copy no distance away lies on its original, unseen, and doubles its heat.
  if (form.Real(copy_ids::kDistanceX) == 0 && form.Real(copy_ids::kDistanceY) == 0)
    return FieldRefusal{copy_ids::kDistanceX,
                        LabelledMessage(FieldLabel{"$DISTANCE"}, UiMessage::Key("$COPYONITSELF"))};
  return std::nullopt;
}

bool PartCopyForm::Refused(DialogServices& services) const {
  const auto refused = CheckFields();
  if (refused) services.ShowMessage(refused->message);
  return refused.has_value();
}

bool PartCopyForm::Preview(DialogServices& services) {
  if (Refused(services)) return false;
  Read();
  doc_.CopyPreview = 1;
  services.Commit(Change::Display);
  return true;
}

bool PartCopyForm::Ok(DialogServices& services) {
  if (Refused(services)) return false;
  Read();
  // The objects selected now; copies made on the way are not copied again.
  std::vector<CPartObj*> selected;
  for (const auto& layer : doc_.Layers)
    for (const auto& object : layer->Objects)
      if (object->isSelect) selected.push_back(object.get());
  std::vector<CPartObj*> copies;
  for (CPartObj* object : selected)
    object->MakeCopies(doc_, copies, doc_.CopyPreviewDX, doc_.CopyPreviewDY, doc_.CopyPreviewCount,
                       doc_.CopyPreviewMoveOnly != 0);
  doc_.CopyPreview = 0;
  services.Commit(Change::Objects);
  return true;
}

void PartCopyForm::Cancel(DialogServices& services) {
  doc_.CopyPreview = 0;
  services.Commit(Change::Display);
}

RotationForm::RotationForm(int quarterTurns) {
  const int index = ((quarterTurns % 4) + 4) % 4;
  for (int k = 0; k < 4; ++k) form.SetChecked(rotation_ids::kQuarter0 + k, k == index);
}

int RotationForm::QuarterTurns() const {
  for (int k = 0; k < 4; ++k)
    if (form.Checked(rotation_ids::kQuarter0 + k)) return k;
  return 0;
}
