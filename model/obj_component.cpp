/*
 * Sets a component's defaults and extends the base class's picking, property handling and copying
 * with the thermal values. For properties and copying the base part runs first; for picking, the
 * layer and flag tests come first and the base judges the point last.
 */
#include "model/obj_component.h"

#include "model/layer.h"
#include "model/model_state.h"
#include "model/property_io.h"

CPartObj_Part::CPartObj_Part() {
  TypeTag = tags::kPart;
  ColorR = ColorG = ColorB = 0.5;
  PickPriority = 7;
  // Every construction takes the next number from the model-wide counter, so a temporary component
  // uses one up too.
  PartNumber = ++GetModelState().PartNumberCounter;
}

bool CPartObj_Part::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawParts) return false;
  if (!PickedByFlags(ctx, OwnerLayer->UsePartsOnly)) return false;
  return CPartObj::Pick(x, y, ctx);
}

void CPartObj_Part::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  io.Real("ParameterCAP", ParameterCAP);
  io.Real("ParameterHEAT", ParameterHEAT);
  io.Real("ParameterRADRAT", ParameterRADRAT);
  io.Real("ParameterSTSNTK", ParameterSTSNTK);
  io.Real("ParameterLIMITT", ParameterLIMITT);
  io.Real("ParameterHOSEI", ParameterHOSEI);
  // The model number is a later key: written only when there is one, so that the
  // sections of parts without one are what older files hold.
  if (!io.IsWriting() || !ProductId.empty()) io.String("ProductId", ProductId);
}

void CPartObj_Part::CopyValues(const CPartObj& source) {
  CPartObj::CopyValues(source);
  // A source of another kind passes on the base values alone; the tag also makes the cast below
  // valid.
  if (!source.HasTag(tags::kPart)) return;
  const auto& part = static_cast<const CPartObj_Part&>(source);
  ParameterCAP = part.ParameterCAP;
  ParameterHEAT = part.ParameterHEAT;
  ParameterRADRAT = part.ParameterRADRAT;
  ParameterSTSNTK = part.ParameterSTSNTK;
  ParameterLIMITT = part.ParameterLIMITT;
  ParameterHOSEI = part.ParameterHOSEI;
}
