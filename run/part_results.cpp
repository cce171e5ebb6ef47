#include "run/part_results.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/told_list.h"

namespace {

// The lowest value of a maximum search: "no such surface".
constexpr double kNoSurface = -1e20;

void ClearResults(CPartObj& object) {
  object.ResultHeatSource = kNoResult;
  object.ResultTmax = kNoResult;
  object.ResultTbottom = kNoResult;
  object.ResultTtop = kNoResult;
  object.ResultTave = kNoResult;
  object.ResultWeight = kNoResult;
}

bool TakesResults(const CPartObj& object) {
  return object.HasTag(tags::kPart) || object.HasTag(tags::kWiringArea) || object.HasTag(tags::kPolygonWiring) ||
         object.HasTag(tags::kCool);
}

bool IsWiring(const CPartObj& object) {
  return object.HasTag(tags::kWiringArea) || object.HasTag(tags::kPolygonWiring);
}

// Raises QuietLog for the reading and puts back whatever it was.
class QuietLogScope {
 public:
  QuietLogScope() : saved_(GetModelState().QuietLog) { GetModelState().QuietLog = 1; }
  ~QuietLogScope() { GetModelState().QuietLog = saved_; }
  QuietLogScope(const QuietLogScope&) = delete;
  QuietLogScope& operator=(const QuietLogScope&) = delete;

 private:
  int saved_;
};

}  // namespace

ResultReadStatus ApplyPartResults(const std::filesystem::path& path, Document& doc, HeatPathResults& results, int pass,
                                  Messages& said, const ReadProgress& progress) {
  // The first object of a layer, its base wiring area, keeps its values unless a part
  // result replaces them.
  for (const auto& layer : doc.Layers) {
    for (std::size_t i = 1; i < layer->Objects.size(); ++i) ClearResults(*layer->Objects[i]);
  }
  ResultReadStatus status;
  {
    QuietLogScope quiet;
    status = ReadHeatPathResult(path, results, said, progress);
  }
  if (status != ResultReadStatus::Ok) {
    // Nothing of an earlier pass may pass for this one's result.
    for (const auto& layer : doc.Layers) {
      if (!layer->Objects.empty()) ClearResults(*layer->Objects.front());
    }
    return status;
  }

  // Part number -> the first object made into that part; part numbers of wiring.
  std::unordered_map<int, CPartObj*> objectOfPart;
  std::unordered_set<int> wiringParts;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (TakesResults(*object)) objectOfPart.emplace(object->tmp_PartID, object.get());
      if (IsWiring(*object)) wiringParts.insert(object->tmp_PartID);
    }
  }

  std::vector<std::string> takenOver;  // said once, the first few named
  const auto& list = results.PartsInfoList;
  for (std::size_t p = 0; p < list.size(); ++p) {
    const auto found = objectOfPart.find(static_cast<int>(p) + 1);
    if (found == objectOfPart.end()) continue;
    CPartObj& object = *found->second;
    const PartsInfo& info = list[p];
    // Cells written later for other objects took all of this one's: the solver has no
    // temperature of it, and none of its heat.
    if (!(info.Volume > 0)) {
      ClearResults(object);
      if (pass < 2 && (object.HasTag(tags::kPart) || object.HasTag(tags::kCool)))
        takenOver.push_back(LeftOutLine(object, TranslateText("$LEFTOUTTAKEN")));
      continue;
    }
    object.ResultTmax = info.MaxTemp;
    object.ResultHeatSource = info.Heat;
    object.ResultTave = info.AvgTemp;
    object.ResultWeight = info.Volume;
    // Bottom: the warmest surface shared with wiring; top: the warmest shared with the
    // fluid (solver part 1).
    object.ResultTbottom = kNoSurface;
    object.ResultTtop = kNoSurface;
    for (std::size_t j = 0; j < info.ContactPart.size(); ++j) {
      const int q = info.ContactPart[j];
      const double mean = info.ContactMeanTemp[j];
      if (q >= 0 && wiringParts.count(q + 1)) object.ResultTbottom = std::max(object.ResultTbottom, mean);
      if (q == 0) object.ResultTtop = std::max(object.ResultTtop, mean);
    }
  }
  if (!takenOver.empty()) said.Note(ToldLines(takenOver).substr(1));
  return status;
}

std::string LeftOutLine(const CPartObj& object, const std::string& why) {
  const double heat = object.HasTag(tags::kPart) ? static_cast<const CPartObj_Part&>(object).EffectiveHeat() : 0.0;
  if (heat == 0) return FillPlaceholders(TranslateText("$LEFTOUT"), {object.LongName, why});
  return FillPlaceholders(TranslateText("$LEFTOUTHEAT"), {object.LongName, why, FormatText("%g", heat)});
}

void LogEffectiveConductivity(const Document& doc) {
  for (const auto& layer : doc.Layers) {
    if (!layer->Artwork || !layer->Artwork->Coverage().ConstCAP) return;
  }
  if (doc.Layers.empty()) return;
  const double kInsulation = doc.Settings.ZETUEN_R;
  const double kWiring = doc.Settings.HAISEN_R;
  const std::size_t layers = doc.Layers.size();
  std::vector<double> rate(layers), conductivity(layers);
  for (std::size_t i = 0; i < layers; ++i) {
    const auto& rates = doc.Layers[i]->WiringRates;
    rate[i] = rates.empty() ? 0.0 : rates.front();  // every cell has the same rate
    conductivity[i] = (1 - rate[i]) * kInsulation + rate[i] * kWiring;
  }
  // One pane line per line of the report.
  LogMessage(std::string(54, '-'));
  for (std::size_t i = 0; i < layers; ++i) {
    LogMessage(FillPlaceholders(TranslateText("$CONSTCAPLAYER"),
                                {std::to_string(i + 1), FormatText("%g", conductivity[i]), FormatText("%g", rate[i])}));
  }
  LogMessage("");
  LogMessage(FillPlaceholders(TranslateText("$CONSTCAPINSUL"), {FormatText("%g", kInsulation)}));
  LogMessage("");
  double thickness = 0, inPlane = 0, resistance = 0;
  for (std::size_t i = 0; i < layers; ++i) {
    const double wiring = doc.Layers[i]->WidthHaisenZ / 1000;
    LogMessage(FillPlaceholders(TranslateText("$CONSTCAPWIRING"), {std::to_string(i + 1), FormatText("%g", wiring)}));
    thickness += wiring;
    inPlane += conductivity[i] * wiring;
    resistance += wiring / conductivity[i];
    if (i + 1 < layers) {
      const double insulation = doc.Layers[i]->WidthZetuenZ / 1000;
      LogMessage(FillPlaceholders(TranslateText("$CONSTCAPINSULDZ"), {FormatText("%g", insulation)}));
      thickness += insulation;
      inPlane += kInsulation * insulation;
      resistance += insulation / kInsulation;
    }
  }
  LogMessage("");
  LogMessage(FillPlaceholders(TranslateText("$CONSTCAPXY"), {FormatText("%g", inPlane / thickness)}));
  LogMessage("");
  LogMessage(FillPlaceholders(TranslateText("$CONSTCAPZ"), {FormatText("%g", thickness / resistance)}));
}
