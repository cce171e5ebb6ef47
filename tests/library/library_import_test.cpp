/*
 * Drives the import of packaged library items, from XML text through a cabinet file to objects on
 * a board's layers. The full path packs an XML file with CreateCabinet and hands the entry to
 * ImportLibraryPackage; a shorter one parses the text in memory and passes the LibraryItem to
 * CreateLibraryItemObjects. The fixture provides message texts, a two-layer board, a library
 * folder and a private TMPDIR. Its message list gathers whatever the calls report, so loops clear
 * it before each case. Refused imports are judged by exact messages, an unchanged object count
 * and, where a package was unpacked, an empty temporary folder.
 */
#include "library/library_import.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "library/cabinet.h"
#include "library/component_xml.h"
#include "library/library_item.h"
#include "library/xml_reader.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "run/layer_stack.h"
#include "run/mesh_grid.h"
#include "run/solver_input.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "tests/support/calculation.h"

namespace fs = std::filesystem;

namespace {

// A library folder and a temporary folder of the test's own (TMPDIR), so that what the
// import leaves behind can be seen.
class LibraryImportTest : public ::testing::Test {
 protected:
  // Item paths in the tests begin with the "$I/O" word, and the other two texts are compared
  // literally by later tests, so changing one here means changing it there. Both folders are made
  // before TMPDIR points at one of them.
  void SetUp() override {
    host.texts["$I/O"] = "Library";
    host.texts["$NOLAYERERR"] = "no layer";
    host.texts["$CANOTCREATEPARTS"] = "Cannot add parts to this layer";
    fs::create_directories(library);
    fs::create_directories(temporary);
    const char* old = std::getenv("TMPDIR");
    // Copied into a string at once, because the pointer from getenv may become invalid when setenv
    // changes the same variable.
    savedTmp = old ? old : "";
    // Tells an unset TMPDIR from one set to an empty text; savedTmp is empty in both cases.
    hadTmp = old != nullptr;
    setenv("TMPDIR", temporary.c_str(), 1);
    AddLayerStack(doc, 2);
    doc.Settings.Dialog_LayerDX = 40;
    doc.Settings.Dialog_LayerDY = 30;
    doc.Settings.MeshWidth = 1;
  }
  // The environment belongs to the whole process, so TMPDIR must be put back or later tests would
  // use a folder that goes away with this fixture. GoogleTest also runs this after a failed
  // ASSERT.
  void TearDown() override {
    if (hadTmp) {
      setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // Packs an XML text as the library item `name`.cab holding `stored`.xml.
  fs::path Package(const std::string& name, const std::string& xml, const std::string& stored = "") {
    // The XML file takes the item's name unless `stored` gives another: Package("renamed", xml,
    // "original") puts original.xml into renamed.cab. It is written beside the temporary folder,
    // not in it, so it does not disturb TemporaryFolderIsEmpty.
    const fs::path file = dir.Write((stored.empty() ? name : stored) + ".xml", xml);
    const fs::path cabinet = library / (name + ".cab");
    EXPECT_TRUE(CreateCabinet(cabinet, std::vector<fs::path>{file}, said));
    return cabinet;
  }
  // Counts over all layers of doc; a test with a board of its own has to count that board itself.
  int ObjectCount() const {
    int n = 0;
    for (const auto& layer : doc.Layers) n += layer->GetObjectCount();
    return n;
  }
  // fs::is_empty throws if the path does not exist, so an import that removed the temporary folder
  // itself would fail the test too.
  bool TemporaryFolderIsEmpty() const { return fs::is_empty(temporary); }

  RecordingHost host;
  Messages said;  // what the import said
  // Must stay declared before library and temporary, whose initialisers use it: members are
  // initialised in the order of declaration.
  TempDir dir;
  fs::path library = dir / "lib";
  fs::path temporary = dir / "tmp";
  std::string savedTmp;
  bool hadTmp = false;
  Document doc;
};

// A minimal item of one component of type `type` with the given inner lines.
std::string Item(const std::string& inner) {
  // The three leading bytes are the UTF-8 byte order mark; the "<" after them is no hex digit and
  // so ends the last escape. `inner` may hold several components one after another.
  return "\xEF\xBB\xBF<?xml version=\"1.0\" ?>\r\n<library type=\"component\">\r\n" + inner + "\r\n</library>\r\n";
}

// Skips the cabinet and the file. ReadLibraryItem runs only after a clean parse, and xml is
// destroyed on return, so what callers read from `item` must not point into it.
bool ReadItemText(const std::string& text, LibraryItem& item) {
  CparseXML xml;
  return xml.ParseBytes(text) == XmlReadStatus::Ok && ReadLibraryItem(xml, item) == LibraryReadStatus::Ok;
}

// On Linux ru_maxrss is the highest resident size so far, in kilobytes. It does not fall when
// memory is freed, so a short-lived large allocation still shows in a later reading.
long PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

// Objects registered as a library item, removed from the board and imported back:
// the same names, places, sizes, heights and thermal data.
TEST_F(LibraryImportTest, RegisteredObjectsComeBackAsTheyWere) {
  // The values differ from field to field (position 2, 3 and size 10, 5), so that two exchanged
  // fields cannot pass. Each static_cast has to match the type tag given to AddObject.
  auto& box = static_cast<CPartObj_HaisenBox&>(AddObject(doc, 0, "HAISENBOX", "W1", 2, 3, 10, 5));
  box.ShortName = "W1";
  box.valRate = 40;
  auto& pol = static_cast<CPartObj_HaisenPol&>(AddObject(doc, 0, "POL", "P1", 0, 0, 0, 0));
  pol.ShortName = "P1";
  // A triangle (20,10), (26,10), (23,14). The object is added with zero size, so Refit further
  // down has to wait until this outline exists.
  pol.Loops.AddLoop({20, 26, 23}, {10, 10, 14});
  pol.valRate = 70;
  auto& via = static_cast<CPartObj_Beer&>(AddObject(doc, 0, "BEER", "V1", 5, 20, 2, 2));
  via.ShortName = "V1";
  via.LayerPosS = 0, via.LayerPosE = 1;
  via.numBeerX = 2, via.numBeerY = 3, via.valR1 = 0.3, via.valR2 = 25, via.isTHUorIVH = 0;
  auto& cube = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "U1", 10, 12, 4, 3, 0, 1.5));
  cube.ShortName = "U1";
  cube.ParameterRHO = 2000, cube.ParameterCP = 800, cube.ParameterCAP = 12.5;
  cube.ParameterHEAT = 1.5, cube.ParameterRADRAT = 0.85;
  cube.ParameterSTSNTK = 0.2, cube.ParameterLIMITT = 85, cube.ParameterHOSEI = 1.1;
  auto& two = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "Q1", 25, 5, 2, 2, 0, 1));
  two.ShortName = "Q1";
  // Unlike U1, this part gets ModeHeat 1 and two thermal resistances, so the heat mode has to
  // survive the round trip for both kinds of part.
  two.ModeHeat = 1, two.ParameterHEAT = 0.5, two.ParameterThetaJT = 20, two.ParameterThetaJB = 8;
  two.ParameterSTSNTK = 0.1, two.ParameterLIMITT = 90, two.ParameterHOSEI = 1.2;
  for (CPartObj* o : std::initializer_list<CPartObj*>{&box, &pol, &via, &cube, &two}) o->isSelect = 1;
  pol.Refit();
  UpdateLayerStack(doc);  // every object at the height of its kind

  ASSERT_TRUE(GridBuilt(doc));
  const std::vector<std::string> materials = SolverMaterialEntries(doc, SolverInputOptions{});
  const fs::path xml = library / "item.xml";
  ASSERT_TRUE(ExportComponentXml(doc, materials, xml, kXmlSolid, kXmlLibraryItem, said));
  ASSERT_TRUE(CreateCabinet(library / "item.cab", std::vector<fs::path>{xml}, said));
  // With the loose XML gone, the import can get its data from the cabinet alone.
  fs::remove(xml);

  // The import goes to a second board while the originals stay in doc: box, pol, via, cube and two
  // are references to them, and the comparisons below still read them.
  Document board;
  AddLayerStack(board, 2);
  board.Settings.NewPartUSEHEAT = 0;  // new parts give no heat, but the item's do
  std::vector<CPartObj*> created;
  ASSERT_TRUE(ImportLibraryPackage(board, "Library\\item.cab", library, said, &created));
  ASSERT_EQ(created.size(), 5u);
  EXPECT_TRUE(TemporaryFolderIsEmpty());
  std::map<std::string, const CPartObj*> byName;
  for (const CPartObj* o : created) {
    EXPECT_EQ(o->LongName, o->ShortName);
    // Looking objects up by name leaves the order of creation free. Two objects with one name
    // would share an entry, and the missing name would then fail the count below.
    byName[o->LongName] = o;
  }
  for (const CPartObj* original : std::initializer_list<const CPartObj*>{&box, &pol, &via, &cube, &two}) {
    SCOPED_TRACE(original->LongName);
    // Needed before the lookup: operator[] would insert a null pointer for a missing name, and the
    // next line would dereference it. It also covers the direct lookups after the loop.
    ASSERT_EQ(byName.count(original->LongName), 1u);
    const CPartObj& o = *byName[original->LongName];
    EXPECT_EQ(o.TypeTag, original->TypeTag);
    EXPECT_EQ(o.ModeHeat, original->ModeHeat);
    if (o.HasTag("POL")) continue;  // its outline is compared below
    EXPECT_NEAR(o.PositionX, original->PositionX, 1e-9);
    EXPECT_NEAR(o.PositionY, original->PositionY, 1e-9);
    EXPECT_NEAR(o.PositionZ, original->PositionZ, 1e-9);
    EXPECT_NEAR(o.WidthX, original->WidthX, 1e-9);
    EXPECT_NEAR(o.WidthY, original->WidthY, 1e-9);
    EXPECT_NEAR(o.WidthZ, original->WidthZ, 1e-9);
  }
  EXPECT_EQ(static_cast<const CPartObj_HaisenBox*>(byName["W1"])->valRate, 40);
  const auto& polBack = static_cast<const CPartObj_HaisenPol&>(*byName["P1"]);
  EXPECT_EQ(polBack.valRate, 70);
  ASSERT_EQ(polBack.Loops.LoopCount(), 1u);
  ASSERT_EQ(polBack.Loops.x[0].size(), 3u);
  // Its points are written relative to their mean, in six digits.
  for (std::size_t k = 0; k < 3; ++k) {
    // The mean y is 34/3, which has no finite decimal form. The offset 10 - 34/3 becomes -1.33333
    // in six digits, about 3e-6 off, hence a wider tolerance than the 1e-9 above. Comparing by
    // index also fixes the order of the points.
    EXPECT_NEAR(polBack.Loops.x[0][k], pol.Loops.x[0][k], 1e-5);
    EXPECT_NEAR(polBack.Loops.y[0][k], pol.Loops.y[0][k], 1e-5);
  }
  const auto& viaBack = static_cast<const CPartObj_Beer&>(*byName["V1"]);
  EXPECT_EQ(viaBack.numBeerX, 2);
  EXPECT_EQ(viaBack.numBeerY, 3);
  EXPECT_DOUBLE_EQ(viaBack.valR1, 0.3);
  EXPECT_DOUBLE_EQ(viaBack.valR2, 25);
  EXPECT_EQ(viaBack.LayerPosS, 0);
  EXPECT_EQ(viaBack.LayerPosE, 1);
  for (const char* name : {"U1", "Q1"}) {
    const auto& a = static_cast<const CPartObj_Part&>(*byName[name]);
    const auto& b = static_cast<const CPartObj_Part&>(name[0] == 'U' ? cube : two);
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(a.ParameterHEAT, b.ParameterHEAT);
    // The new board's default for parts is 0, so a 1 here must come from the import and not from
    // the defaults.
    EXPECT_EQ(a.ParameterUSEHEAT, 1);
    EXPECT_DOUBLE_EQ(a.ParameterSTSNTK, b.ParameterSTSNTK);
    EXPECT_DOUBLE_EQ(a.ParameterLIMITT, b.ParameterLIMITT);
    EXPECT_DOUBLE_EQ(a.ParameterHOSEI, b.ParameterHOSEI);
    EXPECT_DOUBLE_EQ(a.ParameterRADRAT, b.ParameterRADRAT);
  }
  const auto& twoBack = static_cast<const CPartObj_Part&>(*byName["Q1"]);
  EXPECT_DOUBLE_EQ(twoBack.ParameterThetaJT, 20);
  EXPECT_DOUBLE_EQ(twoBack.ParameterThetaJB, 8);
  const auto& cubeBack = static_cast<const CPartObj_Part&>(*byName["U1"]);
  EXPECT_DOUBLE_EQ(cubeBack.ParameterRHO, 2000);
  EXPECT_DOUBLE_EQ(cubeBack.ParameterCP, 800);
  EXPECT_DOUBLE_EQ(cubeBack.ParameterCAP, 12.5);
}

