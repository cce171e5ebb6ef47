/*
 * Without a window, messages and questions go to standard error, and nothing here waits for an
 * answer.
 */
#include "forms/dialog_services.h"

#include <cstdio>

#include "forms/ui_message.h"
#include "model/document.h"
#include "model/messages.h"

void DialogServices::Commit(ChangeSet changes) { doc_.Changes.Commit(changes); }
void DialogServices::ShowMessage(const UiMessage& message) {
  Messages messages;
  messages.Error(message.Text());
  // This call is virtual, so a subclass overriding only ShowMessages receives single messages too.
  ShowMessages(messages);
}
void DialogServices::ShowMessages(const Messages& messages) { std::fputs(ConsoleText(messages).c_str(), stderr); }
bool DialogServices::AskYesNo(const UiMessage& question) {
  std::fputs(("KALVO: " + question.Text() + "\n").c_str(), stderr);
  return true;
}
