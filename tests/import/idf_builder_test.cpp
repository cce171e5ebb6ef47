// Preparing read IDF data: flattened outlines, the shift to the origin, loop
// orientation and cut-outs, placements without a library outline, and the real
// boards' outlines against their files.
#include <gtest/gtest.h>

#include <cmath>

#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "model/polygon_set.h"
#include "tests/import/idf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/pi.h"

namespace {

class IdfBuilder : public ::testing::Test {
 protected:
  IdfData Built(const std::string& outline, const std::string& more = "", bool* ok = nullptr) {
    IdfData idf;
    ParseIdfText(idf, ".BOARD_OUTLINE\n1.6\n" + outline + ".END_BOARD_OUTLINE\n" + more, "b.emn", said);
    const bool built = BuildIdfObjects(idf, said);
    if (ok) *ok = built;
    return idf;
  }

  RecordingHost host;
  Messages said;  // what the reader and the builder said
};

TEST_F(IdfBuilder, OutlineLoopsBecomePlainPolygons) {
  // A closed rectangle: the repeated first point is dropped.
  IdfData rect = Built("0 0 0 0\n0 10 0 0\n0 10 5 0\n0 0 5 0\n0 0 0 0\n");
  ASSERT_EQ(rect.IdfOutlineX.size(), 1u);
  EXPECT_EQ(rect.IdfOutlineX[0], (std::vector<double>{0, 10, 10, 0}));
  EXPECT_EQ(rect.IdfOutlineAngle[0], (std::vector<double>(4, 0.0)));
  EXPECT_EQ(rect.IdfBoardLoop.TriangleCount(), 2);

  // A circle: centre, then a point on it with 360: points on it from (cx + R, cy),
  // close enough that no chord strays from it by more than 1 um.
  IdfData circle = Built("0 50 50 0\n0 60 50 360\n");
  const std::size_t n = circle.IdfOutlineX[0].size();
  ASSERT_EQ(n, static_cast<std::size_t>(IdfCurveChords(10, 2 * kPi)));
  EXPECT_LE(10 * (1 - std::cos(kPi / n)), 0.001);
  // The shift puts the circle's lowest points on the axes: its centre, (50, 50) in the
  // file, lies within a chord's stray of (10, 10) after it.
  const double cx = 50 + circle.IDFAllOfsX, cy = 50 + circle.IDFAllOfsY;
  EXPECT_NEAR(cx, 10, 0.001);
  EXPECT_NEAR(cy, 10, 0.001);
  EXPECT_NEAR(circle.IdfOutlineX[0][0], cx + 10, 1e-9);
  EXPECT_NEAR(circle.IdfOutlineY[0][0], cy, 1e-9);
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_NEAR(std::hypot(circle.IdfOutlineX[0][i] - cx, circle.IdfOutlineY[0][i] - cy), 10, 1e-9);

  // A quarter arc of +90 degrees from (1, 0) to (0, 1): equal steps on the unit
  // circle, none of whose chords strays by more than 0.1 % of the radius.
  IdfPointList arc;
  AppendIdfArc(1, 0, 0, 1, 90, arc);
  const int steps = IdfCurveChords(1, kPi / 2);
  ASSERT_EQ(arc.size(), static_cast<std::size_t>(steps));
  EXPECT_LE(1 - std::cos(kPi / 4 / steps), 0.001);
  EXPECT_NEAR(arc.x[0], std::cos(kPi / 2 / steps), 1e-12);
  EXPECT_NEAR(arc.y[0], std::sin(kPi / 2 / steps), 1e-12);
  EXPECT_EQ(arc.x[steps - 1], 0);
  EXPECT_EQ(arc.y[steps - 1], 1);
  // Clockwise the other way round; arcs that cannot be drawn give their end point.
  IdfPointList cw;
  AppendIdfArc(1, 0, 0, 1, -90, cw);
  EXPECT_NEAR(std::hypot(cw.x[0] - 1, cw.y[0] - 1), 1, 1e-12);  // centre (1, 1)
  for (double angle : {0.0, 360.0, -400.0, std::nan("")}) {
    IdfPointList one;
    AppendIdfArc(1, 0, 0, 1, angle, one);
    EXPECT_EQ(one.size(), 1u) << angle;
  }
  IdfPointList same;
  AppendIdfArc(1, 0, 1, 0, 90, same);
  EXPECT_EQ(same.size(), 1u);
  EXPECT_TRUE(said.empty());
}

TEST_F(IdfBuilder, BoardDataMovesToTheOriginButLibraryOutlinesDoNot) {
  IdfData idf = Built("0 -10 5 0\n0 20 5 0\n0 20 25 0\n0 -10 25 0\n0 -10 5 0\n",
                      ".PLACEMENT\nP P R1\n1 6 0 0 TOP PLACED\n.END_PLACEMENT\n"
                      ".DRILLED_HOLES\n0.3 -9 6\n.END_DRILLED_HOLES\n"
                      ".ELECTRICAL\nP PN MM 1\n0 -1 -1 0\n0 1 -1 0\n0 1 1 0\n0 -1 -1 0\n.END_ELECTRICAL\n");
  EXPECT_EQ(idf.IDFAllOfsX, 10);
  EXPECT_EQ(idf.IDFAllOfsY, -5);
  EXPECT_EQ(idf.IDFsizeSX, 0);
  EXPECT_EQ(idf.IDFsizeSY, 0);
  EXPECT_EQ(idf.IDFsizeEX, 30);
  EXPECT_EQ(idf.IDFsizeEY, 20);
  EXPECT_EQ(idf.IdfPlaceX[0], 11);
  EXPECT_EQ(idf.IdfPlaceY[0], 1);
  EXPECT_EQ(idf.IdfHoleX[0], 1);
  EXPECT_EQ(idf.IdfHoleY[0], 1);
  EXPECT_EQ(idf.IdfLibX[0], -1);
  ASSERT_EQ(idf.IdfLibLoops.size(), 1u);
  EXPECT_EQ(idf.IdfLibLoops[0].TriangleCount(), 1);
  EXPECT_TRUE(said.empty());
}

TEST_F(IdfBuilder, OutlineCounterClockwiseCutOutsClockwiseInside) {
  const BuiltInTexts builtInTexts;
  // The outline drawn clockwise, one cut-out counter-clockwise inside, one outside
  // (left out, and told with its line).
  IdfData idf = Built(
      "0 0 0 0\n0 0 10 0\n0 10 10 0\n0 10 0 0\n0 0 0 0\n"
      "1 2 2 0\n1 4 2 0\n1 4 4 0\n1 2 4 0\n1 2 2 0\n"
      "2 20 20 0\n2 22 20 0\n2 22 22 0\n2 20 22 0\n2 20 20 0\n");
  ASSERT_EQ(idf.IdfOutlineX.size(), 2u);
  EXPECT_EQ(PolygonOrientation(idf.IdfOutlineX[0], idf.IdfOutlineY[0]), kOrientationOutline);
  EXPECT_EQ(PolygonOrientation(idf.IdfOutlineX[1], idf.IdfOutlineY[1]), kOrientationHole);
  EXPECT_EQ(idf.IdfOutlineAngle.size(), 2u);
  EXPECT_NEAR(idf.IdfBoardLoop.TotalArea(), 100 - 4, 1e-9);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].text.find("\nline 13: cut-out loop 2"), std::string::npos) << said[0].text;
}

