/*
 * Gives board objects their shared base behaviour: identity, a box on the board, hit testing,
 * selection, stored properties, copying and layer membership. The box is a position corner plus
 * widths that may be negative, so the hit tests sort its two sides first. OwnerLayer links an
 * object to the rest of the model: selection spreads over that layer's Objects, and the layer
 * index and tree path are read from it. It may be null, and the methods that use it have a path
 * for that.
 */
#include "model/part_obj.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/property_io.h"

namespace {
// Atomic, so objects built on different threads still get different ids. Counting starts at 1,
// which leaves 0 free.
std::atomic<std::uint64_t> g_nextObjectId{1};
}  // namespace

CPartObj::CPartObj() : objectId_(g_nextObjectId++) {}

// Sorts the point into body, edge, corner or outside, with a band of g on both sides of each edge.
// For a box from 0 to 10 and g = 1, the body runs from 1 to 9 and anything beyond -1 or 11 is
// outside.
int CPartObj::HitTest(double x, double y, const PickContext& ctx) const {
  const double g = ctx.GripWidth();
  // x0/y0 are the position side, x1/y1 the far side, whatever the sign of the width.
  const double x0 = PositionX, x1 = PositionX + WidthX;
  const double y0 = PositionY, y1 = PositionY + WidthY;
  const double xmin = std::min(x0, x1), xmax = std::max(x0, x1);
  const double ymin = std::min(y0, y1), ymax = std::max(y0, y1);
  // A box narrower than 2 * g has no inside on that axis: with width 1.5 and g = 1 the test would
  // need x between 1 and 0.5. Such a box is never hit as body, only by its edges and corners.
  const bool insideX = xmin + g <= x && x <= xmax - g;
  const bool insideY = ymin + g <= y && y <= ymax - g;
  if (insideX && insideY) return kHitBody;
  if (x < xmin - g || x > xmax + g || y < ymin - g || y > ymax + g) return kHitOutside;
  // The position side is tested first, so it wins where the two bands of a narrow box overlap.
  if (insideY) return std::fabs(x - x0) < g ? kHitEdgeX0 : kHitEdgeX1;
  if (insideX) return std::fabs(y - y0) < g ? kHitEdgeY0 : kHitEdgeY1;
  const bool nearX0 = std::fabs(x - x0) < g, nearX1 = std::fabs(x - x1) < g;
  const bool nearY0 = std::fabs(y - y0) < g, nearY1 = std::fabs(y - y1) < g;
  if (nearX0 && nearY0) return kHitCornerX0Y0;
  if (nearX1 && nearY0) return kHitCornerX1Y0;
  if (nearX0 && nearY1) return kHitCornerX0Y1;
  if (nearX1 && nearY1) return kHitCornerX1Y1;
  // Reached when the point lies exactly g away from a corner's side, since the near tests are
  // strict and the outside test is too.
  return kHitHandleBand;
}

void CPartObj::Move(double dx, double dy, double dz) {
  PositionX += dx;
  PositionY += dy;
  PositionZ += dz;
}

// Plain box test with the border included; unlike HitTest it uses no grip width.
bool CPartObj::Pick(double x, double y, const PickContext&) const {
  const double x1 = PositionX + WidthX, y1 = PositionY + WidthY;
  return std::min(PositionX, x1) <= x && x <= std::max(PositionX, x1) && std::min(PositionY, y1) <= y &&
         y <= std::max(PositionY, y1);
}

void CPartObj::UseOutlineColours() {
  ColorR = ColorG = ColorB = 1.0;
  ColorALR = ColorALG = ColorALB = 0.9;
  ColorNLR = ColorNLG = ColorNLB = 0.9;
  ColorHLR = ColorHLG = ColorHLB = 0.4;
}

bool CPartObj::PickedByFlags(const PickContext& ctx, bool layerMark) const {
  return isSelect || ctx.ctrlDown || layerMark || ctx.forcePickAll;
}

