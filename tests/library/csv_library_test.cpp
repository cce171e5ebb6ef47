/*
 * Tests the CSV parts library from raw bytes up to parts on a board. The first tests load text and
 * query the table: columns, value groups, part lists, skipped lines and the proposal for a
 * selection. The later ones share a fixture with a two-layer document and a small library, and run
 * orders through CreatePartsFromLibrary or LibraryPreview, then compare object counts, names,
 * positions and messages. Loading comes first in each of these paths, since the queries and the
 * orders work on the rows it leaves.
 */
#include "library/csv_library.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/library_parts.h"
#include "forms/library_register.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/text_codec.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace fs = std::filesystem;

namespace {

// The label for "no filter". The caller passes it to each query that needs it, and it doubles as
// the name of the first value group.
const std::string kAll = "All";

// Wraps PartList for libraries that have a part name column. PartList reports a missing column by
// returning false, which fails the test here instead of passing as an empty list.
std::vector<std::string> Parts(const CsvLibrary& lib, const std::string& column, const std::vector<std::string>& values,
                               const std::string& search = "") {
  std::vector<std::string> parts;
  EXPECT_TRUE(lib.PartList(column, values, kAll, search, parts));
  return parts;
}

TEST(CsvLibrary, FilterColumnsValueGroupsAndPartList) {
  CsvLibrary lib;
  lib.LoadBytes("partname,x,y,z,maker\r\nIC1,1,2,3,A\r\nIC2,1,2,3,B\r\nIC1,4,5,6,A\r\n");
  EXPECT_EQ(lib.RowCount(), 3);
  // The part name and the sizes x, y and z are not offered as filters, which leaves maker.
  EXPECT_EQ(lib.FilterColumns(kAll), std::vector<std::string>{"maker"});
  const std::vector<CsvLibrary::ValueGroup> groups = lib.ValueList("maker", kAll);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].value, kAll);
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[1].value, "A");
  EXPECT_EQ(groups[1].count, 2);
  EXPECT_EQ(groups[2].value, "B");
  EXPECT_EQ(groups[2].count, 1);
  // One entry per row, not per name: IC1 stands in two rows of maker A and is listed twice.
  EXPECT_EQ(Parts(lib, "maker", {"A"}), (std::vector<std::string>{"IC1", "IC1"}));
  EXPECT_EQ(Parts(lib, "maker", {kAll}), (std::vector<std::string>{"IC1", "IC2", "IC1"}));
  // No value picked means no parts; it is not the same as picking kAll.
  EXPECT_TRUE(Parts(lib, "maker", {}).empty());
  // Row numbers count from 0 and leave out the header.
  EXPECT_EQ(lib.RowsOf("IC1"), (std::vector<int>{0, 2}));
}

