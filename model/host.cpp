#include "model/host.h"

#include <cstdio>

#include "model/terminal_text.h"

namespace {
Host g_headlessHost;
Host* g_host = &g_headlessHost;
HeadlessTexts g_headlessTexts = nullptr;
}  // namespace

void SetHeadlessTexts(HeadlessTexts texts) { g_headlessTexts = texts; }

std::string Host::TranslateText(const std::string& key, int language) {
  return g_headlessTexts ? g_headlessTexts(key, language) : key;
}

int Host::UiLanguage() const { return 1; }

MsgAnswer Host::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", ShownOnTerminal(caption).c_str(), ShownOnTerminal(text).c_str());
  return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::Ok;
}

void Host::Log(int mode, const std::string& line) {
  if (mode != 2) std::fprintf(stderr, "%s\n", ShownOnTerminal(line).c_str());
}

Host& GetHost() { return *g_host; }

void SetHost(Host* host) { g_host = host ? host : &g_headlessHost; }

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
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
      // "%2$s" ... "%9$s": an argument by its number, for languages that name things in
      // another order.

      const std::size_t n = static_cast<std::size_t>(c - '1');
      if (c >= '1' && c <= '9' && i + 3 < text.size() && text[i + 2] == '$' &&
          (text[i + 3] == 's' || text[i + 3] == 'd') && n < args.size()) {
        out += args[n];
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
