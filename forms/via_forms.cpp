#include "forms/via_forms.h"

#include <cmath>
#include <string>
#include <utility>

#include "forms/dialog_services.h"
#include "forms/field_checks.h"
#include "forms/fill_guard.h"
#include "model/document.h"
#include "model/obj_via_block.h"
#include "model/object_creation.h"
#include "model/pi.h"

using namespace via_ids;

namespace {

const std::vector<TypedField>& SizeFields() {
  static const std::vector<TypedField> fields = {
      TableField(kSizeX, ObjectValueRows(tags::kViaBlock), &CPartObj::WidthX),
      TableField(kSizeY, ObjectValueRows(tags::kViaBlock), &CPartObj::WidthY),
  };
  return fields;
}

// The via values: each field with its rule, the block's member and the shared via value
// that follows the field as it is typed (a count or a length).
struct ViaValue {
  TypedField typed;
  int CPartObj_Beer::*count = nullptr;
  int BoardSettings::*newCount = nullptr;
  double CPartObj_Beer::*length = nullptr;
  double BoardSettings::*newLength = nullptr;
  bool hollowOnly = false;  // only a hollow via has plating
};

const std::vector<ViaValue>& ViaValues() {
  static const std::vector<ViaValue> kValues = {
      {{kCountX, {{"$VIANUM", "$XDIREC"}, FieldKind::WholeNumber, 1, kMaxViasPerSide}},
       &CPartObj_Beer::numBeerX,
       &BoardSettings::NewBeerNumX},
      {{kCountY, {{"$VIANUM", "$YDIREC"}, FieldKind::WholeNumber, 1, kMaxViasPerSide}},
       &CPartObj_Beer::numBeerY,
       &BoardSettings::NewBeerNumY},
      {TableField(kDiameter, ViaValueRows(), &CPartObj_Beer::valR1), nullptr, nullptr, &CPartObj_Beer::valR1,
       &BoardSettings::NewBeerR1},
      {TableField(kPlating, ViaValueRows(), &CPartObj_Beer::valR2), nullptr, nullptr, &CPartObj_Beer::valR2,
       &BoardSettings::NewBeerR2, true},
  };
  return kValues;
}

const ViaValue& ViaValueOf(int id) {
  for (const ViaValue& value : ViaValues())
    if (value.typed.id == id) return value;
  return ViaValues().front();
}

}  // namespace

void ViaFormBase::ApplyEnableRule() {
  const bool interstitial = form.Checked(kInterstitial);
  form.Enable(kFrom, interstitial);
  form.Enable(kTo, interstitial);
  form.Enable(kPlating, !form.Checked(kFilled));
}

void ViaFormBase::OnValueEdited(int id, Document& doc) const {
  if (filling_) return;
  BoardSettings& s = doc.Settings;
  for (const ViaValue& value : ViaValues()) {
    // Half-typed or refused text leaves the value the next block starts from as it was.
    if (value.typed.id != id || !value.typed.rule.Reads(form.Text(id))) continue;
    if (value.newCount) s.*value.newCount = form.Int(id);
    if (value.newLength) s.*value.newLength = form.Real(id);
  }
}

std::optional<FieldRefusal> ViaFormBase::CheckFields() const {
  if (auto refused = FirstRefused(form, SizeFields())) return refused;
  const bool hollow = !form.Checked(kFilled);
  for (const ViaValue& value : ViaValues()) {
    if (value.hollowOnly && !hollow) continue;
    if (auto refused = CheckField(form, value.typed)) return refused;
  }
  // The block's copper is the vias' rings (whole circles when filled) spread over its
  // area: plating past the centre would give a ring larger than its circle, and circles
  // larger together than the block a block with more copper than room, both conducting
  // more than they could. A hollow via plated to its centre is refused as the calculation
  // refuses it: such a via is a filled one.
  const double radiusUm = form.Real(kDiameter) * 500;
  if (hollow && form.Real(kPlating) >= radiusUm)
    return FieldRefusal{
        kPlating, LabelledMessage(ViaValueOf(kPlating).typed.rule.label,
                                  UiMessage::Key("$PLATINGBELOWRADIUS", {FormatNumber(radiusUm, NumberStyle::G)}))};
  const double holes = form.Real(kCountX) * form.Real(kCountY) * kPi * radiusUm * radiusUm * 1e-6;
  if (holes > std::fabs(form.Real(kSizeX) * form.Real(kSizeY)))
    return FieldRefusal{kDiameter,
                        LabelledMessage(ViaValueOf(kDiameter).typed.rule.label, UiMessage::Key("$VIASNOTFIT"))};
  return std::nullopt;
}

void ViaFormBase::FillLayerLists(const Document& doc) {
  std::vector<std::string> layers;
  for (int j = 1; j <= doc.LayerCount(); ++j) layers.push_back("L" + std::to_string(j));
  form.SetItems(kFrom, layers);
  form.SetItems(kTo, layers);
}

