#pragma once
// The thermal values of a component as the part dialogs and the parts list both take
// them: one table, one rule per value, so that a value the list refuses the dialogs
// refuse too. Each entry names the dialogs' field, the list's item key, and the rule,
// labelled as the dialogs label the field.
#include <string>
#include <vector>

#include "forms/field_checks.h"

struct PartValueRule {
  int field;           // the part dialogs' control (part_ids)
  const char* column;  // the parts list's item key (parts_list_keys)
  FieldRule rule;
};

// Heat, conductivity, the two thermal-circuit resistances, emissivity, contact
// resistance, allowable temperature and convection correction factor.
const std::vector<PartValueRule>& PartValueRules();
// The entry of a dialog field or a list column; null for a value without a rule.
const PartValueRule* PartValueRuleOfField(int field);
const PartValueRule* PartValueRuleOfColumn(const std::string& column);