TEST_F(IdfBuilder, FaultsOfTheDataGiveOneMessageEach) {
  const BuiltInTexts builtInTexts;
  {
    said.clear();
    // An outline that does not end where it starts is closed with a straight edge.
    IdfData open = Built("0 0 0 0\n0 10 0 0\n0 10 10 0\n");
    EXPECT_EQ(open.IdfOutlineX[0].size(), 3u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find("does not end where it starts"), std::string::npos);
  }
  {
    said.clear();
    bool ok = true;
    IdfData none = Built("", ".PLACEMENT\nP P R1\n1 6 0 0 TOP PLACED\n.END_PLACEMENT\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none.IDFAllOfsX, 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find("No board outline"), std::string::npos);
  }
  {
    said.clear();
    bool ok = true;
    Built("0 0 0 0\n0 10 10 0\n0 10 0 0\n0 0 5 0\n0 0 0 0\n", "", &ok);
    EXPECT_FALSE(ok);
    // the refusal says what was refused and why
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text.rfind("Self cross error 2: ", 0), 0u) << said[0].text;
    EXPECT_NE(said[0].text.find("the board outline (4 points) crosses or touches itself, so it was refused and no "
                                "board was built from the file."),
              std::string::npos)
        << said[0].text;
  }
  {
    said.clear();
    bool ok = true;
    Built("0 0 0 0\n0 10 10 0\n0 10 0 0\n0 0 10 0\n0 0 0 0\n", "", &ok);  // crossing, no area
    EXPECT_FALSE(ok);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find("encloses no area"), std::string::npos);
  }
}

