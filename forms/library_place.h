#pragma once
// Placing user-library items on the board in place of the selected objects: the
// items are imported, centred as a group on the area the selected objects took up
// and turned about the group's centre by quarter turns clockwise; only when
// something was placed are the selected objects deleted. With nothing selected the
// items keep their own positions and are only turned. The placed objects end up
// selected and named uniquely on the board.
#include <filesystem>
#include <string>
#include <vector>

#include "model/messages.h"

class CPartObj;
class Document;

// `name`, or the first of its numbered successors ("R1" -> "R2", "R9" -> "R10")
// that is the name of no board object other than `self`.
std::string MakeUniqueLibraryName(const Document& doc, std::string name, const CPartObj* self);

// True when the board has the current layer that placing needs; otherwise the error
// "Not found curreent layer" goes to `messages`.
bool CheckPlacingLayer(const Document& doc, Messages& messages);

// Imports the items of the tree keys (in order; a folder or the root is refused by
// the import with its message) and places them as above, `quarterTurns` (0..3)
// clockwise. Returns the placed objects, committed (the model tree and the view
// follow). The refusals go to `messages`.
std::vector<CPartObj*> PlaceLibraryItems(Document& doc, const std::vector<std::string>& keys, int quarterTurns,
                                         const std::filesystem::path& libraryFolder, Messages& messages);
