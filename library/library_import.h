#pragma once
// Placing a user-library item on the board: the item's cabinet is unpacked into a
// private temporary folder (always removed again), its XML read, and one board object
// made on the current board for each component: wiring areas and polygon wiring from
// panels, via blocks from components with via parameters, parts from the others. The
// callers (the library dialog and the Place command) commit the new objects.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"

class CPartObj;
class Document;
struct LibraryItem;

// Where a library tree entry ("Library\sub\pump.cab": the tree's root text, then the
// path below the library folder) lies: its cabinet and the item name ("pump").
struct LibraryItemLocation {
  std::filesystem::path cabinet;
  std::string itemName;
};
// Nothing for an entry without a backslash, one outside the root, and one whose path
// would leave the library folder ("..", an absolute part).
std::optional<LibraryItemLocation> ResolveLibraryItemPath(std::string_view entryPath, std::string_view rootText,
                                                          const std::filesystem::path& libraryFolder);

// Imports the item of the tree entry from the library folder, appending every object
// made to `created` (when given). All or nothing: a missing or damaged cabinet, an
// item that cannot be read or an object the board refuses puts its reason in
// `messages`, and the board keeps no object of the item. True when the item's objects
// were made.
bool ImportLibraryPackage(Document& doc, const std::string& entryPath, const std::filesystem::path& libraryFolder,
                          Messages& messages, std::vector<CPartObj*>* created = nullptr);

// Makes the objects of an item already read, with the same all-or-nothing rule.
bool CreateLibraryItemObjects(Document& doc, const LibraryItem& item, Messages& messages,
                              std::vector<CPartObj*>* created = nullptr);
