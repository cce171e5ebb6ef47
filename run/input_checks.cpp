#include "run/input_checks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "run/board_consistency.h"
#include "run/enclosure_estimate.h"
#include "run/value_checks.h"
#include "model/value_table.h"

namespace {

// As the dialogs show numbers, not in the three-digit exponents of the program's own
// formatting (FormatText).
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

// The language table's text of `key` with `args` put in.
std::string Said(const char* key, const std::vector<std::string>& args = {}) {
  return FillPlaceholders(TranslateText(key), args);
}

// The range of temperatures a calculation can take, said of the subject (a key).
std::string RangeSentence(const char* subjectKey) {
  return Said("$TEMPRANGE", {TranslateText(subjectKey), Number(kLowestTemperature), BoundText(kHighestTemperature)});
}

std::string RiseRefusal(double rise, double ambient) {
  return Said("$RISEREFUSAL", {Number(rise), Number(ambient), RangeSentence("$RISESUMSUBJECT")});
}

// What a value of a key must be.
enum class Rule { Finite, AboveZero };

bool Obeys(Rule rule, double value) {
  switch (rule) {
    case Rule::Finite: return std::isfinite(value);
    case Rule::AboveZero: return std::isfinite(value) && value > 0;
  }
  return false;
}

// "The project cannot be calculated: U1 WidthX = -2: it must be ...", the owner (a
// component's name) left out for the board's own keys.
std::string KeyRefusal(const std::string& owner, const char* key, double value, Rule rule) {
  const std::string named = (owner.empty() ? std::string() : owner + " ") + key + " = " + Number(value);
  const char* must = rule == Rule::Finite ? "$MUSTFINITE" : "$MUSTABOVEZERO";
  return Said("$KEYREFUSAL", {named, TranslateText(must)});
}

// The first key of the list whose value breaks its rule, as a refusal.
struct Checked {
  const char* key;
  double value;
  Rule rule;
};
std::string FirstRefusal(const std::string& owner, std::initializer_list<Checked> keys) {
  for (const Checked& c : keys)
    if (!Obeys(c.rule, c.value)) return KeyRefusal(owner, c.key, c.value, c.rule);
  return {};
}

}  // namespace

std::string UngriddableBoard(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  // The layer stack places objects from the thicknesses: a thickness no board has is
  // named before the places it gave.
  if (std::string refusal = UnphysicalLayer(doc); !refusal.empty()) return refusal;
  std::string refusal = FirstRefusal("", {{"Dialog_LayerDX", s.Dialog_LayerDX, Rule::AboveZero},
                                          {"Dialog_LayerDY", s.Dialog_LayerDY, Rule::AboveZero},
                                          {"GridSize3", s.GridSize3, Rule::Finite}});
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!refusal.empty()) return refusal;
      const CPartObj& o = *object;
      // A component or heat sink is a block: it has a size. Other objects may be flat
      // (the last layer's insulation) but stand somewhere.
      const Rule size = o.HasTag(tags::kPart) || o.HasTag(tags::kCool) ? Rule::AboveZero : Rule::Finite;
      refusal = FirstRefusal(o.LongName, {{"PositionX", o.PositionX, Rule::Finite},
                                          {"PositionY", o.PositionY, Rule::Finite},
                                          {"PositionZ", o.PositionZ, Rule::Finite},
                                          {"WidthX", o.WidthX, size},
                                          {"WidthY", o.WidthY, size},
                                          {"WidthZ", o.WidthZ, size}});
    }
  }
  if (!refusal.empty()) return refusal;
  return ObjectOutOfReach(doc);
}

namespace {

// Why the project cannot be calculated, as UncalculableProject says it.
std::string ProjectRefusal(const Document& doc) {
  if (doc.Layers.empty()) {
    return Said("$NOLAYERCALC");
  }
  if (std::string refusal = LoadFaultRefusal(doc); !refusal.empty()) return refusal;
  // The value table names the field and its dialog; the checks below stay for what it
  // does not hold (a place in Z the program derives).
  if (std::string refusal = FirstValueOutOfKind(doc); !refusal.empty()) return refusal;
  if (std::string refusal = UngriddableBoard(doc); !refusal.empty()) return refusal;
  if (std::string refusal = UnphysicalValue(doc); !refusal.empty()) return refusal;
  if (std::string refusal = EnclosureMisfit(doc); !refusal.empty()) return refusal;
  if (std::string refusal = UnestimableEnclosure(doc); !refusal.empty()) return refusal;
  if (std::string refusal = ObjectsThatCannotExistTogether(doc); !refusal.empty()) return refusal;
  return UncalculableTemperature(doc);
}

}  // namespace

std::string WithSectionsHeldTwice(const Document& doc, std::string refusal) {
  if (refusal.empty()) return refusal;
  for (const Document::SectionHeldTwice& twice : doc.SectionsHeldTwice) {
    const std::string kept = std::to_string(twice.readLine);
    refusal += " " + Said("$SECTIONTWICEREFUSED", {twice.section, kept, std::to_string(twice.passedLine), kept});
  }
  return refusal;
}

std::string UncalculableProject(const Document& doc) { return WithSectionsHeldTwice(doc, ProjectRefusal(doc)); }

std::vector<std::string> ObjectsOffTheBoard(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  std::vector<std::string> lines;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      // Via blocks are cut to the board, and the ledger tells what of them is left.
      if (!object->HasTag(tags::kPart) && !object->HasTag(tags::kCool)) continue;
      const CPartObj& o = *object;
      const double x0 = o.PositionX, x1 = o.PositionX + o.WidthX;
      const double y0 = o.PositionY, y1 = o.PositionY + o.WidthY;
      if (x0 >= 0 && y0 >= 0 && x1 <= s.Dialog_LayerDX && y1 <= s.Dialog_LayerDY) continue;
      const bool wholly = x1 <= 0 || y1 <= 0 || x0 >= s.Dialog_LayerDX || y0 >= s.Dialog_LayerDY;
      lines.push_back(Said(wholly ? "$PARTBESIDEBOARD" : "$PARTBEYONDEDGE", {o.LongName}));
    }
  }
  return lines;
}

std::string UncalculableResult(const Document& doc) {
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      // A component without a part of the solver keeps the "no result" mark.
      for (const double t : {object->ResultTmax, object->ResultTave}) {
        if (t == kNoResult || CalculableTemperature(t)) continue;
        return Said("$RESULTNOTEMP", {object->LongName, Number(t), RangeSentence("$TEMPSUBJECT")});
      }
    }
  }
  return {};
}

std::string UnestimableEnclosure(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  if (!s.Case_Use) return {};
  const EnclosureEstimate e = EstimateEnclosure(s, ComponentHeat(doc));
  if (!e.fellBack) return {};
  return Said("$CASEAIRNOESTIMATE",
              {FormatText("%g", -e.heat), FormatText("%g", s.AtmsTemp - (s.AtmsTemp + 273.15) / 2)});
}

std::string UncalculableTemperature(const Document& doc) {
  // The first pass takes the board's surfaces at the ambient plus the expected rise.
  if (!CalculableTemperature(doc.Settings.AtmsTemp + doc.Settings.RadiationTemp))
    return RiseRefusal(doc.Settings.RadiationTemp, doc.Settings.AtmsTemp);
  return {};
}
