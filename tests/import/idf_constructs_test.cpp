// IDF constructs, one row for each: the board area, hole list, placement or library
// outline that the format means, worked out here by geometry from the row's own
// numbers, and what the import says (nothing, or the file, the line and the record).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/pi.h"
#include "tests/support/recording_host.h"

namespace {

const std::string kHeader = ".HEADER\nBOARD_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\nb MM\n.END_HEADER\n";
// The lines of kHeader: a row's first outline point stands on line kHeaderLines + 3.
constexpr int kHeaderLines = 4;

std::string Outline(const std::string& points, const std::string& thickness = "1.6") {
  return ".BOARD_OUTLINE ECAD\n" + thickness + "\n" + points + ".END_BOARD_OUTLINE\n";
}

// Twice the signed area of a loop (counter-clockwise positive), by the shoelace sum.
double TwiceArea(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t j = (i + 1) % x.size();
    sum += x[i] * y[j] - x[j] * y[i];
  }
  return sum;
}

// The board's area as the prepared loops give it: the outline less its cut-outs.
double BoardArea(const IdfData& idf) {
  double area = 0;
  for (std::size_t l = 0; l < idf.IdfOutlineX.size(); ++l)
    area += TwiceArea(idf.IdfOutlineX[l], idf.IdfOutlineY[l]) / 2;
  return area;
}

// How close a curved board must come: within 0.2 % or 0.001 mm², whichever is larger.
double AreaTolerance(double area) { return std::max(0.002 * std::fabs(area), 0.001); }

std::string AllSaid(const Messages& said) {
  std::string all;
  for (const auto& text : said.Texts()) all += text + "\n";
  return all;
}

// Every expected piece in what was said; nothing said when none is expected.
void ExpectTold(const Messages& said, const std::vector<std::string>& told, const std::string& row) {
  const std::string all = AllSaid(said);
  if (told.empty()) {
    EXPECT_EQ(all, "") << row;
  }
  for (const std::string& piece : told) EXPECT_NE(all.find(piece), std::string::npos) << row << ": " << all;
}

class IdfConstructs : public ::testing::Test {
 protected:
  IdfData Read(const std::string& board, const std::string& library = "") {
    IdfData idf;
    idf.IdfBoardPath = "b.emn";
    ParseIdfText(idf, board, "b.emn", said);
    if (!library.empty()) ParseIdfText(idf, library, "b.emp", said);
    return idf;
  }

  RecordingHost host;
  BuiltInTexts builtInTexts;
  Messages said;
};

// A triangle of 37.5 mm² in one corner of a 50 x 40 board, touching the outline at
// the corner alone, written from each of its three points: where the loop starts, and
// which corner it is, must not matter.
std::vector<std::pair<std::string, std::string>> CornerCutOuts() {
  const double corners[4][2] = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& corner : corners) {
    const double sx = corner[0] == 0 ? 1 : -1, sy = corner[1] == 0 ? 1 : -1;
    const double points[3][2] = {
        {corner[0], corner[1]}, {corner[0] + sx * 5, corner[1] + sy * 10}, {corner[0] + sx * 10, corner[1] + sy * 5}};
    for (int start = 0; start < 3; ++start) {
      std::string loop;
      for (int k = 0; k <= 3; ++k) {
        const auto& p = points[(start + k) % 3];
        loop += "1 " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " 0\n";
      }
      rows.push_back({"corner (" + std::to_string(corner[0]) + ", " + std::to_string(corner[1]) + "), start " +
                          std::to_string(start),
                      loop});
    }
  }
  return rows;
}