TEST(CsvLibrary, FieldsKeepQuotesAndOddRowsAreSkipped) {
  CsvLibrary lib;
  lib.LoadBytes(
      "partname , x,y,Partname,maker,maker\n"
      "\"IC,1\", \"3\" ,2,p,A,B\n"
      "lonely\n"
      " ,1,2\n"
      "short,1\n"
      "\"no comma outside, quotes\"\n"
      "long,1,2,3,4,5,6,7,8\n");
  EXPECT_EQ(lib.ColumnNames(), (std::vector<std::string>{"partname", "x", "y", "Partname", "maker", "maker"}));
  // Letter case counts in column names: Partname is an ordinary filter column, while partname is
  // the reserved one. Equal names are both listed.
  EXPECT_EQ(lib.FilterColumns(kAll), (std::vector<std::string>{"Partname", "maker", "maker"}));
  ASSERT_EQ(lib.RowCount(), 3);
  const int part = lib.FindColumn("partname");
  // The quotes stay part of the value and protect the comma; blanks outside them are trimmed.
  EXPECT_EQ(lib.Value(part, 0), "\"IC,1\"");
  EXPECT_EQ(lib.Value(lib.FindColumn("x"), 0), "\"3\"");
  EXPECT_EQ(lib.Value(lib.FindColumn("maker"), 0), "B");  // the later of two equal names
  EXPECT_EQ(lib.Value(part, 1), "short");
  // A field missing at the end of a short row reads as empty.
  EXPECT_EQ(lib.Value(lib.FindColumn("y"), 1), "");
  EXPECT_EQ(lib.Value(part, 2), "long");
  // Every row left out is told by its line; a line without any text is no row.
  EXPECT_EQ(lib.UnlistedLines(), (std::vector<int>{3, 4, 6}));

  CsvLibrary nameless;
  nameless.LoadBytes("maker,partname,x\nA,IC1,1\nB,,2\n , ,\n\nC,IC3,3\nD\n");
  EXPECT_EQ(Parts(nameless, "maker", {kAll}), (std::vector<std::string>{"IC1", "IC3"}));
  // The total counts listed rows, so it agrees with the part list above.
  EXPECT_EQ(nameless.ValueList("maker", kAll)[0].count, 2);
  EXPECT_EQ(nameless.UnlistedLines(), (std::vector<int>{3, 7}));
  {
    RecordingHost host;
    const BuiltInTexts builtIn;
    EXPECT_EQ(nameless.UnlistedRowsNote(),
              "These lines of the CSV library hold no part name and are not listed: 3, 7. Give each row a part name "
              "in the library file.");
    EXPECT_NE(lib.UnlistedRowsNote().find(": 3, 4, 6."), std::string::npos) << lib.UnlistedRowsNote();
  }

  CsvLibrary none;
  none.LoadBytes("maker\nA\nB\n");
  EXPECT_EQ(none.RowCount(), 0);
  EXPECT_EQ(none.FilterColumns(kAll), std::vector<std::string>{"maker"});
  std::vector<std::string> parts{"kept"};
  // Without a partname column PartList returns false and leaves the caller's list as it was, which
  // the entry "kept" makes visible.
  EXPECT_FALSE(none.PartList("maker", {kAll}, kAll, "", parts));
  EXPECT_EQ(parts, std::vector<std::string>{"kept"});
  CsvLibrary special;
  special.LoadBytes("partname,x\nA,1\n");
  // When no column is left to filter by, the label itself stands in as the one column, and its
  // value list is the single group of all rows.
  EXPECT_EQ(special.FilterColumns(kAll), std::vector<std::string>{kAll});
  ASSERT_EQ(special.ValueList(kAll, kAll).size(), 1u);
  EXPECT_EQ(special.ValueList(kAll, kAll)[0].count, 1);
}

TEST(CsvLibrary, SearchIgnoresLetterCase) {
  CsvLibrary lib;
  lib.LoadBytes("partname,maker\nIC1,A\nxIC,A\nI,A\n");
  EXPECT_EQ(Parts(lib, "maker", {kAll}, "ic"), (std::vector<std::string>{"IC1", "xIC"}));
}

TEST(CsvLibrary, LongLinesStayWholeAndEncodingsAreRead) {
  CsvLibrary lib;
  const std::string tail(1500, 'y');
  // The two fields after the long one exceed the two columns and are dropped. If the line were
  // broken up by its length, FAKE could turn up as a part and the row count would not be 2.
  lib.LoadBytes("partname,note\nA," + tail + ",FAKE,row\nB,b\n");
  ASSERT_EQ(lib.RowCount(), 2);
  EXPECT_EQ(lib.Value(1, 0), tail);
  EXPECT_EQ(lib.Value(0, 1), "B");

  // A second load replaces the earlier table. Bytes without a byte order mark are read here as
  // cp932.
  lib.LoadBytes(Utf8ToCp932("partname,メーカー\n抵抗,日本\n"));
  EXPECT_EQ(lib.ColumnNames()[1], "メーカー");
  EXPECT_EQ(lib.Value(0, 0), "抵抗");
  // The byte order mark must be stripped, or it would stick to the first column name and partname
  // would not be found at 0.
  lib.LoadBytes("\xEF\xBB\xBFpartname,maker\nμA,Ä\n");
  EXPECT_EQ(lib.FindColumn("partname"), 0);
  EXPECT_EQ(lib.Value(0, 0), "μA");

  RecordingHost host;
  TempDir dir;
  // A failed load also empties the table, so rows of the library loaded before do not linger.
  EXPECT_FALSE(lib.Load(dir / "missing.csv"));
  EXPECT_EQ(lib.RowCount(), 0);
  // A missing library is what a fresh home folder has: the run log says so, not the pane.
  EXPECT_EQ(host.logLines, std::vector<std::string>{"err: no CSV library at " + (dir / "missing.csv").string()});
  EXPECT_TRUE(host.paneLines.empty());
}

