#include "forms/wiring_forms.h"

#include "forms/dialog_services.h"
#include "forms/field_checks.h"
#include "forms/fill_guard.h"
#include "forms/ui_message.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_wiring_area.h"
#include "model/object_creation.h"

using namespace wiring_ids;

namespace {

// The radios and the prompt of a mouse mode: `rectangle` and `polygon` are the two
// modes the dialog chooses between, `prompts` their prompt keys.
void FillMode(FormState& form, int mouseMode, int rectangle, int polygon, const char* rectanglePrompt,
              const char* polygonPrompt) {
  form.SetChecked(kRectangle, mouseMode == rectangle);
  form.SetChecked(kPolygon, mouseMode == polygon);
  if (mouseMode == rectangle) form.SetText(kPrompt, TranslateText(rectanglePrompt));
  else if (mouseMode == polygon) form.SetText(kPrompt, TranslateText(polygonPrompt));
}

// Sets the mouse mode when the board has a layer; else "Layer not found".
bool ChooseMode(int mode, Document& doc, DialogServices& services) {
  if (doc.LayerCount() == 0) {
    services.ShowMessage(UiMessage::Key("$NOLAYERERR"));
    return false;
  }
  services.SetMouseMode(mode);
  services.Commit(Change::Display);
  return true;
}

// The coverage ratio of a wiring area, in percent.
const TypedField kRateField = TableField(kRate, WiringAreaValueRows(), &CPartObj_HaisenBox::valRate);

// The wiring area's outline: each field with its rule, the area's member and the new
// part's outline value, which follows the last applied area.
struct OutlineValue {
  TypedField typed;
  double CPartObj::*member;
  double BoardSettings::*newPart;
};

const std::vector<OutlineValue>& OutlineValues() {
  static const std::vector<OutlineValue> kValues = {
      {TableField(kSizeX, ObjectValueRows(tags::kWiringArea), &CPartObj::WidthX), &CPartObj::WidthX,
       &BoardSettings::NewPartX},
      {TableField(kSizeY, ObjectValueRows(tags::kWiringArea), &CPartObj::WidthY), &CPartObj::WidthY,
       &BoardSettings::NewPartY},
      // A wiring area's thickness is its layer's wiring when the board is calculated;
      // the next part starts from it, so it is held to a part's thickness.
      {TableField(kSizeZ, ObjectValueRows(tags::kPart), &CPartObj::WidthZ), &CPartObj::WidthZ,
       &BoardSettings::NewPartZ},
  };
  return kValues;
}

constexpr const char* kRectanglePrompts[2] = {"$DRGMSONDRWWND1", "$DRGMSONDRWWND3"};
constexpr const char* kPolygonPrompts[2] = {"$DRGMSONDRWWND2", "$DRGMSONDRWWND4"};

}  // namespace

void WiringCreateForm::Fill(const Document& doc, int mouseMode) {
  FillGuard guard(filling_);
  form.SetNumber(kRate, doc.Settings.NewHaisenRate, NumberStyle::G16);
  FillMode(form, mouseMode, mouse_modes::kWiringRectangle, mouse_modes::kWiringPolygon, kRectanglePrompts[0],
           kPolygonPrompts[0]);
}

void WiringCreateForm::OnRateEdited(Document& doc) const {
  if (filling_) return;
  // Half-typed or mistyped text leaves the ratio of new areas as it was, rather than 0.
  if (kRateField.rule.Reads(form.Text(kRate))) doc.Settings.NewHaisenRate = form.Real(kRate);
}

std::optional<FieldRefusal> WiringCreateForm::CheckRate() const { return CheckField(form, kRateField); }

bool WiringCreateForm::Choose(bool polygon, Document& doc, DialogServices& services) {
  const int mode = polygon ? mouse_modes::kWiringPolygon : mouse_modes::kWiringRectangle;
  const bool chosen = ChooseMode(mode, doc, services);
  FillGuard guard(filling_);
  FillMode(form, services.MouseMode(), mouse_modes::kWiringRectangle, mouse_modes::kWiringPolygon, kRectanglePrompts[0],
           kPolygonPrompts[0]);
  return chosen;
}

