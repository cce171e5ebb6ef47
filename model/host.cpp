/*
 * Holds one process-wide host pointer that text lookup, message boxes and logging go through, with
 * a default host behind it that writes to standard error. ReadableDuration shows the path: it
 * picks a unit, asks the current host for the unit's text and lets FillPlaceholders put the number
 * in.
 */
#include "model/host.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "model/terminal_text.h"

namespace {
Host g_headlessHost;
Host* g_host = &g_headlessHost;
HeadlessTexts g_headlessTexts = nullptr;

// Two significant digits, never an exponent.
std::string TwoDigits(double value) {
  char text[32];
  // Below this "%.2g" would switch to an exponent.
  if (value < 0.0001) return "0";
  // From 99.5 on "%.2g" would round up to "1e+02", so whole numbers take over there.
  std::snprintf(text, sizeof text, value >= 99.5 ? "%.0f" : "%.2g", value);
  return text;
}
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

// The host stays the caller's, so it has to be replaced here before it is destroyed.
void SetHost(Host* host) { g_host = host ? host : &g_headlessHost; }

std::string ReadableDuration(double seconds) {
  // Each unit with the number of the one before it that makes one of it.
  static const std::pair<const char*, double> units[] = {{"$DURSECONDS", 1}, {"$DURMINUTES", 60}, {"$DURHOURS", 60}};
  // Negative and NaN input both fail the comparison and count as zero.
  double value = seconds > 0 ? seconds : 0;
  std::size_t unit = 0;
  // Rounded to two digits first, so that 59.7 s reads "1 min", not "60 s".
  while (unit + 1 < std::size(units) && std::stod(TwoDigits(value)) >= units[unit + 1].second) {
    // 3580 s becomes 59.67 minutes, which rounds to 60 and so moves on to 1 hour.
    value = std::stod(TwoDigits(value)) / units[++unit].second;
  }
  return FillPlaceholders(GetHost().TranslateText(units[unit].first), {TwoDigits(value)});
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
        // Inserted text is not scanned again, so a "%" inside an argument stays as it is.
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
        // Skips to the final letter of "%2$s"; the loop's own step passes it. `next` does not
        // move, so numbered placeholders leave the plain ones' order alone.
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
