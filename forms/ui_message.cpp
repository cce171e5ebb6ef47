/*
 * Pairs a language key with its arguments and translates only when Text is called.
 */
#include "forms/ui_message.h"

#include "model/host.h"

UiMessage UiMessage::Key(std::string key, std::vector<std::string> args) {
  UiMessage m;
  m.key = std::move(key);
  m.args = std::move(args);
  return m;
}

std::string UiMessage::Text() const { return FillPlaceholders(TranslateText(key), args); }