void WiringModifyForm::Show(const CPartObj_HaisenBox& area, const Document& doc) {
  area_ = ObjectRef::To(area);
  Fill(doc);
}

CPartObj_HaisenBox* WiringModifyForm::Area(const Document& doc) const {
  return static_cast<CPartObj_HaisenBox*>(area_.Resolve(doc, tags::kWiringArea));
}

void WiringModifyForm::Fill(const Document& doc) {
  FillGuard guard(filling_);
  const CPartObj_HaisenBox* area = Area(doc);
  form.Enable(kApply, area != nullptr);
  if (!area) {
    area_.Clear();
    for (int id : {kRate, kName}) form.SetText(id, "");
    for (const OutlineValue& value : OutlineValues()) form.SetText(value.typed.id, "");
    return;
  }
  form.SetNumber(kRate, area->valRate, NumberStyle::G16);
  form.SetText(kName, area->GetLongName());
  for (const OutlineValue& value : OutlineValues())
    form.SetNumber(value.typed.id, area->*value.member, NumberStyle::G16);
}

std::optional<FieldRefusal> WiringModifyForm::CheckFields() const {
  if (auto refused = CheckField(form, kRateField)) return refused;
  for (const OutlineValue& value : OutlineValues())
    if (auto refused = CheckField(form, value.typed)) return refused;
  return std::nullopt;
}

bool WiringModifyForm::Apply(Document& doc, DialogServices& services) {
  CPartObj_HaisenBox* area = Area(doc);
  if (!area || filling_) {
    Fill(doc);
    return false;
  }
  if (const auto refused = CheckFields()) {
    services.ShowMessage(refused->message);
    return false;
  }
  // An Apply that changes nothing applies nothing: the area keeps its name and the next
  // area and part the values they had, so the project stays as it was.
  const double rate = form.Real(kRate);
  bool changed = rate != area->valRate;
  for (const OutlineValue& value : OutlineValues())
    changed = changed || form.Real(value.typed.id) != area->*value.member;
  if (changed) {
    BoardSettings& s = doc.Settings;
    s.NewHaisenRate = rate;
    SetWiringAreaRatio(*area, s.NewHaisenRate);
    for (const OutlineValue& value : OutlineValues()) {
      area->*value.member = form.Real(value.typed.id);
      // The part dialog offers the outline last applied to a wiring area as well.
      s.*value.newPart = area->*value.member;
    }
  }
  Fill(doc);
  services.Commit(Change::Objects | Change::ObjectValues);  // the tree shows the new name
  return true;
}

void CutoutCreateForm::Fill(const Document& doc, int mouseMode) {
  FillGuard guard(filling_);
  FillMode(form, mouseMode, mouse_modes::kCutoutRectangle, mouse_modes::kBoardPolygon, kRectanglePrompts[1],
           kPolygonPrompts[1]);
  ApplyResetRule(doc);
}

void CutoutCreateForm::ApplyResetRule(const Document& doc) {
  bool outline = false;
  if (const CObjLayer* layer = doc.CurrentLayer())
    for (const auto& object : layer->Objects) outline = outline || object->HasTag(tags::kPolygonCutout);
  form.Enable(kResetPolygon, form.Checked(kPolygon) && outline);
}

bool CutoutCreateForm::Choose(bool polygon, Document& doc, DialogServices& services) {
  const int mode = polygon ? mouse_modes::kBoardPolygon : mouse_modes::kCutoutRectangle;
  const bool chosen = ChooseMode(mode, doc, services);
  Fill(doc, services.MouseMode());
  return chosen;
}

void CutoutCreateForm::ResetPolygon(Document& doc, DialogServices& services) {
  if (!RemoveBoardOutline(doc)) return;
  services.Commit(Change::Objects);
}
