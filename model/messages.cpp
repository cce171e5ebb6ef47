#include "model/messages.h"

#include "model/terminal_text.h"

#include <algorithm>

void Messages::Add(MessageKind kind, std::string text, std::string where) {
  items_.push_back({kind, std::move(text), std::move(where)});
}

void Messages::Append(const Messages& other) {
  if (&other == this) {
    const std::vector<Message> copy = items_;
    items_.insert(items_.end(), copy.begin(), copy.end());
    return;
  }
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

bool Messages::Has(MessageKind kind) const {
  return std::any_of(items_.begin(), items_.end(), [kind](const Message& m) { return m.kind == kind; });
}

std::vector<std::string> Messages::Texts() const {
  std::vector<std::string> texts;
  for (const Message& m : items_) texts.push_back(m.text);
  return texts;
}

std::vector<std::string> Messages::Texts(MessageKind kind) const {
  std::vector<std::string> texts;
  for (const Message& m : items_) {
    if (m.kind == kind) texts.push_back(m.text);
  }
  return texts;
}

std::string ConsoleText(const Messages& messages) {
  std::string text;
  for (const Message& m : messages) {
    if (m.kind != MessageKind::Note) text += "KALVO: ";
    text += ShownOnTerminal(m.text);
    text += '\n';
  }
  return text;
}
