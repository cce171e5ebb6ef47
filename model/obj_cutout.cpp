#include "model/obj_cutout.h"

CPartObj_HaisenMat0::CPartObj_HaisenMat0() {
  TypeTag = tags::kCutout;
  LayerPosS = 0;
  LayerPosE = 100;
  ColorR = ColorG = ColorB = 1.0;
  PickPriority = 6;
  LineWidth = 1;
  LineWidthSel = 3;
  ColorALR = ColorALG = ColorALB = 0.9;
  ColorNLR = ColorNLG = ColorNLB = 0.9;
  ColorHLR = ColorHLG = ColorHLB = 0.4;
  ZOFS = 0.1;
}
