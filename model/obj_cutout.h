#pragma once
// A rectangular cut-out: a hole through the board.
#include "model/part_obj.h"

class CPartObj_HaisenMat0 : public CPartObj {
 public:
  CPartObj_HaisenMat0();
};