TEST_F(LibraryImportTest, PathsThatNameNoItemCreateNothing) {
  const BuiltInTexts builtIn;
  fs::create_directories(library / "sub");
  dir.Write("lib/tiny.cab", std::string(99, 'x'));
  dir.Write("lib/zero.cab", "");
  const std::string lib = library.string();
  // The first three entries fail as paths: the root alone, a step upwards and a foreign root word;
  // their message quotes the entry as given. The others resolve, and their message quotes the path
  // on disk with "/". A folder and an empty file both count as zero size, 99 bytes as too small.
  const struct {
    const char* entry;
    std::string message;
  } cases[] = {
      {"Library", "invalid path Library"},
      {"Library\\..\\secret.cab", "invalid path Library\\..\\secret.cab"},
      {"Other\\a.cab", "invalid path Other\\a.cab"},
      {"Library\\sub", lib + "/sub Zero Size"},
      {"Library\\tiny.cab", lib + "/tiny.cab too small size"},
      {"Library\\zero.cab", lib + "/zero.cab Zero Size"},
      {"Library\\none.cab", lib + "/none.cab Not Found"},
  };
  const int before = ObjectCount();
  for (const auto& c : cases) {
    said.clear();
    EXPECT_FALSE(ImportLibraryPackage(doc, c.entry, library, said));
    // Comparing the whole list demands exactly one message, which is why it is cleared for each
    // entry.
    EXPECT_EQ(said.Texts(), std::vector<std::string>{c.message}) << c.entry;
  }
  EXPECT_EQ(ObjectCount(), before);
  EXPECT_TRUE(TemporaryFolderIsEmpty());
}

