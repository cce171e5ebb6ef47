#include "forms/field_checks.h"

#include <cmath>
#include <optional>

#include "forms/form_state.h"
#include "forms/form_text.h"
#include "run/input_checks.h"

namespace {

std::optional<double> FiniteNumber(const std::string& text) {
  const auto value = TryReadReal(text);
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

}  // namespace

bool ReadsNumber(const std::string& text) { return FiniteNumber(text).has_value(); }

UiMessage NumberRequired() { return UiMessage::Fixed("Enter a number.", "数値を入力してください。"); }

bool ReadsAboveZero(const std::string& text) {
  const auto value = FiniteNumber(text);
  return value && *value > 0;
}

UiMessage NumberAboveZeroRequired() {
  return UiMessage::Fixed("Enter a number greater than zero.", "ゼロより大きい数値を入力してください。");
}

bool ReadsTemperature(const std::string& text) {
  const auto value = FiniteNumber(text);
  return value && CalculableTemperature(*value);
}

UiMessage TemperatureRequired() {
  return UiMessage::Fixed("Enter a temperature above -273.15 \u00b0C and below 1e+19 \u00b0C.",
                          "-273.15 \u2103より高く 1e+19 \u2103より低い温度を入力してください。");
}

bool ReadsZeroOrMore(const std::string& text) {
  const auto value = FiniteNumber(text);
  return value && *value >= 0;
}

UiMessage NumberOfZeroOrMoreRequired() {
  return UiMessage::Fixed("Enter a number of zero or more.", "ゼロ以上の数値を入力してください。");
}

bool ReadsNonZero(const std::string& text) {
  const auto value = FiniteNumber(text);
  return value && *value != 0;
}

UiMessage NumberOtherThanZeroRequired() {
  return UiMessage::Fixed("Enter a number other than zero.", "ゼロ以外の数値を入力してください。");
}

bool ReadsPercent(const std::string& text) {
  const auto value = FiniteNumber(text);
  return value && *value >= 0 && *value <= 100;
}

UiMessage PercentRequired() {
  return UiMessage::Fixed("Enter a number from 0 to 100.", "0 から 100 までの数値を入力してください。");
}

bool ReadsWholeNumberWithin(const std::string& text, int low, int high) {
  const auto value = FiniteNumber(text);
  return value && *value == std::floor(*value) && *value >= low && *value <= high;
}

UiMessage WholeNumberWithinRequired(int low, int high) {
  return UiMessage::Fixed("Enter a whole number from %s to %s.", "%s から %s までの整数を入力してください。",
                          {std::to_string(low), std::to_string(high)});
}

std::optional<FieldRefusal> FirstNotAboveZero(const FormState& form, const std::vector<int>& fields) {
  for (int id : fields) {
    if (!ReadsAboveZero(form.Text(id))) return FieldRefusal{id, NumberAboveZeroRequired()};
  }
  return std::nullopt;
}
