#pragma once
// The program's message boxes, and the showing of what code below the windows
// reported: errors, warnings and information one box each, in order, notes as lines
// of the message pane. Questions with Yes and No buttons are asked here too, for the
// operations that take their answers from the caller.
#include <string>

#include "model/messages.h"

// A message box with the OK button.
void ShowMessageBox(const std::string& text);
// A box with the Yes and No buttons; true for Yes.
bool AskYesNo(const std::string& question);
// Questions asked in boxes, for operations that take a YesNoQuestion.
YesNoQuestion YesNoBoxes();

// Shows every message: notes in the message pane, every other one in a box.
void ShowMessages(const Messages& messages);
