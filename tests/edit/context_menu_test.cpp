/*
 * Checks the right-click menu that ContextMenuEntries builds for an object, for free space and for
 * an object found only by the context search. Each test puts objects or layer flags into a
 * four-layer document, passes a triple of indices with the clipboard state and the available
 * dialogs, and compares the whole menu as one line of text. Ids, order, greying and submenus are
 * therefore all pinned at once.
 */
#include "edit/context_menu.h"

#include <gtest/gtest.h>

#include "edit/object_dialogs.h"
#include "model/document.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// The entries as "id:text" (disabled ones marked "-", a submenu as its text and its
// entries in brackets, a separator as "|").
std::string Listed(const std::vector<MenuEntry>& entries) {
  std::string out;
  for (const MenuEntry& e : entries) {
    if (!out.empty()) out += " ";
    if (e.IsSeparator()) {
      out += "|";
    } else if (!e.submenu.empty()) {
      // A submenu's own id and enabled state are left out of the text, so no test here notices a
      // change in them.
      out += e.text + "[" + Listed(e.submenu) + "]";
    } else {
      out += std::to_string(e.id) + ":" + e.text + (e.enabled ? "" : "-");
    }
  }
  return out;
}

// Only availability is overridden, so that no entry is greyed for want of a dialog.
class AllDialogs : public ObjectDialogs {
 public:
  bool Available(ObjectDialog) const override { return true; }
};

class ContextMenu : public ::testing::Test {
 protected:
  void SetUp() override { AddLayerStack(doc, 4); }
  // The triple names the object, its layer and the context search's hit, here the same object. It
  // is detached afterwards so that the next call starts from the same layer.
  std::string For(const char* tag, bool clipboard = true) {
    CPartObj& o = AddObject(doc, 0, tag, "X", 0, 0, 1, 1);
    const int i = doc.Layers[0]->GetObjectCount() - 1;
    const std::string listed = Listed(ContextMenuEntries(doc, {i, 0, i}, clipboard, dialogs));
    doc.Layers[0]->DetachObject(i);
    (void)o;
    return listed;
  }
  RecordingHost host;
  Document doc;
  AllDialogs dialogs;
};

}  // namespace

TEST_F(ContextMenu, EntriesOfEachKindOfObject) {
  const std::string tail = "1747:$COPYTOCLIP 1748:$COPYFROMCLIP | 1502:$CANCEL";
  // A move entry's id is 2000 plus the layer index, so L4 is 2003. A part is offered just the two
  // outer layers, a wiring area all four.
  EXPECT_EQ(For("PART"),
            "1491:$PROPTHISPARTS 1499:$DELTHISPARS 1746:$COPYTHISPART "
            "$MOVETHISPART[2000:L1 2003:L4] " +
                tail);
  EXPECT_EQ(For("HAISENBOX"),
            "1490:$PROPTHISWIRE 1499:$DELTHISWIRE 1746:$COPYTHISWIRE "
            "$MOVETHISWIRE[2000:L1 2001:L2 2002:L3 2003:L4] " +
                tail);
  EXPECT_EQ(For("COOL"), "1508:$SETTHISCOOL 1499:$DELTHISCOOL 1746:$COPYTHISCOOL " + tail);
  EXPECT_EQ(For("BEER"), "1492:$PROPTHISVIA 1499:$DELTHISVIA 1746:$COPYTHISBEER " + tail);
  EXPECT_EQ(For("HAISENMAT0"), "1499:$DELTHISCUTOUT 1746:$COPYTHISMAT0 " + tail);
  EXPECT_EQ(For("HAISENPHOTO"), "1499:$DELTHISPHOTO " + tail);
  EXPECT_EQ(For("POL"), tail);
  EXPECT_EQ(For("MAT0POL"), tail);
}

TEST_F(ContextMenu, EntriesThatOpenAMissingDialogOrPasteNothingAreGreyed) {
  // The plain base class offers no dialog, which greys settings and copy; the false clipboard flag
  // greys only 1748.
  const ObjectDialogs none;
  AddObject(doc, 0, "PART", "X", 0, 0, 1, 1);
  const int i = doc.Layers[0]->GetObjectCount() - 1;
  EXPECT_EQ(Listed(ContextMenuEntries(doc, {i, 0, i}, false, none)),
            "1491:$PROPTHISPARTS- 1499:$DELTHISPARS 1746:$COPYTHISPART- $MOVETHISPART[2000:L1 2003:L4] "
            "1747:$COPYTOCLIP 1748:$COPYFROMCLIP- | 1502:$CANCEL");
}

TEST_F(ContextMenu, FreeSpaceOffersWhatTheCurrentLayerShows) {
  CObjLayer& layer = *doc.Layers[0];
  const struct {
    int drawParts, partsSide, drawOthers, wiringSide;
    const char* listed;
  } cases[] = {
      {1, 1, 1, 0, "1501:$ADDPARTSHERE 1497:$ADDCOOLHERE 1748:$COPYFROMCLIP | 1502:$CANCEL"},
      {1, 0, 1, 1, "1503:$ADDWIREHERE 1497:$ADDCOOLHERE 1748:$COPYFROMCLIP | 1502:$CANCEL"},
      {1, 1, 1, 1, "1501:$ADDPARTSHERE 1503:$ADDWIREHERE 1497:$ADDCOOLHERE 1748:$COPYFROMCLIP | 1502:$CANCEL"},
      {0, 1, 0, 1, "1748:$COPYFROMCLIP | 1502:$CANCEL"},
  };
  for (const auto& c : cases) {
    layer.isDrawParts = c.drawParts, layer.UsePartsOnly = c.partsSide;
    layer.isDrawOthers = c.drawOthers, layer.UseHaisenOnly = c.wiringSide;
    EXPECT_EQ(Listed(ContextMenuEntries(doc, {-1, -1, -1}, true, dialogs)), c.listed);
  }
  // Preview mode removes even paste, although the clipboard has text.
  doc.Settings.PreviewMode = 1;
  EXPECT_EQ(Listed(ContextMenuEntries(doc, {-1, -1, -1}, true, dialogs)), "1502:$CANCEL");
}

TEST_F(ContextMenu, AnObjectFoundOnlyByTheContextSearchCanBeMovedByMouse) {
  for (const auto& [tag, listed] :
       std::vector<std::pair<const char*, const char*>>{{"PART", "1488:$MOVETHISPART | 1502:$CANCEL"},
                                                        {"HAISENBOX", "1489:$MOVETHISWIRE | 1502:$CANCEL"},
                                                        {"HAISENPHOTO", "1489:$MOVETHISPHOT | 1502:$CANCEL"},
                                                        {"BEER", "| 1502:$CANCEL"}}) {
    AddObject(doc, 0, tag, "X", 0, 0, 1, 1);
    // Objects pile up over the loop, so the index is taken anew each time.
    const int i = doc.Layers[0]->GetObjectCount() - 1;
    EXPECT_EQ(Listed(ContextMenuEntries(doc, {-1, -1, i}, true, dialogs)), listed) << tag;
  }
}
