// The aperture transformation of an RS-274X file (LM, LR, LS): the mirror, turn and
// scale each object takes when it is made, about its aperture's origin. Flashes and
// the shapes carried along draws take all three; a round draw only its scale, as a
// wider line. Regions and coordinates take none.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/rs274x_reader.h"
#include "model/number_format.h"

using namespace rs274x;

void Rs274xReader::ApertureTransformParameter(const std::string& text) {
  const std::string_view value = std::string_view(text).substr(2);
  double number = 0;
  if (StartsWith(text, "LM")) {
    if (!IsBlock(text, "LMN") && !IsBlock(text, "LMX") && !IsBlock(text, "LMY") && !IsBlock(text, "LMXY"))
      return Tell("$GBRBADVALUE");
    transform_.mirrorX = IsBlock(text, "LMX") || IsBlock(text, "LMXY");
    transform_.mirrorY = IsBlock(text, "LMY") || IsBlock(text, "LMXY");
  } else if (StartsWith(text, "LR")) {
    if (!ParseReal(value, number) || !std::isfinite(number)) return Tell("$GBRBADVALUE");
    transform_.degrees = number;
  } else {
    if (!ParseReal(value, number) || !(number > 0) || !std::isfinite(number)) return Tell("$GBRBADVALUE");
    transform_.scale = number;
  }
  polyline_ = nullptr;  // a draw after it is a new object
}

void Rs274xReader::Flash(double x, double y) {
  if (!ApertureDefined()) return;
  if (drawing_->AttributeAt(aperture_)->Shape == kApertureBlock) return FlashBlock(x, y);
  if (transform_.Identity()) return FlashShape(x, y);
  if (HasRectangularHole(*drawing_->AttributeAt(aperture_)) &&
      (transform_.mirrorX || transform_.mirrorY || transform_.degrees != 0))
    return FlashWithUprightHole(x, y);
  // The shape is made about the origin, then placed.
  const int first = drawing_->GetEntityCount() + 1;
  FlashShape(0, 0);
  PlaceMade(first, Placement::Of(transform_, x, y));
}

bool Rs274xReader::HasRectangularHole(const Gm2DAttribute& a) {
  if (!a.Parts || (a.Shape != kApertureCircle && a.Shape != kApertureRectangle && a.Shape != kApertureOval &&
                   a.Shape != kAperturePolygon))
    return false;
  const int holeAt = a.Shape == kApertureCircle ? 1 : a.Shape == kAperturePolygon ? 3 : 2;
  return a.Params[holeAt] > 0 && a.Params[holeAt + 1] > 0;
}

// The format keeps a standard aperture's rectangular hole along the axes however the
// aperture is mirrored or turned: the outline takes the whole transformation, the hole
// only the scale. Files rarely rely on it, so it is told.
void Rs274xReader::FlashWithUprightHole(double x, double y) {
  Tell("$GBRHOLEUPRIGHT", {ApertureName(aperture_)});
  const Placement turn = Placement::Of(transform_);
  const double scale = turn.Scale();
  std::vector<Gm2DFlashPart> parts = *drawing_->AttributeAt(aperture_)->Parts;
  for (Gm2DFlashPart& part : parts)
    for (std::size_t l = 0; l < part.loops.size(); ++l) {
      Gm2DFlashLoop& loop = part.loops[l];
      const bool outline = l == 0;
      const auto place = [&](double& px, double& py) {
        const Gm2DPoint q = outline ? turn.Apply({px, py, 0, 0}) : Gm2DPoint{px * scale, py * scale, 0, 0};
        px = q.x, py = q.y;
      };
      if (loop.circle) place(loop.cx, loop.cy), loop.radius *= scale;
      for (std::size_t i = 0; i < loop.x.size(); ++i) place(loop.x[i], loop.y[i]);
      // A mirror turns the outline's points the other way round; they go back to the
      // order the hole keeps.
      if (outline && turn.Mirrors()) {
        std::reverse(loop.x.begin(), loop.x.end());
        std::reverse(loop.y.begin(), loop.y.end());
      }
    }
  FlashPartsAt(parts, x, y);
}

