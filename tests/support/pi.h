#pragma once
// π to the precision of a double, for the geometry the tests compute themselves.
#include "model/pi.h"