TEST_F(IdfConstructs, BoardOutlinesAndCutOutsGiveTheirArea) {
  const std::string rect = "0 0 0 0\n0 40 0 0\n0 40 20 0\n0 0 20 0\n0 0 0 0\n";
  const std::string bulge = "0 0 0 0\n0 40 0 0\n0 40 20 180\n0 0 20 0\n0 0 0 0\n";
  const std::string board50 = "0 0 0 0\n0 50 0 0\n0 50 40 0\n0 0 40 0\n0 0 0 0\n";
  const double half = kPi * 100 / 2;  // a half disc of radius 10
  struct Row {
    std::string construct, points;
    double area;
    std::vector<std::string> told;
  };
  std::vector<Row> rows = {
      {"straight outline", rect, 800, {}},
      {"outline drawn clockwise", "0 0 0 0\n0 0 20 0\n0 40 20 0\n0 40 0 0\n0 0 0 0\n", 800, {}},
      {"arc of +180 bulges out", bulge, 800 + half, {}},
      {"arc of -180 bites in", "0 0 0 0\n0 40 0 0\n0 40 20 -180\n0 0 20 0\n0 0 0 0\n", 800 - half, {}},
      {"arc of 270", "0 0 0 0\n0 10 0 0\n0 0 10 270\n0 0 0 0\n", 0.75 * kPi * 100 + 100, {}},
      {"round board (360)", "0 50 50 0\n0 60 50 360\n", kPi * 100, {}},
      {"circle cut-out (360)", bulge + "1 20 10 0\n1 25 10 360\n", 800 + half - kPi * 25, {}},
      {"circle cut-out (-360)", bulge + "1 20 10 0\n1 25 10 -360\n", 800 + half - kPi * 25, {}},
      {"square cut-out", rect + "1 5 5 0\n1 5 10 0\n1 10 10 0\n1 10 5 0\n1 5 5 0\n", 775, {}},
      {"cut-out written before the outline", "1 5 5 0\n1 5 10 0\n1 10 10 0\n1 10 5 0\n1 5 5 0\n" + rect, 775, {}},
      {"cut-outs written around the outline",
       "2 30 10 0\n2 32 10 360\n" + bulge + "1 5 5 0\n1 10 5 0\n1 10 10 0\n1 5 10 0\n1 5 5 0\n",
       800 + half - 25 - kPi * 4,
       {}},
      {"cut-out with a point on an edge", board50 + "1 25 0 0\n1 20 10 0\n1 30 10 0\n1 25 0 0\n", 1950, {}},
      {"cut-out in a corner, touching two edges",
       board50 + "1 0 0 0\n1 0 5 0\n1 7.5 5 0\n1 7.5 0 0\n1 0 0 0\n",
       1962.5,
       {}},
      // The overlap is a circular segment of a circle of radius 10 whose centre lies 5
      // beyond the board's edge.
      {"cut-out crossing the outline",
       rect + "1 45 10 0\n1 55 10 360\n",
       800 - (100 * std::acos(0.5) - 5 * std::sqrt(75.0)),
       {"b.emn", "line " + std::to_string(kHeaderLines + 8) + ": cut-out loop 1"}},
      {"angle beyond a full turn",
       "0 0 0 0\n0 40 0 0\n0 40 20 720\n0 0 20 0\n0 0 0 0\n",
       800,
       {"line " + std::to_string(kHeaderLines + 5) + ": 0 40 20 720"}},
  };
  for (const auto& [name, loop] : CornerCutOuts())
    rows.push_back({"triangle in the " + name, board50 + loop, 1962.5, {}});
  for (const Row& row : rows) {
    said.clear();
    IdfData idf = Read(kHeader + Outline(row.points));
    BuildIdfObjects(idf, said);
    EXPECT_NEAR(BoardArea(idf), row.area, AreaTolerance(row.area)) << row.construct;
    ExpectTold(said, row.told, row.construct);
  }
}

