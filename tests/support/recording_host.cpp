/*
 * Looks a text up in the test's own table before falling back to the base host, and answers
 * message boxes at once.
 */
#include "tests/support/recording_host.h"

std::string RecordingHost::TranslateText(const std::string& key) {
  const auto it = texts.find(key);
  return it == texts.end() ? Host::TranslateText(key) : it->second;
}

MsgAnswer RecordingHost::MessageBox(const std::string& text, const std::string&, MsgButtons buttons) {
  messages.push_back(text);
  // Each scripted answer serves one box and is returned as it stands, whatever the buttons.
  if (!answers.empty()) {
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::Ok;
}
