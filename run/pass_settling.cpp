#include "run/pass_settling.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "run/surface_coefficients.h"

namespace {

// What a pass's coefficients follow: the mean temperature of every component and heat
// sink, and of every layer's copper; its maximum is what the user reads.
template <class Visit>
void ForEachTemperature(const Document& doc, Visit visit) {
  for (const auto& layer : doc.Layers) {
    visit(layer->MeanTemperature, layer->LayerName);
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) && !object->HasTag(tags::kCool)) continue;
      visit(object->ResultTave, object->LongName);
      visit(object->ResultTmax, object->LongName);
    }
  }
}

}  // namespace

void PassSettling::Before(const Document& doc) {
  before_.clear();
  ForEachTemperature(doc, [&](double t, const std::string&) { before_.push_back(t); });
}

void PassSettling::After(const Document& doc) {
  std::size_t i = 0;
  double change = 0;
  std::string whose;
  bool compared = true;
  ForEachTemperature(doc, [&](double t, const std::string& name) {
    if (i >= before_.size()) {
      compared = false;
      return;
    }
    const double was = before_[i++];
    const bool had = was < kNoResultLimit, has = t < kNoResultLimit;
    // A temperature that appears or goes has not settled.
    if (had != has) compared = false;
    if (!had || !has) return;
    if (std::fabs(t - was) > change) {
      change = std::fabs(t - was);
      whose = name;
    }
  });
  change_ = compared && i == before_.size() ? change : -1;
  whose_ = whose;
}

bool PassSettling::Settled(double bound) const { return change_ >= 0 && change_ <= bound; }

std::string PassSettling::Told(const char* key, int passes) const {
  return FillPlaceholders(TranslateText(key),
                          {std::to_string(passes), FormatText("%.3g", std::max(change_, 0.0)), whose_});
}