// Needs no fixture, since the function works on texts: nothing has to exist under /lib. The root
// word is an argument, so the same code serves a root of multi-byte characters.
TEST(LibraryItemPath, RootTextOfEitherLanguage) {
  const auto japanese =
      ResolveLibraryItemPath("\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xAA\\sub\\pump.cab",
                             "\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xAA", "/lib");
  ASSERT_TRUE(japanese);
  EXPECT_EQ(japanese->cabinet, fs::path("/lib/sub/pump.cab"));
  EXPECT_EQ(japanese->itemName, "pump");
  // The item name ends at the last "." of the file name only.
  const auto dotted = ResolveLibraryItemPath("Library\\v1.2\\pump", "Library", "/lib");
  ASSERT_TRUE(dotted);
  EXPECT_EQ(dotted->itemName, "pump");
  EXPECT_EQ(ResolveLibraryItemPath("Library\\a.b.cab", "Library", "/lib")->itemName, "a.b");
  // Both separators count. Split at "\" alone, "sub/../../x.cab" would look like one harmless
  // name, yet it leads from /lib/sub up to /x.cab.
  EXPECT_FALSE(ResolveLibraryItemPath("Library\\sub/../../x.cab", "Library", "/lib"));
}

// Packages that are no item of their name, or whose XML is hostile: one message, no
// object, no temporary folder left, and no allocation sized by the file's counts.
TEST_F(LibraryImportTest, HostilePackagesCreateNothing) {
  // Valid by itself, so "renamed" fails for its stored file name and "text" for the words in front
  // of the first tag, not for the component.
  const std::string component =
      "<component type=\"cube\"><name> X </name><base> 1,1,0 </base>"
      "<size> 1,1,1 </size></component>";
  Package("renamed", Item(component), "original");
  Package("huge", Item("<component type=\"panel\"><polygon num=\"2000000000\"></polygon></component>"));
  Package("negative", Item("<component type=\"panel\"><polygon num=\"-5\"></polygon></component>"));
  Package("text", "before the first tag " + Item(component));
  dir.Write("lib/fake.cab", std::string(200, 'x'));
  // Read after the packages are built, so that packing them does not count. Room for 2000000000
  // points would take gigabytes, far above the 100 MB allowed below.
  const long rssBefore = PeakRssKilobytes();
  const int before = ObjectCount();
  for (const char* entry : {"Library\\renamed.cab", "Library\\huge.cab", "Library\\negative.cab", "Library\\text.cab",
                            "Library\\fake.cab"}) {
    said.clear();
    EXPECT_FALSE(ImportLibraryPackage(doc, entry, library, said)) << entry;
    EXPECT_EQ(said.size(), 1u) << entry;
    EXPECT_TRUE(TemporaryFolderIsEmpty()) << entry;
  }
  EXPECT_EQ(ObjectCount(), before);
  EXPECT_LT(PeakRssKilobytes() - rssBefore, 100 * 1024);
}