TEST_F(IdfConstructs, UnitsThicknessAndHoles) {
  struct Row {
    std::string construct, file;
    double thickness;
    std::vector<std::vector<double>> holes;  // diameter, x, y in mm
  };
  const std::string thou = ".HEADER\nBOARD_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\nb THOU\n.END_HEADER\n";
  const Row rows[] = {
      {"millimetres",
       kHeader + Outline("0 0 0 0\n0 40 0 0\n0 40 20 0\n0 0 0 0\n") +
           ".DRILLED_HOLES\n0.8 10 5 PTH U1 PIN ECAD\n.END_DRILLED_HOLES\n",
       1.6,
       {{0.8, 10, 5}}},
      {"thou",
       thou + Outline("0 0 0 0\n0 4000 0 0\n0 4000 2000 0\n0 0 0 0\n", "62.0") +
           ".DRILLED_HOLES\n30 1800 100 PTH J1 PIN ECAD\n.END_DRILLED_HOLES\n",
       62 * 0.0254,
       {{30 * 0.0254, 1800 * 0.0254, 100 * 0.0254}}},
  };
  for (const Row& row : rows) {
    said.clear();
    const IdfData idf = Read(row.file);
    EXPECT_NEAR(idf.IdfBoardThickness, row.thickness, 1e-12) << row.construct;
    ASSERT_EQ(idf.IdfHoleX.size(), row.holes.size()) << row.construct;
    for (std::size_t i = 0; i < row.holes.size(); ++i) {
      EXPECT_NEAR(idf.IdfHoleDiameter[i], row.holes[i][0], 1e-12) << row.construct;
      EXPECT_NEAR(idf.IdfHoleX[i], row.holes[i][1], 1e-12) << row.construct;
      EXPECT_NEAR(idf.IdfHoleY[i], row.holes[i][2], 1e-12) << row.construct;
    }
    ExpectTold(said, {}, row.construct);
  }
}

// Notes are skipped silently; a panel's section in a board file, or a section the
// format does not define, is skipped and told by line. Either way the board is read
// whole.
TEST_F(IdfConstructs, OtherSectionsAreSkipped) {
  const std::string board = kHeader + Outline("0 0 0 0\n0 40 0 0\n0 40 20 0\n0 0 20 0\n0 0 0 0\n");
  const std::string loop = "0 0 0 0\n0 5 0 0\n0 5 5 0\n0 0 0 0\n";
  const int line = kHeaderLines + 9;  // the line after the outline
  struct Row {
    std::string construct, section;
    std::vector<std::string> told;
  };
  const Row rows[] = {
      {"notes", ".NOTES\n10 10 1.5 4 \"TEXT\"\n.END_NOTES\n", {}},
      {"a panel's section",
       ".PANEL_OUTLINE\n1.6\n" + loop + ".END_PANEL_OUTLINE\n",
       {"line " + std::to_string(line) + ": .PANEL_OUTLINE"}},
      {"an unknown section", ".MY_DATA\n0 1 2 0\n.END_MY_DATA\n", {"line " + std::to_string(line) + ": .MY_DATA"}},
  };
  for (const Row& row : rows) {
    said.clear();
    IdfData idf = Read(board + row.section);
    ExpectTold(said, row.told, row.construct);
    ASSERT_EQ(idf.IdfOutlineX.size(), 1u) << row.construct;
    BuildIdfObjects(idf, said);
    EXPECT_NEAR(BoardArea(idf), 800, 1e-9) << row.construct;
  }
}