TEST(CsvLibrary, ProposalOfThePickedParts) {
  CsvLibrary lib;
  lib.LoadBytes("partname,reference,user_defined\nA,U,\nB,U,\nC,R,sub/c.cab\n");
  EXPECT_EQ(lib.Propose({"A", "B"}).reference, "U");
  EXPECT_FALSE(lib.Propose({"A", "B"}).userDefined);
  // A has reference U and C has R, so the proposal shows the text for mixed references. One picked
  // part with a user_defined entry is enough to set that flag.
  const CsvLibrary::Proposal mixed = lib.Propose({"A", "C"});
  EXPECT_EQ(mixed.reference, TranslateText(kMixedReferences));
  EXPECT_TRUE(mixed.userDefined);
  EXPECT_EQ(lib.Propose({"nothing"}).reference, "");
}

class LibraryPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This text stands for the library folder in messages, as in "Library\../x.cab" below.
    host.texts["$I/O"] = "Library";
    AddLayerStack(doc, 2);
    // Two rows share the name IC1, the second with its data cells empty to bring out the defaults.
    // R has no reference, and its item path leads out of the library folder. The header holds both
    // spellings of the correction factor.
    lib.LoadBytes(
        "partname,reference,x,y,z,thermal_conductivity,theta_jc,emissivity,convection_correction_factor,"
        "comvection_correction_factor,user_defined\n"
        "IC1,U,2,3,1,0,7,,2,3,\n"
        "IC1,U,1,4,1,,,,,,\n"
        "R,,1,1,1,,,,,,../x.cab\n");
  }
  LibraryPartOrder Order(std::vector<std::string> picked, std::string reference, int model) {
    LibraryPartOrder order;
    order.picked = std::move(picked);
    order.reference = std::move(reference);
    order.thermalModel = model;
    order.libraryFolder = dir / "lib";
    return order;
  }
  // Counts over both layers, including what AddLayerStack put there, so tests compare with a count
  // taken beforehand.
  int Count() const {
    int n = 0;
    for (const auto& layer : doc.Layers) n += layer->GetObjectCount();
    return n;
  }
  int Selected() const { return static_cast<int>(SelectedObjectNames(doc).size()); }

  RecordingHost host;
  TempDir dir;
  Document doc;
  CsvLibrary lib;
  Messages said;  // what the commands said
};

