/*
 * Turns a type tag into a default-built object by comparing the tag with one known kind after
 * another, and hands ownership to the caller without putting the object on a layer.
 */
#include "model/object_factory.h"

#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_cutout.h"
#include "model/obj_insulation.h"
#include "model/obj_picture.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"

std::unique_ptr<CPartObj> MakeBoardObject(const std::string& tag) {
  if (tag == tags::kPart) return std::make_unique<CPartObj_Part>();
  if (tag == tags::kWiringArea) return std::make_unique<CPartObj_HaisenBox>();
  if (tag == tags::kCutout) return std::make_unique<CPartObj_HaisenMat0>();
  if (tag == tags::kPicture) return std::make_unique<CPartObj_HaisenPhoto>();
  if (tag == tags::kViaBlock) return std::make_unique<CPartObj_Beer>();
  if (tag == tags::kInsulation) return std::make_unique<CPartObj_Zetuen>();
  if (tag == tags::kCool) return std::make_unique<CPartObj_Cool>();
  if (tag == tags::kPolygonWiring) return std::make_unique<CPartObj_HaisenPol>();
  if (tag == tags::kPolygonCutout) return std::make_unique<CPartObj_Mat0Pol>();
  // A tag without a branch above ends here, so a new kind needs its own line and callers must test
  // for null.
  return nullptr;
}
