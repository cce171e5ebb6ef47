#pragma once
// Messages told once: a run that repeats a step (the passes of a calculation, the
// pictures of a batch run that each calculate) says each of its messages once.
#include "model/messages.h"

// Appends to `told` those of `said` it does not hold yet (the same kind and text), each
// once; returns the ones appended, in their order.
Messages AppendNew(Messages& told, const Messages& said);
