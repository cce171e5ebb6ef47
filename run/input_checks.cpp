#include "run/input_checks.h"

#include <cstdio>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"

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

}  // namespace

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
