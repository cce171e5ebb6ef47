#include "forms/field_checks.h"

#include <cmath>

#include "forms/form_state.h"
#include "forms/form_text.h"
#include "model/host.h"

namespace {

std::optional<double> FiniteNumber(const std::string& text) {
  const auto value = TryReadReal(text);
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

bool Takes(const FieldRule& rule, double value) {
  if (rule.kind == FieldKind::WholeNumber) return value == std::floor(value) && value >= rule.low && value <= rule.high;
  return ValueFits(rule.kind, value);
}

}  // namespace

FieldLabel FieldLabel::Fixed(std::string english, std::string japanese) {
  FieldLabel label{};
  label.english_ = std::move(english);
  label.japanese_ = std::move(japanese);
  return label;
}

std::string FieldLabel::Text() const {
  if (parts_.empty()) return GetHost().UiLanguage() == 1 ? english_ : japanese_;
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
  const auto say = [this](const char* english, const char* japanese, std::vector<std::string> args = {}) {
    return LabelledMessage(label, UiMessage::Fixed(english, japanese, std::move(args)));
  };
  switch (kind) {
    case FieldKind::Number: return say("Enter a number.", "数値を入力してください。");
    case FieldKind::AboveZero:
      return say("Enter a number greater than zero.", "ゼロより大きい数値を入力してください。");
    case FieldKind::ZeroOrMore: return say("Enter a number of zero or more.", "ゼロ以上の数値を入力してください。");
    case FieldKind::NonZero: return say("Enter a number other than zero.", "ゼロ以外の数値を入力してください。");
    case FieldKind::Percent: return say("Enter a number from 0 to 100.", "0 から 100 までの数値を入力してください。");
    case FieldKind::WholeNumber:
      return say("Enter a whole number from %s to %s.", "%s から %s までの整数を入力してください。",
                 {std::to_string(low), std::to_string(high)});
    case FieldKind::Place: return LabelledMessage(label, UiMessage::Key("$ENTERPLACE"));
    case FieldKind::Length: return LabelledMessage(label, UiMessage::Key("$ENTERLENGTH"));
    case FieldKind::Conductivity: return LabelledMessage(label, UiMessage::Key("$ENTERCONDUCTIVITY"));
    case FieldKind::Rise: return LabelledMessage(label, UiMessage::Key("$ENTERRISE"));
    case FieldKind::Emissivity: return LabelledMessage(label, UiMessage::Key("$ENTEREMISSIVITY"));
    case FieldKind::Heat: return LabelledMessage(label, UiMessage::Key("$ENTERHEAT"));
    case FieldKind::Temperature:
      return say("Enter a temperature above -273.15 \u00b0C and below 1e+19 \u00b0C.",
                 "-273.15 \u2103より高く 1e+19 \u2103より低い温度を入力してください。");
  }
  return {};
}

UiMessage LabelledMessage(const FieldLabel& label, const UiMessage& message) {
  return UiMessage::Fixed("%s: %s", "%s\uff1a%s", {label.Text(), message.Text()});
}

std::optional<FieldRefusal> CheckField(const FormState& form, const TypedField& field) {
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
    const ControlState state = form.State(field.id);
    if (!state.enabled || !state.shown) continue;
    if (auto refused = CheckField(form, field)) return refused;
  }
  return std::nullopt;
}