// Other outlines, routing and placement outlines and keep-outs, via keep-outs and
// placement regions: each is kept with its owner, its first record and its loops, whose
// area is worked out here from the row's own points; what breaks the format's rules is
// told with the file, the line and the record. None of them touches the board or its
// holes.
TEST_F(IdfConstructs, KeepOutsAndRegionsAreReadApartFromTheCopper) {
  const std::string board = kHeader + Outline("0 0 0 0\n0 40 0 0\n0 40 20 0\n0 0 20 0\n0 0 0 0\n");
  const std::string loop = "0 0 0 0\n0 5 0 0\n0 5 5 0\n0 0 0 0\n";  // a triangle of 12.5 mm²
  const std::string square = "1 10 10 0\n1 10 14 0\n1 14 14 0\n1 14 10 0\n1 10 10 0\n";
  const int section = kHeaderLines + 9;  // the line of the section after the outline
  const auto at = [&](int after, const std::string& record) {
    return "line " + std::to_string(section + after) + ": " + record + ": ";
  };
  struct Row {
    std::string construct, text;
    std::string section, owner;
    std::vector<std::string> head;
    std::vector<double> loopAreas;  // mm², each loop as read
    std::vector<std::string> told;
  };
  const std::string v2 = ".HEADER\nBOARD_FILE 2.0 \"t\" 2026/01/01.00:00:00 1\nb MM\n.END_HEADER\n";
  const Row rows[] = {
      {"other outline (a heat spreader)",
       ".OTHER_OUTLINE MCAD\nHS1 5.0 TOP\n" + loop + ".END_OTHER_OUTLINE\n",
       ".OTHER_OUTLINE",
       "MCAD",
       {"HS1", "5.0", "TOP"},
       {12.5},
       {}},
      {"route keep-out on all layers, two loops",
       ".ROUTE_KEEPOUT ECAD\nALL\n" + loop + square + ".END_ROUTE_KEEPOUT\n",
       ".ROUTE_KEEPOUT",
       "ECAD",
       {"ALL"},
       {12.5, 16},
       {}},
      {"route outline",
       ".ROUTE_OUTLINE ECAD\nBOTH\n" + loop + ".END_ROUTE_OUTLINE\n",
       ".ROUTE_OUTLINE",
       "ECAD",
       {"BOTH"},
       {12.5},
       {}},
      {"place keep-out",
       ".PLACE_KEEPOUT MCAD\nTOP 0.0\n" + loop + ".END_PLACE_KEEPOUT\n",
       ".PLACE_KEEPOUT",
       "MCAD",
       {"TOP", "0.0"},
       {12.5},
       {}},
      {"place outline",
       ".PLACE_OUTLINE MCAD\nBOTTOM 3.5\n" + loop + ".END_PLACE_OUTLINE\n",
       ".PLACE_OUTLINE",
       "MCAD",
       {"BOTTOM", "3.5"},
       {12.5},
       {}},
      {"via keep-out: loops only",
       ".VIA_KEEPOUT ECAD\n" + loop + ".END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {12.5},
       {}},
      {"place region",
       ".PLACE_REGION UNOWNED\nTOP 5.0 PWR\n" + loop + ".END_PLACE_REGION\n",
       ".PLACE_REGION",
       "UNOWNED",
       {"TOP", "5.0", "PWR"},
       {12.5},
       {}},
      {"circular keep-out (360)",
       ".VIA_KEEPOUT ECAD\n0 20 10 0\n0 23 10 360\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {0},
       {}},  // two points: a circle has no polygon area as read
      // Breaking the rules.
      {"loop not closed",
       ".ROUTE_KEEPOUT ECAD\nALL\n0 0 0 0\n0 5 0 0\n0 5 5 0\n.END_ROUTE_KEEPOUT\n",
       ".ROUTE_KEEPOUT",
       "ECAD",
       {"ALL"},
       {12.5},
       {"b.emn", at(4, "0 5 5 0") + "the loop does not end where it starts"}},
      {"loop of two points",
       ".VIA_KEEPOUT ECAD\n0 0 0 0\n0 5 0 0\n0 0 0 0\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {0},
       {at(1, "0 0 0 0") + "the loop has fewer than three points"}},
      {"loops interleaved",
       ".VIA_KEEPOUT ECAD\n0 0 0 0\n0 5 0 0\n1 10 10 0\n0 5 5 0\n0 0 0 0\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {12.5, 0},
       {at(4, "0 5 5 0") + "another loop came between the points of this loop"}},
      {"360 not at the second point of a two-point loop",
       ".VIA_KEEPOUT ECAD\n0 0 0 0\n0 5 0 0\n0 5 5 360\n0 0 0 0\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {12.5},
       {at(3, "0 5 5 360") + "an angle of 360 stands only at the second point"}},
      {"angle beyond a full turn",
       ".VIA_KEEPOUT ECAD\n0 0 0 0\n0 5 0 0\n0 5 5 720\n0 0 0 0\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {12.5},
       {at(3, "0 5 5 720") + "an angle of 360 stands only"}},
      {"side outside the set",
       ".PLACE_KEEPOUT MCAD\nSIDEWAYS 0.0\n" + loop + ".END_PLACE_KEEPOUT\n",
       ".PLACE_KEEPOUT",
       "MCAD",
       {"SIDEWAYS", "0.0"},
       {12.5},
       {at(1, "SIDEWAYS 0.0") + "the first record should be TOP|BOTTOM|BOTH <height>"}},
      {"first record short of a field",
       ".PLACE_REGION UNOWNED\nTOP 5.0\n" + loop + ".END_PLACE_REGION\n",
       ".PLACE_REGION",
       "UNOWNED",
       {"TOP", "5.0"},
       {12.5},
       {at(1, "TOP 5.0") + "the first record should be TOP|BOTTOM|BOTH <height> <group name>"}},
      {"a point that is not a number",
       ".VIA_KEEPOUT ECAD\n0 0 0 0\n0 five 0 0\n0 5 0 0\n0 5 5 0\n0 0 0 0\n.END_VIA_KEEPOUT\n",
       ".VIA_KEEPOUT",
       "ECAD",
       {},
       {12.5},
       {at(2, "0 five 0 0") + "a loop point is <label> <x> <y> <angle>"}},
      {"no loop",
       ".ROUTE_OUTLINE ECAD\nTOP\n.END_ROUTE_OUTLINE\n",
       ".ROUTE_OUTLINE",
       "ECAD",
       {"TOP"},
       {},
       {at(0, ".ROUTE_OUTLINE") + "the section holds no loop"}},
  };
  for (const Row& row : rows) {
    said.clear();
    IdfData idf = Read(board + row.text);
    ExpectTold(said, row.told, row.construct);
    ASSERT_EQ(idf.IdfAreas.size(), 1u) << row.construct;
    const IdfData::Area& area = idf.IdfAreas[0];
    EXPECT_EQ(area.section, row.section) << row.construct;
    EXPECT_EQ(area.owner, row.owner) << row.construct;
    EXPECT_EQ(area.head, row.head) << row.construct;
    EXPECT_EQ(area.line, section) << row.construct;
    ASSERT_EQ(area.x.size(), row.loopAreas.size()) << row.construct;
    for (std::size_t l = 0; l < area.x.size(); ++l)
      EXPECT_NEAR(std::fabs(TwiceArea(area.x[l], area.y[l])) / 2, row.loopAreas[l], 1e-9) << row.construct;
    // Not copper, not board shape, not holes.
    BuildIdfObjects(idf, said);
    EXPECT_NEAR(BoardArea(idf), 800, 1e-9) << row.construct;
    EXPECT_TRUE(idf.IdfHoleX.empty()) << row.construct;
  }
  // A 2.0 file has no owner; the loops move with the board to the origin.
  said.clear();
  IdfData idf = Read(v2 + Outline("0 10 10 0\n0 50 10 0\n0 50 30 0\n0 10 30 0\n0 10 10 0\n") +
                     ".PLACE_KEEPOUT\nBOTH 2.5\n0 10 10 0\n0 15 10 0\n0 15 15 0\n0 10 10 0\n.END_PLACE_KEEPOUT\n");
  ExpectTold(said, {}, "2.0 keep-out");
  BuildIdfObjects(idf, said);
  ASSERT_EQ(idf.IdfAreas.size(), 1u);
  EXPECT_EQ(idf.IdfAreas[0].owner, "");
  EXPECT_EQ(idf.IdfAreas[0].head, (std::vector<std::string>{"BOTH", "2.5"}));
  EXPECT_EQ(idf.IdfAreas[0].x[0], (std::vector<double>{0, 5, 5, 0}));
  EXPECT_EQ(idf.IdfAreas[0].y[0], (std::vector<double>{0, 0, 5, 0}));
}