TEST_F(LibraryPartsTest, RowsBecomePartsCornerToCornerWithTheirData) {
  // U and U3 are taken in advance, so the new parts must fill the gaps: U2, then U4 and U5.
  AddObject(doc, 0, "PART", "U", 50, 50, 1, 1);
  AddObject(doc, 0, "PART", "U3", 50, 50, 1, 1);
  // Two names give three parts, because IC1 matches two rows.
  const std::vector<CPartObj*> made =
      CreatePartsFromLibrary(doc, lib, Order({"IC1", "R"}, "U", kThermalResistance), said);
  ASSERT_EQ(made.size(), 3u);
  const auto& a = static_cast<const CPartObj_Part&>(*made[0]);
  const auto& b = static_cast<const CPartObj_Part&>(*made[1]);
  EXPECT_EQ(a.GetLongName(), "U2");
  EXPECT_EQ(b.GetLongName(), "U4");
  EXPECT_EQ(made[2]->GetLongName(), "U5");
  EXPECT_EQ(a.GetShortName(), "U2");
  EXPECT_EQ(a.GetProductId(), "IC1");
  EXPECT_EQ(made[2]->GetProductId(), "R");
  EXPECT_DOUBLE_EQ(a.PositionX, 0);
  EXPECT_DOUBLE_EQ(a.PositionY, 0);
  // Each part starts where the one before ends in both directions: the first is 2 x 3, so the
  // second starts at (2, 3); that one is 1 x 4, so the third starts at (3, 7).
  EXPECT_DOUBLE_EQ(b.PositionX, 2);  // at the far corner of the first
  EXPECT_DOUBLE_EQ(b.PositionY, 3);
  EXPECT_DOUBLE_EQ(b.WidthX, 1);
  EXPECT_DOUBLE_EQ(made[2]->PositionX, 3);
  EXPECT_DOUBLE_EQ(made[2]->PositionY, 7);
  EXPECT_DOUBLE_EQ(a.ParameterCAP, 0);  // written as 0: the thermal circuit does not use it
  // An empty cell takes the default 5, whereas a written 0 above is kept as 0.
  EXPECT_DOUBLE_EQ(b.ParameterCAP, 5);  // empty
  EXPECT_DOUBLE_EQ(a.ParameterThetaJT, 7);
  EXPECT_DOUBLE_EQ(b.ParameterThetaJT, 1);
  EXPECT_DOUBLE_EQ(a.ParameterThetaJB, 1);
  EXPECT_DOUBLE_EQ(a.ParameterRADRAT, 0.9);
  EXPECT_DOUBLE_EQ(a.ParameterHOSEI, 3);  // the later of the two spellings
  EXPECT_DOUBLE_EQ(a.ParameterLIMITT, 100);
  EXPECT_EQ(a.ModeHeat, 1);
  EXPECT_EQ(a.ParameterUSEHEAT, 0);
  EXPECT_EQ(a.isSelect, 0);

  // With an empty reference in the order, the part is named after its library name.
  const std::vector<CPartObj*> plain = CreatePartsFromLibrary(doc, lib, Order({"R"}, "", kThermalConduction), said);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0]->GetLongName(), "R");
  EXPECT_EQ(plain[0]->ModeHeat, 0);
  EXPECT_TRUE(said.empty());
}

// A row that would make a part the Part dialog refuses makes nothing of the whole
// order: the refusal names the row's line in the file, the column and the dialog's
// field.
TEST_F(LibraryPartsTest, ARowNoPartDialogTakesIsRefusedByLineAndColumnAndNothingIsMade) {
  const BuiltInTexts builtIn;
  // Each row breaks one rule. Which cells are checked depends on the model: a conductivity of 0 is
  // refused for conduction, a theta_jc of 0 for thermal resistance. An empty z is refused too,
  // since sizes have no default.
  const struct {
    const char* row;
    int model;
    const char* column;
    const char* sentence;  // the start of what is said of the value
  } cases[] = {
      {"B,,-2,3,1,,,,,,", kThermalConduction, "x", "It must be a number of millimetres above zero"},
      {"B,,abc,3,1,,,,,,", kThermalConduction, "x", "abc is not a number."},
      {"B,,1e9,3,1,,,,,,", kThermalConduction, "x", "It must be a number of millimetres above zero"},
      {"B,,2,3,,,,,,,", kThermalConduction, "z", "It must be a number of millimetres above zero"},
      {"B,,2,3,1,0,,,,,", kThermalConduction, "thermal_conductivity", "It must be a number of W/(m K)"},
      {"B,,2,3,1,,0,,,,", kThermalResistance, "theta_jc", "It must be a number of K/W"},
      {"B,,2,3,1,,,2,,,", kThermalConduction, "emissivity", "It must be"},
      {"B,,2,3,1,,,,,-1,", kThermalConduction, "comvection_correction_factor", "It must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    CsvLibrary bad;
    bad.LoadBytes(
        "partname,reference,x,y,z,thermal_conductivity,theta_jc,emissivity,convection_correction_factor,"
        "comvection_correction_factor,user_defined\n"
        "A,,1,1,1,,,,,,\n" +
        std::string(c.row) + "\n");
    const int before = Count();
    said.clear();
    // A comes first in the order and could be made by itself; the unchanged count shows that the
    // rows are checked before any part is added.
    EXPECT_TRUE(CreatePartsFromLibrary(doc, bad, Order({"A", "B"}, "U", c.model), said).empty());
    EXPECT_EQ(Count(), before);
    ASSERT_EQ(said.size(), 1u);
    const std::string& text = said[0].text;
    EXPECT_EQ(text.rfind("Line 3 of the CSV library, column " + std::string(c.column) + " (", 0), 0u) << text;
    EXPECT_NE(text.find(c.sentence), std::string::npos) << text;
  }
}

TEST_F(LibraryPartsTest, MissingModelOrItemIsReportedAndItemPathsStayInTheLibrary) {
  const BuiltInTexts builtIn;
  const int before = Count();
  EXPECT_TRUE(CreatePartsFromLibrary(doc, lib, Order({"IC1"}, "U", kNoThermalModel), said).empty());
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"No thermal model is selected"});
  said.clear();
  // Under this model a row needs a cabinet name from user_defined. Both IC1 rows have none, and
  // the path of R climbs out of the library folder and is refused.
  EXPECT_TRUE(CreatePartsFromLibrary(doc, lib, Order({"IC1", "R"}, "U", kUserDefinedModel), said).empty());
  // One line for the two items without a cab name, counting them.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].text.rfind("The item has no cab name", 0), 0u);
  EXPECT_EQ(said[0].count, 2u);
  EXPECT_EQ(said[1].text, "invalid path Library\\../x.cab");
  EXPECT_EQ(Count(), before);
  EXPECT_TRUE(CreatePartsFromLibrary(doc, lib, Order({"nothing"}, "U", kThermalConduction), said).empty());
}