void ViaFormBase::FillValues(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  form.SetChecked(kFilled, s.NewBeerFilled != 0);
  for (const ViaValue& value : ViaValues()) {
    if (value.newCount) form.SetNumber(value.typed.id, s.*value.newCount, NumberStyle::D);
    if (value.newLength) form.SetNumber(value.typed.id, s.*value.newLength, NumberStyle::G16);
  }
}

void ViaCreateForm::Fill(const Document& doc) {
  {
    FillGuard guard(filling_);
    FillLayerLists(doc);
    form.SetNumber(kSizeX, doc.Settings.NewPartX, NumberStyle::G16);
    form.SetNumber(kSizeY, doc.Settings.NewPartY, NumberStyle::G16);
    FillValues(doc);
    form.SetChecked(kThroughHole, type_ == kThroughHoleVia);
    form.SetChecked(kInterstitial, type_ == kInterstitialVia);
    form.SetSelection(kFrom, doc.LayerCount() > 0 ? 0 : -1);
    form.SetSelection(kTo, doc.LayerCount() - 1);
  }
  ApplyEnableRule();
}

void ViaCreateForm::OnTypeChosen() {
  type_ = form.Checked(kInterstitial) ? kInterstitialVia : kThroughHoleVia;
  ApplyEnableRule();
}

CPartObj_Beer* ViaCreateForm::Create(Document& doc, DialogServices& services) {
  ApplyEnableRule();
  if (const auto refused = CheckFields()) {
    services.ShowMessage(refused->message);
    return nullptr;
  }
  BoardSettings& s = doc.Settings;
  s.NewPartX = form.Real(kSizeX);
  s.NewPartY = form.Real(kSizeY);
  s.NewBeerFilled = form.Checked(kFilled) ? 1 : 0;
  for (const ViaValue& value : ViaValues()) OnValueEdited(value.typed.id, doc);
  const Created<CPartObj_Beer> made = CreateViaBlock(doc, type_, form.Selection(kFrom), form.Selection(kTo));
  services.ShowMessages(made.messages);
  if (!made.ok()) return nullptr;
  services.Commit(Change::Objects);
  return made.object;
}

void ViaModifyForm::Show(const CPartObj_Beer& block, Document& doc) {
  block_ = ObjectRef::To(block);
  Fill(doc);
}

CPartObj_Beer* ViaModifyForm::Block(const Document& doc) const {
  return static_cast<CPartObj_Beer*>(block_.Resolve(doc, tags::kViaBlock));
}

void ViaModifyForm::Fill(Document& doc) {
  const CPartObj_Beer* block = Block(doc);
  {
    FillGuard guard(filling_);
    FillLayerLists(doc);
    form.Enable(kApply, block != nullptr);
    if (!block) {
      block_.Clear();
      for (const TypedField& size : SizeFields()) form.SetText(size.id, "");
      for (const ViaValue& value : ViaValues()) form.SetText(value.typed.id, "");
      return;
    }
    // The via values are the shown block's: they follow its fields as they are typed
    // and are what the create dialog offers next.
    BoardSettings& s = doc.Settings;
    for (const ViaValue& value : ViaValues()) {
      if (value.count) s.*value.newCount = block->*value.count;
      if (value.length) s.*value.newLength = block->*value.length;
    }
    FillValues(doc);
    form.SetChecked(kFilled, block->Filled != 0);
    form.SetNumber(kSizeX, block->WidthX, NumberStyle::G16);
    form.SetNumber(kSizeY, block->WidthY, NumberStyle::G16);
    form.SetChecked(kThroughHole, block->isTHUorIVH == 0);
    form.SetChecked(kInterstitial, block->isTHUorIVH == 1);
    form.SetSelection(kFrom, block->LayerPosS);
    form.SetSelection(kTo, block->LayerPosE);
  }
  ApplyEnableRule();
}

bool ViaModifyForm::Apply(Document& doc, DialogServices& services) {
  ApplyEnableRule();
  CPartObj_Beer* block = Block(doc);
  if (!block || filling_) {
    Fill(doc);
    return false;
  }
  if (const auto refused = CheckFields()) {
    services.ShowMessage(refused->message);
    return false;
  }
  block->WidthX = form.Real(kSizeX);
  block->WidthY = form.Real(kSizeY);
  for (const ViaValue& value : ViaValues()) {
    OnValueEdited(value.typed.id, doc);  // the via values follow the applied block
    if (value.count) block->*value.count = form.Int(value.typed.id);
    if (value.length) block->*value.length = form.Real(value.typed.id);
  }
  block->isTHUorIVH = form.Checked(kInterstitial) ? 1 : 0;
  block->Filled = form.Checked(kFilled) ? 1 : 0;
  int from = form.Selection(kFrom), to = form.Selection(kTo);
  // A range upside down would give the block a negative height when the layer stack
  // places it again.
  if (to < from) std::swap(from, to);
  if (from >= 0) {
    block->LayerPosS = from;
    block->LayerPosE = to;
  }
  Fill(doc);
  services.Commit(Change::Objects | Change::ObjectValues);
  return true;
}
