/*
 * Builds message text for long lists: up to kToldItems entries written out, then a translated
 * count of the others. ToldNames and ToldLines get that count from MoreText, and ask for it when
 * the total exceeds kToldItems.
 */
#include "model/told_list.h"

#include "model/host.h"

namespace {

// The subtraction is unsigned, so count must not be below kToldItems; 13 gives 3.
std::string MoreText(std::size_t count) {
  return FillPlaceholders(TranslateText("$VALUESMORE"), {std::to_string(count - kToldItems)});
}

}  // namespace

std::string ShownName(const std::string& name) { return name.empty() ? TranslateText("$EMPTYNAME") : name; }

std::string ToldNames(const std::vector<std::string>& names, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kToldItems; ++i) {
    if (i > 0) text += separator;
    text += ShownName(names[i]);
  }
  if (names.size() > kToldItems) text += " " + MoreText(names.size());
  return text;
}

std::string ToldLines(const std::vector<std::string>& lines) { return ToldLines(lines, lines.size()); }

std::string ToldLines(const std::vector<std::string>& lines, std::size_t total) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < kToldItems && i < total; ++i) text += "\n" + lines[i];
  if (total > kToldItems) text += "\n" + MoreText(total);
  return text;
}
