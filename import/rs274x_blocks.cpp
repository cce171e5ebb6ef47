// Blocks of an RS-274X file. Step and repeat (SR): the objects made between an SR and
// its close are copied, copy by copy along Y first and then along X, each copy with its
// own order of dark and clear objects. Block apertures (AB): the objects made between
// an AB and its close are kept instead of drawn, and laid down wherever the block is
// flashed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "import/rs274x_reader.h"
#include "model/host.h"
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

// Adds a copy of an object (an area with the pieces of its boundary) moved by `offset`.
void AddMovedCopy(Gm2DDrawing& drawing, const Gm2DEntity& e, const Gm2DPoint& offset) {
  const Gm2DPoint origin{};
  std::unique_ptr<Gm2DEntity> copy = RepeatCopyOf(e);
  if (!copy) return;
  copy->Transform(origin, 1, offset);
  Gm2DEntity* made = drawing.Add(std::move(copy));
  if (!made || !e.IsType(kGm2DArea)) return;
  auto* area = static_cast<Gm2DArea*>(made);
  for (const Gm2DEntity* piece : static_cast<const Gm2DArea&>(e).Boundary) {
    std::unique_ptr<Gm2DEntity> p = RepeatCopyOf(*piece);
    if (!p) continue;
    p->Transform(origin, 1, offset);
    p->Parent = area;
    if (Gm2DEntity* added = drawing.Add(std::move(p))) area->AddBoundary(added);
  }
}

// The entities that copies of the objects take.
std::size_t PiecesOf(const std::vector<const Gm2DEntity*>& objects) {
  std::size_t pieces = 0;
  for (const Gm2DEntity* e : objects)
    pieces += 1 + (e->IsType(kGm2DArea) ? static_cast<const Gm2DArea*>(e)->Boundary.size() : 0);
  return pieces;
}

}  // namespace

void Rs274xReader::StepAndRepeat(std::string_view text) {
  // A block aperture cannot hold a step and repeat: its statements are skipped there.
  if (!openBlocks_.empty()) return Tell("$GBRBLOCKREPEAT", {std::to_string(openBlocks_.back().line)});
  // The current point is undefined after a step and repeat statement, as after a block
  // aperture: a draw relying on it is told, and drawn from the origin.
  polyline_ = nullptr;
  currentPointSet_ = false;
  currentX_ = currentY_ = 0;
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
  // A count beyond any board's (or infinite) is held as one far past what the bound of
  // entities lets be copied, so that the copies are refused by that bound.
  constexpr double kMostCopies = 1 << 30;
  repeat_ = {drawing_->GetEntityCount() + 1, static_cast<long long>(std::min(nx, kMostCopies)),
             static_cast<long long>(std::min(ny, kMostCopies)), dx * coordinateUnit_, dy * coordinateUnit_};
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
  const std::size_t pieces = PiecesOf(block);
  const long long copies = r.nx * r.ny - 1;
  if (block.empty() || !Room(static_cast<std::size_t>(std::min<long long>(copies, 1LL << 30)) * pieces)) return;
  for (long long ix = 0; ix < r.nx; ++ix)
    for (long long iy = 0; iy < r.ny; ++iy) {
      if (ix == 0 && iy == 0) continue;  // the block itself
      const Gm2DPoint offset{ix * r.dx, iy * r.dy, 0, 0};
      for (const Gm2DEntity* e : block) AddMovedCopy(*drawing_, *e, offset);
    }
}

void Rs274xReader::BlockAperture(std::string_view text) {
  // Objects of a block are made inside it, whole: a draw or region does not run across
  // its ends (a region left open there, which the format does not allow either, ends).
  polyline_ = nullptr;
  if (region_) {
    CloseContour();
    region_ = nullptr;
  }
  if (text.empty()) {
    if (openBlocks_.empty()) return Tell("$GBRBLOCKNOTOPEN");
    return CloseBlock();
  }
  long long dcode = 0;
  const bool number = text.size() >= 2 && text.size() <= 12 && (text[0] == 'D' || text[0] == 'd') &&
                      text.find_first_not_of("0123456789", 1) == std::string_view::npos &&
                      ParseInt(text.substr(1), dcode);
  // A block of no number the format allows is read to its close and left out.
  if (!number || dcode < 10) {
    Tell("$GBRBADBLOCK");
    dcode = 0;
  } else if (const int slot = dcode <= INT_MAX ? ApertureSlot(dcode) : 0; slot == 0) {
    Tell("$GBRAPERTURENUMBER", {std::to_string(dcode)});
    dcode = 0;
  } else {
    dcode = slot;
  }
  openBlocks_.push_back({static_cast<int>(dcode), drawing_->GetEntityCount() + 1, blockLine_});
}

void Rs274xReader::CloseBlock() {
  const OpenBlock open = openBlocks_.back();
  openBlocks_.pop_back();
  // The current point is undefined after the close: a draw relying on it is told, and
  // drawn from the origin.
  polyline_ = nullptr;
  currentPointSet_ = false;
  currentX_ = currentY_ = 0;
  auto block = std::make_shared<BlockDefinition>();
  const int last = drawing_->GetEntityCount();
  for (int i = open.first; i <= last; ++i) {
    Gm2DEntity* e = drawing_->EntityAt(i);
    if (!e || e->Parent) continue;
    // The object and its boundary leave the drawing for the block.
    if (e->IsType(kGm2DArea))
      for (const Gm2DEntity* piece : static_cast<const Gm2DArea*>(e)->Boundary)
        block->owned.push_back(drawing_->Entities->Release(piece->Index));
    block->objects.push_back(e);
    block->owned.push_back(drawing_->Entities->Release(i));
  }
  if (open.dcode == 0) return;
  auto a = std::make_unique<Gm2DAttribute>();
  a->DCode = open.dcode;
  a->Shape = kApertureBlock;
  SetAperture(std::move(a));
  if (drawing_->AttributeAt(open.dcode)) blocks_[open.dcode] = std::move(block);
}

void Rs274xReader::CloseOpenBlocks() {
  if (openBlocks_.empty()) return;
  TellAtEnd("$GBRBLOCKOPEN", {std::to_string(openBlocks_.back().line)});
  while (!openBlocks_.empty()) CloseBlock();
}

void Rs274xReader::FlashBlock(double x, double y) {
  const auto found = blocks_.find(aperture_);
  if (found == blocks_.end()) return;
  const std::shared_ptr<const BlockDefinition> block = found->second;
  const std::vector<const Gm2DEntity*> objects(block->objects.begin(), block->objects.end());
  if (objects.empty() || !Room(PiecesOf(objects))) return;
  polyline_ = nullptr;
  const int first = drawing_->GetEntityCount() + 1;
  for (const Gm2DEntity* e : objects) AddMovedCopy(*drawing_, *e, {});
  PlaceMade(first, Placement::Of(transform_, x, y));
  // Flashed clear, every object of the block (of the blocks in it too) turns over.
  if (polarity_ != 0) return;
  for (int i = first; i <= drawing_->GetEntityCount(); ++i)
    if (Gm2DEntity* e = drawing_->EntityAt(i); e && !e->Parent) e->Polarity = e->Polarity > 0 ? 0 : 1;
}

bool Rs274xReader::BlockDrawn() {
  const Gm2DAttribute* a = drawing_->AttributeAt(aperture_);
  if (!a || a->Shape != kApertureBlock) return false;
  Tell("$GBRBLOCKDRAW", {ApertureName(aperture_)});
  return true;
}
