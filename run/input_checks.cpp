#include "run/input_checks.h"

#include <cstdio>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"

namespace {

std::string Refusal(const std::string& englishWhat, const std::string& japaneseWhat, double celsius,
                    const std::string& englishWhere, const std::string& japaneseWhere) {
  // As the dialogs show numbers, not in the three-digit exponents of the program's files.
  char value[32];
  std::snprintf(value, sizeof value, "%.16g", celsius);
  if (GetHost().UiLanguage() == 1)
    return englishWhat + " of " + std::string(value) + " \u00b0C cannot be calculated: a temperature must be above -273.15 \u00b0C "
           "and below 1e+19 \u00b0C. Correct it in the " + englishWhere + ".";
  return japaneseWhat + " " + std::string(value) + " \u2103 では計算できません。温度は -273.15 \u2103より高く 1e+19 \u2103より低く"
         "してください。" + japaneseWhere + "で直してください。";
}

std::string RiseRefusal(double rise, double ambient) {
  char riseText[32], ambientText[32];
  std::snprintf(riseText, sizeof riseText, "%.16g", rise);
  std::snprintf(ambientText, sizeof ambientText, "%.16g", ambient);
  if (GetHost().UiLanguage() == 1)
    return "The expected temperature rise of " + std::string(riseText) + " K cannot be calculated with the ambient of " +
           ambientText + " \u00b0C: their sum must be above -273.15 \u00b0C and below 1e+19 \u00b0C. Correct it on "
           "the Detail1 page.";
  return "予想温度上昇 " + std::string(riseText) + " K は周囲温度 " + ambientText + " \u2103 では計算できません。"
         "両者の和は -273.15 \u2103より高く 1e+19 \u2103より低くしてください。詳細1のページで直してください。";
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
