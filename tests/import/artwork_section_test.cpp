// The [GERBER] section of an artwork: the keys it writes, reading them back one line
// at a time, and the loads a project reader starts from a section.
#include <gtest/gtest.h>

#include <sstream>

#include "model/project_line.h"
#include "model/property_io.h"
#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

std::string SectionText(CObjGerber& art) {
  std::string text;
  PropertyIo io = PropertyIo::Writer(text);
  art.Serialize(io);
  return text;
}

// Feeds every key line of a section to the artwork, as the project reader does.
void ReadSection(const std::string& text, CObjGerber& art) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const ProjectLine split = SplitProjectLine(line);
    if (split.key.empty() || split.key[0] == '[') continue;
    PropertyIo io = PropertyIo::Reader(split.key, split.value);
    art.Serialize(io);
  }
}

TEST(ArtworkSection, WritesItsKeysInOrderAndReadsThemBack) {
  CObjGerber layer(nullptr, 0), board(nullptr, 1);
  EXPECT_EQ(SectionText(layer),
            "\n[GERBER]\n"
            "        ParentLayer          =   \n"
            "        OrgPath              =   \n"
            "        Type                 =  0 \n"
            "        Digit                =  0 \n"
            "        myXofs               =  0 \n"
            "        myYofs               =  0 \n"
            "        myRofs               =  0 \n"
            "        Filled               =  0 \n"
            "        IsInverse            =  0 \n"
            "        ConstCAP             =  0 \n"
            "        Thu_IVH              =  0 \n"
            "        HoleF                =  -1 \n"
            "        HoleT                =  -1 \n"
            "        SurfColor            =  C65535 \n"
            "        LineColor            =  C0 \n"
            "        LineWidth            =  2 \n"
            "        Plating              =  0.001 \n"
            "        GbfLayer             =  0 \n");
  EXPECT_NE(SectionText(board).find("SurfColor            =  C16777215 \n"), std::string::npos);

  board.ParentLayer = "L 2";
  board.OrgPath = "C:\\boards\\my board.drl";
  board.Digit = 4, board.myXofs = 1.25, board.myYofs = -3e-7, board.myRofs = 90;
  board.Filled = 1, board.IsInverse = 1, board.ConstCAP = 1, board.Thu_IVH = 1;
  board.HoleF = 1, board.HoleT = 3, board.SurfColor = 0x123456, board.LineColor = 7;
  board.LineWidth = 1.5, board.Plating = 0.035, board.IsShow = 0;
  CObjGerber read(nullptr, -1);
  ReadSection(SectionText(board), read);
  EXPECT_EQ(SectionText(read), SectionText(board));
  EXPECT_EQ(read.Type, 1);
  EXPECT_EQ(read.IsShow, 1);  // not a key: reopened artwork is shown
  EXPECT_FALSE(read.HasData());
}

TEST(ArtworkSection, UnknownKeysAndBadNumbersChangeNothingHarmful) {
  CObjGerber art(nullptr, 0);
  ReadSection(
      "        NoSuchKey = 5\n        HoleF = abc\n        LineWidth = 2.5xyz\n"
      "        IdfHoleX_7 = 3\n        IdfHoleNum = -4\n        IdfHoleNum = 99999999999\n",
      art);
  EXPECT_EQ(art.HoleF, 0);
  EXPECT_EQ(art.LineWidth, 2.5);
  EXPECT_TRUE(art.IdfHoleX.empty());  // a count alone makes no holes of nothing
}

