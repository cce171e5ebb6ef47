#pragma once
// The entries of the board view's context menu as a plain function of the model: what
// is offered for the object under the point, for free space on the current layer, or
// for an object found only by the context search. The window turns the entries into
// a popup menu; the model tree asks for the same entries.
#include <string>
#include <vector>

class Document;
class ObjectDialogs;

// Command identifiers of the entries.
enum ContextCommand : int {
  kMenuMovePartByMouse = 1488,
  kMenuMoveWiringByMouse = 1489,
  kMenuWiringSetting = 1490,
  kMenuPartSetting = 1491,
  kMenuViaSetting = 1492,
  kMenuAddCoolHere = 1497,
  kMenuDeleteObject = 1499,
  kMenuAddPartHere = 1501,
  kMenuCancel = 1502,
  kMenuAddWiringHere = 1503,
  kMenuCoolSetting = 1508,
  kMenuTranslateCopy = 1746,
  kMenuCopyToClipboard = 1747,
  kMenuPasteFromClipboard = 1748,
  kMenuMoveToLayer = 2000,  // + the index of the target layer
};

struct MenuEntry {
  int id = 0;        // 0: a separator (or a submenu, see below)
  std::string text;  // a language key ("$...") or, for the layer entries, the text itself
  bool enabled = true;
  std::vector<MenuEntry> submenu;  // not empty: a submenu titled `text`

  bool IsSeparator() const { return id == 0 && submenu.empty(); }
};

// What the menu is opened on.
struct ContextMenuPick {
  int object = -1, layer = -1;  // the object picked under the point (PickObj, PickLayer)
  int hit = -1;                 // the index found by the context search on that layer (or the current one)
};

// The entries, in order: for the picked object (when the context search found it
// too) its settings, delete, translate/copy, move-to-layer, copy and paste entries;
// for free space on the current layer (outside the 3-D preview) the add-here entries
// and paste; for an object found only by the context search its move-by-mouse
// entry; always "$CANCEL" last. Entries that open a dialog which is not available
// are disabled, and so is paste while `clipboardHasText` is false.
std::vector<MenuEntry> ContextMenuEntries(const Document& doc, const ContextMenuPick& pick, bool clipboardHasText,
                                          const ObjectDialogs& dialogs);