// One list pairs each key with its field. The object id and OwnerLayer are not in it, so neither
// passes through io here.
void CPartObj::ReadWriteProperty(PropertyIo& io) {
  io.Section(TypeTag);
  io.String("ParentLayer", ParentLayer);
  io.Int("isSelect", isSelect);
  io.Int("isDraw", isDraw);
  io.String("ShortName", ShortName);
  io.String("LongName", LongName);
  io.Int("isOpen", isOpen);
  io.String("FolderName", FolderName);
  io.Real("WidthX", WidthX);
  io.Real("WidthY", WidthY);
  io.Real("WidthZ", WidthZ);
  io.Real("PositionX", PositionX);
  io.Real("PositionY", PositionY);
  io.Real("PositionZ", PositionZ);
  io.Real("ParameterRHO", ParameterRHO);
  io.Real("ParameterCP", ParameterCP);
  io.Int("ParameterUSEHEAT", ParameterUSEHEAT);
  io.Int("ModeHeat", ModeHeat);
  io.Real("ParameterThetaJT", ParameterThetaJT);
  io.Real("ParameterThetaJB", ParameterThetaJB);
  io.Int("LayerPosS", LayerPosS);
  io.Int("LayerPosE", LayerPosE);
  io.Int("tmp_MATID", tmp_MATID);
  io.Int("tmp_PartID", tmp_PartID);
  io.Real("ColorA", ColorA);
  io.Real("ColorR", ColorR);
  io.Real("ColorG", ColorG);
  io.Real("ColorB", ColorB);
  io.Real("ColorALR", ColorALR);
  io.Real("ColorALG", ColorALG);
  io.Real("ColorALB", ColorALB);
  io.Real("ColorNLR", ColorNLR);
  io.Real("ColorNLG", ColorNLG);
  io.Real("ColorNLB", ColorNLB);
  io.Real("ColorHLR", ColorHLR);
  io.Real("ColorHLG", ColorHLG);
  io.Real("ColorHLB", ColorHLB);
  io.Int("LineWidth", LineWidth);
  io.Int("LineWidthSel", LineWidthSel);
  io.Real("ZOFS", ZOFS);
}

// Leaves out the selection, draw and open flags, ParentLayer, ColorA, the AL, NL and HL colours,
// line widths and ZOFS, so the receiving object keeps its own. The names are overwritten, which is
// why MakeCopies sets them afterwards.
void CPartObj::CopyValues(const CPartObj& source) {
  LongName = source.LongName;
  ShortName = source.ShortName;
  FolderName = source.FolderName;
  WidthX = source.WidthX;
  WidthY = source.WidthY;
  WidthZ = source.WidthZ;
  PositionX = source.PositionX;
  PositionY = source.PositionY;
  PositionZ = source.PositionZ;
  ParameterRHO = source.ParameterRHO;
  ParameterCP = source.ParameterCP;
  ParameterUSEHEAT = source.ParameterUSEHEAT;
  ModeHeat = source.ModeHeat;
  ParameterThetaJT = source.ParameterThetaJT;
  ParameterThetaJB = source.ParameterThetaJB;
  LayerPosS = source.LayerPosS;
  LayerPosE = source.LayerPosE;
  ColorR = source.ColorR;
  ColorG = source.ColorG;
  ColorB = source.ColorB;
}

// Turns the box's centre about (px, py) and rebuilds the corner from it. A box at (2, 0) sized 4 x
// 2 has its centre at (4, 1); one turn about the origin takes that to (1, -4), and the swapped
// size 2 x 4 puts the corner at (0, -6).
void CPartObj::Rotate90(double px, double py, int turns) {
  // Brings negative counts into 0..3 as well: -1 becomes 3, because % keeps the sign.
  turns = ((turns % 4) + 4) % 4;
  const double dx = PositionX + WidthX / 2 - px;
  const double dy = PositionY + WidthY / 2 - py;
  double ndx = dx, ndy = dy;
  switch (turns) {
    case 1: ndx = dy, ndy = -dx; break;
    case 2: ndx = -dx, ndy = -dy; break;
    case 3: ndx = -dy, ndy = dx; break;
    default: break;
  }
  // Must come after dx and dy, which need the old widths, and before the new position, which needs
  // the swapped ones.
  if (turns % 2 == 1) std::swap(WidthX, WidthY);
  PositionX = px + ndx - WidthX / 2;
  PositionY = py + ndy - WidthY / 2;
}

void CPartObj::SetSelect(int flag) {
  isSelect = flag;
  // Only an object in a named folder that is not open passes its flag on.
  if (FolderName.empty() || isOpen != 0 || !OwnerLayer) return;
  for (const auto& other : OwnerLayer->Objects) {
    // A prefix match, so objects in folders whose names begin with this one follow too. The flag
    // is set directly because calling SetSelect on the others would come back here without end.
    if (other->FolderName.compare(0, FolderName.size(), FolderName) == 0) other->isSelect = flag;
  }
}