// Library properties are kept with their outline; the operating power, the heat the
// parts placed from it take, is told once per file with each outline's line and value
// (one that is no heat a part may have is named as not taken).
TEST_F(IdfConstructs, LibraryPropertiesAreKeptAndThePowerIsTold) {
  const std::string library =
      ".HEADER\nLIBRARY_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\n.END_HEADER\n"
      ".ELECTRICAL\nSOT23 BC847 MM 1.1\nPROP POWER_OPR 0.25\nPROP CAPACITANCE 100\n"
      "0 -1.5 -0.7 0\n0 1.5 -0.7 0\n0 1.5 0.7 0\n0 -1.5 0.7 0\n0 -1.5 -0.7 0\n.END_ELECTRICAL\n"
      ".ELECTRICAL\nR0603 10K MM 0.5\nPROP RESISTANCE 10000\n0 0 0 0\n0 1.6 0 0\n0 1.6 0.8 0\n0 0 0.8 0\n"
      "0 0 0 0\n.END_ELECTRICAL\n"
      ".ELECTRICAL\nQFN U MM 0.9\n0 0 0 0\n0 4 0 0\n0 4 4 0\n0 0 4 0\n0 0 0 0\nPROP POWER_OPR 1.5\n"
      ".END_ELECTRICAL\n"
      ".ELECTRICAL\nBAD X MM 1\nPROP POWER_OPR 2e7\n0 0 0 0\n0 1 0 0\n0 1 1 0\n0 0 0 0\n.END_ELECTRICAL\n";
  const IdfData idf = Read(kHeader + Outline("0 0 0 0\n0 40 0 0\n0 40 20 0\n0 0 20 0\n0 0 0 0\n"), library);
  struct Kept {
    int library;
    const char *name, *value;
    long long line;
  };
  const Kept kept[] = {{0, "POWER_OPR", "0.25", 6},
                       {0, "CAPACITANCE", "100", 7},
                       {1, "RESISTANCE", "10000", 16},
                       {2, "POWER_OPR", "1.5", 30},
                       {3, "POWER_OPR", "2e7", 34}};
  ASSERT_EQ(idf.IdfLibProperties.size(), std::size(kept));
  for (std::size_t i = 0; i < std::size(kept); ++i) {
    EXPECT_EQ(idf.IdfLibProperties[i].library, kept[i].library) << i;
    EXPECT_EQ(idf.IdfLibProperties[i].name, kept[i].name) << i;
    EXPECT_EQ(idf.IdfLibProperties[i].value, kept[i].value) << i;
    EXPECT_EQ(idf.IdfLibProperties[i].line, kept[i].line) << i;
  }
  // The properties are not outline points.
  EXPECT_EQ(idf.IdfLibPointCount, (std::vector<int>{5, 5, 5, 4}));
  double watts = -1;
  EXPECT_TRUE(idf.OperatingPower(0, watts));
  EXPECT_EQ(watts, 0.25);
  EXPECT_FALSE(idf.OperatingPower(1, watts));
  EXPECT_FALSE(idf.OperatingPower(3, watts));
  ASSERT_EQ(said.size(), 1u) << AllSaid(said);
  EXPECT_EQ(said[0].text.rfind("b.emp: the library gives the operating power (PROP POWER_OPR) of 3 outline(s); each "
                               "part placed from them takes it as its heat",
                               0),
            0u)
      << said[0].text;
  EXPECT_NE(
      said[0].text.find("\nline 6: SOT23 (BC847): 0.25 W\nline 30: QFN (U): 1.5 W\nline 34: BAD (X): 2e7 is not a "
                        "number of watts from -1e+6 to 1e+6, so it is not taken"),
      std::string::npos)
      << said[0].text;
}

