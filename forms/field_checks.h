#pragma once
// The checks the dialogs make of a typed size, count, ratio or speed before they commit
// it. Each rule reads the whole text strictly (a text that is no number fails every
// rule) and comes with the one message shown when a field breaks it; the dialog keeps
// the field for the user to correct.
#include <optional>
#include <string>
#include <vector>

#include "forms/ui_message.h"

class FormState;

// A field a dialog cannot take: the field to correct and the message that says why.
struct FieldRefusal {
  int field = 0;
  UiMessage message;
};

bool ReadsNumber(const std::string& text);
UiMessage NumberRequired();

bool ReadsAboveZero(const std::string& text);
UiMessage NumberAboveZeroRequired();
// The first of `fields` whose text does not read above zero; none when all do.
std::optional<FieldRefusal> FirstNotAboveZero(const FormState& form, const std::vector<int>& fields);

// A temperature in degrees Celsius that a calculation can take (run/input_checks.h).
bool ReadsTemperature(const std::string& text);
UiMessage TemperatureRequired();

// A height or thickness that may be nothing.
bool ReadsZeroOrMore(const std::string& text);
UiMessage NumberOfZeroOrMoreRequired();

// A size whose sign only says on which side of its corner the object lies.
bool ReadsNonZero(const std::string& text);
UiMessage NumberOtherThanZeroRequired();

// A percentage: 0 to 100, both included.
bool ReadsPercent(const std::string& text);
UiMessage PercentRequired();

// A whole number from `low` to `high`, both included.
bool ReadsWholeNumberWithin(const std::string& text, int low, int high);
UiMessage WholeNumberWithinRequired(int low, int high);
