#pragma once
// The model tree pane without its window: the rows it asks the colour check tree for
// (kind folders, layer folders, via types and groups, artwork entries and one row per
// board object), the states it gives them from the model after every rebuild, and
// what each click on the tree does to the model. The model owns selection
// (`isSelect`), folder state (`isOpen`) and display switches (`isDraw`, the layers'
// `isDrawParts` and `isDrawOthers`, the artworks' show flag); the tree mirrors them.
#include <string>
#include <unordered_map>

#include "shell/color_tree.h"

class CPartObj;
class Document;

// The id of object `object` of layer `layer` on a board of `layers` layers.
int ModelTreeObjectId(int layer, int object, int layers);
// The icon of an object's row ("PCB_CU0".."PCB_CU6" by coverage for wiring).
std::string ModelTreeIcon(const CPartObj& object);

// The rows of the board model, in the order the tree shows them.
ColorTreeItems CollectModelTreeItems(const Document& doc);
// How the user left the folders whose state the model does not keep (the kind and
// layer folders, the via types and groups, the cut-outs), by key: a rebuild after an
// edit shows them so instead of opening them all again.
class TreeFolderMemory {
 public:
  // After the user opened or closed a folder: the state of every row.
  void Remember(const ColorCheckTree& tree);
  // The remembered state of a row (1 expanded, 0 collapsed), or -1.
  int Expanded(const std::string& key) const;

 private:
  std::unordered_map<std::string, bool> expanded_;
};

// Selection, expansion and display switches from the model onto a tree just built
// from CollectModelTreeItems; folders the model keeps no state of take the state the
// user left them in, when `folders` remembers one.
void ApplyModelStates(const Document& doc, ColorCheckTree& tree, const TreeFolderMemory* folders = nullptr);

// The pane's answers to the tree's clicks on the row of node `id` (each logs its
// line to the message pane unless the log is quiet):
// a label click: the objects of the selected rows become the selection ("SEL");
void SelectObjectsFromTree(Document& doc, const ColorCheckTree& tree, int id);
// a check click: every row's check box sets the display of its objects, its layer
// side or its artwork;
void ApplyTreeChecks(Document& doc, const ColorCheckTree& tree);
// an open/close click: objects below a collapsed folder are closed, all others open
// ("OPN").
void OpenFoldersFromTree(Document& doc, const ColorCheckTree& tree, int id);

// What a right click on a selected row points at: the first layer holding an object
// of the row, the first such object, and (for the layer's base object, index 0) the
// object's centre, where the menu opens.
struct TreeContextTarget {
  int layer = -1;
  int object = -1;
  double centre[3] = {0, 0, 0};
};
// Logs the key; false when no object matches it.
bool FindTreeContextTarget(const Document& doc, const std::string& key, TreeContextTarget& target);
