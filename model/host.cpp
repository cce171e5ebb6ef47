#include "model/host.h"

#include <cstdio>

namespace {
Host g_headlessHost;
Host* g_host = &g_headlessHost;
HeadlessTexts g_headlessTexts = nullptr;
}  // namespace

void SetHeadlessTexts(HeadlessTexts texts) { g_headlessTexts = texts; }

std::string Host::TranslateText(const std::string& key) {
  return g_headlessTexts ? g_headlessTexts(key, UiLanguage()) : key;
}

int Host::UiLanguage() const { return 1; }

MsgAnswer Host::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::Ok;
}

void Host::Log(int mode, const std::string& line) {
  if (mode != 2) std::fprintf(stderr, "%s\n", line.c_str());
}

Host& GetHost() { return *g_host; }

void SetHost(Host* host) { g_host = host ? host : &g_headlessHost; }

LogSwitches& GetLogSwitches() {
  static LogSwitches switches;
  return switches;
}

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
    }
    out += text[i];
  }
  return out;
}
