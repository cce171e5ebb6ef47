#include "run/value_checks.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/host.h"

namespace {

// What a length may be.
enum class LengthRule {
  AboveZero,   // above 0 up to kLargestLength
  ZeroOrMore,  // 0 up to kLargestLength
  AtMost,      // up to kLargestLength (above 0 is the value table's check)
};

bool Obeys(LengthRule rule, double v) {
  if (!std::isfinite(v) || v > kLargestLength) return false;
  switch (rule) {
    case LengthRule::AboveZero: return v > 0;
    case LengthRule::ZeroOrMore: return v >= 0;
    case LengthRule::AtMost: return true;
  }
  return false;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

std::string RuleText(LengthRule rule) {
  return FillPlaceholders(TranslateText(rule == LengthRule::ZeroOrMore ? "$RULELENGTHORZERO" : "$RULELENGTH"),
                          {Number(kLargestLength)});
}

// One length of the list: whose it is, the label of its field, its key in the project
// file, the value, its rule and the dialog that sets it (language keys).
struct Checked {
  std::string owner;
  const char* label;
  const char* key;
  double value;
  LengthRule rule;
  const char* dialog;
};

std::string FirstRefusal(const std::vector<Checked>& list) {
  for (const Checked& c : list) {
    if (Obeys(c.rule, c.value)) continue;
    return FillPlaceholders(TranslateText("$VALUEREFUSED"), {c.owner, TranslateText(c.label), c.key, Number(c.value),
                                                             RuleText(c.rule), TranslateText(c.dialog)});
  }
  return {};
}

}  // namespace

std::string UnphysicalLayer(const Document& doc) {
  std::vector<Checked> list;
  for (int i = 0; i < doc.LayerCount(); ++i) {
    const CObjLayer& layer = *doc.Layers[i];
    list.push_back({layer.LayerName, "$0005", "WidthHaisenZ", layer.WidthHaisenZ, LengthRule::ZeroOrMore, "$SZCSTT"});
    // The last layer has no insulation under it.
    if (i + 1 < doc.LayerCount())
      list.push_back({layer.LayerName, "$0005", "WidthZetuenZ", layer.WidthZetuenZ, LengthRule::ZeroOrMore, "$SZCSTT"});
  }
  return FirstRefusal(list);
}

std::string UnphysicalValue(const Document& doc) {
  std::vector<Checked> list;
  if (doc.Settings.Case_Use)
    list.push_back({TranslateText("$0114"), "$THICK", "Case_BD", doc.Settings.Case_BD, LengthRule::AboveZero, "$0049"});
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const CPartObj& o = *object;
      const bool part = o.HasTag(tags::kPart);
      if (!part && !o.HasTag(tags::kCool)) continue;
      const char* dialog = part ? "$0011" : "$HEATSINKPROP";
      for (const auto& [key, value] : {std::pair{"WidthX", o.WidthX}, {"WidthY", o.WidthY}, {"WidthZ", o.WidthZ}})
        list.push_back({o.LongName, "$0126", key, value, LengthRule::AtMost, dialog});
    }
  }
  return FirstRefusal(list);
}
