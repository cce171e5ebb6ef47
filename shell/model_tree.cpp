/*
 * Builds the rows of the model tree from the board, puts the model's states onto the finished tree
 * and carries the user's clicks back into the model. Rows and model meet through the text key of a
 * row, its path: both directions build the same paths and look them up, while the ids serve the
 * rows and the log. After a rebuild, CollectModelTreeItems gives the rows and ApplyModelStates
 * then sets selection, checks and expansion. A click goes the other way: the functions below read
 * the state of the whole tree, not just the clicked row, and write it to the objects, layers and
 * artworks.
 */
#include "shell/model_tree.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"

namespace {

// Folder rows are checked in both columns; object rows in column 0 always, in
// column 1 (the display switch) when shown.
constexpr unsigned kFolderChecks = 3;
// Bit 0 is column 0 and bit 1 is column 1, so a shown object gets 3 and a hidden one 1.
// ApplyTreeChecks reads bit 1 back.
unsigned DisplayChecks(bool shown) { return shown ? 3u : 1u; }

// Translated words are part of the row keys. A tree built in one language is therefore matched
// only while the same words come back from here; after a change of language its rows must be
// collected again.
std::string T(const char* key) { return TranslateText(key); }

// The pattern with each "%s" replaced by the next text (the pattern comes from the
// language table; the texts are never read as patterns).
std::string FillTexts(const std::string& pattern, std::initializer_list<std::string> texts) {
  std::string out;
  auto next = texts.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the texts run out, a further "%s" is copied as it stands: "a%sb%s" with the single text
    // "X" gives "aXb%s".
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != texts.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The file name of an artwork's source (after the last "\" or "/").
std::string SourceFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The show flag of imported artwork; null for artwork that holds no drawing.
int* ArtworkShowFlag(LayerArtwork* artwork) {
  if (!artwork || !artwork->HasData()) return nullptr;
  auto* gerber = dynamic_cast<CObjGerber*>(artwork);
  return gerber ? &gerber->IsShow : nullptr;
}

// Reads the layer's artwork without a check, so call it only after ArtworkShowFlag has returned a
// flag for it.
std::string LayerArtworkPath(const CObjLayer& layer) {
  return T("$WIRE") + FillTexts(T("$0044B"), {layer.LayerName, SourceFileName(layer.Artwork->OrgPath)});
}

std::string DrillDataPath(const CObjLayer& first, const LayerArtwork& drill) {
  return T("$WIRE") + "." + first.LayerName + "." + T("$DRDATA") + "(" + SourceFileName(drill.OrgPath) + ")";
}

// Every artwork entry of the tree with its path and show flag.
struct ArtworkEntry {
  std::string path;
  int* show;
  const char* icon;
};
// The show pointers lead into the artworks of the document, so the entries must not outlive them,
// and writing through one changes the model even though the document comes in as const. The drill
// data belong to the whole board and are listed with layer 0 alone, so that a pass over all layers
// meets each of them once.
std::vector<ArtworkEntry> ArtworkEntries(const Document& doc, int layerIndex) {
  std::vector<ArtworkEntry> entries;
  const CObjLayer& layer = *doc.Layers[layerIndex];
  if (int* show = ArtworkShowFlag(layer.Artwork.get())) entries.push_back({LayerArtworkPath(layer), show, "PCB_GBF1"});
  if (layerIndex == 0) {
    for (const auto& drill : doc.BoardArtworks) {
      if (int* show = ArtworkShowFlag(drill.get())) entries.push_back({DrillDataPath(layer, *drill), show, "PCB_GBF2"});
    }
  }
  return entries;
}

// Calls visit(prefix) for every prefix of `path` that the path continues with `separator`.
template <typename Visit>
void ForEachPrefixBefore(const std::string& path, char separator, const Visit& visit) {
  // For "a\b\c" and a backslash this visits "a" and then "a\b". The full path is not visited, and
  // a path without the separator gives no call.
  for (std::size_t p = path.find(separator); p != std::string::npos; p = path.find(separator, p + 1)) {
    visit(path.substr(0, p));
  }
}

// An object with its tree path, built once per pass.
struct PathedObject {
  CPartObj* object;
  std::string path;
};
std::vector<PathedObject> ObjectsWithPaths(const Document& doc) {
  std::vector<PathedObject> all;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) all.push_back({object.get(), object->GetTreePath()});
  }
  return all;
}