TEST_F(IdfBuilder, PlacementsWithoutALibraryOutlineAreDropped) {
  const BuiltInTexts builtInTexts;
  const std::string outline = "0 0 0 0\n0 10 0 0\n0 10 10 0\n0 0 10 0\n0 0 0 0\n";
  std::string placements = ".PLACEMENT\n";
  for (int i = 0; i < 30; ++i)
    placements += "MISSING PN" + std::to_string(i) + " R" + std::to_string(i) + "\n1 1 0 0 TOP PLACED\n";
  placements +=
      "HAVE PN H1\n2 2 0 0 TOP PLACED\n.END_PLACEMENT\n"
      ".ELECTRICAL\nHAVE PN MM 1\n0 0 0 0\n0 1 0 0\n0 1 1 0\n0 0 0 0\n.END_ELECTRICAL\n";
  {
    said.clear();
    IdfData idf;
    idf.IdfBoardPath = "b.emn";
    idf.IdfLibraryPath = "board.emp";
    ParseIdfText(idf, ".BOARD_OUTLINE\n1.6\n" + outline + ".END_BOARD_OUTLINE\n" + placements, "b.emn", said);
    EXPECT_TRUE(BuildIdfObjects(idf, said));
    ASSERT_EQ(idf.PlacementCount(), 1);
    EXPECT_EQ(idf.IdfPlaceRefDes[0], "H1");
    EXPECT_EQ(idf.IdfPlaceSide.size(), 1u);
    EXPECT_EQ(idf.IdfPlaceLine, std::vector<long long>{70});
    // One message for all of them, naming the first ten with their lines and counting the rest.
    std::string told;
    for (int i = 0; i < 10; ++i)
      told += "line " + std::to_string(10 + 2 * i) + ": R" + std::to_string(i) + ": package MISSING, part number PN" +
              std::to_string(i) + "\n";
    EXPECT_EQ(said.Texts(),
              std::vector<std::string>{told + "... and 20 more.\n30 placements of b.emn have no library outline of "
                                              "their package and part number in board.emp; they were left out."});
  }
  {
    // Without a library file the board's parts are dropped without a word.
    said.clear();
    IdfData idf;
    ParseIdfText(idf, ".BOARD_OUTLINE\n1.6\n" + outline + ".END_BOARD_OUTLINE\n" + placements, "b.emn", said);
    EXPECT_TRUE(BuildIdfObjects(idf, said));
    EXPECT_EQ(idf.PlacementCount(), 1);
    EXPECT_TRUE(said.empty());
  }
}

// Library outlines that cross themselves are named in one message, the first ten and
// a count of the rest.
TEST_F(IdfBuilder, CrossingLibraryOutlinesAreNamedOnce) {
  const BuiltInTexts builtInTexts;
  std::string library;
  for (int i = 0; i < 12; ++i)
    library += ".ELECTRICAL\nBOW" + std::to_string(i) +
               " PN MM 1\n0 0 0 0\n0 4 4 0\n0 4 0 0\n0 0 4 0\n0 0 0 0\n.END_ELECTRICAL\n";
  IdfData idf;
  idf.IdfLibraryPath = "board.emp";
  ParseIdfText(idf,
               ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 10 0 0\n0 10 10 0\n0 0 10 0\n0 0 0 0\n.END_BOARD_OUTLINE\n" + library,
               "b.emn", said);
  EXPECT_TRUE(BuildIdfObjects(idf, said));
  std::string told = "Self cross error 1";
  for (int i = 0; i < 10; ++i) told += "\nBOW" + std::to_string(i);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{told + "\n... and 2 more."});
}

