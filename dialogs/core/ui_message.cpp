/*
 * Holds a message as a key or as a pair of fixed texts, and picks the language and fills in the
 * arguments only when Text is called.
 */
#include "dialogs/core/ui_message.h"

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
  // A key wins over fixed texts; any UI language other than 1 gets the Japanese one.
  const std::string text = !key.empty()                    ? TranslateText(key)
                           : GetHost().UiLanguage() == 1 ? english
                                                           : japanese;
  return FillPlaceholders(text, args);
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  // One pass, so inserted arguments are not scanned again: "%d of %s%%" with 3 and x gives "3 of
  // x%". Placeholders beyond the last argument stay as written.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char c = text[i + 1];
      if (c == '%') {
        out += '%';
        ++i;
        continue;
      }
      if ((c == 's' || c == 'd') && next < args.size()) {
        out += args[next++];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void ShowUiMessage(const UiMessage& message) { ShowMessage(message.Text()); }
