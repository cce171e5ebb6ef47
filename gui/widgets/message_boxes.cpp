/*
 * Puts texts and questions to the host's message box under one title, and sorts reported messages
 * between boxes and the message log.
 */
#include "gui/widgets/message_boxes.h"

#include "model/host.h"

void ShowMessageBox(const std::string& text) { GetHost().MessageBox(text, "KALVO", MsgButtons::Ok); }

bool AskYesNo(const std::string& question) {
  // An answer other than Yes counts as no.
  return GetHost().MessageBox(question, "KALVO", MsgButtons::YesNo) == MsgAnswer::Yes;
}

YesNoQuestion YesNoBoxes() {
  return [](const std::string& question) { return AskYesNo(question); };
}

void ShowMessages(const Messages& messages) {
  for (const Message& m : messages) {
    if (m.kind == MessageKind::Note) {
      LogMessage(m.text);
    } else {
      ShowMessageBox(m.text);
    }
  }
}
