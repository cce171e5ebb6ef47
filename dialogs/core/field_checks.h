#pragma once
// The checks the dialogs make of typed sizes and speeds before they commit them: the
// text must read as a finite number above zero (or, for a height or thickness that may
// be nothing, of zero or more), else the field is refused with one message, and the
// dialog keeps it for the user to correct.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/ui_message.h"

class FormState;

// A field a dialog cannot take: the field to correct and the message that says why.
struct FieldRefusal {
  int field = 0;
  UiMessage message;
};

bool ReadsAboveZero(const std::string& text);
UiMessage NumberAboveZeroRequired();
bool ReadsZeroOrMore(const std::string& text);
UiMessage NumberOfZeroOrMoreRequired();
// The first of `fields` whose text does not read above zero; none when all do.
std::optional<FieldRefusal> FirstNotAboveZero(const FormState& form, const std::vector<int>& fields);