// Sizes not above zero or larger than the board (40 x 30 mm) are refused when the item
// is placed, naming the object and the size; nothing of the item stays.
TEST_F(LibraryImportTest, AbsurdSizesAreRefusedWhenPlaced) {
  host.texts["$LIBITEMSIZE"] = "%s of %s is %s, board %s";
  const auto cube = [](const char* size) {
    return "<component type=\"cube\"><name> U1 </name><base> 1,1,0 </base><size> " + std::string(size) +
           " </size></component>";
  };
  // The quoted board size is 40 for Y and Z as well, not 30. A panel is measured by its outline,
  // here 0 to 5e6 in x. In the pair of cubes the bad one comes first and the good one must not be
  // placed either. The via's size 2,2,1 is acceptable, so its diameter alone is refused.
  const struct {
    std::string xml;
    const char* said;  // null: placed
  } cases[] = {
      {cube("2,3,1"), nullptr},
      {cube("0,3,1"), "X of U1 is 0, board 40"},
      {cube("2,-3,1"), "Y of U1 is -3, board 40"},
      {cube("2,3,1e6"), "Z of U1 is 1000000, board 40"},
      {cube("2,3,0") + cube("2,3,1"), "Z of U1 is 0, board 40"},
      {"<component type=\"panel\"><name> P </name><base> 0,0,0 </base><polygon unit=\"mm\" num=\"3\">"
       "<p1> 0,0 </p1><p2> 5e6,0 </p2><p3> 0,5 </p3></polygon></component>",
       "X of P is 5000000, board 40"},
      {"<component type=\"cube\"><name> V </name><base> 1,1,0 </base><size> 2,2,1 </size>"
       "<via_type> 0 </via_type><diameter> 0 </diameter></component>",
       "D of V is 0, board 40"},
  };
  for (const auto& c : cases) {
    said.clear();
    LibraryItem item;
    // Reading has to succeed even for the bad sizes; the refusal belongs to the placing step.
    ASSERT_TRUE(ReadItemText(Item(c.xml), item)) << c.xml;
    // Counted anew for each case, because the accepted first cube stays on the board.
    const int before = ObjectCount();
    EXPECT_EQ(CreateLibraryItemObjects(doc, item, said), c.said == nullptr) << c.xml;
    if (!c.said) {
      // front() is evaluated only if the check fails, that is, when there is a message to show.
      EXPECT_TRUE(said.empty()) << said.Texts().front();
      continue;
    }
    EXPECT_EQ(said.Texts(), std::vector<std::string>{c.said});
    EXPECT_EQ(ObjectCount(), before) << c.xml;
  }
}

