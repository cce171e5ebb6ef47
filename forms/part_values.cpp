/*
 * Holds one table of component values and the functions that move a value along a row of it:
 * between a dialog form and a part, between a form and the new-part settings, and between a part
 * and its list text. The row's type picks the branch and with it the member pointer used. Form
 * traffic goes through the templates Show and Read, which are handed the row's part members or its
 * new-part members, so both targets share one code path. Reading does not test a value against the
 * row's rule; the rule is only carried along for callers to check.
 */
#include "forms/part_values.h"

#include "forms/form_state.h"
#include "forms/form_text.h"
#include "forms/part_forms.h"
#include "forms/parts_list_rows.h"
#include "model/board_settings.h"
#include "model/obj_component.h"
#include "model/value_table.h"

namespace keys = parts_list_keys;
using namespace part_ids;
using Type = PartValueType;
using Use = PartValueUse;

namespace {

// Where an existing part is corrected.
constexpr const char* kPartDialog = "$PARTS3";

std::string G(double value) { return FormatNumber(value, NumberStyle::G); }

// The new-part member stays null, so filling a form from the new-part settings empties this field
// and reading the form into them skips it. The list cell also stays read-only, as listEdits keeps
// its default of false.
PartField TextRow(int field, const char* column, FieldLabel label, std::string CPartObj_Part::*member) {
  PartField row;
  row.type = Type::Text;
  row.field = field;
  row.column = column;
  row.rule = {std::move(label)};
  row.dialog = kPartDialog;
  row.member.text = member;
  return row;
}

// A number's rule is the value table's row of its member: the label and the kind the
// project load and the calculation check it by.
FieldRule TableRule(double CPartObj_Part::*member) {
  // The lookup goes by member pointer, not by label or key, so two rows bound to the same member,
  // as the two of WidthZ are, get the same rule.
  if (const auto* row = RowOfMember(PartValueRows(), member)) return {FieldLabel(row->label), row->kind};
  // Members the part inherits are listed as members of CPartObj. The cast turns such a pointer
  // into one of CPartObj_Part, so that it can be compared with the member asked for.
  for (const ValueRow<CPartObj>& row : ObjectValueRows(tags::kPart))
    if (static_cast<double CPartObj_Part::*>(row.member) == member) return {FieldLabel(row.label), row.kind};
  // Reached when neither table lists the member: the value is then labelled with a question mark
  // and held only to the plain number kind.
  return {{"?"}, FieldKind::Number};
}

// The type is left at its default, Real. A null newPart means that a new part has no starting
// value through this row.
PartField RealRow(int field, const char* column, bool listEdits, Use use, double CPartObj_Part::*member,
                  double BoardSettings::*newPart) {
  const FieldRule rule = TableRule(member);
  PartField row;
  row.field = field;
  row.column = column;
  row.listEdits = listEdits;
  row.use = use;
  row.rule = rule;
  row.dialog = kPartDialog;
  row.member.real = member;
  row.newPart.real = newPart;
  return row;
}

// The use stays Always, so the switches that decide whether other values count are never
// themselves out of use. Their list cells always take edits.
PartField ChoiceRow(Type type, int field, const char* column, FieldLabel label, int CPartObj_Part::*member,
                    int BoardSettings::*newPart) {
  PartField row;
  row.type = type;
  row.field = field;
  row.column = column;
  row.listEdits = true;
  row.rule = {std::move(label)};
  row.dialog = kPartDialog;
  row.member.choice = member;
  row.newPart.choice = newPart;
  return row;
}

// With no control, no members and no rule, such a row can only give text. The function pointer
// takes lambdas without captures, so the text must come from the part alone.
PartField ShownRow(const char* column, std::string (*shown)(const CPartObj_Part&)) {
  PartField row;
  row.type = Type::Shown;
  row.column = column;
  row.shown = shown;
  return row;
}

// Members of CPartObj and of CPartObj_Part can stand side by side because a base member pointer
// converts to the derived one. The shown centre is the position plus half the width: position 10
// and width 5 give 12.5. Layers count from 0 in the part and from 1 in the list, so index 0 shows
// as L1.
std::vector<PartField> MakePartFields() {
  constexpr bool kEdits = true, kShownOnly = false;
  // The height is shown as a size and edited as the thickness: the one row of WidthZ.
  return {
      ShownRow(keys::kPartNumber, [](const CPartObj_Part& p) { return std::to_string(p.PartNumber); }),
      RealRow(kSizeX, keys::kSizeX, kShownOnly, Use::Always, &CPartObj::WidthX, &BoardSettings::NewPartX),
      RealRow(kSizeY, keys::kSizeY, kShownOnly, Use::Always, &CPartObj::WidthY, &BoardSettings::NewPartY),
      RealRow(kSizeZ, keys::kSizeZ, kShownOnly, Use::Always, &CPartObj::WidthZ, &BoardSettings::NewPartZ),
      ShownRow(keys::kCentreX, [](const CPartObj_Part& p) { return G(p.PositionX + p.WidthX / 2); }),
      ShownRow(keys::kCentreY, [](const CPartObj_Part& p) { return G(p.PositionY + p.WidthY / 2); }),
      ShownRow(keys::kLayer, [](const CPartObj_Part& p) { return "L" + std::to_string(p.OwnerLayerIndex() + 1); }),
      TextRow(kName, keys::kName, {"$PTNAME"}, &CPartObj::LongName),
      TextRow(kModelNumber, keys::kModelNumber, {"$PTProductName"}, &CPartObj::ProductId),
      RealRow(0, keys::kThickness, kEdits, Use::Always, &CPartObj::WidthZ, nullptr),
      ChoiceRow(Type::Flag, kUseHeat, keys::kIsHeating, {"$HEATVAL2"}, &CPartObj::ParameterUSEHEAT,
                &BoardSettings::NewPartUSEHEAT),
      RealRow(kHeat, keys::kHeat, kEdits, Use::HeatSource, &CPartObj_Part::ParameterHEAT, &BoardSettings::NewPartW),
      RealRow(kConductivity, keys::kConductivity, kEdits, Use::ConductionModel, &CPartObj_Part::ParameterCAP,
              &BoardSettings::NewPartR),
      ChoiceRow(Type::HeatModel, kCircuitModel, keys::kHeatModel, {"$THERMALMDL"}, &CPartObj::ModeHeat,
                &BoardSettings::NewPartModeHeat),
      RealRow(kCorrection, keys::kConvection, kEdits, Use::Always, &CPartObj_Part::ParameterHOSEI,
              &BoardSettings::NewPartHOSEI),
      RealRow(kAllowableTemperature, keys::kAllowable, kEdits, Use::Always, &CPartObj_Part::ParameterLIMITT,
              &BoardSettings::NewPartLIMITT),
      RealRow(kContactResistance, keys::kContact, kEdits, Use::Always, &CPartObj_Part::ParameterSTSNTK,
              &BoardSettings::NewPartSTSNTK),
      RealRow(kThetaJT, keys::kThetaJC, kEdits, Use::CircuitModel, &CPartObj::ParameterThetaJT,
              &BoardSettings::NewPartThetaJT),
      RealRow(kThetaJB, keys::kThetaJB, kEdits, Use::CircuitModel, &CPartObj::ParameterThetaJB,
              &BoardSettings::NewPartThetaJB),
      RealRow(kEmissivity, keys::kEmissivity, kEdits, Use::Always, &CPartObj_Part::ParameterRADRAT,
              &BoardSettings::NewPartRADRAT),
  };
}

// The dialogs show a number with every digit it has, so that an unchanged field
// applies the same double.
template <class Object>
void Show(FormState& form, const PartField& row, const Object& object, const PartMember<Object>& member) {
  // A null member clears the control instead of leaving the value of an earlier fill: empty text,
  // or an unchecked box.
  switch (row.type) {
    case Type::Text: form.SetText(row.field, member.text ? object.*member.text : std::string()); break;
    case Type::Real:
      if (member.real) form.SetNumber(row.field, object.*member.real, NumberStyle::G16);
      else form.SetText(row.field, "");
      break;
    case Type::Flag: form.SetChecked(row.field, member.choice && object.*member.choice != 0); break;
    case Type::HeatModel:
      // One row drives both radios, so the conduction radio is named here and needs no row of its
      // own. A model other than 0 or 1 leaves both unchecked.
      form.SetChecked(kConductionModel, member.choice && object.*member.choice == 0);
      form.SetChecked(kCircuitModel, member.choice && object.*member.choice == 1);
      break;
    case Type::Shown: break;
  }
}

// Unlike Show, a null member makes this do nothing, so the object keeps its value.
template <class Object>
void Read(const FormState& form, const PartField& row, Object& object, const PartMember<Object>& member) {
  switch (row.type) {
    case Type::Text:
      if (member.text) object.*member.text = form.Text(row.field);
      break;
    case Type::Real:
      if (member.real) object.*member.real = form.Real(row.field);
      break;
    case Type::Flag:
    case Type::HeatModel:
      // For the heat model, row.field is the circuit radio. It alone decides: checked stores 1,
      // unchecked stores 0.
      if (member.choice) object.*member.choice = form.Checked(row.field) ? 1 : 0;
      break;
    case Type::Shown: break;
  }
}

}  // namespace