void Rs274xReader::PlaceMade(int first, const Placement& placement) {
  const double scale = placement.Scale();
  const auto scaled = [&](int dcode) { return ScaledAperture(dcode, scale); };
  const auto room = [this](std::size_t n) { return Room(n); };
  const int last = drawing_->GetEntityCount();
  for (int i = first; i <= last; ++i)
    if (Gm2DEntity* e = drawing_->EntityAt(i); e && !e->Parent) PlaceEntity(*drawing_, *e, placement, scaled, room);
}

int Rs274xReader::ScaledAperture(int dcode, double scale) {
  if (scale == 1) return dcode;
  const Gm2DAttribute* a = drawing_->AttributeAt(dcode);
  if (!a || a->Shape != kApertureCircle) return dcode;
  const auto key = std::make_pair(dcode, scale);
  if (const auto found = scaledApertures_.find(key); found != scaledApertures_.end()) return found->second;
  while (nextDerived_ >= 10 && drawing_->AttributeAt(nextDerived_)) --nextDerived_;
  if (nextDerived_ < 10) return dcode;  // every number taken: drawn unscaled
  auto made = std::make_unique<Gm2DAttribute>(*a);
  made->DCode = nextDerived_;
  made->Params[0] *= scale;
  made->Params[1] *= scale;
  made->Parts = nullptr;  // only its width is asked for
  drawing_->Attributes->SetAt(nextDerived_, std::move(made));
  derivedApertures_.insert(nextDerived_);
  scaledApertures_[key] = nextDerived_;
  return nextDerived_;
}

void Rs274xReader::ApertureMoved(int from, int to) {
  // The objects of block apertures keep the shapes they were made with.
  for (const auto& [dcode, block] : blocks_)
    for (const std::unique_ptr<Gm2DEntity>& e : block->owned)
      if (e->Aperture == from) {
        e->Aperture = to;
        if (e->IsType(kGm2DCircle) && static_cast<Gm2DCircle*>(e.get())->Tool == from)
          static_cast<Gm2DCircle*>(e.get())->Tool = to;
      }
  if (const auto found = blocks_.find(from); found != blocks_.end()) {
    blocks_[to] = found->second;
    blocks_.erase(from);
  }
  // A scaled aperture moved, or the one scaled versions were made of: the scaled
  // versions belong to it where it went, and a new definition makes its own.
  if (derivedApertures_.erase(from)) derivedApertures_.insert(to);
  // A larger number of the file held at `from` is held at `to` now, and so are the
  // apertures and blocks still to be made with it, and its selection.
  if (const auto held = numberOfSlot_.find(from); held != numberOfSlot_.end()) {
    slotOfNumber_[held->second] = to;
    numberOfSlot_[to] = held->second;
    numberOfSlot_.erase(held);
    for (PendingMacroAperture& p : pendingMacros_)
      if (p.dcode == from) p.dcode = to;
    for (OpenBlock& b : openBlocks_)
      if (b.dcode == from) b.dcode = to;
    if (aperture_ == from) aperture_ = to;
  }
  std::map<std::pair<int, double>, int> moved;
  for (const auto& [key, dcode] : scaledApertures_)
    moved[{key.first == from ? to : key.first, key.second}] = dcode == from ? to : dcode;
  scaledApertures_ = std::move(moved);
}

std::vector<ShapePoint> Rs274xReader::TransformedOutline(const Gm2DAttribute& a) const {
  std::vector<ShapePoint> outline = ApertureOutline(a);
  if (transform_.Identity()) return outline;
  const Placement placement = Placement::Of(transform_);
  for (ShapePoint& p : outline) {
    const Gm2DPoint q = placement.Apply({p.x, p.y, 0, 0});
    p = {q.x, q.y};
  }
  return outline;
}
