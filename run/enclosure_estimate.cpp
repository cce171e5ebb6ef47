#include "run/enclosure_estimate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "run/surface_coefficients.h"

namespace {

constexpr int kMaxSteps = 100;

// Heat leaving the box at rise dT, and its derivative. Below the ambient (a box that
// takes heat away) the heat comes in by the same laws: convection on the size of the
// difference, radiation linearised about the mean temperature.
struct Balance {
  double Hr, C, B, ambient;

  double Leaving(double dT) const {
    const double m = dT / 2;
    const double T = m + ambient + 273.15;
    return C * std::copysign(std::pow(std::fabs(m), 1.25), m) + Hr * T * T * T * m + B * dT;
  }
  double Slope(double dT) const {
    const double m = dT / 2;
    const double T = m + ambient + 273.15;
    return 0.5 * Hr * (T * T * T + 1.5 * T * T * dT) + 0.625 * C * std::pow(m, 0.25) + B;
  }
};

// The rise at which `heat` leaves, by bisection between `low` and `high`, where the
// heat leaving rises with the rise; nothing when `heat` lies outside what the two ends
// give.
std::optional<double> Bisected(const Balance& b, double heat, double low, double high) {
  if (!(b.Leaving(low) <= heat && heat <= b.Leaving(high))) return std::nullopt;
  for (int step = 0; step < 200 && high - low > 1e-12 * std::max(1.0, std::fabs(high)); ++step) {
    const double middle = (low + high) / 2;
    (b.Leaving(middle) < heat ? low : high) = middle;
  }
  return (low + high) / 2;
}

// The rise when Newton's steps from 0 find none: a box whose heat leaves only by
// convection (the heat leaving has no slope at 0), or one that takes heat away. The
// heat leaving rises with the rise from the air at half the ambient's absolute
// temperature upwards: colder than that, the box has no estimate.
std::optional<double> Bracketed(const Balance& b, double heat) {
  // A box without size lets nothing out.
  if (b.C == 0 && b.Hr == 0 && b.B == 0) return std::nullopt;
  if (heat == 0) return 0.0;
  if (heat < 0) return Bisected(b, heat, -(b.ambient + 273.15) / 2, 0);
  double high = 1;
  for (int doubling = 0; doubling < 64 && b.Leaving(high) < heat; ++doubling) high *= 2;
  return Bisected(b, heat, 0, high);
}

}  // namespace

double EnclosureWallArea(const BoardSettings& s) {
  return 2 * (s.Case_DX * s.Case_DY + s.Case_DX * s.Case_DZ + s.Case_DY * s.Case_DZ) / 1e6;
}

double ComponentHeat(const Document& doc) {
  double heat = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (object->HasTag(tags::kPart)) heat += static_cast<const CPartObj_Part&>(*object).EffectiveHeat();
    }
  }
  return heat;
}

EnclosureEstimate EstimateEnclosure(const BoardSettings& s, double componentHeat) {
  EnclosureEstimate e;
  e.Sx = (s.Case_DY * 0.001) * (s.Case_DZ * 0.001);
  e.Sy = (s.Case_DZ * 0.001) * (s.Case_DX * 0.001);
  e.Sz = (s.Case_DX * 0.001) * (s.Case_DY * 0.001);
  if (s.PositionType == 0) {
    e.Stop = e.Sbottom = e.Sz;
    e.Sside = 2 * e.Sx + 2 * e.Sy;
  } else if (s.PositionType == 1 && s.DirectionType2 == 0) {
    e.Stop = e.Sbottom = e.Sx;
    e.Sside = 2 * e.Sz + 2 * e.Sy;
  } else if (s.PositionType == 1 && s.DirectionType2 == 1) {
    e.Stop = e.Sbottom = e.Sy;
    e.Sside = 2 * e.Sz + 2 * e.Sx;
  }
  e.heat = componentHeat + s.Case_OH;

  // Radiation switched off in the environment is radiation of no surface, the walls'
  // included.
  const double emissivity = s.UseRadiation ? s.Case_RD : 0.0;
  const Balance b{emissivity * kFourSigma * (e.Sside + e.Stop + e.Sbottom),
                  2.2 * e.Sside + 2.8 * e.Stop + 1.5 * e.Sbottom, s.Case_HA * 1150 * s.Case_VL, s.AtmsTemp};
  double dT = 0;
  double next = 0;
  int counter = 0;
  for (;;) {
    next = dT - (b.Leaving(dT) - e.heat) / b.Slope(dT);
    if (!std::isfinite(next) || next < 0) break;
    if (std::fabs(next - dT) < 0.001) break;
    dT = next;
    if (++counter >= kMaxSteps) break;
  }
  e.missedSteps = counter;
  if (!std::isfinite(next) || next < 0) {
    // A box without size has no estimate, nor one whose air would fall below half the
    // ambient's absolute temperature: the air inside is then taken at the ambient.
    const std::optional<double> rise = Bracketed(b, e.heat);
    e.fellBack = !rise;
    next = rise.value_or(0.0);
  }
  e.rise = next;
  e.check = b.Leaving(next);
  return e;
}

EnclosureEstimate ComputeEnclosureTemperature(Document& doc, Messages& said) {
  const EnclosureEstimate e = EstimateEnclosure(doc.Settings, ComponentHeat(doc));
  doc.CaseAirTemp = doc.Settings.AtmsTemp + e.rise;
  if (e.fellBack && doc.Settings.Case_Use) said.Note(TranslateText("$CASEAIRFALLBACK"));
  return e;
}

EnclosureEstimate ComputeEnclosureTemperature(Document& doc) {
  Messages said;
  const EnclosureEstimate e = ComputeEnclosureTemperature(doc, said);
  for (const Message& m : said) GetHost().Log(0, m.text);
  return e;
}