const std::vector<PartField>& PartFields() {
  // Built on the first call and constant from then on, so row pointers returned by the lookups
  // below stay valid.
  static const std::vector<PartField> kFields = MakePartFields();
  return kFields;
}

// Rows without a control hold 0, so asking for control 0 gives null rather than the first such
// row.
const PartField* PartFieldOfControl(int field) {
  for (const PartField& row : PartFields())
    if (row.field != 0 && row.field == field) return &row;
  return nullptr;
}

const PartField* PartFieldOfColumn(const std::string& column) {
  for (const PartField& row : PartFields())
    if (column == row.column) return &row;
  return nullptr;
}

// The two models exclude each other: with model 1 the thermal resistances count and the
// conductivity does not. With any other model than 0 or 1, neither group counts.
bool PartValueInUse(PartValueUse use, bool heatSource, int model) {
  switch (use) {
    case Use::Always: return true;
    case Use::HeatSource: return heatSource;
    case Use::ConductionModel: return model == 0;
    case Use::CircuitModel: return model == 1;
  }
  // Only a value outside the enumerators gets here, and it counts as in use.
  return true;
}

void ShowPartField(FormState& form, const PartField& row, const CPartObj_Part& part) {
  Show(form, row, part, row.member);
}

void ShowPartField(FormState& form, const PartField& row, const BoardSettings& s) { Show(form, row, s, row.newPart); }

