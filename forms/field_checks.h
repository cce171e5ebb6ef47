#pragma once
// The rule a typed field's text must meet before a dialog commits it, and the message
// that refuses it. A rule reads the whole text strictly (a text that is no number fails
// every rule) and names the field by its label in the message, in the interface
// language: "Outline size X: Enter a number greater than zero.", so that a dialog of ten
// fields says which one to correct. The dialog keeps the field for the user to correct.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "forms/ui_message.h"
#include "model/value_table.h"

class FormState;

// What a field must hold: the kinds of the value table (model/value_table.h), one rule
// for the dialogs, project load and the calculation; a whole number's range is the
// field's.
using FieldKind = ValueKind;

// A field's name as its messages say it: language keys ("$TCONDUCT") and literal texts
// ("X", "L2") joined by a blank, {"$OUTSIZE", "X"} being "Outline size X"; or a name
// the language table has no words for, given in English and Japanese.
class FieldLabel {
 public:
  FieldLabel(std::initializer_list<std::string> parts) : parts_(parts) {}
  explicit FieldLabel(std::vector<std::string> parts) : parts_(std::move(parts)) {}
  // A label of the language table with arguments ("Wiring thickness of %s").
  static FieldLabel Keyed(std::string key, std::vector<std::string> args = {});

  std::string Text() const;

 private:
  std::vector<std::string> parts_;
  std::string key_;
  std::vector<std::string> args_;
};

struct FieldRule {
  FieldLabel label;
  FieldKind kind = FieldKind::Number;
  int low = 0, high = 0;  // the range of a whole number

  bool Reads(const std::string& text) const;
  // "<label>: <what to enter>".
  UiMessage Refusal() const;
};

// A refusal of the field's own ("zero is invalid"), named by the field's label.
UiMessage LabelledMessage(const FieldLabel& label, const UiMessage& message);

// A field a dialog cannot take: the field to correct and the message that says why.
struct FieldRefusal {
  int field = 0;
  UiMessage message;
};

// A typed field of a dialog: its control id and its rule.
struct TypedField {
  int id;
  FieldRule rule;
};

// The field's refusal when its text breaks its rule.
std::optional<FieldRefusal> CheckField(const FormState& form, const TypedField& field);
// The first of `fields` whose text breaks its rule; none when all are taken.
std::optional<FieldRefusal> FirstRefused(const FormState& form, const std::vector<TypedField>& fields);
// The same among the fields that are shown and enabled: a field the user cannot reach
// holds nothing to correct.
std::optional<FieldRefusal> FirstRefusedInUse(const FormState& form, const std::vector<TypedField>& fields);

// The rule of a field that sets a value of the value table: the row's label and kind,
// so that the dialog refuses what project load and the calculation refuse.
template <class Object>
FieldRule TableRule(const std::vector<ValueRow<Object>>& rows, double Object::*member) {
  if (const ValueRow<Object>* row = RowOfMember(rows, member)) return {FieldLabel(row->label), row->kind};
  return {{"?"}, FieldKind::Number};
}
template <class Object>
TypedField TableField(int id, const std::vector<ValueRow<Object>>& rows, double Object::*member) {
  return {id, TableRule(rows, member)};
}
