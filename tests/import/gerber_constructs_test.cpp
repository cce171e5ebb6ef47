// Every construct of the Gerber format, one row each: the copper its ".gbf" records
// describe (drawn with exact geometry) is compared pixel by pixel with the shape the
// format defines, written here as a point-inside test; or the file is refused or told,
// naming the file and the construct.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "import/gerber_shape.h"
#include "tests/import/artwork_support.h"
#include "tests/import/calculation_copper.h"
#include "tests/import/exact_geometry_raster.h"
#include "tests/import/gerber_construct_rows.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/pi.h"

namespace {

using namespace gerber_oracle;

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  const std::string roundRect =
      "%AMRoundRect*\n0 Rectangle with rounded corners*\n"
      "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*\n"
      "1,1,$1+$1,$2,$3*\n1,1,$1+$1,$4,$5*\n1,1,$1+$1,$6,$7*\n1,1,$1+$1,$8,$9*\n"
      "20,1,$1+$1,$2,$3,$4,$5,0*\n20,1,$1+$1,$4,$5,$6,$7,0*\n"
      "20,1,$1+$1,$6,$7,$8,$9,0*\n20,1,$1+$1,$8,$9,$2,$3,0*%\n";
  const std::vector<P> triangle = {{1, 1}, {4, 1}, {1, 3}};

