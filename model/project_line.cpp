#include "model/project_line.h"

#include "model/text_tokens.h"

namespace {

constexpr std::size_t kMaxTokenChars = 999;

}  // namespace

ProjectLine SplitProjectLine(std::string_view line) {
  if (const auto lf = line.rfind('\n'); lf != std::string_view::npos) line = line.substr(0, lf);
  if (const auto cr = line.rfind('\r'); cr != std::string_view::npos) line = line.substr(0, cr);
  // The first "=" separates like a blank; inside quotes it stays part of the token.
  TokenScanner scan(line, line.find('='));
  ProjectLine result;
  if (scan.Next(&result.key, kMaxTokenChars)) scan.Next(&result.value, kMaxTokenChars);
  return result;
}
