/*
 * Exercises a folder of .cab items from end to end: scanning it into nodes, finding free names,
 * packing selected objects into a cabinet and placing them on another board. Registration goes
 * through RegisterOnGrid, which builds the mesh grid first. The fixture's tests share one
 * temporary folder and one message list, which collects questions as well as messages, so a test
 * clears it before counting afresh. Items are named by keys with backslashes that begin with the
 * root's name, whatever the separator on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "forms/library_place.h"
#include "forms/library_register.h"
#include "forms/library_tree.h"
#include "model/document.h"
#include "model/obj_polygon.h"
#include "run/mesh_grid.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Keys(const std::vector<LibraryNode>& nodes) {
  std::vector<std::string> keys;
  for (const LibraryNode& n : nodes) keys.push_back(n.key);
  return keys;
}

// Capitals sort before small letters, so B.CAB precedes a.cab, and the extension counts in either
// case. The folder x.cab is listed as a folder, kind 0, and notes.txt is left out.
TEST(LibraryTree, ListsFoldersAndCabinetsDepthFirstInNameOrder) {
  TempDir dir;
  const fs::path lib = dir / "lib";
  dir.Write("lib/a.cab", "x");
  dir.Write("lib/B.CAB", "x");
  fs::create_directories(lib / "sub");
  dir.Write("lib/sub2/c.cab", "x");
  fs::create_directories(lib / "x.cab");
  dir.Write("lib/notes.txt", "x");
  // A trailing separator of either kind must be dropped: where a backslash is an ordinary file
  // name character, "lib\" would otherwise name another folder.
  for (const std::string& setting : {lib.string(), lib.string() + "/", lib.string() + "\\"}) {
    SCOPED_TRACE(setting);
    const std::vector<LibraryNode> nodes = BuildLibraryItemList(LibraryFolderPath(setting), "Library");
    EXPECT_EQ(Keys(nodes), (std::vector<std::string>{"Library", "Library\\B.CAB", "Library\\a.cab", "Library\\sub",
                                                     "Library\\sub2", "Library\\sub2\\c.cab", "Library\\x.cab"}));
    std::vector<int> kinds;
    std::vector<std::string> names;
    for (const LibraryNode& n : nodes) kinds.push_back(n.kind), names.push_back(n.name);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(names, (std::vector<std::string>{"Library", "B", "a", "sub", "sub2", "c", "x"}));
    EXPECT_EQ(nodes[5].path, lib / "sub2" / "c.cab");
  }
}

TEST(LibraryTree, ScanIsBoundedByLinksRootsAndMissingFolders) {
  RecordingHost host;
  TempDir dir;
  const fs::path lib = dir / "lib";
  dir.Write("lib/sub/a.cab", "x");
  // Following this link would lead back into lib again and again, and the next one would walk the
  // whole disk, so neither may be entered or listed.
  fs::create_directory_symlink(lib, lib / "sub" / "loop");
  fs::create_directory_symlink("/", lib / "everything");
  // Where a backslash may stand in a file name, this file's key would read like slash.cab in a
  // folder named back, so it gets no node.
  dir.Write("lib/back\\slash.cab", "x");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Keys(BuildLibraryItemList(lib, "Library")),
            (std::vector<std::string>{"Library", "Library\\sub", "Library\\sub\\a.cab"}));
  // An empty setting, a bare root and a missing folder each give the root node alone.
  for (const char* setting : {"", "/", "\\", "/no/such/folder"}) {
    EXPECT_EQ(BuildLibraryItemList(LibraryFolderPath(setting), "Library").size(), 1u) << setting;
  }
  // The time limit catches a scan that walks the disk and only afterwards drops what it found.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(LibraryTree, ThousandsOfItemsAreCappedNotLost) {
  TempDir dir;
  for (int i = 0; i < 3000; ++i) dir.Write("lib/item" + std::to_string(i) + ".cab", "");
  const std::vector<LibraryNode> nodes = BuildLibraryItemList(dir / "lib", "Library");
  // 3000 files and the root node make 3001, so nothing is dropped at this size.
  EXPECT_EQ(nodes.size(), 3001u);
}

TEST(LibraryNames, NumberedSuccessorsSkipTakenNames) {
  const std::vector<LibraryNode> nodes{{"Library", "Library", 0, {}},
                                       {"Library\\Untitled.cab", "Untitled", 1, {}},
                                       {"Library\\Untitled2.cab", "Untitled2", 1, {}}};
  // Untitled and Untitled2 are taken, which gives Untitled3. A free name such as R007 comes back
  // unchanged, the root's own name counts as taken, and letter case matters, so untitled is free.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Untitled", "Untitled3"}, {"R007", "R007"}, {"Library", "Library2"}, {"untitled", "untitled"}};
  for (const auto& c : cases) EXPECT_EQ(MakeUniqueItemName(c.in, nodes), c.out) << c.in;
  // The trailing digits count as a number, so R007 leads to R8 without its zeros. The twenty nines
  // are more than a 64-bit integer holds, yet the successor must carry correctly to a 1 and twenty
  // zeros.
  const std::vector<LibraryNode> numbered{{"", "R007", 1, {}}, {"", "R9", 1, {}}, {"", "R99999999999999999999", 1, {}}};
  EXPECT_EQ(MakeUniqueItemName("R007", numbered), "R8");
  EXPECT_EQ(MakeUniqueItemName("R9", numbered), "R10");
  EXPECT_EQ(MakeUniqueItemName("R99999999999999999999", numbered), "R100000000000000000000");

  Document doc;
  AddLayerStack(doc, 2);
  CPartObj& r1 = AddObject(doc, 0, "PART", "R1", 0, 0, 1, 1);
  // The object handed in is left out of the comparison, so R1 may keep its own name; with nullptr
  // the same name counts as taken.
  EXPECT_EQ(MakeUniqueLibraryName(doc, "R1", &r1), "R1");
  EXPECT_EQ(MakeUniqueLibraryName(doc, "R1", nullptr), "R2");
  // R2 goes on the other layer, and the next result is R3, so names are compared across layers.
  AddObject(doc, 1, "PART", "R2", 0, 0, 1, 1);
  EXPECT_EQ(MakeUniqueLibraryName(doc, "R1", nullptr), "R3");
}

// The window has the calculation trigger build the grid of the board as it is before
// it registers; so do the tests.
RegisterOutcome RegisterOnGrid(Document& doc, const fs::path& lib, const std::string& item, Messages& said,
                               const YesNoQuestion& ask = {}) {
  // Messages from the grid go to a list of their own, so that counts on `said` cover the
  // registration alone.
  Messages gridSaid;
  BuildMeshGrid(doc, gridSaid);
  return RegisterLibraryItem(doc, lib, item, said, ask);
}

// Objects registered from one board and placed on another through real cabinets.
class UserLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.texts["$I/O"] = "Library";
    host.texts["$ERRDELLAYER"] = "Cannot delete base layer";
    Board(source);
    Board(target);
  }
  static void Board(Document& doc) {
    AddLayerStack(doc, 2);
    doc.Settings.Dialog_LayerDX = 60;
    doc.Settings.Dialog_LayerDY = 60;
    doc.Settings.MeshWidth = 1;
  }
  // Registers the parts (name, x, y, wx, wy) of a fresh source board as `item`.
  void Register(const std::string& item,
                std::initializer_list<std::tuple<const char*, double, double, double, double>> parts) {
    // A board of its own leaves source and target untouched by the helper.
    Document doc;
    Board(doc);
    for (const auto& [name, x, y, wx, wy] : parts) {
      CPartObj& part = AddObject(doc, 0, "PART", name, x, y, wx, wy, 0, 1);
      part.ShortName = name;
      // Registration takes the selected objects, so each part must be selected.
      part.isSelect = 1;
    }
    // ASSERT_EQ needs a function returning void and leaves only this helper; the calling test goes
    // on to its own checks.
    ASSERT_EQ(RegisterOnGrid(doc, lib, item, said, Answering()), RegisterOutcome::Registered);
  }
  // Looks through the layers in order for the long name and gives nullptr when no object has it,
  // which the tests use to show that an object was removed.
  CPartObj* Find(Document& doc, const std::string& name) {
    for (const auto& layer : doc.Layers) {
      for (int i = 0; i < layer->GetObjectCount(); ++i) {
        if (layer->GetObjectLongName(i) == name) return &layer->Object(i);
      }
    }
    return nullptr;
  }

  // Answers the questions from `answers` (yes once they run out), keeping them.
  YesNoQuestion Answering() {
    // Questions land in the same list as messages, so an empty `said` also proves that nothing was
    // asked.
    return ScriptedAnswers(answers, [this](const std::string& question) { said.Note(question); });
  }

  RecordingHost host;
  TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  fs::path lib = dir / "lib";
  Document source, target;
  Messages said;  // what the commands said and asked
  std::vector<bool> answers;
};

TEST_F(UserLibraryTest, RegisterPacksOneXmlAndTheNextNameMovesOn) {
  CPartObj& part = AddObject(source, 0, "PART", "U1", 1, 2, 3, 4, 0, 1);
  part.isSelect = 1;
  EXPECT_EQ(SelectedObjectNames(source), std::vector<std::string>{"U1"});
  ASSERT_EQ(RegisterOnGrid(source, lib, "Pump", said, Answering()), RegisterOutcome::Registered);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(fs::is_regular_file(lib / "Pump.cab"));
  // The XML belongs inside the cabinet; none may be left beside it.
  EXPECT_FALSE(fs::exists(lib / "Pump.xml"));
  std::string listing;
  // A separate tool reads the cabinet back. If it cannot run, the listing stays empty and the
  // checks below fail.
  if (FILE* p = popen(("gcab -l '" + (lib / "Pump.cab").string() + "'").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) listing += buffer;
    EXPECT_EQ(pclose(p), 0);
  }
  EXPECT_EQ(listing.substr(0, listing.find(' ')), "Pump.xml");
  // One line in the listing means one packed file.
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 1);
  const std::vector<LibraryNode> nodes = BuildLibraryItemList(lib, "Library");
  EXPECT_EQ(Keys(nodes), (std::vector<std::string>{"Library", "Library\\Pump.cab"}));
  EXPECT_EQ(MakeUniqueItemName("Pump", nodes), "Pump2");
}

TEST_F(UserLibraryTest, BadNamesWriteNothingAndAnExistingItemIsReplacedOnlyOnYes) {
  const BuiltInTexts builtIn;
  AddObject(source, 0, "PART", "U1", 1, 2, 3, 4, 0, 1).isSelect = 1;
  for (const char* name : {"../x", "a/b", "a\\b", "", "..", "tab\there", "   ", "\u3000 ", "U2.", "U2 "}) {
    EXPECT_EQ(RegisterOnGrid(source, lib, name, said, Answering()), RegisterOutcome::Refused) << name;
  }
  // Blanks alone are asked for a name as nothing is: that one line is said three times.
  ASSERT_EQ(said.size(), 8u);
  // Index 3 is the empty name. The two blank names after it raise its count instead of adding
  // lines, so ten refusals make eight lines and "U2." lands at index 6.
  EXPECT_EQ(said[3].count, 3u);
  EXPECT_EQ(said.Said(said[3].kind), 10u);
  // A name that would run into the extension says so, naming itself.
  EXPECT_NE(said[6].text.find("\"U2.\" ends with a dot"), std::string::npos) << said[6].text;
  // The name "../x" would have put its cabinet here, outside the library folder.
  EXPECT_FALSE(fs::exists(dir / "x.cab"));
  EXPECT_TRUE(!fs::exists(lib) || fs::is_empty(lib));

  // The existing file differs from Pump.cab only in letter case and must still count as the same
  // item, even where the file system keeps the two apart.
  const fs::path old = dir.Write("lib/pump.CAB", "the user's item");
  said.clear();
  answers = {false};
  EXPECT_EQ(RegisterOnGrid(source, lib, "Pump", said, Answering()), RegisterOutcome::Declined);
  // The single entry is the question, which names the file as it is on disk.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].text.find("pump.CAB"), std::string::npos);
  EXPECT_EQ(TempDir::Read(old), "the user's item");
  EXPECT_FALSE(fs::exists(lib / "Pump.cab"));

  answers = {true};
  EXPECT_EQ(RegisterOnGrid(source, lib, "Pump", said, Answering()), RegisterOutcome::Registered);
  // After a yes, the old pump.CAB must be gone and not stand beside the new cabinet.
  EXPECT_EQ(Keys(BuildLibraryItemList(lib, "Library")), (std::vector<std::string>{"Library", "Library\\Pump.cab"}));

  // A folder holding the cabinet's name is refused outright; answering yes cannot replace it.
  fs::create_directories(lib / "Box.cab");
  EXPECT_EQ(RegisterOnGrid(source, lib, "Box", said, Answering()), RegisterOutcome::Refused);
  EXPECT_TRUE(fs::is_directory(lib / "Box.cab"));
}

TEST_F(UserLibraryTest, PlaceCentresTheItemOnTheSelectionAndTurnsIt) {
  Register("Chip", {{"U1", 0, 0, 4, 2}});
  // The selected object spans 10 to 30 by 20 to 40, so its centre is (20, 30). The 4 by 2 chip
  // then covers 18 to 22 by 29 to 31; an odd number of turns swaps the sides to 19 to 21 by 28 to
  // 32.
  const struct {
    int turns;
    double x0, y0, x1, y1;
  } cases[] = {{0, 18, 29, 22, 31}, {1, 19, 28, 21, 32}, {2, 18, 29, 22, 31}, {3, 19, 28, 21, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.turns);
    // Placing removes the selected object, so each case needs a fresh board.
    Document doc;
    Board(doc);
    AddObject(doc, 0, "PART", "OLD", 10, 20, 20, 20, 0, 1).isSelect = 1;
    const std::vector<CPartObj*> placed = PlaceLibraryItems(doc, {"Library\\Chip.cab"}, c.turns, lib, said);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(Find(doc, "OLD"), nullptr);
    const CPartObj& u = *placed[0];
    EXPECT_EQ(u.isSelect, 1);
    EXPECT_NEAR(u.PositionX, c.x0, 1e-9);
    EXPECT_NEAR(u.PositionY, c.y0, 1e-9);
    EXPECT_NEAR(u.PositionX + u.WidthX, c.x1, 1e-9);
    EXPECT_NEAR(u.PositionY + u.WidthY, c.y1, 1e-9);
  }
}

TEST_F(UserLibraryTest, TwoObjectsTurnAsAGroupAndTakeFreeNames) {
  Register("Pair", {{"R1", 0, 0, 2, 1}, {"C1", 4, 0, 2, 1}});
  AddObject(target, 0, "PART", "R1", 40, 40, 1, 1, 0, 1);
  // Nothing selected: the group stays where the item puts it, turned about (3, 0.5).
  const std::vector<CPartObj*> half = PlaceLibraryItems(target, {"Library\\Pair.cab"}, 2, lib, said);
  ASSERT_EQ(half.size(), 2u);
  // The board already has an R1, so the incoming one becomes R2, short name included, while C1 is
  // free and stays.
  EXPECT_EQ(half[0]->GetLongName(), "R2");
  EXPECT_EQ(half[0]->GetShortName(), "R2");
  EXPECT_EQ(half[1]->GetLongName(), "C1");
  EXPECT_NEAR(half[0]->PositionX, 4, 1e-9);  // the two swapped places
  EXPECT_NEAR(half[1]->PositionX, 0, 1e-9);
  EXPECT_NEAR(half[0]->PositionY, 0, 1e-9);

  // Placed objects come out selected. Without this the next placing would replace them, and the
  // names R2 and C1 would not be taken.
  for (const auto& layer : target.Layers) layer->ClearSelection();
  const std::vector<CPartObj*> quarter = PlaceLibraryItems(target, {"Library\\Pair.cab"}, 1, lib, said);
  ASSERT_EQ(quarter.size(), 2u);
  EXPECT_EQ(quarter[0]->GetLongName(), "R3");
  EXPECT_EQ(quarter[1]->GetLongName(), "C2");
  // R1's box centre (1, 0.5) is 2 left of the group centre: a clockwise quarter turn
  // puts it 2 above, with the box standing.
  EXPECT_NEAR(quarter[0]->PositionX + quarter[0]->WidthX / 2, 3, 1e-9);
  EXPECT_NEAR(quarter[0]->PositionY + quarter[0]->WidthY / 2, 2.5, 1e-9);
  EXPECT_NEAR(quarter[0]->WidthX, 1, 1e-9);
  EXPECT_NEAR(quarter[0]->WidthY, 2, 1e-9);
}

TEST_F(UserLibraryTest, PlaceKeepsTheBaseAndLosesNothingWhenNoItemImports) {
  Register("Chip", {{"U1", 0, 0, 4, 2}});
  CPartObj& base = target.Layers[0]->Object(0);
  // The base is selected together with A and B, so removing the selection has to pass over it.
  base.isSelect = 1;
  AddObject(target, 0, "PART", "A", 0, 0, 1, 1, 0, 1).isSelect = 1;
  AddObject(target, 0, "PART", "B", 5, 5, 1, 1, 0, 1).isSelect = 1;
  const int before = target.Layers[0]->GetObjectCount();

  // Every selected node fails (the root, a folder-like key, a missing item): nothing goes.
  EXPECT_TRUE(PlaceLibraryItems(target, {"Library", "Library\\none.cab", "Library\\..\\x.cab"}, 0, lib, said).empty());
  EXPECT_EQ(target.Layers[0]->GetObjectCount(), before);
  // One failure each, two of them said in like words on one line.
  EXPECT_EQ(said.Said(MessageKind::Error) + said.Said(MessageKind::Warning) + said.Said(MessageKind::Info), 3u);

  said.clear();
  // Once an item imports, A and B go and the base stays, with one message about it. Comparing
  // addresses below shows it is the same object and not a copy.
  ASSERT_EQ(PlaceLibraryItems(target, {"Library\\Chip.cab"}, 0, lib, said).size(), 1u);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Cannot delete base layer"});
  EXPECT_EQ(&target.Layers[0]->Object(0), &base);
  EXPECT_EQ(Find(target, "A"), nullptr);
  EXPECT_EQ(Find(target, "B"), nullptr);
  EXPECT_NE(Find(target, "U1"), nullptr);
}

TEST_F(UserLibraryTest, PolygonsTurnWithTheirOutline) {
  Document doc;
  Board(doc);
  // The cast relies on AddObject creating a CPartObj_Pol for "POL".
  auto& pol = static_cast<CPartObj_Pol&>(AddObject(doc, 0, "POL", "P1", 0, 0, 0, 0));
  pol.ShortName = "P1";
  pol.Loops.AddLoop({0, 4, 4}, {0, 0, 2});  // a triangle stays a polygon
  // The box was given as zero size, so it is fitted to the points once they are in.
  pol.Refit();
  pol.isSelect = 1;
  ASSERT_EQ(RegisterOnGrid(doc, lib, "Panel", said, Answering()), RegisterOutcome::Registered);

  AddObject(target, 0, "PART", "OLD", 10, 20, 20, 20, 0, 1).isSelect = 1;
  const std::vector<CPartObj*> placed = PlaceLibraryItems(target, {"Library\\Panel.cab"}, 1, lib, said);
  ASSERT_EQ(placed.size(), 1u);
  const auto* back = dynamic_cast<const CPartObj_Pol*>(placed[0]);
  ASSERT_NE(back, nullptr);
  // The start values are reversed so that the first point replaces them all. The points themselves
  // are measured, since a turned box alone would not prove that the outline turned: 4 by 2 becomes
  // 2 by 4 around (20, 30).
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (std::size_t k = 0; k < back->Loops.x[0].size(); ++k) {
    minX = std::min(minX, back->Loops.x[0][k]), maxX = std::max(maxX, back->Loops.x[0][k]);
    minY = std::min(minY, back->Loops.y[0][k]), maxY = std::max(maxY, back->Loops.y[0][k]);
  }
  EXPECT_NEAR(minX, 19, 1e-5);
  EXPECT_NEAR(maxX, 21, 1e-5);
  EXPECT_NEAR(minY, 28, 1e-5);
  EXPECT_NEAR(maxY, 32, 1e-5);
}

TEST(LibraryPage, ButtonsNeedASelectionAndTheCurrentLayer) {
  Document doc;
  EXPECT_FALSE(LibraryPageButtonStates(doc, 1, 1).registerEnabled);
  AddLayers(doc, 2);
  const LibraryPageButtons none = LibraryPageButtonStates(doc, 0, 0);
  EXPECT_FALSE(none.registerEnabled || none.placeEnabled);
  const LibraryPageButtons both = LibraryPageButtonStates(doc, 1, 1);
  EXPECT_TRUE(both.registerEnabled && both.placeEnabled);
  // The board has two layers, so 5 names none of them, and placing is disabled although the other
  // arguments are unchanged.
  doc.Settings.CurLayer = 5;
  EXPECT_FALSE(LibraryPageButtonStates(doc, 1, 1).placeEnabled);
}

TEST(LibraryPage, PlacingNeedsTheCurrentLayer) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  Messages said;
  Document doc;
  // The document has no layers. The only message concerns the layer and none the cabinet, so the
  // layer is checked first.
  EXPECT_TRUE(PlaceLibraryItems(doc, {"Library\\x.cab"}, 0, "/tmp", said).empty());
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Layer not found"});
}

}  // namespace