TEST_F(LibraryPartsTest, PreviewIsReplacedCancelledOrMadePermanent) {
  // IC1's conductivity of 0 is taken only by the thermal circuit, which does not use it.
  CPartObj& mine = AddObject(doc, 0, "PART", "MINE", 50, 50, 1, 1);
  // Selected on purpose, to show that a preview takes the selection over.
  mine.isSelect = 1;
  const int before = Count();
  LibraryPreview preview;
  preview.Preview(doc, lib, Order({"IC1"}, "U", kThermalResistance));
  EXPECT_EQ(Count(), before + 2);
  // Removing the (empty) earlier preview took every other selection away.
  EXPECT_EQ(SelectedObjectNames(doc), (std::vector<std::string>{"U", "U2"}));
  // A new preview first removes the two parts of the last one, so the count is one above the
  // start, not three.
  preview.Preview(doc, lib, Order({"R"}, "", kThermalConduction));
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(SelectedObjectNames(doc), std::vector<std::string>{"R"});
  preview.Remove(doc);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(Selected(), 0);

  preview.Preview(doc, lib, Order({"IC1"}, "U", kThermalResistance));
  // Create takes the place of the preview instead of adding to it: two parts remain, not four,
  // unselected and without the preview mark.
  preview.Create(doc, lib, Order({"IC1"}, "U", kThermalResistance));
  EXPECT_EQ(Count(), before + 2);
  EXPECT_EQ(Selected(), 0);
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) EXPECT_EQ(layer->Object(i).IsPreview, 0);
  }
  // After Create the preview holds nothing more, so cancelling must leave the finished parts
  // alone.
  preview.Remove(doc);
  EXPECT_EQ(Count(), before + 2);

  // A preview part deleted by hand: cancelling deletes nothing else.
  preview.Preview(doc, lib, Order({"R"}, "", kThermalConduction));
  CObjLayer& layer = *doc.Layers[0];
  // The preview part is the last object of the layer. NEW then takes its position, so a Remove
  // that went by position or by number of parts would delete the wrong object.
  layer.DetachObject(layer.GetObjectCount() - 1);
  AddObject(doc, 0, "PART", "NEW", 0, 0, 1, 1);
  preview.Remove(doc);
  // The three are the two parts made by Create and NEW.
  EXPECT_EQ(Count(), before + 3);
}

}  // namespace
