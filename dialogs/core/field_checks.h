#pragma once
// The check the dialogs make of a typed size or speed before they commit it: the text
// must read as a finite number above zero, else the field is refused with one message.
#include <string>

#include "dialogs/core/ui_message.h"

bool ReadsAboveZero(const std::string& text);
UiMessage NumberAboveZeroRequired();