  // Constructs that worked before.
  add({"circle flash", Flash("C,4", 5, 5), Disc(5, 5, 2)});
  add({"rectangle flash", Flash("R,4X2", 5, 5), Box(5, 5, 4, 2)});
  add({"obround flash, wide", Flash("O,4X2", 5, 5), Obround(5, 5, 4, 2)});
  add({"obround flash, tall", Flash("O,2X4", 5, 5), Obround(5, 5, 2, 4)});
  add({"polygon flash", Flash("P,6X6", 5, 5), Regular(5, 5, 3, 6, 0)});
  add({"round draw", Draw("C,1", {2, 5}, {8, 6}), Stroke({2, 5}, {8, 6}, 1)});
  add({"round arc draw",
       kHead + "%ADD10C,0.5*%\nD10*\nG75*\n" + At(8, 5) + "D02*\nG03*\n" + At(5, 8) + "I-3000000J0D01*\nM02*\n",
       ArcStroke(5, 5, 3, 0, 90, 0.5)});
  add({"region", Region({{2, 2}, {8, 2}, {8, 7}, {2, 7}}), Box(5, 4.5, 6, 5)});
  add({"region with an arc",
       kHead + "G75*\nG36*\n" + At(2, 5) + "D02*\n" + At(8, 5) + "D01*\nG03*\n" + At(2, 5) +
           "I-3000000J0D01*\nG01*\nG37*\nM02*\n",
       Minus(Disc(5, 5, 3), Box(5, 0, 10, 10))});
  add({"clear flash in a dark region",
       kHead + "%ADD10C,4*%\nG36*\n" + At(1, 1) + "D02*\n" + At(9, 1) + "D01*\n" + At(9, 9) + "D01*\n" + At(1, 9) +
           "D01*\n" + At(1, 1) + "D01*\nG37*\n%LPC*%\nD10*\n" + At(5, 5) + "D03*\n%LPD*%\nM02*\n",
       Minus(Box(5, 5, 8, 8), Disc(5, 5, 2))});
  add({"clear flash with a hole in a dark region",
       kHead + "%ADD10C,6X2*%\nG36*\n" + At(1, 1) + "D02*\n" + At(9, 1) + "D01*\n" + At(9, 9) + "D01*\n" + At(1, 9) +
           "D01*\n" + At(1, 1) + "D01*\nG37*\n%LPC*%\nD10*\n" + At(5, 5) + "D03*\n%LPD*%\nM02*\n",
       Or(Minus(Box(5, 5, 8, 8), Disc(5, 5, 3)), Disc(5, 5, 1))});
  add({"clear polygon with a hole in a dark region",
       kHead + "%ADD10P,6X8X0X2*%\nG36*\n" + At(1, 1) + "D02*\n" + At(9, 1) + "D01*\n" + At(9, 9) + "D01*\n" +
           At(1, 9) + "D01*\n" + At(1, 1) + "D01*\nG37*\n%LPC*%\nD10*\n" + At(5, 5) + "D03*\n%LPD*%\nM02*\n",
       Or(Minus(Box(5, 5, 8, 8), Regular(5, 5, 3, 8, 0)), Disc(5, 5, 1))});
  add({"KiCad's RoundRect macro",
       kHead + roundRect + "%ADD10RoundRect,0.5X-2X-1X2X-1X2X1X-2X1X0*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Or(Or(Box(5, 5, 4, 3), Box(5, 5, 5, 2)),
          Or(Or(Disc(3, 4, 0.5), Disc(7, 4, 0.5)), Or(Disc(7, 6, 0.5), Disc(3, 6, 0.5))))});

  // Macro arithmetic.
  add({"macro $3=$1x2", Macro("$3=$1x2*\n1,1,$3,0,0*\n", "2", 5, 5), Disc(5, 5, 2)});
  add({"macro $2=($1+1)/2", Macro("$2=($1+1)/2*\n1,1,$2x2,0,0*\n", "2", 5, 5), Disc(5, 5, 1.5)});
  add({"macro precedence and unary minus", Macro("21,1,$1+$2x2,-$2x-2,0,0,0*\n", "1X1.5", 5, 5), Box(5, 5, 4, 3)});
  add({"macro variables set again and in any order", Macro("$5=$1*\n$4=$5+1*\n$5=$4x2*\n1,1,$5,0,0*\n", "1", 5, 5),
       Disc(5, 5, 2), 0, 0, 10, 10, "$5=$4x2*: in aperture macro M, variable $5 is defined again", nullptr, 7});
  // Exposure.
  add({"macro exposure off: a donut", Macro("1,1,4,0,0*\n1,0,2,0,0*\n", "", 5, 5),
       Minus(Disc(5, 5, 2), Disc(5, 5, 1))});
  add({"macro exposure off across the outline", Macro("21,1,6,2,0,0,0*\n21,0,2,4,0,0,0*\n", "", 5, 5),
       Minus(Box(5, 5, 6, 2), Box(5, 5, 2, 4))});
  add({"macro exposure on after off", Macro("1,1,6,0,0*\n1,0,4,0,0*\n1,1,2,0,0*\n", "", 5, 5),
       Or(Minus(Disc(5, 5, 3), Disc(5, 5, 2)), Disc(5, 5, 1))});
  // Every primitive, rotated about the macro's origin.
  add({"primitive 1 circle, offset and rotated", Macro("1,1,2,2,0,90*\n", "", 5, 5), Disc(5, 7, 1)});
  add({"primitive 20 vector line rotated", Macro("20,1,1,-3,0,3,0,30*\n", "", 5, 5),
       Turned(Box(5, 5, 6, 1), 30, 5, 5)});
  add({"primitive 2 (old vector line)", Macro("2,1,1,0,-3,0,3,0*\n", "", 5, 5), Box(5, 5, 1, 6)});
  add({"primitive 21 centre line off the origin, rotated", Macro("21,1,4,1,2,0,90*\n", "", 5, 5), Box(5, 7, 1, 4)});
  add({"primitive 22 lower-left line", Macro("22,1,4,1,-2,-0.5,0*\n", "", 5, 5), Box(5, 5, 4, 1)});
  {
    std::string outline = "4,1,200";
    std::vector<P> points;
    for (int k = 0; k <= 200; ++k) {
      const double a = k * 2 * kPi / 200;
      char item[64];
      std::snprintf(item, sizeof item, ",%.6f,%.6f", 3 * std::cos(a), 3 * std::sin(a));
      outline += item;
      if (k < 200) points.push_back({5 + 3 * std::cos(a), 5 + 3 * std::sin(a)});
    }
    add({"primitive 4 outline of 200 vertices (a block over 4,000 characters)", Macro(outline + ",0*\n", "", 5, 5),
         Polygon(points)});
  }
  add({"primitive 4 outline rotated", Macro("4,1,3,1,1,4,1,1,3,1,1,45*\n", "", 3, 3),
       Turned(Polygon({{4, 4}, {7, 4}, {4, 6}}), 45, 3, 3)});
  add({"primitive 5 polygon off the origin, rotated", Macro("5,1,5,2,0,4,90*\n", "", 5, 5), Regular(5, 7, 2, 5, 90)});
  add({"primitive 6 moiré", Macro("6,0,0,8,0.5,0.5,3,0.2,9,0*\n", "", 5, 5),
       Or(Or(Minus(Disc(5, 5, 4), Disc(5, 5, 3.5)), Minus(Disc(5, 5, 3), Disc(5, 5, 2.5))),
          Or(Or(Minus(Disc(5, 5, 2), Disc(5, 5, 1.5)), Box(5, 5, 9, 0.2)), Box(5, 5, 0.2, 9)))});
  add({"primitive 7 thermal", Macro("7,0,0,6,4,1,0*\n", "", 5, 5), Thermal(5, 5, 6, 4, 1, 0)});
  add({"primitive 7 thermal rotated, off the origin", Macro("7,1,0,6,3,0.8,45*\n", "", 4, 4),
       Turned(Thermal(5, 4, 6, 3, 0.8, 0), 45, 4, 4)});
  // Standard apertures with holes.
  add({"circle with a hole", Flash("C,6X2", 5, 5), Minus(Disc(5, 5, 3), Disc(5, 5, 1))});
  add({"rectangle with a hole", Flash("R,8X6X3", 5, 5), Minus(Box(5, 5, 8, 6), Disc(5, 5, 1.5))});
  add({"obround with a hole", Flash("O,6X3X1", 5, 5), Minus(Obround(5, 5, 6, 3), Disc(5, 5, 0.5))});
  add({"polygon rotated, with a hole", Flash("P,6X5X30X2", 5, 5), Minus(Regular(5, 5, 3, 5, 30), Disc(5, 5, 1))});
  // Draws with any aperture.
  add({"rectangle 2x1 drawn 20 mm", Draw("R,2X1", {5, 5}, {25, 5}), Box(15, 5, 22, 1), 0, 0, 30, 10});
  add({"rectangle 2x2 drawn at 45 degrees", Draw("R,2X2", {2, 2.0013}, {8, 8.0013}),
       Carried(BoxPlanes(2, 2), {2, 2.0013}, {8, 8.0013})});
  add({"obround drawn", Draw("O,3X1", {2, 3}, {7, 8}), CarriedObround(3, 1, {2, 3}, {7, 8}), 0, 0, 10, 10,
       "X7000000Y8000000D01*: draws with aperture D10, which is no circle", nullptr, 7});
  add({"polygon drawn", Draw("P,2X6", {2, 5}, {8, 7}), Carried(RegularPlanes(1, 6, 0), {2, 5}, {8, 7}), 0, 0, 10, 10,
       "X8000000Y7000000D01*: draws with aperture D10, which is no circle", nullptr, 7});
  add({"rectangle drawn along an arc",
       kHead + "%ADD10R,0.5X0.5*%\nD10*\nG75*\n" + At(8, 5) + "D02*\nG03*\n" + At(5, 8) + "I-3000000J0D01*\nM02*\n",
       nullptr, 0, 0, 10, 10, "X5000000Y8000000I-3000000J0D01*: draws with aperture D10, which is no circle", nullptr,
       9});  // compared with its area below
  // Image commands.
  add({"%SF% scale 2",
       kHead + "%SFA2B2*%\n%ADD10C,1*%\n%ADD11C,0.5*%\nD10*\n" + At(1, 1) + "D03*\nD11*\n" + At(1, 3) + "D02*\n" +
           At(3, 3) + "D01*\nM02*\n",
       Or(Disc(2, 2, 0.5), Stroke({2, 6}, {6, 6}, 0.5))});
  const Inside triangleArc = Or(Polygon(triangle), ArcStroke(0, 0, 3, 0, 90, 0.5));
  const std::string triangleArcText = "%ADD10C,0.5*%\nG36*\n" + At(1, 1) + "D02*\n" + At(4, 1) + "D01*\n" + At(1, 3) +
                                      "D01*\n" + At(1, 1) + "D01*\nG37*\nD10*\nG75*\n" + At(3, 0) + "D02*\nG03*\n" +
                                      At(0, 3) + "I-3000000J0D01*\nG01*\nM02*\n";
  add({"%MI% mirror of A", kHead + "%MIA1B0*%\n" + triangleArcText,
       Mapped(triangleArc,
              [](double x, double y) {
                return P{-x, y};
              }),
       -5, -5, 5, 5});
  add({"%MI% mirror of A and B", kHead + "%MIA1B1*%\n" + triangleArcText,
       Mapped(triangleArc,
              [](double x, double y) {
                return P{-x, -y};
              }),
       -5, -5, 5, 5});
  add({"%OF% offset", kHead + "%OFA1B2*%\n%ADD10R,2X1*%\nD10*\n" + At(3, 3) + "D03*\nM02*\n", Box(4, 5, 2, 1)});
  add({"%IR% rotation by 90", kHead + "%IR90*%\n%ADD11R,2X0.5*%\nD11*\n" + At(3, 4) + "D03*\n" + triangleArcText,
       Mapped(Or(triangleArc, Box(3, 4, 2, 0.5)),
              [](double x, double y) {
                return P{y, -x};
              }),
       -5, -5, 5, 5});
  add({"%AS% axes swapped", kHead + "%ASAYBX*%\n%ADD11R,2X0.5*%\nD11*\n" + At(3, 4) + "D03*\n" + triangleArcText,
       Mapped(Or(triangleArc, Box(3, 4, 2, 0.5)),
              [](double x, double y) {
                return P{y, x};
              }),
       -5, -5, 5, 5});
  add({"image commands that change nothing",
       kHead + "%SFA1.0B1.0*%\n%MIA0B0*%\n%OFA0B0*%\n%IR0*%\n%ASAXBY*%\n%IPPOS*%\n%ADD10C,4*%\nD10*\n" + At(5, 5) +
           "D03*\nM02*\n",
       Disc(5, 5, 2)});
  add({"%SF% scaling X and Y differently", kHead + "%SFA1B2*%\n%ADD10C,4*%\nD10*\n" + At(5, 2.5) + "D03*\nM02*\n",
       Disc(5, 5, 2)});
  add({"%IR% by 45 degrees", kHead + "%IR45*%\n%ADD10C,4*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n", Nothing(), 0, 0, 10,
       10, nullptr, "%IR45*%"});
  // Comments and blocks.
  add({"G04 comment holding %",
       kHead + "G04 100% copper, 50%% of it, %LPC% here*\n%ADD10C,4*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Disc(5, 5, 2)});
  add({"comment of 5,000 characters",
       kHead + "G04 " + std::string(5000, 'c') + "*\n%ADD10C,4*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n", Disc(5, 5, 2)});
  add({"attribute of 5,000 characters",
       kHead + "%TF.Part," + std::string(5000, 'a') + "*%\n%ADD10C,4*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Disc(5, 5, 2)});
  // Regions.
  add({"self-crossing (bow-tie) region", Region({{2, 2.0013}, {8, 8.0013}, {8, 2.0013}, {2, 8.0013}}),
       Or(Polygon({{2, 2.0013}, {5, 5.0013}, {2, 8.0013}}), Polygon({{8, 2.0013}, {5, 5.0013}, {8, 8.0013}})), 0, 0, 10,
       10, "crosses the edge at line 6 of the same contour at (5.0000 mm, 5.0013 mm)", nullptr, 8});
  // Faults of a file told.
  add({"unknown macro primitive", Macro("1,1,4,0,0*\n9,1,2,3*\n", "", 5, 5), Disc(5, 5, 2), 0, 0, 10, 10,
       "9,1,2,3*: aperture macro M holds a primitive the format does not define", nullptr, 6});
  add({"draw with a macro aperture",
       kHead + "%AMM*\n1,1,4,0,0*%\n%ADD10M*%\nD10*\n" + At(2, 5) + "D02*\n" + At(8, 5) + "D01*\nM02*\n", Nothing(), 0,
       0, 10, 10, "macro aperture D10"});
  {
    // A star of 1,001 points, each edge crossing most others: given up quickly, and told.
    std::string star = "4,1,1001";
    for (int i = 0; i <= 1001; ++i) {
      const double a = 2 * kPi * ((i * 500) % 1001) / 1001;
      char item[64];
      std::snprintf(item, sizeof item, ",%.6f,%.6f", 3 * std::cos(a), 3 * std::sin(a));
      star += item;
    }
    add({"macro of too many crossing edges", Macro(star + ",0*\n1,0,1,0,0*\n", "", 5, 5), Nothing(), 0, 0, 10, 10,
         "aperture D10 is made of more crossing edges"});
  }
  // Files that are no Gerber files.
  add({"a sentence", "This is not a Gerber file.\n", Nothing(), 0, 0, 10, 10, nullptr, "is not a Gerber file"});
  add({"a password file", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n",
       Nothing(), 0, 0, 10, 10, nullptr, "is not a Gerber file"});
  add({"a project file", "[MAIN]\r\nTitle=Board*\r\nDialog_LayerDX=100\r\n[LAYER]\r\nName=L1\r\n", Nothing(), 0, 0, 10,
       10, nullptr, "is not a Gerber file"});
  add({"an empty file", "", Nothing(), 0, 0, 10, 10, nullptr, "is not a Gerber file"});
  return rows;
}

class GerberConstructs : public ::testing::Test {
 protected:
  RecordingHost host_;
  BuiltInTexts texts_;
  TempDir dir_;
};

TEST_F(GerberConstructs, CopperAsTheFormatDefinesItOrTold) {
  const double pixel = 0.01;  // millimetres
  int n = 0;
  std::vector<Row> rows = Rows(), more = FormatRows();
  rows.insert(rows.end(), more.begin(), more.end());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.construct);
    const std::string name = "construct" + std::to_string(++n) + ".gbr";
    const std::string source = dir_.Write(name, row.text).string();
    const std::string out = (dir_ / (name + ".gbf")).string();
    Messages said;
    const bool converted = ConvertGerberToGbf(source, out, said);
    const std::string where = row.line > 0 ? name + ":" + std::to_string(row.line) + ":" : name;
    const auto namesFile = [&](const char* words, MessageKind kind) {
      for (const Message& m : said)
        if (m.kind == kind && m.text.find(words) != std::string::npos && m.text.find(where) != std::string::npos)
          return true;
      return false;
    };
    if (row.refused) {
      EXPECT_FALSE(converted);
      EXPECT_TRUE(namesFile(row.refused, MessageKind::Error)) << (said.empty() ? "" : said[0].text);
      continue;
    }
    ASSERT_TRUE(converted) << (said.empty() ? "" : said[0].text);
    if (row.told) {
      EXPECT_TRUE(namesFile(row.told, MessageKind::Warning)) << (said.empty() ? "" : said[0].text);
    } else {
      EXPECT_TRUE(said.empty()) << said[0].text;
    }
    std::vector<GbfRecord> records;
    ASSERT_TRUE(ReadGbfRecords(out, records));
    ExactGeometryRaster raster(row.x0 / 1000, row.y0 / 1000, row.x1 / 1000, row.y1 / 1000, pixel / 1000);
    DrawRecords(records, raster);
    long expected = 0, measured = 0, wrong = 0;
    if (!row.copper) {
      // A square of side 0.5 mm carried (not turned) along a quarter circle of radius
      // 3 mm: the square, and what its width across the path sweeps, 0.5 (|cos| + |sin|)
      // of the direction, over the 3 pi / 2 mm of path: 0.25 + 3.
      for (int r = 0; r < raster.Height(); ++r)
        for (int c = 0; c < raster.Width(); ++c) measured += raster.Covered(c, r);
      const double area = measured * pixel * pixel;
      const double sides = 0.25 + 3;
      EXPECT_NEAR(area, sides, 0.01 * sides);
      std::printf("%-62s %9.4f mm2 %9.4f mm2 %+7.3f %%\n", row.construct.c_str(), sides, area,
                  100 * (area / sides - 1));
      continue;
    }
    double edge = 0;
    std::vector<char> centres;
    const std::vector<double> share =
        ShareImage(row.copper, row.x0, row.y0, raster.Width(), raster.Height(), pixel, edge, &centres);
    double area = 0;
    for (int r = 0; r < raster.Height(); ++r)
      for (int c = 0; c < raster.Width(); ++c) {
        const std::size_t at = static_cast<std::size_t>(r) * raster.Width() + c;
        const bool want = centres[at] != 0, got = raster.Covered(c, r);
        area += share[at] * pixel * pixel;
        expected += want;
        measured += got;
        wrong += want != got;
      }
    const double got = measured * pixel * pixel;
    // Within 1 % of the copper, counting every pixel that differs, wherever it is.
    EXPECT_LE(wrong, std::max(2L, expected / 100)) << "copper " << area << " mm2, drawn " << got << " mm2";
    // The copper the calculation takes: the file as a board's artwork (the window its
    // board), the wiring rates of cells of 0.25 mm summed, within the format's tolerance
    // for curves (0.2 % or 0.001 mm²). Cell by cell within that, and what the pixels of
    // the coverage bitmap on the cells' borders share out by their part in each cell
    // rather than by where their copper lies: half a pixel along the copper's edges.
    CalculationBoard board(source, row.x1 - row.x0, row.y1 - row.y0, 0.25, dir_, 0, -row.x0, -row.y0);
    const double calculated = board.Copper(), cells = board.CellDifference(share, raster.Width(), pixel);
    const double tolerance = std::max(0.002 * area, 0.001);
    std::printf("%-62s %9.4f mm2 %9.4f mm2 (%ld pixels differ); calculation %9.4f mm2 %+7.3f %%, cells %.4f of %.4f\n",
                row.construct.c_str(), area, got, wrong, calculated, area > 0 ? 100 * (calculated / area - 1) : 0.0,
                cells, tolerance + 0.5 * board.BitmapPixel() * edge);
    EXPECT_NEAR(calculated, area, tolerance);
    EXPECT_LE(cells, tolerance + 0.5 * board.BitmapPixel() * edge);
  }
}

// The copper the program itself takes from each construct: its coverage bitmap (a
// pixel of 0.01 mm on a 10 mm board) against the shape's area. Round copper keeps the
// circle's area; a round cut-out in an area is drawn as an inscribed polygon and cuts
// out up to 1.6 % of its area too little, which a large cut-out from small copper shows
// as about 1.2 % of the copper, so the bound is 1.5 %.
TEST_F(GerberConstructs, CoverageOfTheBoardFollowsTheConstruct) {
  int n = 0;
  for (const Row& row : Rows()) {
    ++n;
    if (row.refused || !row.copper || row.x0 != 0 || row.y0 != 0) continue;
    SCOPED_TRACE(row.construct);
    const std::string source = dir_.Write("cover" + std::to_string(n) + ".gbr", row.text).string();
    const double dx = row.x1, dy = row.y1;
    auto doc = ArtworkBoardDoc(dx, dy, (dir_ / "").string());
    Messages said;
    CObjGerber& art = LayerArt(*doc);
    art.LoadGerber(*doc, source, said);
    ASSERT_EQ(art.CoverageWidth, 1000);
    const double pixel = dx / art.CoverageWidth;
    long expected = 0, covered = 0;
    for (int r = 0; r < art.CoverageHeight; ++r)
      for (int c = 0; c < art.CoverageWidth; ++c) {
        covered += Red(art, c, r) > 127;
        expected += row.copper((c + 0.5) * pixel, (r + 0.5) * dy / art.CoverageHeight);
      }
    const double want = expected * pixel * dy / art.CoverageHeight, got = covered * pixel * dy / art.CoverageHeight;
    std::printf("%-62s %9.4f mm2 %9.4f mm2 %+7.3f %%\n", row.construct.c_str(), want, got,
                want > 0 ? 100 * (got / want - 1) : 0.0);
    EXPECT_NEAR(got, want, 0.015 * want + 2 * pixel * pixel);
  }
}

// Shapes laid one over the other come out as outlines with their holes inside, with no
// point more than the shapes had (slab sides add none) and the area the layers leave.
TEST(ShapeCombination, OutlinesHolesAndAreas) {
  const auto area = [](const std::vector<ShapePiece>& pieces) {
    double sum = 0;
    for (const ShapePiece& p : pieces) {
      EXPECT_GT(LoopDoubleArea(p.outline), 0);
      sum += LoopDoubleArea(p.outline);
      for (const ShapeLoop& h : p.holes) {
        EXPECT_LT(LoopDoubleArea(h), 0);
        sum += LoopDoubleArea(h);
      }
    }
    return sum / 2;
  };
  const auto square = [](double x0, double y0, double side) {
    return ShapeLoop{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  };
  ShapeLayer disc{{CircleLoop(0, 0, 2)}}, hole{{CircleLoop(0, 0, 1)}, ShapeLayer::kClear};
  const auto donut = CombineLayers({disc, hole});
  ASSERT_EQ(donut.size(), 1u);
  ASSERT_EQ(donut[0].holes.size(), 1u);
  EXPECT_EQ(donut[0].outline.size(), 128u);
  EXPECT_EQ(donut[0].holes[0].size(), 128u);
  EXPECT_NEAR(area(donut), (LoopDoubleArea(CircleLoop(0, 0, 2)) - LoopDoubleArea(CircleLoop(0, 0, 1))) / 2, 1e-12);
  // Toggled squares leave what only one of them covers.
  ShapeLayer a{{square(0, 0, 2)}}, b{{square(1, 1, 2)}, ShapeLayer::kToggle};
  const auto toggled = CombineLayers({a, b});
  EXPECT_EQ(toggled.size(), 2u);
  EXPECT_NEAR(area(toggled), 6, 1e-12);
  // A clear square over the middle of a dark strip cuts it in two.
  ShapeLayer strip{{{{0, 0}, {6, 0}, {6, 2}, {0, 2}}}}, cut{{{{2, -1}, {4, -1}, {4, 3}, {2, 3}}}, ShapeLayer::kClear};
  const auto cutStrip = CombineLayers({strip, cut});
  EXPECT_EQ(cutStrip.size(), 2u);
  EXPECT_NEAR(area(cutStrip), 8, 1e-12);
  // A figure of eight by the non-zero rule: both loops; nothing at all is nothing.
  ShapeLayer eight{{{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}};
  eight.nonzero = true;
  ShapePoint at;
  EXPECT_TRUE(LoopsCrossThemselves(eight.loops, &at));
  EXPECT_FALSE(LoopsCrossThemselves({square(0, 0, 1)}));
  const auto both = CombineLayers({eight});
  EXPECT_EQ(both.size(), 2u);
  EXPECT_NEAR(area(both), 8, 1e-12);
  EXPECT_TRUE(CombineLayers({}).empty());
}

// A file whose bytes the system cannot read (reading /proc/self/mem from its start
// fails with an input/output error) is said to be unread, with that reason, by the
// reader of the kind expected, and is not judged by the bytes it did not get; a file
// read whole that is no Gerber file is said to be none.
TEST_F(GerberConstructs, UnreadableSourcesAreNamedWithTheReason) {
  const BuiltInTexts texts;
  const std::string link = (dir_ / "mem.gbr").string();
  std::filesystem::create_symlink("/proc/self/mem", link);
  const std::string out = (dir_ / "out.gbf").string();
  const struct {
    std::string source;
    bool drill;
    const char* said;
  } cases[] = {
      {link, false, "was not read: an input/output error"},
      {link, true, "was not read: an input/output error"},
      {"/etc/passwd", false, "is not a Gerber file"},
  };
  for (const auto& c : cases) {
    Messages said;
    EXPECT_FALSE(c.drill ? ConvertDrillToGbf(c.source, out, 0, said) : ConvertGerberToGbf(c.source, out, said));
    ASSERT_EQ(said.size(), 1u) << ConsoleText(said);
    EXPECT_EQ(said[0].kind, MessageKind::Error);
    EXPECT_NE(said[0].text.find(c.source), std::string::npos) << said[0].text;
    EXPECT_NE(said[0].text.find(c.said), std::string::npos) << said[0].text;
  }
}

}  // namespace
