#pragma once
// The values of a component as the part dialogs and the parts list take them: one
// table, one row per value, binding the dialogs' field, the list's item, the value's
// rule and the part's member. The dialogs fill, check and apply by looping over it,
// and the list builds, refuses and reads back its rows the same way, so that a value
// the list refuses the dialogs refuse too and no member is listed twice.
//
// The rows are in the order of the parts-list row format.
#include <optional>
#include <string>
#include <vector>

#include "forms/field_checks.h"

class CPartObj_Part;
class FormState;
struct BoardSettings;

// How a value is held, shown and typed.
enum class PartValueType {
  Text,       // a name: the dialogs' edit; the list shows it
  Real,       // a number, by its rule
  Flag,       // on or off: the dialogs' check box, the list's yes and no
  HeatModel,  // 0 conduction, 1 thermal circuit: the dialogs' radio pair, the list's two texts
  Shown,      // only shown by the list (where the part lies)
};

// When a value takes part in the calculation. One that does not is greyed in the list
// and its dialog field is disabled.
enum class PartValueUse { Always, HeatSource, ConductionModel, CircuitModel };

// The members a row reads and writes in `Object`, one of them by the row's type.
template <class Object>
struct PartMember {
  std::string Object::*text = nullptr;
  double Object::*real = nullptr;
  int Object::*choice = nullptr;  // a flag or the heat model
};

struct PartField {
  PartValueType type = PartValueType::Real;
  int field = 0;            // the part dialogs' control (part_ids); 0 for none
  const char* column = "";  // the parts list's item key (parts_list_keys)
  bool listEdits = false;   // the list's cell takes edits, written back after OK
  PartValueUse use = PartValueUse::Always;
  FieldRule rule{};         // the field's label; for a number, what it must hold
  const char* dialog = "";  // language key of the title of the dialog that corrects it
  PartMember<CPartObj_Part> member;
  PartMember<BoardSettings> newPart;                     // where a new part starts from; none for a name
  std::string (*shown)(const CPartObj_Part&) = nullptr;  // a Shown row's text
};

const std::vector<PartField>& PartFields();
// The row of a dialog field or a list item; null for none.
const PartField* PartFieldOfControl(int field);
const PartField* PartFieldOfColumn(const std::string& column);

// Whether a value of `use` takes part for a part that is a heat source or not and has
// heat model `model`.
bool PartValueInUse(PartValueUse use, bool heatSource, int model);

// The dialogs' control(s) of `row` from a part, or from the new-part values (a row
// without a new-part value empties its field).
void ShowPartField(FormState& form, const PartField& row, const CPartObj_Part& part);
void ShowPartField(FormState& form, const PartField& row, const BoardSettings& s);
// The dialogs' control(s) of `row` into a part or into the new-part values (nothing
// for a row without a member there).
void ReadPartField(const FormState& form, const PartField& row, CPartObj_Part& part);
void ReadPartField(const FormState& form, const PartField& row, BoardSettings& s);

// The list's text of `row` for a part; none for a heat model other than the two.
std::optional<std::string> PartListText(const PartField& row, const CPartObj_Part& part);
// Writes a list text into the part: a number as a real (text without a number reads as
// 0), a flag or model only for its exact texts. False when the part took nothing.
bool ReadPartListText(const PartField& row, const std::string& text, CPartObj_Part& part);