// A text shorter than the prefix compares unequal, so it needs no length check of its own.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Ids are unique on one board while layer stays below layers: with 4 layers, object 3 of layer 2
// gets 1000 + 20 + 120 = 1140. The layer count is part of the formula, so an id has no meaning
// after layers are added or removed. Folder and artwork rows use -1 instead.
int ModelTreeObjectId(int layer, int object, int layers) { return 1000 + 10 * layer + 10 * layers * object; }

std::string ModelTreeIcon(const CPartObj& object) {
  const auto coverageBin = [](const char* stem, double rate) -> std::string {
    // NaN fails every comparison below and would end in the highest bin, so a rate that is not
    // known gets no icon.
    if (std::isnan(rate)) return std::string();
    int bin = 6;
    for (int k = 0; k < 6; ++k) {
      // Seven equal bins of 100/7, about 14.3 percent each, upper limit included: a rate of 50
      // passes 14.3, 28.6 and 42.9 and stops at 57.1, which is bin 3. Anything above about 85.7
      // stays in bin 6.
      if (rate <= (k + 1) * 100.0 / 7) {
        bin = k;
        break;
      }
    }
    return stem + std::to_string(bin);
  };
  // The tag decides the type for the unchecked cast, so only objects of that class may carry it;
  // the same holds for the polygon below. The first tag that matches picks the icon.
  if (object.HasTag(tags::kWiringArea)) {
    return coverageBin("PCB_CU", static_cast<const CPartObj_HaisenBox&>(object).valRate);
  }
  if (object.HasTag(tags::kPolygonWiring)) {
    return coverageBin("PCB_PL", static_cast<const CPartObj_HaisenPol&>(object).valRate);
  }
  if (object.HasTag(tags::kPart)) return "PCB_PARTS";
  if (object.HasTag(tags::kCool)) return "PCB_COOL";
  if (object.HasTag(tags::kInsulation)) return "PCB_CU0";
  if (object.HasTag(tags::kCutout)) return "PCB_MAT0";
  if (object.HasTag(tags::kPicture)) return "PCB_PHOTO";
  if (object.HasTag(tags::kViaBlock)) return "PCB_LAYER";
  return std::string();  // polygon cut-outs have none
}

ColorTreeItems CollectModelTreeItems(const Document& doc) {
  ColorTreeItems items;
  const int n = doc.LayerCount();
  const auto folder = [&](const std::string& path, const char* icon) { items.Add(path, -1, icon, kFolderChecks, 0); };
  const std::string parts = T("$PARTS"), wire = T("$WIRE"), cool = T("$COOL2"), via = T("$TVIA"), photo = T("$PHOTO");
  // The kind folders first: they fix the order of the top-level rows.
  for (const std::string& kind : {parts, wire, cool, via, T("$MAT0"), T("$INSLTNG"), T("$MAT0POL"), photo}) {
    folder(kind, "FolderOpen");
  }
  const auto layerFolders = [&](const std::string& kind, bool outerOnly) {
    for (int u = 0; u < n; ++u) {
      // One test for both outer layers, so a board with a single layer gets its folder once; with
      // 4 layers the outer kinds get layers 0 and 3.
      if (!outerOnly || u == 0 || u == n - 1) folder(kind + "." + doc.Layers[u]->LayerName, "PCB_LAYER");
    }
  };
  layerFolders(parts, true);
  layerFolders(wire, false);
  layerFolders(cool, true);
  layerFolders(photo, false);
  folder(via + "." + T("$THRHOLE"), "PCB_THU");
  folder(via + ".IVH", "PCB_IVH");
  std::unordered_set<std::string> viaGroups;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kViaBlock)) continue;
      std::string group = via + "." + object->LongName;
      // Many via blocks can share a LongName; only the first one of a name adds the group's
      // folder.
      if (viaGroups.insert(group).second) folder(group, "PCB_BEER");
    }
  }
  for (int u = 0; u < n; ++u) {
    const CObjLayer& layer = *doc.Layers[u];
    for (const ArtworkEntry& entry : ArtworkEntries(doc, u)) {
      items.Add(entry.path, -1, entry.icon, DisplayChecks(*entry.show != 0), 0);
    }
    for (int m = 0; m < layer.GetObjectCount(); ++m) {
      const CPartObj& object = layer.Object(m);
      // The index m must be the object's place in its layer, since the path, the id and the object
      // itself are all taken by it.
      items.Add(layer.GetObjectTreePath(m), ModelTreeObjectId(u, m, n), ModelTreeIcon(object),
                DisplayChecks(object.isDraw != 0), object.isSelect != 0);
    }
  }
  return items;
}