// A hole count far beyond any board, or one the section does not fill, takes the
// holes the section lists and says so; it never makes holes of nothing.
TEST(ArtworkSection, AnIdfHoleCountIsBoundedAndTold) {
  RecordingHost host;
  TempDir dir;
  auto doc = ArtworkBoardDoc(50, 50, dir.path().string() + "/");
  const struct {
    const char* count;
    const char* told;
  } cases[] = {{"2147483647", "$IDFHOLESTOOMANY"}, {"5", "$IDFHOLESMISSING"}, {"2", nullptr}};
  for (const auto& c : cases) {
    CObjGerber read(nullptr, 1);
    ReadSection(std::string("        OrgPath = <IDF>\n        IdfHoleNum = ") + c.count +
                    "\n        IdfHoleX_1 = 10\n        IdfHoleY_1 = 10\n        IdfHoleD_1 = 1\n"
                    "        IdfHoleX_2 = 20\n        IdfHoleY_2 = 30\n        IdfHoleD_2 = 0.6\n",
                read);
    Messages said;
    read.LoadDrill(*doc, read.OrgPath, said);
    EXPECT_EQ(read.IdfHoleX.size(), 2u) << c.count;
    EXPECT_EQ(read.PrimX.size(), 2u) << c.count;
    if (!c.told) {
      EXPECT_TRUE(said.empty()) << c.count;
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.count;
    EXPECT_NE(said[0].text.find(c.told), std::string::npos) << said[0].text;
  }
}

TEST(ArtworkSection, IdfHolesAreKeptWithTheSection) {
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
  auto doc = ArtworkBoardDoc(50, 50, dir.path().string() + "/");
  doc->Settings.IDFAllOfsX = 5;
  CObjGerber holes(nullptr, 1);
  holes.Plating = 0.025;
  holes.SetFromIdfDrilledHoles(*doc, {10, 20}, {10, 30}, {1.0, 0.6});
  EXPECT_EQ(holes.GetDisplayName(), "(IDF)");
  ASSERT_EQ(holes.PrimX.size(), 2u);
  EXPECT_DOUBLE_EQ(holes.PrimX[0][0], 0.005);  // (10 - 5) / 1000
  EXPECT_DOUBLE_EQ(holes.PrimSize[1], 0.0003);
  // No picture for artwork without a source file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  CObjGerber read(nullptr, -1);
  ReadSection(SectionText(holes), read);
  EXPECT_EQ(read.OrgPath, "<IDF>");
  read.LoadDrill(*doc, read.OrgPath, said);
  EXPECT_TRUE(read.HasData());
  EXPECT_EQ(read.PrimX, holes.PrimX);
  EXPECT_EQ(read.CoveragePixels, holes.CoveragePixels);
}

TEST(ArtworkSection, LoadsConvertIntoTheWorkFolder) {
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
  auto doc = ArtworkBoardDoc(50, 50, (dir / "work").string() + "/");
  std::filesystem::create_directories(dir / "work");
  const char gerber[] = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,1.000000*%\nD10*\nX1000000Y1000000D03*\nM02*\n";
  // A Gerber source is converted into "<name>.gbf" in the work folder.
  CObjGerber& art = LayerArt(*doc);
  art.LoadGerber(*doc, dir.Write("top.gtl", gerber).string(), said);
  EXPECT_EQ(art.GbfPath, (dir / "work" / "top.gtl.gbf").string());
  EXPECT_EQ(art.Digit, -1);
  EXPECT_EQ(art.GetDisplayName(), "top");
  // A drill source the drill reader refuses is taken as Gerber, as board artwork.
  CObjGerber drill(nullptr, 0);
  drill.LoadDrill(*doc, (dir / "top.gtl").string(), said);
  EXPECT_TRUE(drill.HasData());
  EXPECT_EQ(drill.Type, 1);
  // A ".gbf" source is read where it is.
  CObjGerber direct(nullptr, 0);
  direct.LoadGerber(*doc, art.GbfPath, said);
  ASSERT_TRUE(direct.HasData());
  EXPECT_EQ(direct.GbfPath, art.GbfPath);
  // A source that cannot be converted leaves the artwork as it was.
  CObjGerber missing(nullptr, 0);
  missing.LoadGerber(*doc, (dir / "missing.gtl").string(), said);
  EXPECT_FALSE(missing.HasData());
  EXPECT_EQ(missing.OrgPath, "");
}

}  // namespace
