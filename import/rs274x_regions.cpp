// Regions (G36/G37) of an RS-274X file: one area per contour, contours checked, and
// outlines that cross themselves told and filled by their winding.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/told_list.h"

using namespace rs274x;

// A region still open at the end has no closing edge: its outline is not known.
void Rs274xReader::LeaveOutOpenRegion() {
  if (!region_ || region_->Boundary.empty()) return;
  region_->Skip = -1;
  for (Gm2DEntity* piece : region_->Boundary) piece->Skip = -1;
  openRegion_ = true;
  region_ = nullptr;
}

// The format does not allow a region's outline to cross itself. Such a region is
// told, and filled wherever its outline winds round (for a figure of eight, both
// loops) instead of being lost.
void Rs274xReader::FillSelfCrossingRegions() {
  const int count = drawing_->GetEntityCount();
  for (int i = 1; i <= count; ++i) {
    Gm2DEntity* e = drawing_->EntityAt(i);
    if (!e || !e->IsType(kGm2DArea) || e->Aperture != 36 || e->Skip < 0) continue;
    auto* area = static_cast<Gm2DArea*>(e);
    if (area->Boundary.empty()) continue;
    // One loop, checked where it is built: a pour's outline runs to a hundred thousand
    // points, and copies of it took longer than the check.
    std::vector<ShapeLoop> loops(1);
    ShapeLoop& loop = loops.front();
    loop.reserve(area->Boundary.size());
    for (const Gm2DEntity* piece : area->Boundary) {
      if (piece->IsType(kGm2DSegment)) {
        const auto* s = static_cast<const Gm2DSegment*>(piece);
        loop.push_back({s->Start.x, s->Start.y});
      } else if (piece->IsType(kGm2DArc)) {
        const auto* a = static_cast<const Gm2DArc*>(piece);
        const double sweep = a->EndAngle - a->StartAngle;
        const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / kRegionChordAngle)), 1, 3600);
        loop.push_back({a->Start.x, a->Start.y});
        for (int k = 1; k < steps; ++k) {
          const double t = a->StartAngle + sweep * k / steps;
          loop.push_back({a->Centre.x + a->Radius * std::cos(t), a->Centre.y + a->Radius * std::sin(t)});
        }
      }
    }
    if (loop.size() < 4) continue;
    bool checked = true;
    const bool crosses = LoopsCrossThemselves(loops, nullptr, &checked, &budget_.work);
    // A region too large to check alone is filled as it is; once the file's work
    // is spent, the regions that follow are too entangled to take.
    const bool workSpent = !checked && budget_.work.left == 0;
    if (!crosses && !workSpent) continue;
    const ShapePoint first = loop.front();
    area->Skip = -1;
    for (Gm2DEntity* piece : area->Boundary) piece->Skip = -1;
    if (workSpent) {
      ++entangledRegions_;
      continue;
    }
    ShapeLayer layer;
    layer.loops.push_back(std::move(loop));
    layer.nonzero = true;
    std::vector<Gm2DFlashPart> parts;
    bool complete = true;
    const std::vector<ShapePiece> pieces = CombineLayers({layer}, &complete, &budget_.work);
    if (!complete) ++entangledRegions_;
    else if (selfCrossing_++ == 0) selfCrossingAt_ = first;
    for (const ShapePiece& piece : pieces) {
      Gm2DFlashPart part;
      for (std::size_t k = 0; k <= piece.holes.size(); ++k) {
        const ShapeLoop& l = k == 0 ? piece.outline : piece.holes[k - 1];
        Gm2DFlashLoop fl;
        for (const ShapePoint& p : l) fl.x.push_back(p.x), fl.y.push_back(p.y);
        part.loops.push_back(std::move(fl));
      }
      parts.push_back(std::move(part));
    }
    const int before = drawing_->GetEntityCount();
    if (!Room(parts.size() + PointsOf(parts))) {
      // Beyond the bound of entities, the region is kept as it was read.
      area->Skip = 0;
      for (Gm2DEntity* piece : area->Boundary) piece->Skip = 0;
      continue;
    }
    FlashParts(*drawing_, parts, 0, 0, 36, false);
    for (int k = before + 1; k <= drawing_->GetEntityCount(); ++k)
      if (Gm2DEntity* made = drawing_->EntityAt(k); made && made->IsType(kGm2DArea)) made->Polarity = area->Polarity;
  }
}

Gm2DArea* Rs274xReader::NewRegion() {
  auto area = std::make_unique<Gm2DArea>();
  area->Polarity = polarity_;
  area->Aperture = 36;
  return drawing_->Add(std::move(area));
}

void Rs274xReader::CheckRegionEdge(double x0, double y0, double x1, double y1) {
  // Only slanted edges are kept: a horizontal or vertical cut-in is the format's own.
  if (x0 == x1 || y0 == y1) return;
  if (contourEdges_.count({x1, y1, x0, y0})) Tell("$GBRCUTINSLANTED");
  contourEdges_.insert({x0, y0, x1, y1});
}

void Rs274xReader::CloseContour() {
  contourEdges_.clear();
  if (!region_ || region_->Boundary.empty()) return;
  // The contour's pieces run from its first point; only the last contour is open.
  Gm2DPoint first;
  const Gm2DEntity* head = region_->Boundary.front();
  if (head->IsType(kGm2DSegment)) first = static_cast<const Gm2DSegment*>(head)->Start;
  else if (head->IsType(kGm2DArc)) first = static_cast<const Gm2DArc*>(head)->Start;
  else return;
  const double tolerance = 1e-8 * coordinateUnit_ * std::max(xFactor_, yFactor_);
  if (std::fabs(first.x - currentX_) <= tolerance && std::fabs(first.y - currentY_) <= tolerance) return;
  // A contour the file leaves open is closed by the straight edge back to its start.
  Tell("$GBRCONTOUROPEN");
  if (!Room(1)) return;
  auto s = std::make_unique<Gm2DSegment>();
  s->Start = {currentX_, currentY_, 0, 0};
  s->End = first;
  AddToRegion(std::move(s));
}
