#include "forms/part_values.h"

#include "forms/part_forms.h"
#include "forms/parts_list_rows.h"

namespace keys = parts_list_keys;
using namespace part_ids;

const std::vector<PartValueRule>& PartValueRules() {
  // The allowable temperature only sets the margins shown, so any number will do; the
  // heat may be negative (a part that takes heat away).
  static const std::vector<PartValueRule> kRules = {
      {kHeat, keys::kHeat, {{"$HEATVAL2"}, FieldKind::Number}},
      {kConductivity, keys::kConductivity, {{"$TCONDUCT"}, FieldKind::AboveZero}},
      {kThetaJT, keys::kThetaJC, {{"\u03b8jctop"}, FieldKind::ZeroOrMore}},
      {kThetaJB, keys::kThetaJB, {{"\u03b8jb"}, FieldKind::ZeroOrMore}},
      {kEmissivity, keys::kEmissivity, {{"$EMISSIVITY"}, FieldKind::ZeroOrMore}},
      {kContactResistance, keys::kContact, {{"$0073"}, FieldKind::ZeroOrMore}},
      {kAllowableTemperature, keys::kAllowable, {{"$0052"}, FieldKind::Number}},
      {kCorrection, keys::kConvection, {{"$0082"}, FieldKind::ZeroOrMore}},
  };
  return kRules;
}

const PartValueRule* PartValueRuleOfField(int field) {
  for (const PartValueRule& entry : PartValueRules())
    if (entry.field == field) return &entry;
  return nullptr;
}

const PartValueRule* PartValueRuleOfColumn(const std::string& column) {
  for (const PartValueRule& entry : PartValueRules())
    if (column == entry.column) return &entry;
  return nullptr;
}
