#include "forms/ui_message.h"

#include "model/host.h"

UiMessage UiMessage::Key(std::string key, std::vector<std::string> args) {
  UiMessage m;
  m.key = std::move(key);
  m.args = std::move(args);
  return m;
}

UiMessage UiMessage::Fixed(std::string english, std::string japanese, std::vector<std::string> args) {
  UiMessage m;
  m.english = std::move(english);
  m.japanese = std::move(japanese);
  m.args = std::move(args);
  return m;
}

std::string UiMessage::Text() const {
  const std::string text = !key.empty() ? TranslateText(key) : GetHost().UiLanguage() == 1 ? english : japanese;
  return FillPlaceholders(text, args);
}
