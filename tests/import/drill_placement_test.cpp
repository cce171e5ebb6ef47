// Drill data read wrongly or given twice is named: holes crowded into a corner of
// the copper (a drill file read with too many decimals) and drill-file holes that the
// IDF board's drilled holes already give; and the real board's holes give the
// calculation their plated copper.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/shared_holes.h"
#include "tests/import/drill_copper.h"
#include "model/project_file.h"
#include "tests/import/artwork_support.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kImportData = std::string(KALVO_TESTDATA_DIR) + "/import/";

CObjGerber& AddBoardArtwork(Document& doc) {
  doc.BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  return static_cast<CObjGerber&>(*doc.BoardArtworks.back());
}

}  // namespace

// The real inch board's 117 holes read with 5 or 6 decimals instead of 4 fall into a
// corner a tenth or a hundredth of the board's size; the message names the 4.
TEST(DrillPlacement, HolesCrowdedIntoACornerNameTheDecimals) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  const struct {
    int digits;
    bool withCopper;
    const char* told;  // null: nothing said
  } cases[] = {
      {4, true, nullptr},
      {5, true, "Read with 4 decimals they would spread over it."},
      {6, true, "Read with 4 decimals they would spread over it."},
      {5, false, nullptr},  // no copper to compare with
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    Messages said;
    auto doc = ArtworkBoardDoc(88.9, 83.82, dir.path().string() + "/");
    if (c.withCopper) {
      LayerArt(*doc).LoadGerber(*doc, kImportData + "LED.top.gbr", said);
      ASSERT_TRUE(LayerArt(*doc).HasData());
      said.clear();
    }
    CObjGerber& drill = AddBoardArtwork(*doc);
    drill.Digit = c.digits;
    drill.LoadDrill(*doc, kImportData + "LED.plated-drill.cnc", said);
    ASSERT_TRUE(drill.HasData());
    if (!c.told) {
      EXPECT_TRUE(said.empty()) << said.Texts().front();
      continue;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, MessageKind::Warning);
    EXPECT_EQ(said[0].text.rfind("All 117 holes of LED.plated-drill.cnc lie within", 0), 0u) << said[0].text;
    EXPECT_NE(said[0].text.find(c.told), std::string::npos) << said[0].text;
  }
}

// The real inch board's plated holes as the calculation gets them, at four meshes and
// platings of several thicknesses: the via rates summed over the board come
// to the plated rings of the 117 holes of the four tools its maker lists (T33 0.035 in
// x 20, T34 0.028 in x 78, T35 0.048 in x 10, T36 0.042 in x 9), read with 4 decimals.
TEST(DrillPlacement, TheRealInchBoardsHolesGiveTheirPlatedRings) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  // The pixels are 0.089 mm, a hole 8 to 14 of them across; a pixel holds the copper
  // of the part of it a hole covers, rounded to 1/255 of a pixel with what rounding
  // leaves carried on, about a step a hole: 117 steps are 0.004 mm², under 0.1 % of
  // the rings.
  constexpr double kCopperShare = 0.001;
  const double inch = 25.4;
  for (const double plating : {0.01, 0.025, 0.035}) {
    const double meant = 20 * PlatedRing(0.035 * inch, plating) + 78 * PlatedRing(0.028 * inch, plating) +
                         10 * PlatedRing(0.048 * inch, plating) + 9 * PlatedRing(0.042 * inch, plating);
    for (const double mesh : {0.25, 0.5, 1.0, 4.0}) {
      const DrillCopper copper = DrillCopperOnBoard(kImportData + "LED.plated-drill.cnc", 4, plating,
                                                    {0, 0, 88.9, 83.82}, mesh, dir.path().string() + "/");
      ASSERT_TRUE(copper.built) << copper.said;
      EXPECT_NEAR(copper.area, meant, kCopperShare * meant) << "plating " << plating << ", mesh " << mesh;
    }
  }
}

// A drill file whose holes are the IDF board's drilled holes gets a note with the way
// to keep one of them, whichever came second; holes elsewhere get none.
TEST(DrillPlacement, DrillHolesThatTheIdfBoardGivesAreNoted) {
  const BuiltInTexts builtIn;
  RecordingHost host;
  TempDir dir;
  auto doc = ArtworkBoardDoc(50, 40, dir.path().string() + "/");
  CObjGerber& idf = AddBoardArtwork(*doc);
  idf.SetFromIdfDrilledHoles(*doc, {10, 20, 30}, {10, 10, 10}, {1, 1, 1});
  Messages said;
  CObjGerber& same = AddBoardArtwork(*doc);
  same.Digit = 0;
  same.LoadDrill(*doc, dir.Write("same.drl", "METRIC\n%\nT1C1\nX10.0Y10.0\nX20.0Y10.01\nX30.0Y10.0\n").string(), said);
  CObjGerber& other = AddBoardArtwork(*doc);
  other.Digit = 0;
  other.LoadDrill(*doc, dir.Write("other.drl", "METRIC\n%\nT1C1\nX10.0Y30.0\nX20.0Y30.0\n").string(), said);
  ASSERT_TRUE(same.HasData() && other.HasData() && idf.HasData());
  ASSERT_TRUE(said.empty()) << said.Texts().front();

  NoteHolesGivenTwice(*doc, other, said);
  EXPECT_TRUE(said.empty()) << said.Texts().front();
  NoteHolesGivenTwice(*doc, same, said, &other);
  NoteHolesGivenTwice(*doc, idf, said, &same);
  NoteHolesGivenTwice(*doc, idf, said);
  // the drill file given, then the IDF holes given after it: the same note twice, on one line
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].count, 2u);
  for (const Message& m : said) {
    EXPECT_EQ(m.kind, MessageKind::Note);
    EXPECT_EQ(m.text.rfind("3 holes of the drill file same.drl lie where the IDF board's drilled holes are", 0), 0u)
        << m.text;
  }
}

