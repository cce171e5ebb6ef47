#pragma once
// Board objects by type tag.
#include <memory>
#include <string>

#include "model/part_obj.h"

// A new object of the kind `tag` names exactly, with its kind's defaults; null for
// any other tag.
std::unique_ptr<CPartObj> MakeBoardObject(const std::string& tag);
