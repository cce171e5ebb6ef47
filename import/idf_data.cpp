/*
 * Turns library power properties into watts, finds outlines and their points, and empties the data
 * before a fresh read. The library arrays run in parallel, so index k must mean the same outline
 * in each.
 */
#include "import/idf_data.h"

#include <cmath>
#include <cstdlib>

// A part's heat is bounded as its dialog bounds it.
constexpr double kMaxPartWatts = 1e6;

bool ParseOperatingPower(const std::string& text, double& watts) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses trailing text: "0.5W" fails, though strtod alone would give 0.5. Negative
  // values down to -1e6 pass.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > kMaxPartWatts)
    return false;
  watts = value;
  return true;
}

bool IdfData::OperatingPower(int k, double& watts) const {
  bool found = false;
  // No early exit: a later readable value overwrites an earlier one, an unreadable one leaves
  // `watts` alone, so "2", "5", "x" gives 5.
  for (const Property& p : IdfLibProperties)
    if (p.library == k && p.name == "POWER_OPR" && ParseOperatingPower(p.value, watts)) found = true;
  return found;
}

int IdfData::FindLibraryOutline(const std::string& package, const std::string& partNumber) const {
  for (int k = 0; k < LibraryCount(); ++k) {
    if (IdfLibName[k] == package && IdfLibPartNumber[k] == partNumber) return k;
  }
  return -1;
}

std::vector<int> IdfData::LibraryPointStarts() const {
  std::vector<int> starts(IdfLibPointCount.size());
  int first = 0;
  for (std::size_t k = 0; k < IdfLibPointCount.size(); ++k) {
    starts[k] = first;
    // Counts 4, 3, 5 give starts 0, 4, 7.
    first += IdfLibPointCount[k];
  }
  return starts;
}

void IdfData::ClearReadData() {
  IdfBoardThickness = 0;
  FreePolygonSet(IdfOutlineX);
  FreePolygonSet(IdfOutlineY);
  FreePolygonSet(IdfOutlineAngle);
  // A parallel array missed here would keep old entries and put its indices out of step.
  for (auto* names : {&IdfPlacePackage, &IdfPlacePartNumber, &IdfPlaceRefDes, &IdfLibName, &IdfLibPartNumber,
                      &IdfLibUnits, &IdfLibKind}) {
    names->clear();
  }
  for (auto* values : {&IdfPlaceX, &IdfPlaceY, &IdfPlaceOffset, &IdfPlaceRotation, &IdfLibHeight, &IdfLibX, &IdfLibY,
                       &IdfLibAngle, &IdfHoleX, &IdfHoleY, &IdfHoleDiameter}) {
    values->clear();
  }
  IdfPlaceSide.clear();
  IdfPlaceLine.clear();
  IdfAreas.clear();
  IdfLibProperties.clear();
  IdfOutlineLine.clear();
  IdfLibPointCount.clear();
  IdfLibLoops.clear();
  IdfBoardLoop.Clear();
  IDFsizeSX = IDFsizeSY = IDFsizeEX = IDFsizeEY = 0;
  IDFAllOfsX = IDFAllOfsY = 0;
}
