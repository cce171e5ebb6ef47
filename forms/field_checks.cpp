/*
 * Decides whether a dialog field's text meets its rule, and builds the labelled message when it
 * does not. The text is read strictly as a finite number, then judged by the value table's test
 * for its kind or, for a whole number, by the field's own range. CheckField pairs a failed rule
 * with the control id. The list versions stop at the first refusal, so the order of the list
 * decides which field the user is sent to.
 */
#include "forms/field_checks.h"

#include <cmath>

#include "forms/form_state.h"
#include "forms/form_text.h"
#include "model/host.h"
#include "run/input_checks.h"

namespace {

// Infinity and NaN are turned away here, so the tests that follow compare finite numbers only.
std::optional<double> FiniteNumber(const std::string& text) {
  const auto value = TryReadReal(text);
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

bool Takes(const FieldRule& rule, double value) {
  // Both bounds are included: with low 1 and high 8, "8" and "8.0" pass, while 9 is out of range
  // and 2.5 differs from its floor, 2. A rule left at the default range takes only 0.
  if (rule.kind == FieldKind::WholeNumber) return value == std::floor(value) && value >= rule.low && value <= rule.high;
  return ValueFits(rule.kind, value);
}

}  // namespace

FieldLabel FieldLabel::Keyed(std::string key, std::vector<std::string> args) {
  FieldLabel label{};
  label.key_ = std::move(key);
  label.args_ = std::move(args);
  return label;
}

std::string FieldLabel::Text() const {
  // A key takes precedence over parts. The words are looked up on each call, not kept in the
  // label.
  if (!key_.empty()) return FillPlaceholders(TranslateText(key_), args_);
  std::string text;
  for (const std::string& part : parts_) {
    if (!text.empty()) text += ' ';
    text += part.rfind('$', 0) == 0 ? TranslateText(part) : part;
  }
  return text;
}

bool FieldRule::Reads(const std::string& text) const {
  const auto value = FiniteNumber(text);
  return value && Takes(*this, *value);
}

UiMessage FieldRule::Refusal() const {
  const auto say = [this](const char* key, std::vector<std::string> args) {
    return LabelledMessage(label, UiMessage::Key(key, std::move(args)));
  };
  const std::vector<std::string> bounds = ValueKindBounds(kind);
  // There is no default case, so a compiler can warn about a kind added without a message; such a
  // kind would get the empty message below.
  switch (kind) {
    case FieldKind::Number: return say("$ENTERNUMBER", bounds);
    case FieldKind::AboveZero: return say("$ENTERABOVEZERO", bounds);
    case FieldKind::Criterion: return say("$ENTERCRITERION", bounds);
    case FieldKind::ZeroOrMore: return say("$ENTERZEROORMORE", bounds);
    case FieldKind::NonZero: return say("$ENTERNONZERO", bounds);
    case FieldKind::Percent: return say("$ENTERPERCENT", bounds);
    // The value table's bounds do not apply here, because a whole number's range belongs to the
    // field.
    case FieldKind::WholeNumber: return say("$ENTERWHOLE", {std::to_string(low), std::to_string(high)});
    case FieldKind::Place: return say("$ENTERPLACE", bounds);
    case FieldKind::Length: return say("$ENTERLENGTH", bounds);
    case FieldKind::LengthOrNone: return say("$ENTERLENGTHORNONE", bounds);
    case FieldKind::Size: return say("$ENTERSIZE", bounds);
    case FieldKind::SizeOrNone: return say("$ENTERSIZEORNONE", bounds);
    case FieldKind::Resistance: return say("$ENTERRESISTANCE", bounds);
    case FieldKind::ResistanceOrNone: return say("$ENTERRESISTANCEORNONE", bounds);
    case FieldKind::Conductivity: return say("$ENTERCONDUCTIVITY", bounds);
    case FieldKind::Rise: return say("$ENTERRISE", bounds);
    case FieldKind::Emissivity: return say("$ENTEREMISSIVITY", bounds);
    case FieldKind::Heat: return say("$ENTERHEAT", bounds);
    case FieldKind::AirSpeed: return say("$ENTERAIRSPEED", bounds);
    case FieldKind::AirSpeedOrStill: return say("$ENTERAIRSPEEDORSTILL", bounds);
    case FieldKind::Correction: return say("$ENTERCORRECTION", bounds);
    case FieldKind::Temperature: return say("$ENTERTEMP", bounds);
  }
  return {};
}

UiMessage LabelledMessage(const FieldLabel& label, const UiMessage& message) {
  return UiMessage::Key("$LABELLEDMSG", {label.Text(), message.Text()});
}

std::optional<FieldRefusal> CheckField(const FormState& form, const TypedField& field) {
  // An id the form holds no text for is judged as empty text.
  if (field.rule.Reads(form.Text(field.id))) return std::nullopt;
  return FieldRefusal{field.id, field.rule.Refusal()};
}

std::optional<FieldRefusal> FirstRefused(const FormState& form, const std::vector<TypedField>& fields) {
  for (const TypedField& field : fields)
    if (auto refused = CheckField(form, field)) return refused;
  return std::nullopt;
}

std::optional<FieldRefusal> FirstRefusedInUse(const FormState& form, const std::vector<TypedField>& fields) {
  for (const TypedField& field : fields) {
    // A control that was never given a state counts as enabled and shown, so its field is checked.
    // The dialog's enable rule has to be up to date before this call.
    const ControlState state = form.State(field.id);
    if (!state.enabled || !state.shown) continue;
    if (auto refused = CheckField(form, field)) return refused;
  }
  return std::nullopt;
}
