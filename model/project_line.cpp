#include "model/project_line.h"

namespace {

constexpr std::size_t kMaxTokenChars = 999;

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }
// A byte that starts a character of UTF-8 text (not a continuation byte).
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

ProjectLine SplitProjectLine(std::string_view line) {
  if (const auto lf = line.rfind('\n'); lf != std::string_view::npos) line = line.substr(0, lf);
  if (const auto cr = line.rfind('\r'); cr != std::string_view::npos) line = line.substr(0, cr);
  const std::size_t firstEquals = line.find('=');

  ProjectLine result;
  std::string* tokens[2] = {&result.key, &result.value};
  int tokenCount = 0;
  std::size_t i = 0;
  while (i < line.size() && tokenCount < 2) {
    const auto separatorAt = [&](std::size_t k) { return IsSeparator(line[k]) || k == firstEquals; };
    while (i < line.size() && separatorAt(i)) ++i;
    if (i >= line.size()) break;
    std::string& token = *tokens[tokenCount++];
    std::size_t chars = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (!quoted && separatorAt(i)) break;
      if (StartsCharacter(c)) ++chars;
      if (chars <= kMaxTokenChars) token += c;
    }
  }
  return result;
}
