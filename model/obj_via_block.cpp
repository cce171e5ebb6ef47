/*
 * Sets up via blocks, decides when a click may pick one, and reads, writes and copies their via
 * array on top of what CPartObj handles.
 */
#include "model/obj_via_block.h"

#include "model/layer.h"
#include "model/property_io.h"

CPartObj_Beer::CPartObj_Beer() {
  TypeTag = tags::kViaBlock;
  PickPriority = 3;
  ZOFS = 0.01;
  ColorR = ColorG = ColorB = 1.0;
}

bool CPartObj_Beer::Pick(double x, double y, const PickContext& ctx) const {
  const CObjLayer* current = ctx.currentLayer;
  // A block can span several layers, so it is editable from whichever current layer lies in its
  // range, provided that layer has isDrawOthers and UseHaisenOnly set.
  const bool editable = current && RangeHolds(ctx.curLayer) && current->isDrawOthers && current->UseHaisenOnly;
  if (!(isSelect || ctx.ctrlDown || ctx.forcePickAll || editable)) return false;
  return CPartObj::Pick(x, y, ctx);
}

void CPartObj_Beer::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  io.Int("isTHUorIVH", isTHUorIVH);
  const std::string owner = TypeTag + " \"" + LongName + "\"";
  io.IntWithin("numBeerX", numBeerX, 0, kMaxViasPerSide, owner);
  io.IntWithin("numBeerY", numBeerY, 0, kMaxViasPerSide, owner);
  io.Real("valR1", valR1);
  io.Real("valR2", valR2);
  io.Int("Filled", Filled);
}

void CPartObj_Beer::CopyValues(const CPartObj& source) {
  CPartObj::CopyValues(source);
  // The tag check makes the cast below valid; a source of another kind passes on only the base
  // values.
  if (!source.HasTag(tags::kViaBlock)) return;
  const auto& via = static_cast<const CPartObj_Beer&>(source);
  isTHUorIVH = via.isTHUorIVH;
  Filled = via.Filled;
  numBeerX = via.numBeerX;
  numBeerY = via.numBeerY;
  valR1 = via.valR1;
  valR2 = via.valR2;
}
