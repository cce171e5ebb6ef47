#pragma once
// A typed field a dialog refuses: the message in a box, then the field focused with its
// text selected, so that the user corrects it where it is.
#include <wx/window.h>

#include "dialogs/core/ui_message.h"

void ShowRefusedField(wxWindow& dialog, int field, const UiMessage& message);
