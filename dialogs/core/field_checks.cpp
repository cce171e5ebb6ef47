/*
 * Tests typed text by parsing it with TryReadReal, and pairs each test with a fixed message in two
 * languages.
 */
#include "dialogs/core/field_checks.h"

#include <cmath>

#include "dialogs/core/form_state.h"
#include "dialogs/core/form_text.h"

bool ReadsAboveZero(const std::string& text) {
  const auto value = TryReadReal(text);
  // Infinity would pass the comparison, so it is ruled out separately.
  return value && *value > 0 && std::isfinite(*value);
}

UiMessage NumberAboveZeroRequired() {
  return UiMessage::Fixed("Enter a number greater than zero.", "ゼロより大きい数値を入力してください。");
}

bool ReadsZeroOrMore(const std::string& text) {
  const auto value = TryReadReal(text);
  return value && *value >= 0 && std::isfinite(*value);
}

UiMessage NumberOfZeroOrMoreRequired() {
  return UiMessage::Fixed("Enter a number of zero or more.", "ゼロ以上の数値を入力してください。");
}

std::optional<FieldRefusal> FirstNotAboveZero(const FormState& form, const std::vector<int>& fields) {
  for (int id : fields) {
    // The order of the list decides which field is reported; an empty list refuses nothing.
    if (!ReadsAboveZero(form.Text(id))) return FieldRefusal{id, NumberAboveZeroRequired()};
  }
  return std::nullopt;
}