// Placements: where the footprint lands (its extent on the board) for both record
// layouts, both sides and every status.
TEST_F(IdfConstructs, PlacementsLandWhereTheRecordSays) {
  const std::string library =
      ".HEADER\nLIBRARY_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\n.END_HEADER\n"
      ".ELECTRICAL\nSOT23 BC847 MM 1.1\n0 -1.5 -0.7 0\n0 1.5 -0.7 0\n0 1.5 0.7 0\n0 -1.5 0.7 0\n0 -1.5 -0.7 0\n"
      ".END_ELECTRICAL\n"
      ".ELECTRICAL\nBAR X MM 1\n0 0 0 0\n0 4 0 0\n0 4 1 0\n0 0 1 0\n0 0 0 0\n.END_ELECTRICAL\n";
  const std::string v2 = ".HEADER\nBOARD_FILE 2.0 \"t\" 2026/01/01.00:00:00 1\nb MM\n.END_HEADER\n";
  struct Row {
    std::string construct, header, record;
    std::vector<double> extent;  // min x, max x, min y, max y; empty: not placed
    std::vector<std::string> told;
  };
  const int line = kHeaderLines + 3;  // the second record of the placement
  const Row rows[] = {
      {"3.0 record, rotated", kHeader, "SOT23 BC847 Q1\n10 5 0 90 TOP PLACED\n", {9.3, 10.7, 3.5, 6.5}, {}},
      {"2.0 record without offset", v2, "SOT23 BC847 Q1\n10 5 90 TOP PLACED\n", {9.3, 10.7, 3.5, 6.5}, {}},
      {"top side", kHeader, "BAR X R1\n10 5 0 0 TOP ECAD\n", {10, 14, 5, 6}, {}},
      {"bottom side is mirrored", kHeader, "BAR X R1\n10 5 0 0 BOTTOM MCAD\n", {6, 10, 5, 6}, {}},
      {"unplaced stays off",
       kHeader,
       "BAR X R1\n10 5 0 0 TOP UNPLACED\n",
       {},
       {"line " + std::to_string(line) + ": R1: 10 5 0 0 TOP UNPLACED"}},
      {"unknown status is placed and told",
       kHeader,
       "BAR X R1\n10 5 0 0 TOP FLOATING\n",
       {10, 14, 5, 6},
       {"line " + std::to_string(line) + ": R1: 10 5 0 0 TOP FLOATING"}},
      {"missing status is placed and told",
       kHeader,
       "BAR X R1\n10 5 0 0 TOP\n",
       {10, 14, 5, 6},
       {"line " + std::to_string(line) + ": R1: 10 5 0 0 TOP"}},
  };
  for (const Row& row : rows) {
    said.clear();
    IdfData idf = Read(row.header + ".PLACEMENT\n" + row.record + ".END_PLACEMENT\n", library);
    ExpectTold(said, row.told, row.construct);
    if (row.extent.empty()) {
      EXPECT_EQ(idf.PlacementCount(), 0) << row.construct;
      continue;
    }
    ASSERT_EQ(idf.PlacementCount(), 1) << row.construct;
    const int k = MatchLibraryOutlines(idf)[0];
    const IdfPointList footprint = WalkLibraryOutline(idf, k);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (std::size_t i = 0; i < footprint.size(); ++i) {
      double x, y;
      PlaceFootprintPoint(idf, 0, footprint.x[i], footprint.y[i], x, y);
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_NEAR(minX, row.extent[0], 1e-9) << row.construct;
    EXPECT_NEAR(maxX, row.extent[1], 1e-9) << row.construct;
    EXPECT_NEAR(minY, row.extent[2], 1e-9) << row.construct;
    EXPECT_NEAR(maxY, row.extent[3], 1e-9) << row.construct;
  }
}

TEST_F(IdfConstructs, LibraryOutlinesGiveTheirAreaAndHeight) {
  struct Row {
    std::string construct, entry;
    double area, height;
  };
  const Row rows[] = {
      {"rectangle", "SOT23 BC847 MM 1.1\n0 -1.5 -0.7 0\n0 1.5 -0.7 0\n0 1.5 0.7 0\n0 -1.5 0.7 0\n0 -1.5 -0.7 0\n", 4.2,
       1.1},
      {"thou entry", "P X THOU 59\n0 0 0 0\n0 100 0 0\n0 100 100 0\n0 0 100 0\n0 0 0 0\n", 2.54 * 2.54, 59 * 0.0254},
      {"circle (360)", "C X MM 1\n0 0 0 0\n0 2.5 0 360\n", kPi * 6.25, 1},
      {"circle (-360)", "C X MM 1\n0 0 0 0\n0 2.5 0 -360\n", kPi * 6.25, 1},
      {"stadium of two arcs", "S X MM 1\n0 0 0 0\n0 4 0 0\n0 4 2 180\n0 0 2 0\n0 0 0 180\n", 8 + kPi, 1},
  };
  for (const Row& row : rows) {
    said.clear();
    IdfData idf = Read(".HEADER\nLIBRARY_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\n.END_HEADER\n.ELECTRICAL\n" + row.entry +
                       ".END_ELECTRICAL\n");
    ASSERT_EQ(idf.LibraryCount(), 1) << row.construct;
    const IdfPointList footprint = WalkLibraryOutline(idf, 0);
    EXPECT_NEAR(std::fabs(TwiceArea(footprint.x, footprint.y)) / 2, row.area, AreaTolerance(row.area)) << row.construct;
    EXPECT_NEAR(idf.IdfLibHeight[0], row.height, 1e-12) << row.construct;
    ExpectTold(said, {}, row.construct);
  }
}

}  // namespace
