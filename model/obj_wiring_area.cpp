/*
 * Gives rectangular wiring areas their pick conditions and adds the copper ratio to what CPartObj
 * stores and copies.
 */
#include "model/obj_wiring_area.h"

#include "model/layer.h"
#include "model/property_io.h"

CPartObj_HaisenBox::CPartObj_HaisenBox() {
  TypeTag = tags::kWiringArea;
  PickPriority = 2;
  ZOFS = 0.001;
}

bool CPartObj_HaisenBox::IsLayerBase() const {
  // Compares addresses, so the answer follows the list order: whichever object stands first on the
  // layer is its base.
  return OwnerLayer && !OwnerLayer->Objects.empty() && OwnerLayer->Objects.front().get() == this;
}

bool CPartObj_HaisenBox::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawOthers) return false;
  if (!PickedByFlags(ctx, OwnerLayer->UseHaisenOnly)) return false;
  // The base area is not picked here even when the flags would allow it.
  if (IsLayerBase()) return false;
  return CPartObj::Pick(x, y, ctx);
}

void CPartObj_HaisenBox::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  io.Real("valRate", valRate);
}

void CPartObj_HaisenBox::CopyValues(const CPartObj& source) {
  CPartObj::CopyValues(source);
  if (source.HasTag(tags::kWiringArea)) {
    valRate = static_cast<const CPartObj_HaisenBox&>(source).valRate;
  }
}