TEST_F(LibraryImportTest, AViaOnABoardWithoutLayersIsRefused) {
  Package("via", Item("<component type=\"cube\"><name> V </name><via_type> 0 </via_type></component>"));
  Document empty;
  EXPECT_FALSE(ImportLibraryPackage(empty, "Library\\via.cab", library, said));
  // The list is not cleared after Package, so this also demands that packing said nothing.
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"no layer"});
  EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(LibraryImportTest, OnlyAnAxisParallelRectangleInItsOrderIsAWiringArea) {
  LibraryItem item;
  // Both panels are the same 5 x 3 rectangle. A runs along x first, (0,0), (5,0), (5,3), (0,3),
  // and becomes a HAISENBOX at its base 1,2. B runs along y first and stays a polygon.
  ASSERT_TRUE(ReadItemText(Item("<component type=\"panel\"><name> A </name><base> 1 , 2 , 0 </base>"
                                "<polygon unit=\"mm\" num=\"4\"><p1> 0 , 0 </p1><p2> 5 , 0 </p2>"
                                "<p3> 5 , 3 </p3><p4> 0 , 3 </p4></polygon>"
                                "<condition type=\"emissivity\"> 0.5 </condition></component>"
                                "<component type=\"panel\"><name> B </name><base> 0 , 0 , 0 </base>"
                                "<polygon unit=\"mm\" num=\"4\"><p1> 0 , 0 </p1><p2> 0 , 3 </p2>"
                                "<p3> 5 , 3 </p3><p4> 5 , 0 </p4></polygon></component>"),
                           item));
  std::vector<CPartObj*> created;
  ASSERT_TRUE(CreateLibraryItemObjects(doc, item, said, &created));
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0]->TypeTag, "HAISENBOX");
  EXPECT_EQ(created[0]->PositionX, 1);
  EXPECT_EQ(created[0]->PositionY, 2);
  EXPECT_EQ(created[0]->WidthX, 5);
  EXPECT_EQ(created[0]->WidthY, 3);
  EXPECT_EQ(created[1]->TypeTag, "POL");
  // The first panel's emissivity became the board's; the second has none and leaves it.
  EXPECT_EQ(doc.Settings.RadiationRate, 0.5);
}