TEST_F(IdfBuilder, LibraryFootprintsWalkArcsAndCircles) {
  IdfData idf;
  ParseIdfText(idf,
               ".ELECTRICAL\nROUND PN MM 1\n0 0 0 0\n0 2 0 360\n.END_ELECTRICAL\n"
               ".ELECTRICAL\nSTADIUM PN MM 1\n0 0 0 0\n0 4 0 0\n0 4 2 180\n0 0 2 0\n0 0 0 180\n.END_ELECTRICAL\n",
               "l.emp", said);
  const IdfPointList round = WalkLibraryOutline(idf, 0);
  // the centre is not part of the outline
  ASSERT_EQ(round.size(), static_cast<std::size_t>(IdfCurveChords(2, 2 * kPi)));
  for (std::size_t i = 0; i < round.size(); ++i) EXPECT_NEAR(std::hypot(round.x[i], round.y[i]), 2, 1e-12);
  const IdfPointList stadium = WalkLibraryOutline(idf, 1);
  // (4, 0), the points of the right half circle, (0, 2), those of the left; the
  // closing (0, 0) is the arc's last point.
  EXPECT_EQ(stadium.size(), 2 + 2 * static_cast<std::size_t>(IdfCurveChords(1, kPi)));
  double maxX = -1;
  for (double x : stadium.x) maxX = std::max(maxX, x);
  EXPECT_NEAR(maxX, 5, 1e-12);
  EXPECT_TRUE(said.empty());
}

// The real boards' outlines and cut-outs after the shift, against the points of
// their files.
TEST_F(IdfBuilder, RealBoardOutlinesKeepEveryFilePoint) {
  for (const RealBoard& board : RealBoards()) {
    IdfData raw;
    ASSERT_TRUE(ReadIdf(raw, board.Emn(), false, said));
    IdfData idf;
    idf.IdfLibraryPath = board.Emp();
    ReadIdf(idf, board.Emn(), false, said);
    ReadIdf(idf, board.Emp(), true, said);
    ASSERT_TRUE(BuildIdfObjects(idf, said)) << board.name;
    EXPECT_EQ(idf.PlacementCount(), board.placements);
    ASSERT_EQ(idf.IdfOutlineX.size(), board.outlineLoops) << board.name;
    // The board's area is the outline less its cut-outs.
    double area = PolygonDoubleArea(idf.IdfOutlineX[0], idf.IdfOutlineY[0]) / 2;
    for (std::size_t l = 1; l < idf.IdfOutlineX.size(); ++l)
      area += PolygonDoubleArea(idf.IdfOutlineX[l], idf.IdfOutlineY[l]) / 2;
    EXPECT_NEAR(idf.IdfBoardLoop.TotalArea(), area, 1e-6 * area) << board.name;
    // Every end point of a straight edge or arc in the file lies on the loop.
    for (std::size_t l = 0; l < raw.IdfOutlineX.size(); ++l) {
      for (std::size_t i = 0; i < raw.IdfOutlineX[l].size(); ++i) {
        const double x = raw.IdfOutlineX[l][i] + idf.IDFAllOfsX, y = raw.IdfOutlineY[l][i] + idf.IDFAllOfsY;
        bool found = false;
        for (std::size_t j = 0; j < idf.IdfOutlineX[l].size() && !found; ++j) {
          found = std::hypot(idf.IdfOutlineX[l][j] - x, idf.IdfOutlineY[l][j] - y) < 0.001;
        }
        EXPECT_TRUE(found) << board.name << " loop " << l << " point " << i;
      }
    }
    EXPECT_EQ(idf.IDFsizeSX, 0);
    EXPECT_EQ(idf.IDFsizeSY, 0);
  }
  EXPECT_TRUE(said.empty());
}

}  // namespace