void ReadPartField(const FormState& form, const PartField& row, CPartObj_Part& part) {
  Read(form, row, part, row.member);
}

void ReadPartField(const FormState& form, const PartField& row, BoardSettings& s) { Read(form, row, s, row.newPart); }

// The member is used without a null test, so a row must carry the part member of its type, as the
// row builders ensure.
std::optional<std::string> PartListText(const PartField& row, const CPartObj_Part& part) {
  switch (row.type) {
    case Type::Text: return part.*row.member.text;
    case Type::Real: return G(part.*row.member.real);
    case Type::Flag: return part.*row.member.choice ? YesText() : NoText();
    case Type::HeatModel:
      if (part.*row.member.choice == 0) return ConductionText();
      if (part.*row.member.choice == 1) return ResistanceText();
      return std::nullopt;
    case Type::Shown: return row.shown(part);
  }
  return std::nullopt;
}

// Neither listEdits nor the rule is consulted, and a number always returns true, so refusing bad
// text has to happen before this call.
bool ReadPartListText(const PartField& row, const std::string& text, CPartObj_Part& part) {
  // A flag or model takes only one of its two texts: the first is 0, the second 1.
  const auto choose = [&](const std::string& zero, const std::string& one) {
    // The match is exact, and a text that fails it leaves the part's old value in place.
    if (text != zero && text != one) return false;
    part.*row.member.choice = text == one ? 1 : 0;
    return true;
  };
  switch (row.type) {
    case Type::Text: part.*row.member.text = text; return true;
    case Type::Real: part.*row.member.real = ReadReal(text); return true;
    case Type::Flag: return choose(NoText(), YesText());
    case Type::HeatModel: return choose(ConductionText(), ResistanceText());
    case Type::Shown: return false;
  }
  return false;
}
