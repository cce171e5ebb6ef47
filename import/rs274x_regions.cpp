// Regions (G36/G37) of an RS-274X file: one area per contour, contours checked, and
// outlines that cross themselves told and filled by their winding.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/contour_check.h"
#include "import/cut_in_loops.h"
#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/told_list.h"

using namespace rs274x;

// A region still open at the end: nothing but its G37 is missing when its last contour
// ends where it started, and that contour is kept; else the closing edge is not known
// and the contour is left out.
void Rs274xReader::LeaveOutOpenRegion() {
  if (!region_) return;
  if (region_->Boundary.empty() || ContourEndsAtStart()) {
    if (!region_->Boundary.empty()) CheckContourShape();
    regionKeptAtEnd_ = true;
  } else {
    region_->Skip = -1;
    for (Gm2DEntity* piece : region_->Boundary) piece->Skip = -1;
    openRegion_ = true;
  }
  ForgetContourPieces();
  region_ = nullptr;
}

// The format does not allow a region's outline to cross itself. Such a region is
// told, and filled wherever its outline winds round (for a figure of eight, both
// loops) instead of being lost; so are contours whose edges run along or touch each
// other, told where they were read. A valid contour whose cut-in loops do not all run
// against its outline is filled by the even-odd rule instead.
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
        const int steps = ChordsForArc(a->Radius, sweep);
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
    // A contour told where it was read (for edges that run along, touch or cross each
    // other) is filled by its winding too: as drawn, a part it goes round twice would be
    // left bare.
    const bool told = faultyContours_ > 0 && ContourFault(*area).fault != region_contour::Fault::kNone;
    const bool evenOdd = evenOddRegions_.count(area) > 0;
    if (!crosses && !workSpent && !told && !evenOdd) continue;
    const ShapePoint first = loop.front();
    area->Skip = -1;
    for (Gm2DEntity* piece : area->Boundary) piece->Skip = -1;
    if (workSpent) {
      ++entangledRegions_;
      continue;
    }
    ShapeLayer layer;
    layer.loops.push_back(std::move(loop));
    layer.nonzero = !evenOdd || crosses || told;
    std::vector<Gm2DFlashPart> parts;
    bool complete = true;
    const std::vector<ShapePiece> pieces = CombineLayers({layer}, &complete, &budget_.work);
    if (!complete) ++entangledRegions_;
    else if (crosses && !told && selfCrossing_++ == 0) selfCrossingAt_ = first;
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

bool Rs274xReader::ContourEndsAtStart() const {
  if (!region_ || region_->Boundary.empty()) return true;
  // The contour's pieces run from its first point.
  Gm2DPoint first;
  const Gm2DEntity* head = region_->Boundary.front();
  if (head->IsType(kGm2DSegment)) first = static_cast<const Gm2DSegment*>(head)->Start;
  else if (head->IsType(kGm2DArc)) first = static_cast<const Gm2DArc*>(head)->Start;
  else return true;
  const double tolerance = 1e-8 * coordinateUnit_ * std::max(xFactor_, yFactor_);
  return std::fabs(first.x - currentX_) <= tolerance && std::fabs(first.y - currentY_) <= tolerance;
}

void Rs274xReader::CloseContour() {
  if (region_ && !region_->Boundary.empty()) {
    if (!ContourEndsAtStart()) {
      // A contour the file leaves open is closed by the straight edge back to its start.
      Tell("$GBRCONTOUROPEN");
      const Gm2DEntity* head = region_->Boundary.front();
      const Gm2DPoint first = head->IsType(kGm2DSegment) ? static_cast<const Gm2DSegment*>(head)->Start
                                                         : static_cast<const Gm2DArc*>(head)->Start;
      if (Room(1)) {
        auto s = std::make_unique<Gm2DSegment>();
        s->Start = {currentX_, currentY_, 0, 0};
        s->End = first;
        AddToRegion(std::move(s));
      }
    }
    CheckContourShape();
  }
  ForgetContourPieces();
}

void Rs274xReader::NoteContourPiece() {
  contourLines_.push_back(blockLine_ > 0 ? blockLine_ : line_);
  AppendConstruct(contourTexts_);
  contourTextEnds_.push_back(contourTexts_.size());
}

