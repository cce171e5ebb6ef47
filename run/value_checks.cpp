#include "run/value_checks.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"

namespace {

// What a value may be.
enum class ValueRule {
  AboveZero,   // a finite number above 0
  ZeroOrMore,  // a finite number of 0 or more
  Fraction,    // a number from 0 to 1
  Thickness,   // a length above 0 up to kLargestLength
  ThicknessOrNone,
  Size,       // a length up to kLargestLength (above 0 is the grid's check)
  WindSpeed,  // above 0, asked only when forced air is chosen
};

bool Obeys(ValueRule rule, double v) {
  if (!std::isfinite(v)) return false;
  switch (rule) {
    case ValueRule::AboveZero:
    case ValueRule::WindSpeed: return v > 0;
    case ValueRule::ZeroOrMore: return v >= 0;
    case ValueRule::Fraction: return v >= 0 && v <= 1;
    case ValueRule::Thickness: return v > 0 && v <= kLargestLength;
    case ValueRule::ThicknessOrNone: return v >= 0 && v <= kLargestLength;
    case ValueRule::Size: return v <= kLargestLength;
  }
  return false;
}

std::string RuleText(ValueRule rule) {
  switch (rule) {
    case ValueRule::AboveZero: return TranslateText("$RULEABOVEZERO");
    case ValueRule::ZeroOrMore: return TranslateText("$RULEZEROORMORE");
    case ValueRule::Fraction: return TranslateText("$RULEFRACTION");
    case ValueRule::Thickness:
    case ValueRule::Size: return TranslateText("$RULELENGTH");
    case ValueRule::ThicknessOrNone: return TranslateText("$RULELENGTHORZERO");
    case ValueRule::WindSpeed: return TranslateText("$RULEWIND");
  }
  return {};
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

// One value of the list: whose it is, the label of its field, its key in the project
// file, the value, its rule and the dialog that sets it (language keys).
struct Checked {
  std::string owner;
  const char* label;
  const char* key;
  double value;
  ValueRule rule;
  const char* dialog;
};

std::string Refusal(const Checked& c) {
  return FillPlaceholders(TranslateText("$VALUEREFUSED"), {c.owner, TranslateText(c.label), c.key, Number(c.value),
                                                           RuleText(c.rule), TranslateText(c.dialog)});
}

std::string FirstRefusal(const std::vector<Checked>& list) {
  for (const Checked& c : list)
    if (!Obeys(c.rule, c.value)) return Refusal(c);
  return {};
}

std::vector<Checked> BoardValues(const BoardSettings& s) {
  const std::string board = TranslateText("$BOARDWORD");
  std::vector<Checked> list = {
      {board, "$THCONWIR", "HAISEN_R", s.HAISEN_R, ValueRule::AboveZero, "$MATSTNG"},
      {board, "$THCONZET", "ZETUEN_R", s.ZETUEN_R, ValueRule::AboveZero, "$MATSTNG"},
  };
  if (s.UseRadiation)
    list.push_back({board, "$PCBEMISSIVITY", "RadiationRate", s.RadiationRate, ValueRule::Fraction, "$MATSTNG"});
  if (s.CoolingType == 1)
    list.push_back({board, "$WINDVEL", "CoolingTemp", s.CoolingTemp, ValueRule::WindSpeed, "$ENVIRONMENT"});
  if (s.Case_Use) {
    const std::string enclosure = TranslateText("$0114");
    list.push_back({enclosure, "$0006", "Case_HR", s.Case_HR, ValueRule::AboveZero, "$0049"});
    list.push_back({enclosure, "$EMISSIVITY", "Case_RD", s.Case_RD, ValueRule::Fraction, "$0049"});
    list.push_back({enclosure, "$THICK", "Case_BD", s.Case_BD, ValueRule::Thickness, "$0049"});
  }
  return list;
}

std::vector<Checked> ObjectValues(const CPartObj& o) {
  std::vector<Checked> list;
  if (o.HasTag(tags::kPart)) {
    const auto& part = static_cast<const CPartObj_Part&>(o);
    // A thermal-circuit part has no material of its own.
    if (part.ModeHeat == 0)
      list.push_back({o.LongName, "$0090", "ParameterCAP", part.ParameterCAP, ValueRule::AboveZero, "$0011"});
    list.push_back({o.LongName, "$EMISSIVITY", "ParameterRADRAT", part.ParameterRADRAT, ValueRule::Fraction, "$0011"});
    list.push_back({o.LongName, "$0082", "ParameterHOSEI", part.ParameterHOSEI, ValueRule::ZeroOrMore, "$0011"});
  } else if (o.HasTag(tags::kCool)) {
    const auto& sink = static_cast<const CPartObj_Cool&>(o);
    list.push_back({o.LongName, "$TCONDUCT", "CoolCap", sink.CoolCap, ValueRule::AboveZero, "$HEATSINKPROP"});
    list.push_back({o.LongName, "$EMISSIVITY", "Radiation", sink.Radiation, ValueRule::Fraction, "$HEATSINKPROP"});
    list.push_back({o.LongName, "$0082", "Hosei", sink.Hosei, ValueRule::ZeroOrMore, "$HEATSINKPROP"});
    if (sink.CoolType == 2 && !sink.ForceNatural)
      list.push_back({o.LongName, "$WINDVEL", "FinV", sink.FinV, ValueRule::WindSpeed, "$HEATSINKPROP"});
  } else {
    return list;
  }
  const char* dialog = o.HasTag(tags::kPart) ? "$0011" : "$HEATSINKPROP";
  for (const auto& [key, value] : {std::pair{"WidthX", o.WidthX}, {"WidthY", o.WidthY}, {"WidthZ", o.WidthZ}})
    list.push_back({o.LongName, "$0126", key, value, ValueRule::Size, dialog});
  return list;
}

}  // namespace

namespace {

std::string LayerRefusal(const Document& doc, ValueRule wiring) {
  std::vector<Checked> list;
  for (int i = 0; i < doc.LayerCount(); ++i) {
    const CObjLayer& layer = *doc.Layers[i];
    list.push_back({layer.LayerName, "$0005", "WidthHaisenZ", layer.WidthHaisenZ, wiring, "$SZCSTT"});
    // The last layer has no insulation under it.
    if (i + 1 < doc.LayerCount())
      list.push_back(
          {layer.LayerName, "$0005", "WidthZetuenZ", layer.WidthZetuenZ, ValueRule::ThicknessOrNone, "$SZCSTT"});
  }
  return FirstRefusal(list);
}

}  // namespace

std::string UnphysicalLayer(const Document& doc) { return LayerRefusal(doc, ValueRule::ThicknessOrNone); }

std::string UnphysicalValue(const Document& doc) {
  if (std::string refusal = LayerRefusal(doc, ValueRule::Thickness); !refusal.empty()) return refusal;
  if (std::string refusal = FirstRefusal(BoardValues(doc.Settings)); !refusal.empty()) return refusal;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (std::string refusal = FirstRefusal(ObjectValues(*object)); !refusal.empty()) return refusal;
  return {};
}
