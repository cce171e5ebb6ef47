// Step and repeat (SR) blocks of an RS-274X file: the objects made between an SR
// and its close are copied, copy by copy along Y first and then along X, each copy
// with its own order of dark and clear objects.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/rs274x_reader.h"
#include "model/number_format.h"

using namespace rs274x;

namespace {

void CopyEntityCommon(const Gm2DEntity& from, Gm2DEntity& to) {
  to.Skip = from.Skip;
  to.Aperture = from.Aperture;
  to.Contour = from.Contour;
  to.Solid = from.Solid;
  to.Polarity = from.Polarity;
}

// A copy of a drawing entity (an area without its boundary), or null for a kind that
// is not copied.
std::unique_ptr<Gm2DEntity> RepeatCopyOf(const Gm2DEntity& e) {
  std::unique_ptr<Gm2DEntity> made;
  switch (e.GetType()) {
    case kGm2DSegment: {
      const auto& s = static_cast<const Gm2DSegment&>(e);
      auto c = std::make_unique<Gm2DSegment>();
      c->Start = s.Start, c->End = s.End;
      made = std::move(c);
      break;
    }
    case kGm2DArc: {
      const auto& a = static_cast<const Gm2DArc&>(e);
      auto c = std::make_unique<Gm2DArc>();
      c->Direction = a.Direction, c->Centre = a.Centre, c->Start = a.Start, c->End = a.End;
      c->Radius = a.Radius, c->StartAngle = a.StartAngle, c->EndAngle = a.EndAngle;
      made = std::move(c);
      break;
    }
    case kGm2DCircle: {
      const auto& a = static_cast<const Gm2DCircle&>(e);
      auto c = std::make_unique<Gm2DCircle>();
      c->Centre = a.Centre, c->Radius = a.Radius, c->Tool = a.Tool;
      made = std::move(c);
      break;
    }
    case kGm2DPolyline: {
      auto c = std::make_unique<Gm2DPolyline>();
      c->Points = static_cast<const Gm2DPolyline&>(e).Points;
      made = std::move(c);
      break;
    }
    case kGm2DRectangle: {
      const auto& a = static_cast<const Gm2DRectangle&>(e);
      auto c = std::make_unique<Gm2DRectangle>();
      c->Corner = a.Corner, c->Width = a.Width, c->Height = a.Height;
      made = std::move(c);
      break;
    }
    case kGm2DOval: {
      const auto& a = static_cast<const Gm2DOval&>(e);
      auto c = std::make_unique<Gm2DOval>();
      c->Centre = a.Centre, c->Width = a.Width, c->Height = a.Height;
      made = std::move(c);
      break;
    }
    case kGm2DArea: made = std::make_unique<Gm2DArea>(); break;
    default: return nullptr;
  }
  CopyEntityCommon(e, *made);
  return made;
}

}  // namespace

void Rs274xReader::StepAndRepeat(std::string_view text) {
  if (text.empty()) {
    if (!repeatOpen_) Tell("$GBRREPEATNOTOPEN");
    CloseStepAndRepeat();
    return;
  }
  const auto value = [&](char letter, double fallback) { return ValueAfter(text, letter, fallback); };
  const double nx = value('X', 1), ny = value('Y', 1), dx = value('I', 0), dy = value('J', 0);
  const bool valid = nx >= 1 && ny >= 1 && nx == std::floor(nx) && ny == std::floor(ny) && dx >= 0 && dy >= 0;
  // "%SRX1Y1I0J0*%" closes a block, as older files write it (or says there is none);
  // another SR while a block is open closes it first, which the format does not allow.
  if (valid && nx * ny > 1 && repeat_.first > 0) Tell("$GBRREPEATNESTED", {std::to_string(repeatLine_)});
  CloseStepAndRepeat();
  if (!valid) {
    Tell("$GBRBADREPEAT");
    return;
  }
  repeatOpen_ = true;
  repeatLine_ = blockLine_;
  if (nx * ny <= 1) return;
  repeat_ = {drawing_->GetEntityCount() + 1, static_cast<long long>(nx), static_cast<long long>(ny),
             dx * coordinateUnit_, dy * coordinateUnit_};
  polyline_ = nullptr;
}

void Rs274xReader::CloseStepAndRepeat() {
  repeatOpen_ = false;
  if (repeat_.first <= 0) return;
  const Repeat r = repeat_;
  repeat_ = Repeat{};
  polyline_ = nullptr;
  const int last = drawing_->GetEntityCount();
  std::vector<const Gm2DEntity*> block;
  for (int i = r.first; i <= last; ++i)
    if (const Gm2DEntity* e = drawing_->EntityAt(i); e && !e->Parent) block.push_back(e);
  std::size_t pieces = 0;
  for (const Gm2DEntity* e : block)
    pieces += 1 + (e->IsType(kGm2DArea) ? static_cast<const Gm2DArea*>(e)->Boundary.size() : 0);
  const long long copies = r.nx * r.ny - 1;
  if (block.empty() || !Room(static_cast<std::size_t>(std::min<long long>(copies, 1LL << 30)) * pieces)) return;
  for (long long ix = 0; ix < r.nx; ++ix)
    for (long long iy = 0; iy < r.ny; ++iy) {
      if (ix == 0 && iy == 0) continue;  // the block itself
      const Gm2DPoint origin{}, offset{ix * r.dx, iy * r.dy, 0, 0};
      for (const Gm2DEntity* e : block) {
        std::unique_ptr<Gm2DEntity> copy = RepeatCopyOf(*e);
        if (!copy) continue;
        copy->Transform(origin, 1, offset);
        Gm2DEntity* made = drawing_->Add(std::move(copy));
        if (!made || !e->IsType(kGm2DArea)) continue;
        auto* area = static_cast<Gm2DArea*>(made);
        for (const Gm2DEntity* piece : static_cast<const Gm2DArea*>(e)->Boundary) {
          std::unique_ptr<Gm2DEntity> p = RepeatCopyOf(*piece);
          if (!p) continue;
          p->Transform(origin, 1, offset);
          p->Parent = area;
          if (Gm2DEntity* added = drawing_->Add(std::move(p))) area->AddBoundary(added);
        }
      }
    }
}
