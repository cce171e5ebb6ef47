#include "dialogs/core/field_checks.h"

#include <cmath>

#include "dialogs/core/form_text.h"

bool ReadsAboveZero(const std::string& text) {
  const auto value = TryReadReal(text);
  return value && *value > 0 && std::isfinite(*value);
}

UiMessage NumberAboveZeroRequired() {
  return UiMessage::Fixed("Enter a number greater than zero.", "ゼロより大きい数値を入力してください。");
}
