#pragma once
// The name proposed for the next new object: the number that ends the name goes up
// by one ("Part9" -> "Part10", "Part007" -> "Part8"); a name without one gets "2".
#include <string>

void IncrementNameNumber(std::string& name);
