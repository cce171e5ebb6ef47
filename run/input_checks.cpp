#include "run/input_checks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "run/value_table.h"

namespace {

// As the dialogs show numbers, not in the three-digit exponents of the program's own
// formatting (FormatText).
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

// The range of temperatures a calculation can take, said of the subject.
std::string RangeSentence(bool english, const std::string& subject) {
  return english ? subject + " must be above -273.15 \u00b0C and below 1e+19 \u00b0C."
                 : subject + "は -273.15 \u2103より高く 1e+19 \u2103より低くしてください。";
}

std::string Refusal(const std::string& englishWhat, const std::string& japaneseWhat, double celsius,
                    const std::string& englishWhere, const std::string& japaneseWhere) {
  if (GetHost().UiLanguage() == 1)
    return englishWhat + " of " + Number(celsius) +
           " \u00b0C cannot be calculated: " + RangeSentence(true, "a temperature") + " Correct it in the " +
           englishWhere + ".";
  return japaneseWhat + " " + Number(celsius) + " \u2103 では計算できません。" + RangeSentence(false, "温度") +
         japaneseWhere + "で直してください。";
}

std::string RiseRefusal(double rise, double ambient) {
  if (GetHost().UiLanguage() == 1)
    return "The expected temperature rise of " + Number(rise) + " K cannot be calculated with the ambient of " +
           Number(ambient) + " \u00b0C: " + RangeSentence(true, "their sum") + " Correct it on the Detail1 page.";
  return "予想温度上昇 " + Number(rise) + " K は周囲温度 " + Number(ambient) + " \u2103 では計算できません。" +
         RangeSentence(false, "両者の和") + "詳細1のページで直してください。";
}

bool English() { return GetHost().UiLanguage() == 1; }

// What a value of a key must be.
enum class Rule { Finite, AboveZero, Heat };

bool Obeys(Rule rule, double value) {
  switch (rule) {
    case Rule::Finite: return std::isfinite(value);
    case Rule::AboveZero: return std::isfinite(value) && value > 0;
    case Rule::Heat: return CalculableHeat(value);
  }
  return false;
}

// "The project cannot be calculated: U1 WidthX = -2: it must be ...", the owner (a
// component's name) left out for the board's own keys.
std::string KeyRefusal(const std::string& owner, const char* key, double value, Rule rule) {
  const std::string named = (owner.empty() ? std::string() : owner + " ") + key + " = " + Number(value);
  if (English()) {
    const char* must = rule == Rule::Finite      ? "a finite number"
                       : rule == Rule::AboveZero ? "a finite number above 0"
                                                 : "a number of watts between -1e+19 and 1e+19";
    return "The project cannot be calculated: " + named + ", and it must be " + must + ".";
  }
  const char* must = rule == Rule::Finite      ? "有限の数"
                     : rule == Rule::AboveZero ? "0 より大きい有限の数"
                                               : "-1e+19 W から 1e+19 W までの数";
  return std::string("このプロジェクトは計算できません: ") + named + " です。" + must + "にしてください。";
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
  return refusal;
}

std::string UncalculableProject(const Document& doc) {
  if (doc.Layers.empty()) {
    return English() ? "The project cannot be calculated: it has no layer ([LAYER] section). Set the board up in "
                       "the Size and constitution dialog."
                     : "このプロジェクトは計算できません: 層がありません([LAYER] セクション)。"
                       "サイズと構成のダイアログで基板を設定してください。";
  }
  // The value table names the field and its dialog; the checks below stay for what it
  // does not hold (a place in Z the program derives).
  if (std::string refusal = FirstValueOutOfKind(doc); !refusal.empty()) return refusal;
  if (std::string refusal = UngriddableBoard(doc); !refusal.empty()) return refusal;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || !object->ParameterUSEHEAT) continue;
      const double heat = static_cast<const CPartObj_Part&>(*object).ParameterHEAT;
      if (!CalculableHeat(heat)) return KeyRefusal(object->LongName, "ParameterHEAT", heat, Rule::Heat);
    }
  }
  return UncalculableTemperature(doc);
}

std::vector<std::string> ComponentsOffTheBoard(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  std::vector<std::string> lines;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      const CPartObj& o = *object;
      const double x0 = o.PositionX, x1 = o.PositionX + o.WidthX;
      const double y0 = o.PositionY, y1 = o.PositionY + o.WidthY;
      if (x0 >= 0 && y0 >= 0 && x1 <= s.Dialog_LayerDX && y1 <= s.Dialog_LayerDY) continue;
      const bool wholly = x1 <= 0 || y1 <= 0 || x0 >= s.Dialog_LayerDX || y0 >= s.Dialog_LayerDY;
      if (English()) {
        lines.push_back(o.LongName + (wholly ? " lies beside the board" : " reaches beyond the edge of the board") +
                        ": it is calculated where it stands, " +
                        (wholly ? "in the air." : "the part beyond the edge in the air."));
      } else {
        lines.push_back(o.LongName + (wholly ? " は基板の外にあります" : " は基板の端からはみ出しています") +
                        "。置かれた位置のまま" + (wholly ? "空気中で" : "はみ出した部分は空気中で") + "計算します。");
      }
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
        if (English())
          return "The calculation gave " + object->LongName + " " + Number(t) +
                 " \u00b0C, which no temperature can be: " + RangeSentence(true, "a temperature") +
                 " Check the heats of the components. The result is not shown.";
        return "計算で " + object->LongName + " が " + Number(t) + " \u2103 になりました。温度としてありえません。" +
               RangeSentence(false, "温度") + "部品の発熱量を確かめてください。結果は表示しません。";
      }
    }
  }
  return {};
}

std::string UncalculableTemperature(const Document& doc) {
  if (!CalculableTemperature(doc.Settings.AtmsTemp))
    return Refusal("The ambient temperature", "周囲温度", doc.Settings.AtmsTemp, "Environment dialog", "環境設定");
  // The first pass takes the board's surfaces at the ambient plus the expected rise.
  if (!CalculableTemperature(doc.Settings.AtmsTemp + doc.Settings.RadiationTemp))
    return RiseRefusal(doc.Settings.RadiationTemp, doc.Settings.AtmsTemp);
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kCool)) continue;
      const auto& sink = static_cast<const CPartObj_Cool&>(*object);
      // Only a forced-air plate fin is given its own inlet temperature.
      const bool ownInlet = sink.CoolType == 2 && !sink.ForceNatural && sink.UseTemperature == 2;
      if (ownInlet && !CalculableTemperature(sink.Temperature))
        return Refusal("The inlet temperature of " + sink.LongName, sink.LongName + " の入口温度", sink.Temperature,
                       "heat sink dialog", "ヒートシンクの設定");
    }
  }
  return {};
}
