// The IDF reader: the records of each section, units, quoting, loop labels, the
// faults of outside files, file encodings, and the two real KiCad exports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "model/text_codec.h"
#include "tests/import/idf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

class IdfReader : public ::testing::Test {
 protected:
  IdfData Parse(const std::string& text) {
    IdfData idf;
    ParseIdfText(idf, text, "test.emn", said);
    return idf;
  }
  bool SaysSomething(const std::string& part) const {
    for (const Message& m : said) {
      if (m.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  RecordingHost host;
  Messages said;  // what the reader said
};

TEST_F(IdfReader, PlacementRecordsInUnitsAndBothForms) {
  const BuiltInTexts builtInTexts;
  const IdfData idf = Parse(
      ".HEADER\nBOARD_FILE 3.0 \"x\" 2020/01/01 1\nboard THOU\n.END_HEADER\n"
      ".PLACEMENT\n"
      "\"QFP 48\" \"PN 1\" U1\n1000 2000 0 90 TOP ECAD\n"
      "R0603 R-1 R1\n10 20 180 BOTTOM PLACED\n"
      "C0402 C C1\n5 6 7 8 BOTTOM PLACED\n"
      "C0402 C C2\n5 6 7\n"
      ".END_PLACEMENT\n");
  ASSERT_EQ(idf.PlacementCount(), 4);
  EXPECT_EQ(idf.IdfPlacePackage[0], "QFP_48");  // a blank in the name becomes "_"
  EXPECT_EQ(idf.IdfPlacePartNumber[0], "PN 1");
  EXPECT_EQ(idf.IdfPlaceRefDes[0], "U1");
  EXPECT_DOUBLE_EQ(idf.IdfPlaceX[0], 25.4);
  EXPECT_DOUBLE_EQ(idf.IdfPlaceY[0], 50.8);
  EXPECT_EQ(idf.IdfPlaceOffset[0], 0);
  EXPECT_EQ(idf.IdfPlaceRotation[0], 90);
  EXPECT_EQ(idf.IdfPlaceSide[0], IdfData::kTop);
  // The short record: rotation in the third field, no offset.
  EXPECT_EQ(idf.IdfPlaceOffset[1], 0);
  EXPECT_EQ(idf.IdfPlaceRotation[1], 180);
  EXPECT_EQ(idf.IdfPlaceSide[1], IdfData::kBottom);
  // The offset is a length, the rotation is not.
  EXPECT_DOUBLE_EQ(idf.IdfPlaceOffset[2], 7 * 0.0254);
  EXPECT_EQ(idf.IdfPlaceRotation[2], 8);
  // No side: top, unrotated, and one message.
  EXPECT_EQ(idf.IdfPlaceSide[3], IdfData::kTop);
  EXPECT_EQ(idf.IdfPlaceRotation[3], 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(SaysSomething("1 placements name no side"));
}

TEST_F(IdfReader, LibraryOutlinesUnitsOrderAndHeights) {
  IdfData idf;
  ParseIdfText(idf,
               ".HEADER\nLIBRARY_FILE 3.0 \"x\" 2020/01/01 1\n.END_HEADER\n"
               ".ELECTRICAL\n\"QFP 48\" PN THOU 100\n"
               "0 0 0 0\n0 1000 0 0\n0 1000 1000 0\n0 0 0 0\nPROP CAPACITANCE 1\n.END_ELECTRICAL\n"
               ".MECHANICAL\nHOLE PN2 MM 2\n"
               "1 1 0 0\n1 2 0 0\n1 3 0 0\n1 0 0 360\n.END_MECHANICAL\n",
               "lib.emp", said);
  ASSERT_EQ(idf.LibraryCount(), 2);
  EXPECT_EQ(idf.IdfLibName[0], "QFP_48");
  EXPECT_EQ(idf.IdfLibKind[0], "ELECTRICAL");
  EXPECT_EQ(idf.IdfLibKind[1], "MECHANICAL");
  EXPECT_EQ(idf.IdfLibUnits[0], "THOU");
  EXPECT_DOUBLE_EQ(idf.IdfLibHeight[0], 2.54);
  EXPECT_DOUBLE_EQ(idf.IdfLibHeight[1], 2);  // each outline's header sets its own units
  ASSERT_EQ(idf.IdfLibPointCount, (std::vector<int>{4, 4}));
  EXPECT_DOUBLE_EQ(idf.IdfLibX[1], 25.4);
  // Label 1 points are stored last-read first; a 360 point stays at the end.
  EXPECT_EQ(std::vector<double>(idf.IdfLibX.begin() + 4, idf.IdfLibX.end()), (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(idf.IdfLibAngle.back(), 360);
  EXPECT_TRUE(said.empty());
}

TEST_F(IdfReader, OutlineLoopsHolesAndSkippedText) {
  const IdfData idf = Parse(
      "# a comment before the first section\n"
      "stray text between sections\n\n"
      ".HEADER\nBOARD_FILE 3.0\nb MM\n.END_HEADER\n\n"
      ".PANEL_OUTLINE\n1.6\n0 0 0 0\n0 900 900 0\n.END_PANEL_OUTLINE\n"
      ".BOARD_OUTLINE OWNED\n1.6\n"
      "0 0 0 0\n# a comment inside\n\n0 10 0 0\n0 10 10 0\n0 0 0 0\n"
      "1 2 2 0\n1 2 4 0\n1 4 4 0\n1 2 2 0\n"
      "3 7 7 0\n3 8 7 0\n3 8 8 0\n"
      ".END_BOARD_OUTLINE\n"
      ".DRILLED_HOLES\n0.3 1 2 PTH U1 PIN ECAD\n\n0.4 3 4 NPTH BOARD TOOL UNOWNED\n.END_DRILLED_HOLES\n");
  EXPECT_DOUBLE_EQ(idf.IdfBoardThickness, 1.6);
  // Loops by label: a label that skips a number still gets a loop of its own.
  ASSERT_EQ(idf.IdfOutlineX.size(), 3u);
  ASSERT_EQ(idf.IdfOutlineAngle.size(), 3u);
  EXPECT_EQ(idf.IdfOutlineX[0], (std::vector<double>{0, 10, 10, 0}));
  EXPECT_EQ(idf.IdfOutlineY[1], (std::vector<double>{2, 4, 4, 2}));
  EXPECT_EQ(idf.IdfOutlineX[2], (std::vector<double>{7, 8, 8}));
  // The panel section is skipped whole, and told (a board file holds none); blank and
  // comment lines are no records.
  EXPECT_EQ(idf.IdfHoleX, (std::vector<double>{1, 3}));
  EXPECT_EQ(idf.IdfHoleDiameter, (std::vector<double>{0.3, 0.4}));
  EXPECT_EQ(said.size(), 1u);
}

TEST_F(IdfReader, FaultsOfOutsideFilesGiveOneMessageEachAndKeepTheRest) {
  const BuiltInTexts builtInTexts;
  const IdfData idf = Parse(
      ".HEADER\nBOARD_FILE 3.0\nb INCH\n.END_HEADER\n"
      ".BOARD_OUTLINE\n1.6\n0 0 0 0\n-1 5 5 0\nx 6 6 0\n1000000 1 1 0\n0 1e400 nan 0\n0 inf 3 0\n"
      ".END_BOARD_OUTLINE\n"
      ".PLACEMENT\nA A A1\n1 2 0 0 TOP PLACED\nB B B1\n.END_PLACEMENT\n"
      ".DRILLED_HOLES\n0.3 1 2\n");
  // Labels -1 and "x" are left out; 1000000 starts a loop of its own, sized by the file.
  ASSERT_EQ(idf.IdfOutlineX.size(), 2u);
  EXPECT_EQ(idf.IdfOutlineX[0], (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(idf.IdfOutlineY[0], (std::vector<double>{0, 0, 3}));
  EXPECT_EQ(idf.IdfOutlineX[1], (std::vector<double>{1}));
  // The half placement record is left out; the hole section ends with the data.
  EXPECT_EQ(idf.PlacementCount(), 1);
  EXPECT_EQ(idf.IdfHoleX, (std::vector<double>{1}));
  EXPECT_TRUE(SaysSomething("2 board outline points carry a loop label"));
  EXPECT_TRUE(SaysSomething("without its position line"));
  EXPECT_TRUE(SaysSomething("3 numbers are not finite"));
  EXPECT_TRUE(SaysSomething("units \u201CINCH\u201D"));
  EXPECT_TRUE(SaysSomething("section .DRILLED_HOLES has no end line"));
  // Loop 0 goes on after loop 1000000's point.
  EXPECT_TRUE(
      SaysSomething("come after another loop's; each was joined to its own loop as read:\nline 11: 0 1e400 nan 0"));
  EXPECT_EQ(said.size(), 6u);
}

// Sections without end lines are told once per kind, not once per section: a file of
// thousands of them gives two messages, not thousands.
TEST_F(IdfReader, SectionsWithoutEndLinesAreToldOncePerKind) {
  const BuiltInTexts builtInTexts;
  std::string text;
  for (int i = 0; i < 5000; ++i) text += ".ELECTRICAL\nP" + std::to_string(i) + " PN MM 1\n0 0 0 0\n";
  text += ".PLACEMENT\nP1 PN U1\n1 1 0 0 TOP PLACED\n";
  Parse(text);
  EXPECT_EQ(said.Texts(),
            (std::vector<std::string>{
                "test.emn: the section .ELECTRICAL has no end line; it was read up to the next section.",
                "test.emn: the section .PLACEMENT has no end line; it was read up to the next section."}));
}

// Lengths without units (a board header without its units line, a library outline
// without its units field) are read as millimetres, and the user is told so once.
TEST_F(IdfReader, LengthsWithoutUnitsAreMillimetresAndSaidSo) {
  host.texts["$IDFNOUNITS"] = "%s: no units";
  const std::string outline = ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 10 0 0\n0 10 10 0\n.END_BOARD_OUTLINE\n";
  const struct {
    const char* what;
    std::string text;
    bool told;
  } cases[] = {
      {"units given", ".HEADER\nBOARD_FILE 3.0\nb MM\n.END_HEADER\n" + outline, false},
      {"header without its units line", ".HEADER\nBOARD_FILE 3.0 \"x\" 2020/01/01 1\n.END_HEADER\n" + outline, true},
      {"units line without units", ".HEADER\nBOARD_FILE 3.0\nb\n.END_HEADER\n" + outline, true},
      {"library file, units on each outline",
       ".HEADER\nLIBRARY_FILE 3.0\n.END_HEADER\n.ELECTRICAL\nQFP PN THOU 100\n0 0 0 0\n.END_ELECTRICAL\n", false},
      {"library outline without units",
       ".HEADER\nLIBRARY_FILE 3.0\n.END_HEADER\n.ELECTRICAL\nQFP PN\n.END_ELECTRICAL\n", true},
  };
  for (const auto& c : cases) {
    said.clear();
    const IdfData idf = Parse(c.text);
    EXPECT_EQ(said.Texts(), c.told ? std::vector<std::string>{"test.emn: no units"} : std::vector<std::string>{})
        << c.what;
    if (!idf.IdfOutlineX.empty()) {
      EXPECT_DOUBLE_EQ(idf.IdfOutlineX[0][1], 10) << c.what;
    }
  }
}

TEST_F(IdfReader, AnUnreadableNumberOfTheBoardStopsTheFileAtItsLine) {
  host.texts["$IDFBADNUMBER"] = "%s|%s|%s";
  const std::string square = ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 100 0 0\n0 100 100 0\n0 0 100 0\n";
  struct Case {
    std::string text;
    const char* said;
  };
  const Case cases[] = {
      {".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 fifty 0 0\n0 100 100 0\n0 0 100 0\n.END_BOARD_OUTLINE\n", "test.emn|4|fifty"},
      {square + "0 0 0 ninety\n.END_BOARD_OUTLINE\n", "test.emn|7|ninety"},
      {square + ".END_BOARD_OUTLINE\n.DRILLED_HOLES\n0.3 1 2\n0.3 1,5 2\n.END_DRILLED_HOLES\n", "test.emn|10|1,5"},
      {square + ".END_BOARD_OUTLINE\n.PLACEMENT\nA A A1\n1 2 0 9O TOP PLACED\n.END_PLACEMENT\n", "test.emn|10|9O"},
      {square +
           ".END_BOARD_OUTLINE\n.PLACEMENT\nA A A1\n1 2 0 0 TOP PLACED\nB B B1\n3 4 -- TOP PLACED\n.END_PLACEMENT\n",
       "test.emn|12|--"},
  };
  for (const Case& c : cases) {
    said.clear();
    IdfData idf;
    EXPECT_FALSE(ParseIdfText(idf, c.text, "test.emn", said)) << c.said;
    ASSERT_EQ(said.size(), 1u) << c.said;
    EXPECT_EQ(said[0].kind, MessageKind::Error);
    EXPECT_EQ(said[0].text, c.said);
  }

  // Read from a file, a stopped file leaves what was read before as it was.
  TempDir dir;
  const auto good = dir.Write("good.emn", square + ".END_BOARD_OUTLINE\n");
  const auto bad = dir.Write("bad.emn", cases[0].text);
  IdfData idf;
  ASSERT_TRUE(ReadIdf(idf, good.string(), false, said));
  EXPECT_FALSE(ReadIdf(idf, bad.string(), false, said));
  ASSERT_EQ(idf.IdfOutlineX.size(), 1u);
  EXPECT_EQ(idf.IdfOutlineX[0], (std::vector<double>{0, 100, 100, 0}));
  EXPECT_FALSE(ReadIdfBytes(idf, cases[0].text, "bytes.emn", true, said));
  EXPECT_EQ(idf.IdfOutlineX[0].size(), 4u);
}

TEST_F(IdfReader, ASectionWithoutItsEndStopsAtTheNextSection) {
  const BuiltInTexts builtInTexts;
  const IdfData idf = Parse(
      ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 1 0 0\n"
      ".PLACEMENT\nA A A1\n1 2 0 0 TOP PLACED\n.END_PLACEMENT\n");
  EXPECT_EQ(idf.IdfOutlineX[0].size(), 2u);
  EXPECT_EQ(idf.PlacementCount(), 1);
  EXPECT_TRUE(SaysSomething("section .BOARD_OUTLINE has no end line"));
}

TEST_F(IdfReader, FilesEncodingsAndAppending) {
  TempDir dir;
  // A CP932 package name ("部品" in Shift_JIS), and the same file as UTF-8 with its mark.
  const std::string cp932Name = "\x95\x94\x95\x69";
  const std::string placements = " PN R1\n1 2 0 0 TOP PLACED\n.END_PLACEMENT\n";
  const auto ansi = dir.Write("a.emn", ".PLACEMENT\n" + cp932Name + placements);
  const auto utf8 = dir.Write("u.emn", "\xEF\xBB\xBF.PLACEMENT\n" + Cp932ToUtf8(cp932Name) + placements);
  IdfData idf;
  ASSERT_TRUE(ReadIdf(idf, ansi.string(), false, said));
  ASSERT_EQ(idf.PlacementCount(), 1);
  EXPECT_EQ(idf.IdfPlacePackage[0], "\xE9\x83\xA8\xE5\x93\x81");
  ASSERT_TRUE(ReadIdf(idf, utf8.string(), false, said));
  ASSERT_EQ(idf.PlacementCount(), 1);
  EXPECT_EQ(idf.IdfPlacePackage[0], "\xE9\x83\xA8\xE5\x93\x81");
  // The bytes of either file read alike.
  for (const auto& file : {ansi, utf8}) {
    IdfData bytes;
    ReadIdfBytes(bytes, TempDir::Read(file), "bytes.emn", false, said);
    ASSERT_EQ(bytes.PlacementCount(), 1);
    EXPECT_EQ(bytes.IdfPlacePackage[0], "\xE9\x83\xA8\xE5\x93\x81");
  }

  // The library file adds to the board file's data.
  const auto lib = dir.Write("a.emp", ".ELECTRICAL\nX PN MM 1\n0 0 0 0\n0 1 0 0\n0 0 0 0\n.END_ELECTRICAL\n");
  ASSERT_TRUE(ReadIdf(idf, lib.string(), true, said));
  EXPECT_EQ(idf.PlacementCount(), 1);
  EXPECT_EQ(idf.LibraryCount(), 1);
  // Without append the file replaces what was read; paths and options stay.
  idf.IdfBoardPath = "kept";
  idf.IdfLoadParts = 0;
  ASSERT_TRUE(ReadIdf(idf, lib.string(), false, said));
  EXPECT_EQ(idf.PlacementCount(), 0);
  EXPECT_EQ(idf.LibraryCount(), 1);
  EXPECT_EQ(idf.IdfBoardPath, "kept");
  EXPECT_EQ(idf.IdfLoadParts, 0);

  // UTF-16 is read as CP932 and yields nothing; a missing file leaves the data alone.
  const auto utf16 = dir.Write("w.emn", Utf8ToUtf16Bytes("\xEF\xBB\xBF.PLACEMENT\nA B C\n1 2 0 0 TOP PLACED\n", false));
  ASSERT_TRUE(ReadIdf(idf, utf16.string(), false, said));
  EXPECT_EQ(idf.LibraryCount(), 0);
  EXPECT_EQ(idf.PlacementCount(), 0);
  ASSERT_TRUE(ReadIdf(idf, lib.string(), false, said));
  EXPECT_FALSE(ReadIdf(idf, (dir / "none.emn").string(), false, said));
  EXPECT_EQ(idf.LibraryCount(), 1);
}

// Every placement of the two real boards as the file gives it (the reference table
// was cut from the file by a text tool, not by this reader).
TEST_F(IdfReader, RealBoardsReadEveryPlacementAndOutline) {
  for (const RealBoard& board : RealBoards()) {
    IdfData idf;
    ASSERT_TRUE(ReadIdf(idf, board.Emn(), false, said)) << board.name;
    ASSERT_TRUE(ReadIdf(idf, board.Emp(), true, said)) << board.name;
    const std::vector<ReferencePlacement> reference = ReadReferencePlacements(board);
    ASSERT_EQ(idf.PlacementCount(), static_cast<int>(reference.size())) << board.name;
    EXPECT_EQ(idf.PlacementCount(), board.placements);
    int bottom = 0;
    for (int i = 0; i < idf.PlacementCount(); ++i) {
      const ReferencePlacement& r = reference[i];
      EXPECT_EQ(idf.IdfPlacePackage[i], r.package);
      EXPECT_EQ(idf.IdfPlaceRefDes[i], r.refdes);
      EXPECT_NEAR(idf.IdfPlaceX[i], r.x, 0.001) << r.refdes;
      EXPECT_NEAR(idf.IdfPlaceY[i], r.y, 0.001) << r.refdes;
      EXPECT_NEAR(idf.IdfPlaceRotation[i], r.rotation, 0.001) << r.refdes;
      EXPECT_EQ(idf.IdfPlaceSide[i], r.bottom ? IdfData::kBottom : IdfData::kTop) << r.refdes;
      bottom += r.bottom;
    }
    EXPECT_EQ(bottom, board.bottomPlacements) << board.name;
    EXPECT_EQ(idf.LibraryCount(), board.libraryOutlines);
    EXPECT_EQ(idf.IdfOutlineX.size(), board.outlineLoops);
    EXPECT_EQ(idf.IdfHoleX.size(), board.holes);
    EXPECT_NEAR(idf.IdfBoardThickness, board.thickness, 1e-9);
  }
  EXPECT_TRUE(said.empty());
}

}  // namespace