// Builds a dot-separated path whose layer part comes before the name for some kinds and after it
// for others. FolderName is joined to LongName without a dot, so any separator has to be part of
// FolderName itself.
std::string CPartObj::GetTreePath() const {
  const std::string layer = OwnerLayer ? OwnerLayer->LayerName : std::string();
  const auto T = [](const char* key) { return TranslateText(key); };
  if (TypeTag == tags::kPart) return T("$PARTS") + "." + layer + "." + FolderName + LongName;
  if (TypeTag == tags::kCool) return T("$COOL2") + "." + layer + "." + LongName;
  if (TypeTag == tags::kWiringArea || TypeTag == tags::kPolygonWiring) {
    return T("$WIRE") + "." + layer + "." + LongName;
  }
  if (TypeTag == tags::kCutout) return T("$MAT0") + "." + LongName + "." + layer;
  if (TypeTag == tags::kPolygonCutout) return T("$MAT0POL") + "." + LongName + "." + layer;
  if (TypeTag == tags::kViaBlock) return T("$TVIA") + "." + LongName + "." + layer;
  if (TypeTag == tags::kPicture) return T("$PHOTO") + "." + layer + "." + LongName;
  if (TypeTag == tags::kInsulation) {
    // Uses the layer number counted from 1 instead of a name; without an owner it is 0.
    return T("$INSLTNG") + "." + T("$INSLTNG") + std::to_string(OwnerLayerIndex() + 1);
  }
  return std::string();
}

std::string CPartObj::MakeUniqueName(const std::string& base, const CObjLayer& layer) {
  const auto taken = [&](const std::string& name) {
    return std::any_of(layer.Objects.begin(), layer.Objects.end(),
                       [&](const auto& object) { return object->LongName == name; });
  };
  if (!taken(base)) return base;
  // The suffix is added to the whole base: with "U1" and "U1[1]" taken, "U1" gives "U1[2]", while
  // "U1[1]" gives "U1[1][1]".
  for (int i = 1;; ++i) {
    std::string candidate = base + "[" + std::to_string(i) + "]";
    if (!taken(candidate)) return candidate;
  }
}

void CPartObj::MakeCopies(Document& doc, std::vector<CPartObj*>& out, double dx, double dy, int count, bool moveOnly) {
  // Moves the object itself once, ignoring count and leaving out untouched.
  if (moveOnly) {
    PositionX += dx;
    PositionY += dy;
    return;
  }
  // On the object's own layer: a copy on another layer would be a component where
  // components may not go, named against a layer it is not on.
  CObjLayer* target = OwnerLayer ? OwnerLayer : doc.CurrentLayer();
  if (!target) return;
  for (int i = 1; i <= count; ++i) {
    CPartObj* copy = CObjLayer::CreateObject(doc, *target, TypeTag);
    // Copies already made stay in out, so the caller may get fewer than count.
    if (!copy) return;
    out.push_back(copy);
    const std::string name = MakeUniqueName(LongName, *target);
    copy->CopyValues(*this);
    copy->LongName = name;
    // The unique name starts with LongName, so the rest is just the suffix: "[1]" turns short name
    // "R" into "R[1]".
    copy->ShortName = ShortName + name.substr(std::min(LongName.size(), name.size()));
    copy->FolderName = FolderName;
    // Offsets grow from the source, not from the previous copy: dx = 5 and count = 3 give 5, 10
    // and 15.
    copy->PositionX = PositionX + i * dx;
    copy->PositionY = PositionY + i * dy;
    if (TypeTag == tags::kPart && doc.Settings.Case_Use) GetHost().RefreshEnclosureEstimate();
  }
}

// The owner's layer counts only while LayerPosS is negative. Otherwise the range decides, both
// ends included: an object owned by layer 0 with range 1..3 is on 1, 2 and 3 but not on 0.
bool CPartObj::OnLayer(int curLayer) const {
  return (OwnerLayerIndex() == curLayer && LayerPosS < 0) || (LayerPosS <= curLayer && curLayer <= LayerPosE);
}

int CPartObj::OwnerLayerIndex() const { return OwnerLayer ? OwnerLayer->LayerIndex : -1; }
