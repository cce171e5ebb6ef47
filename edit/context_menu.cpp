/*
 * Builds the menu as a flat list from how the picked index and the index found by the context
 * search compare. The same index in both gives the object's own entries, neither gives the
 * add-here entries, and a hit that differs from the pick gives the move-by-mouse entries. These
 * conditions exclude one another, so at most one group is added, and a group ends with a separator
 * that sets the cancel entry apart. The document is only read; commands are carried as ids for the
 * caller to run.
 */
#include "edit/context_menu.h"

#include "edit/object_dialogs.h"
#include "model/document.h"

namespace {

// One row of what an object's type tag offers. settingDialog is read only when settingId is not 0,
// so its value in a row without a setting has no effect.
struct KindEntries {
  const char* tag;
  int settingId;  // 0: none
  const char* settingKey;
  ObjectDialog settingDialog;
  const char* deleteKey;  // null: no delete entry
  const char* copyKey;    // null: no translate/copy entry
};

const KindEntries kKinds[] = {
    {"COOL", kMenuCoolSetting, "$SETTHISCOOL", ObjectDialog::HeatSink, "$DELTHISCOOL", "$COPYTHISCOOL"},
    {"PART", kMenuPartSetting, "$PROPTHISPARTS", ObjectDialog::PartSettings, "$DELTHISPARS", "$COPYTHISPART"},
    {"HAISENBOX", kMenuWiringSetting, "$PROPTHISWIRE", ObjectDialog::WiringSettings, "$DELTHISWIRE", "$COPYTHISWIRE"},
    {"BEER", kMenuViaSetting, "$PROPTHISVIA", ObjectDialog::ViaSettings, "$DELTHISVIA", "$COPYTHISBEER"},
    {"HAISENPHOTO", 0, nullptr, ObjectDialog::PartSettings, "$DELTHISPHOTO", nullptr},
    {"HAISENMAT0", 0, nullptr, ObjectDialog::PartSettings, "$DELTHISCUTOUT", "$COPYTHISMAT0"},
};

// Compares the whole type tag with each row. The result points into the constant table and stays
// valid; it is null for a tag without a row, and such an object still gets its copy and paste
// entries.
const KindEntries* KindOf(const CPartObj& object) {
  for (const KindEntries& kind : kKinds) {
    if (object.TypeTag == kind.tag) return &kind;
  }
  return nullptr;
}

MenuEntry Entry(int id, std::string text, bool enabled = true) {
  MenuEntry entry;
  entry.id = id;
  entry.text = std::move(text);
  entry.enabled = enabled;
  return entry;
}

// The id counts layers from 0 and the text from 1: index 2 gives id 2002 and the text "L3".
MenuEntry LayerEntry(int index) { return Entry(kMenuMoveToLayer + index, "L" + std::to_string(index + 1)); }

void AddObjectEntries(const Document& doc, const CPartObj& object, bool clipboardHasText, const ObjectDialogs& dialogs,
                      std::vector<MenuEntry>& out) {
  // kind may be null from here on, so each use tests it first.
  const KindEntries* kind = KindOf(object);
  if (kind && kind->settingId != 0) {
    out.push_back(Entry(kind->settingId, kind->settingKey, dialogs.Available(kind->settingDialog)));
  }
  if (kind && kind->deleteKey) out.push_back(Entry(kMenuDeleteObject, kind->deleteKey));
  if (kind && kind->copyKey) {
    // This entry opens a dialog and is greyed out without it, while delete above needs none and
    // stays enabled.
    out.push_back(Entry(kMenuTranslateCopy, kind->copyKey, dialogs.Available(ObjectDialog::TranslateCopy)));
  }
  const int layers = doc.LayerCount();
  if (object.HasTag(tags::kPart)) {
    // Components sit on the outer layers only.
    MenuEntry move = Entry(0, "$MOVETHISPART");
    // The first and the last layer: with four layers the submenu holds "L1" and "L4".
    move.submenu.push_back(LayerEntry(0));
    move.submenu.push_back(LayerEntry(layers - 1));
    out.push_back(move);
  } else if (object.HasTag(tags::kWiringArea)) {
    // Id 0 alone would read as a separator; the filled submenu is what makes this a submenu title.
    MenuEntry move = Entry(0, "$MOVETHISWIRE");
    for (int n = 0; n < layers; ++n) move.submenu.push_back(LayerEntry(n));
    out.push_back(move);
  }
  out.push_back(Entry(kMenuCopyToClipboard, "$COPYTOCLIP"));
  out.push_back(Entry(kMenuPasteFromClipboard, "$COPYFROMCLIP", clipboardHasText));
  // A default entry has id 0 and no submenu, which IsSeparator takes for a separator.
  out.push_back(MenuEntry());
}

// Both flags of a kind must be set before its add entry is offered. A heat sink can be added when
// either kind is, and paste is listed in every case.
void AddFreeSpaceEntries(const CObjLayer& layer, bool clipboardHasText, std::vector<MenuEntry>& out) {
  const bool parts = layer.isDrawParts && layer.UsePartsOnly;
  const bool wiring = layer.isDrawOthers && layer.UseHaisenOnly;
  if (parts) out.push_back(Entry(kMenuAddPartHere, "$ADDPARTSHERE"));
  if (wiring) out.push_back(Entry(kMenuAddWiringHere, "$ADDWIREHERE"));
  if (parts || wiring) out.push_back(Entry(kMenuAddCoolHere, "$ADDCOOLHERE"));
  out.push_back(Entry(kMenuPasteFromClipboard, "$COPYFROMCLIP", clipboardHasText));
  out.push_back(MenuEntry());
}

// The tag tests are independent, not a chain. Wiring areas and pictures share one command id and
// differ only in their text.
void AddMoveByMouseEntry(const CPartObj& object, std::vector<MenuEntry>& out) {
  if (object.HasTag(tags::kPart)) out.push_back(Entry(kMenuMovePartByMouse, "$MOVETHISPART"));
  if (object.HasTag(tags::kWiringArea)) out.push_back(Entry(kMenuMoveWiringByMouse, "$MOVETHISWIRE"));
  if (object.HasTag(tags::kPicture)) out.push_back(Entry(kMenuMoveWiringByMouse, "$MOVETHISPHOT"));
  out.push_back(MenuEntry());
}

// Checks the layer before the index, because the index can only be judged against an existing
// layer. Out-of-range values give null, and the menu then simply lacks that group.
const CPartObj* ObjectAt(const Document& doc, int layer, int index) {
  if (layer < 0 || layer >= doc.LayerCount()) return nullptr;
  const CObjLayer& l = *doc.Layers[layer];
  return index >= 0 && index < l.GetObjectCount() ? &l.Object(index) : nullptr;
}

}  // namespace

std::vector<MenuEntry> ContextMenuEntries(const Document& doc, const ContextMenuPick& pick, bool clipboardHasText,
                                          const ObjectDialogs& dialogs) {
  std::vector<MenuEntry> out;
  if (pick.object >= 0 && pick.hit == pick.object) {
    if (const CPartObj* object = ObjectAt(doc, pick.layer, pick.object)) {
      AddObjectEntries(doc, *object, clipboardHasText, dialogs, out);
    }
  }
  if (pick.hit < 0 && pick.object < 0 && !doc.Settings.PreviewMode) {
    if (const CObjLayer* layer = doc.CurrentLayer()) AddFreeSpaceEntries(*layer, clipboardHasText, out);
  }
  if (pick.hit >= 0 && pick.hit != pick.object) {
    // A pick without a layer leaves -1 here; the hit index then counts on the current layer.
    const int layer = pick.layer >= 0 ? pick.layer : doc.Settings.CurLayer;
    if (const CPartObj* object = ObjectAt(doc, layer, pick.hit)) AddMoveByMouseEntry(*object, out);
  }
  out.push_back(Entry(kMenuCancel, "$CANCEL"));
  return out;
}