// A part the current layer refuses takes back the objects made before it.
TEST_F(LibraryImportTest, ARefusedObjectTakesBackTheWholeItem) {
  Document board;
  AddLayerStack(board, 3);
  // On the middle one of three layers the panel can be placed but the part cannot. The panel comes
  // first, so there is something to take back when the part is refused.
  board.Settings.CurLayer = 1;
  // Differs from the panel's 0.5, so an emissivity left behind by the refused item would show.
  board.Settings.RadiationRate = 0.9;
  LibraryItem item;
  ASSERT_TRUE(ReadItemText(Item("<component type=\"panel\"><name> A </name><polygon num=\"4\"><p1> 0 , 0 </p1>"
                                "<p2> 5 , 0 </p2><p3> 5 , 3 </p3><p4> 0 , 3 </p4></polygon>"
                                "<condition type=\"emissivity\"> 0.5 </condition></component>"
                                "<component type=\"cube\"><name> U </name></component>"),
                           item));
  int before = 0;
  for (const auto& layer : board.Layers) before += layer->GetObjectCount();
  std::vector<CPartObj*> created;
  EXPECT_FALSE(CreateLibraryItemObjects(board, item, said, &created));
  // Pointers to the objects taken back would dangle, so the list must come back empty.
  EXPECT_TRUE(created.empty());
  int after = 0;
  for (const auto& layer : board.Layers) after += layer->GetObjectCount();
  EXPECT_EQ(after, before);
  EXPECT_EQ(board.Settings.RadiationRate, 0.9);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Cannot add parts to this layer"});
}

// Names written escaped come back as they were (less their blanks, which the reader
// drops); a two-resistor part without a network of its own takes the one before it.
TEST_F(LibraryImportTest, NamesAreDecodedAndNetworksCarryOver) {
  LibraryItem item;
  ASSERT_TRUE(ReadItemText(Item("<component type=\"two\"><name> a&lt;b&gt;&amp;&quot;c </name>"
                                "<network><node name=\"J\"><condition type=\"source\"> 2 </condition></node>"
                                "<link node1=\"T\" node2=\"J\"><condition> 5 </condition></link>"
                                "<link node1=\"B\" node2=\"J\"><condition> 7 </condition></link></network>"
                                "</component><component type=\"two\"><name> second </name></component>"),
                           item));
  ASSERT_EQ(item.components.size(), 2u);
  // The XML reader hands references such as "&lt;" on unchanged, so the decoding happens in
  // ReadLibraryItem.
  EXPECT_EQ(item.components[0].name, "a<b>&\"c");
  for (const LibraryComponent& c : item.components) {
    // The values are kept as text. The link from T to J gives the top resistance, the one from B
    // to J the bottom one. The second component has no network, so its 2, 5 and 7 can only be
    // those of the first.
    EXPECT_EQ(c.junctionHeat, "2");
    EXPECT_EQ(c.topResistance, "5");
    EXPECT_EQ(c.bottomResistance, "7");
  }
}
