#pragma once
// The user library as the library page's tree shows it: the library folder (the root
// node) and, depth first, its sub-folders and items (the ".cab" files). Every node
// has a key (the tree path: the root text, then the path below the library folder
// with "\" between the parts, e.g. "Library\sub\pump.cab"), a name (the file or
// folder name without its last extension) and a kind.
//
// The scan is bounded whatever the folder holds: links to folders are not followed,
// depth and node count are capped, and an empty folder setting or the file-system
// root scans nothing. Entries of one folder come in byte order of their names.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

enum LibraryNodeKind : int { kLibraryFolderNode = 0, kLibraryItemNode = 1 };

struct LibraryNode {
  std::string key;
  std::string name;
  int kind = kLibraryFolderNode;
  std::filesystem::path path;  // the folder or cabinet (the library folder for the root)
};

// Caps of the scan: folders below the library folder, and nodes in all.
inline constexpr int kMaxLibraryDepth = 32;
inline constexpr std::size_t kMaxLibraryNodes = 20000;

// The root node first (key and name `rootText`), then the scanned nodes. Names that
// hold a "\" cannot be told apart from tree levels and are left out. A folder that
// cannot be read gives the root alone.
std::vector<LibraryNode> BuildLibraryItemList(const std::filesystem::path& libraryFolder, const std::string& rootText);

// The library folder as a path: the setting with any trailing "/" or "\" cut (the
// settings of earlier builds end with a separator). Empty for an empty setting.
std::filesystem::path LibraryFolderPath(const std::string& setting);

// `name`, or the first of its numbered successors ("Untitled" -> "Untitled2",
// "R9" -> "R10", "R007" -> "R8") that equals no node name exactly.
std::string MakeUniqueItemName(std::string name, const std::vector<LibraryNode>& nodes);
