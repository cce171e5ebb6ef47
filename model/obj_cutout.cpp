/*
 * Gives the cut-out its defaults; picking and properties stay those of CPartObj.
 */
#include "model/obj_cutout.h"

CPartObj_HaisenMat0::CPartObj_HaisenMat0() {
  TypeTag = tags::kCutout;
  LayerPosS = 0;
  LayerPosE = 100;
  UseOutlineColours();
  PickPriority = 6;
  LineWidth = 1;
  LineWidthSel = 3;
  ZOFS = 0.1;
}