// Adds to what is known and overwrites keys seen before. Rows missing from this tree keep their
// earlier state, so a folder that disappears and returns later is still remembered.
void TreeFolderMemory::Remember(const ColorCheckTree& tree) {
  const std::vector<std::string> keys = tree.GetTexts();
  const std::vector<unsigned> expanded = tree.GetExpanded();
  for (std::size_t i = 0; i < keys.size(); ++i) expanded_[keys[i]] = expanded[i] != 0;
}

int TreeFolderMemory::Expanded(const std::string& key) const {
  const auto found = expanded_.find(key);
  return found == expanded_.end() ? -1 : found->second ? 1 : 0;
}

// The lists read from the tree are parallel, one entry per row, and are changed in place and
// handed back whole. Checks of rows that are not layer sides go back as they were read.
void ApplyModelStates(const Document& doc, ColorCheckTree& tree, const TreeFolderMemory* folders) {
  const std::vector<std::string> keys = tree.GetTexts();
  std::vector<unsigned> checks = tree.GetCheckBits();
  std::vector<unsigned> expanded = tree.GetExpanded();
  std::vector<unsigned> selected = tree.GetSelected();

  // Selected rows: an open object's own row; for an object inside closed folders,
  // every folder above it. Folders above any closed object stay collapsed.
  std::unordered_set<std::string> selectedPaths, closedFolders, groupFolders;
  for (const PathedObject& o : ObjectsWithPaths(doc)) {
    if (o.object->isSelect && o.object->isOpen) selectedPaths.insert(o.path);
    // The prefix is taken by value because it is moved into groupFolders at the end; the copies
    // for the other two sets have to be made before that.
    ForEachPrefixBefore(o.path, '\\', [&](std::string prefix) {
      if (!o.object->isOpen) {
        if (o.object->isSelect) selectedPaths.insert(prefix);
        closedFolders.insert(prefix);
      }
      groupFolders.insert(std::move(prefix));
    });
  }
  // The levels below the via types and the cut-outs always come back collapsed.
  const std::string via = T("$TVIA") + ".";
  // Each prefix ends with ".", so the rows below such a folder match but the folder itself does
  // not.
  const std::string closedBelow[] = {via + T("$THRHOLE") + ".", via + "IVH.", T("$MAT0") + ".", T("$MAT0POL") + "."};
  std::unordered_map<std::string, unsigned> layerSides;
  for (const auto& layer : doc.Layers) {
    // This value replaces both check bits of the row: 2 for a side that is drawn, 0 for one that
    // is not.
    layerSides[T("$PARTS") + "." + layer->LayerName] = layer->isDrawParts ? 2u : 0u;
    layerSides[T("$WIRE") + "." + layer->LayerName] = layer->isDrawOthers ? 2u : 0u;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    selected[i] = selectedPaths.count(key) != 0;
    // The order of the steps is the order of precedence: closed objects first, then the levels
    // that start collapsed, and last the remembered state, which overrides both. Group folders are
    // kept out of that last step because isOpen of their objects decides for them.
    expanded[i] = closedFolders.count(key) == 0;
    for (const std::string& prefix : closedBelow) {
      if (StartsWith(key, prefix)) expanded[i] = 0;
    }
    // The objects keep the state of their group folders; the others keep the user's.
    const int remembered = folders && !groupFolders.count(key) ? folders->Expanded(key) : -1;
    if (remembered >= 0) expanded[i] = static_cast<unsigned>(remembered);
    const auto side = layerSides.find(key);
    if (side != layerSides.end()) checks[i] = side->second;
  }
  tree.SetSelected(selected);
  tree.LoadCheckBits(checks);
  tree.SetExpanded(expanded);
}

