/*
 * Turns a folder on disk into a flat, depth-first list of tree nodes and picks names that are free
 * in such a list. BuildLibraryItemList puts the root in first, and the recursive scan appends each
 * folder directly before its contents, all into the one vector that Scan refers to. A folder that
 * cannot be opened adds no nodes below itself, and the rest of the scan goes on.
 */
#include "forms/library_tree.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "model/host.h"
#include "model/name_number.h"

namespace fs = std::filesystem;

namespace {

struct Scan {
  std::vector<LibraryNode>& nodes;
  std::string rootText;
};

// The letter case of the extension does not matter: "Pump.CAB" counts as a cabinet.
bool IsCabinetName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".cab";
}

// Only the last extension goes, so "pump.v2.cab" shows as "pump.v2". Folder names are cut the same
// way; the key keeps the full name.
std::string NodeName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

void ScanLibraryFolder(Scan& scan, const fs::path& folder, const std::string& keyPrefix, int depth) {
  // The library folder itself is depth 0, so this also ends the recursion in a very deep tree.
  if (depth > kMaxLibraryDepth) return;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return;
  struct Entry {
    std::string name;
    fs::path path;
    bool folder;
  };
  std::vector<Entry> entries;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    std::string name = entry.path().filename().string();
    if (name.find('\\') != std::string::npos) {
      LogMessage(FillPlaceholders(TranslateText("$LIBBACKSLASH"), {entry.path().string()}));
      continue;
    }
    std::error_code kindEc;
    // A link to a folder is not followed, so a link loop cannot recurse.
    const bool isLink = entry.is_symlink(kindEc);
    const bool isFolder = !isLink && entry.is_directory(kindEc);
    if (!isFolder && !(IsCabinetName(name) && entry.is_regular_file(kindEc))) continue;
    entries.push_back({std::move(name), entry.path(), isFolder});
    // Never more entries of one folder than the whole tree may hold.
    if (entries.size() > kMaxLibraryNodes) break;
  }
  // Directory iteration has no defined order; sorting keeps the tree the same from one scan to the
  // next.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (const Entry& e : entries) {
    // The size includes the root node, so the list stops growing at the cap plus one.
    if (scan.nodes.size() > kMaxLibraryNodes) return;
    const std::string key = keyPrefix + "\\" + e.name;
    scan.nodes.push_back({key, NodeName(e.name), e.folder ? kLibraryFolderNode : kLibraryItemNode, e.path});
    if (e.folder) ScanLibraryFolder(scan, e.path, key, depth + 1);
  }
}

}  // namespace

// "lib/\" becomes "lib". The last character is never cut, so "/" stays the root, and a lone "\" is
// turned into "/" to be recognised as the root too.
fs::path LibraryFolderPath(const std::string& setting) {
  std::string s = setting;
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  if (s == "\\") s = "/";
  return fs::path(s);
}

std::vector<LibraryNode> BuildLibraryItemList(const fs::path& libraryFolder, const std::string& rootText) {
  std::vector<LibraryNode> nodes;
  nodes.push_back({rootText, rootText, kLibraryFolderNode, libraryFolder});
  // No setting, or the root of the file system: nothing that could be a library.
  if (libraryFolder.empty() || libraryFolder == libraryFolder.root_path()) return nodes;
  Scan scan{nodes, rootText};
  ScanLibraryFolder(scan, libraryFolder, rootText, 0);
  if (nodes.size() > kMaxLibraryNodes + 1) nodes.resize(kMaxLibraryNodes + 1);
  return nodes;
}

// Folder names count as taken as well as item names, and the comparison is case-sensitive.
std::string MakeUniqueItemName(std::string name, const std::vector<LibraryNode>& nodes) {
  std::unordered_set<std::string> taken;
  for (const LibraryNode& node : nodes) taken.insert(node.name);
  while (taken.count(name)) IncrementNameNumber(name);
  return name;
}