// The corner check needs the copper: a project holding both checks its drill file
// once all of its artwork is in, although the drill file is loaded first.
TEST(DrillPlacement, AReopenedProjectChecksItsDrillAgainstItsCopper) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  std::filesystem::create_directories(dir / "work");
  const std::string work = (dir / "work").string() + "/";
  Messages said;
  {
    auto doc = ArtworkBoardDoc(88.9, 83.82, work);
    LayerArt(*doc).LoadGerber(*doc, kImportData + "LED.top.gbr", said);
    CObjGerber& drill = AddBoardArtwork(*doc);
    drill.Digit = 5;
    drill.LoadDrill(*doc, kImportData + "LED.plated-drill.cnc", said);
    // The layer's draws come before any plot mode (told), the drill is loaded on the
    // artwork page.
    ASSERT_EQ(said.size(), 2u) << "loaded on the artwork page";
    said.clear();
    ASSERT_TRUE(SaveProject(*doc, (dir / "led.kalvo").string(), said)) << said.Texts().front();
  }
  said.clear();
  Document reopened;
  reopened.WorkFolder = work;
  ASSERT_TRUE(LoadProject(reopened, (dir / "led.kalvo").string(), said));
  ASSERT_EQ(reopened.BoardArtworks.size(), 1u);
  ASSERT_TRUE(reopened.BoardArtworks[0]->HasData());
  int told = 0;
  for (const Message& m : said)
    told += m.text.find("Read with 4 decimals they would spread over it.") != std::string::npos;
  EXPECT_EQ(told, 1) << (said.empty() ? "nothing said" : said.Texts().front());
}

// Positions written with decimal points are read as written, whatever the decimals:
// holes off the board get no advice about decimals.
TEST(DrillPlacement, DecimalPointHolesOffTheBoardGetNoDecimalsAdvice) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  const std::string drl = dir.Write("off.drl", "METRIC\n%\nT1C1\nX120.0Y10.0\nX130.5Y10.0\nX10.0Y10.0\n").string();
  for (int digits : {0, 3}) {
    SCOPED_TRACE(digits);
    auto doc = ArtworkBoardDoc(50, 40, dir.path().string() + "/");
    CObjGerber& drill = AddBoardArtwork(*doc);
    drill.Digit = digits;
    Messages said;
    drill.LoadDrill(*doc, drl, said);
    ASSERT_TRUE(drill.HasData());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text.rfind("2 of the 3 holes of off.drl lie outside the board.", 0), 0u) << said[0].text;
    EXPECT_NE(said[0].text.find("written with decimal points"), std::string::npos) << said[0].text;
    EXPECT_EQ(said[0].text.find("decimals they would"), std::string::npos) << said[0].text;
  }
}

namespace {

// IDF holes off the board name the IDF board file they came from (or say they are
// the IDF file's, in a project that keeps only the holes) and give advice that fits
// IDF, never about drill decimals.
TEST(DrillPlacement, IdfHolesOffTheBoardNameTheirFile) {
  RecordingHost host;
  host.texts["$IDFHOLESOFFBOARD"] = "%s of %s holes of %s off";
  host.texts["$IDFHOLESOURCE"] = "the IDF file";
  TempDir dir;
  for (const std::string source : {"/boards/video_idf.emn", ""}) {
    auto doc = ArtworkBoardDoc(50, 40, dir.path().string() + "/");
    CObjGerber& holes = AddBoardArtwork(*doc);
    holes.IdfSource = source;
    holes.SetFromIdfDrilledHoles(*doc, {10, 120, 130}, {10, 10, 10}, {1, 1, 1});
    Messages said;
    holes.CheckPlacement(*doc, said);
    ASSERT_EQ(said.size(), 1u) << source;
    EXPECT_EQ(said[0].text, source.empty() ? "2 of 3 holes of the IDF file off" : "2 of 3 holes of video_idf.emn off");
    EXPECT_EQ(said[0].where, source.empty() ? std::string(kIdfArtworkPath) : source);
  }
}

}  // namespace