// The old selection is dropped in every layer before the rows are read, so a tree without a
// selected row leaves nothing selected.
void SelectObjectsFromTree(Document& doc, const ColorCheckTree& tree, int id) {
  LogTrace("SEL " + std::to_string(id) + " 0");
  for (const auto& layer : doc.Layers) layer->ClearSelection();
  const std::vector<std::string> keys = tree.GetTexts();
  const std::vector<unsigned> selected = tree.GetSelected();
  std::unordered_set<std::string> paths;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (selected[i]) paths.insert(keys[i]);
  }
  if (paths.empty()) return;
  for (const auto& layer : doc.Layers) layer->SelectByTreePaths(paths);
}

void ApplyTreeChecks(Document& doc, const ColorCheckTree& tree) {
  const std::vector<std::string> keys = tree.GetTexts();
  const std::vector<unsigned> checks = tree.GetCheckBits();
  // A later row of the same path wins, as when the rows are applied one by one.
  std::unordered_map<std::string, int> shown;
  // Only the display column counts: checks of 3 give 1, checks of 1 give 0.
  for (std::size_t i = 0; i < keys.size(); ++i) shown[keys[i]] = (checks[i] >> 1) & 1u;
  const auto valueOf = [&](const std::string& path, int& flag) {
    const auto found = shown.find(path);
    // A flag whose row is not in the tree keeps its value.
    if (found != shown.end()) flag = found->second;
  };
  for (int u = 0; u < doc.LayerCount(); ++u) {
    CObjLayer& layer = *doc.Layers[u];
    layer.SetVisibleByTreePaths(shown);
    valueOf(T("$PARTS") + "." + layer.LayerName, layer.isDrawParts);
    valueOf(T("$WIRE") + "." + layer.LayerName, layer.isDrawOthers);
    for (const ArtworkEntry& entry : ArtworkEntries(doc, u)) valueOf(entry.path, *entry.show);
  }
}

void OpenFoldersFromTree(Document& doc, const ColorCheckTree& tree, int id) {
  const std::vector<std::string> keys = tree.GetTexts();
  const std::vector<unsigned> expanded = tree.GetExpanded();
  std::unordered_set<std::string> collapsed;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!expanded[i]) collapsed.insert(keys[i]);
  }
  for (const PathedObject& o : ObjectsWithPaths(doc)) {
    // Each object starts open, and one collapsed folder anywhere above it is enough to close it.
    // An object whose path has no backslash has no group folder and stays open.
    o.object->isOpen = 1;
    ForEachPrefixBefore(o.path, '\\', [&](const std::string& prefix) {
      if (collapsed.count(prefix)) o.object->isOpen = 0;
    });
  }
  LogTrace("OPN " + std::to_string(id) + " 0");
}

bool FindTreeContextTarget(const Document& doc, const std::string& key, TreeContextTarget& target) {
  LogTrace(key);
  std::vector<int> matches;
  for (int u = 0; u < doc.LayerCount(); ++u) {
    const CObjLayer& layer = *doc.Layers[u];
    layer.FindObjectsByTreePath(key, matches);
    if (matches.empty()) continue;
    target.layer = u;
    target.object = matches.front();
    // The centre is filled in for object 0 only; for other objects target.centre keeps what the
    // caller had in it. When nothing matches, the target is left untouched.
    if (target.object == 0) layer.GetObjectCentreByTreePath(key, target.centre[0], target.centre[1], target.centre[2]);
    return true;
  }
  return false;
}