void Rs274xReader::ForgetContourPieces() {
  contourLines_.clear();
  contourTextEnds_.clear();
  contourTexts_.clear();
}

region_contour::Finding Rs274xReader::ContourFault(const Gm2DArea& area) const {
  const std::vector<Gm2DEntity*>& pieces = area.Boundary;
  if (pieces.size() < 2) return {};  // one piece meets nothing else
  for (const Gm2DEntity* piece : pieces)
    if (!piece->IsType(kGm2DSegment) && !piece->IsType(kGm2DArc)) return {};
  // Each edge is made from its piece when the check needs it.
  const auto edgeOf = [&pieces](std::size_t k) {
    const Gm2DEntity* piece = pieces[k];
    region_contour::Edge e;
    if (piece->IsType(kGm2DSegment)) {
      const auto* s = static_cast<const Gm2DSegment*>(piece);
      e.x0 = s->Start.x, e.y0 = s->Start.y, e.x1 = s->End.x, e.y1 = s->End.y;
    } else {
      const auto* a = static_cast<const Gm2DArc*>(piece);
      e.x0 = a->Start.x, e.y0 = a->Start.y, e.x1 = a->End.x, e.y1 = a->End.y;
      e.arc = true;
      e.cx = a->Centre.x, e.cy = a->Centre.y, e.r = a->Radius;
      e.from = std::min(a->StartAngle, a->EndAngle);
      e.span = std::min(std::fabs(a->EndAngle - a->StartAngle), 2 * kPi);
    }
    return e;
  };
  // Points a ten-thousandth of the file's coordinate step apart are one point: far
  // below any length the file can write, far above the rounding of the arithmetic.
  const double step = coordinateUnit_ * std::min(std::fabs(xFactor_ * scaleA_), std::fabs(yFactor_ * scaleB_));
  const double tolerance = std::max(1e-4 * step, 1e-13);
  // A contour whose edges pile up so that the pairs to compare grow with the square of
  // their number is not checked to the end; its crossings are told by their own check.
  const std::size_t maxPairs = 64 * pieces.size() + 4000000;
  return region_contour::CheckContour(pieces.size(), edgeOf, tolerance, maxPairs);
}

void Rs274xReader::CheckContourShape() {
  // The pieces noted must be the boundary's own.
  if (contourLines_.size() != region_->Boundary.size()) return;
  const region_contour::Finding found = ContourFault(*region_);
  if (found.fault == region_contour::Fault::kNone) {
    // A valid contour whose cut-ins join a loop running the outline's way round: filled
    // by the even-odd rule, so that the drawing file holds the holes the format means
    // and every later stage fills them alike.
    if (!CutInLoopsOppose(region_->Boundary)) evenOddRegions_.insert(region_);
    return;
  }
  ++faultyContours_;
  const auto text = [&](std::size_t k) {
    const std::size_t from = k == 0 ? 0 : contourTextEnds_[k - 1];
    return contourTexts_.substr(from, contourTextEnds_[k] - from);
  };
  const int line = contourLines_[found.edge];
  const std::string other = std::to_string(contourLines_[found.other]);
  const std::string x = FormatText("%.4f", found.x * 1000), y = FormatText("%.4f", found.y * 1000);
  switch (found.fault) {
    case region_contour::Fault::kOverlap: TellAt("$GBRCONTOUROVERLAP", line, text(found.edge), {other}); break;
    case region_contour::Fault::kSlantedCutIn: TellAt("$GBRCUTINSLANTED", line, text(found.edge)); break;
    case region_contour::Fault::kFullArc: TellAt("$GBRCONTOURFULLARC", line, text(found.edge)); break;
    case region_contour::Fault::kTouch: TellAt("$GBRCONTOURTOUCH", line, text(found.edge), {other, x, y}); break;
    case region_contour::Fault::kCrowdedPoint:
      TellAt("$GBRCONTOURCROWDED", line, text(found.edge), {std::to_string(found.ends), x, y});
      break;
    case region_contour::Fault::kCross: TellAt("$GBRCONTOURCROSS", line, text(found.edge), {other, x, y}); break;
    case region_contour::Fault::kNone: break;
  }
}
