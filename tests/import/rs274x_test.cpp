// The RS-274X reader: blocks, parameters, apertures, macros, regions, arcs and clear
// shapes, checked on the drawing it makes and on the ".gbf" records written from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "import/gerber_import.h"
#include "import/gerber_shape.h"
#include "import/rs274x.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/pi.h"

namespace {

// Reads a Gerber text into an import object.
class GerberFixture : public ::testing::Test {
 protected:
  const Gm2DDrawing& Read(const std::string& text) {
    const auto path = dir_.Write("t" + std::to_string(files_++) + ".gbr", text);
    import_ = std::make_unique<CGerberImport>();
    EXPECT_TRUE(import_->ReadRS274X(path.string(), 0.000001));
    said_.Append(import_->messages);
    return *import_->WiringDrawing();
  }
  // The body records of the ".gbf" file the text converts to.
  std::vector<std::string> Convert(const std::string& text) {
    const auto source = dir_.Write("c.gbr", text);
    const std::string out = (dir_ / "c.gbf").string();
    EXPECT_TRUE(ConvertGerberToGbf(source.string(), out, said_));
    const auto lines = DumpLines(out);
    return std::vector<std::string>(lines.begin() + 9, lines.end() - 1);
  }
  template <typename T>
  std::vector<const T*> All(const Gm2DDrawing& d, int type) {
    std::vector<const T*> out;
    for (int i = 1; i <= d.GetEntityCount(); ++i)
      if (d.EntityAt(i) && d.EntityAt(i)->IsType(type)) out.push_back(static_cast<const T*>(d.EntityAt(i)));
    return out;
  }

  RecordingHost host_;
  Messages said_;  // what the readers said
  TempDir dir_;
  int files_ = 0;
  std::unique_ptr<CGerberImport> import_;
};

const char kMetric33[] = "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nG01*\n";

TEST(GerberCommand, FieldsAndModalValues) {
  GerberModalState modal;
  GerberCommand c;
  EXPECT_TRUE(ParseCommand("G01X100Y-200D02", modal, c));
  EXPECT_EQ(c.G, 1);
  EXPECT_EQ(c.X, 100);
  EXPECT_EQ(c.Y, -200);
  EXPECT_EQ(c.D, 2);
  EXPECT_TRUE(ParseCommand("Y300", modal, c));  // modal G, X and D
  EXPECT_EQ(c.G, 1);
  EXPECT_EQ(c.X, 100);
  EXPECT_EQ(c.Y, 300);
  EXPECT_EQ(c.D, 2);
  EXPECT_FALSE(ParseCommand("G02", modal, c));  // only sets the modal G
  EXPECT_EQ(modal.G, 2);
  EXPECT_FALSE(ParseCommand("G04 a comment X1Y1D03", modal, c));
  EXPECT_TRUE(ParseCommand("X1.5Y2I3J-4D01", modal, c));  // a decimal point ends a number
  EXPECT_EQ(c.X, 1);
  EXPECT_EQ(c.I, 3);
  EXPECT_EQ(c.J, -4);
  EXPECT_TRUE(ParseCommand("G54D11", modal, c));
  EXPECT_EQ(c.G, 54);
  EXPECT_EQ(c.D, 11);
  EXPECT_FALSE(c.hasCoordinates);
  EXPECT_EQ(c.X, 0);                             // G of 4 and above without coordinates
  EXPECT_EQ(modal.G, 2);                         // G54 is not modal
  EXPECT_TRUE(ParseCommand("D11X5", modal, c));  // a field before an earlier letter is lost
  EXPECT_EQ(c.D, 11);                            // the modal D
  EXPECT_EQ(c.X, 5);
  EXPECT_TRUE(ParseCommand("G36", modal, c));
  EXPECT_EQ(c.D, 0);
  EXPECT_EQ(modal.D, 0);
  EXPECT_EQ(modal.G, 2);  // a region keeps the plot mode
  // A number beyond 32 bits is no coordinate: the block says which field holds it and
  // changes nothing; leading zeros and the bounds themselves are numbers as any other.
  const GerberModalState before = modal;
  EXPECT_TRUE(ParseCommand("X99999999999999Y-99999999999999D01", modal, c));
  EXPECT_EQ(c.unreadableField, 'X');
  EXPECT_EQ(c.unreadableDigits, 14u);
  EXPECT_EQ(modal.X, before.X);
  EXPECT_EQ(modal.D, before.D);
  EXPECT_TRUE(ParseCommand("X0000000000002147483647Y-2147483648D01", modal, c));
  EXPECT_EQ(c.unreadableField, 0);
  EXPECT_EQ(c.X, 2147483647);
  EXPECT_EQ(c.Y, -2147483647 - 1);
  EXPECT_TRUE(ParseCommand("X5Y2147483648D01", modal, c));
  EXPECT_EQ(c.unreadableField, 'Y');
}

// The macro arithmetic of the format: + and - below x, X and /, unary signs and
// parentheses; what cannot be worked out is refused with the value 0.
TEST(GerberMacro, ExpressionsFollowTheFormatsArithmetic) {
  const MacroVariables v = {{1, 3}, {2, 5}, {4, 0.5}};
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"$1x2", true, 6},         {"$1X2", true, 6},    {"($1+1)/2", true, 2}, {"$1+$2x2", true, 13},
      {"$1+$2+1", true, 9},      {"-$1", true, -3},    {"$1--$2", true, 8},   {"2.5", true, 2.5},
      {".5x4", true, 2},         {"$2-$1-1", true, 1}, {"12/$1/2", true, 2},  {"-(1+$1)x$4", true, -2},
      {" $1 x ( 2 ) ", true, 6}, {"+$2", true, 5},     {"$1/0", false, 0},    {"$9", true, 0},
      {"$1+", false, 0},         {"(1", false, 0},     {"1)", false, 0},      {"", false, 0},
      {"1e3", false, 0},         {"$1*2", false, 0},   {"abc", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(EvalMacroExpression(c.text, v, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  // Deep nesting is refused, not a crash.
  double value = 0;
  EXPECT_FALSE(EvalMacroExpression(std::string(100000, '(') + "1" + std::string(100000, ')'), v, value));

  MacroVariables vars = v;
  MacroFaults faults;
  int code;
  std::vector<double> values;
  EXPECT_FALSE(ParseMacroPrimitive("$3=$1x2", vars, code, values, faults));
  EXPECT_EQ(vars[3], 6);
  EXPECT_FALSE(ParseMacroPrimitive("$3=$3+$1", vars, code, values, faults));  // set again from itself
  EXPECT_EQ(vars[3], 9);
  EXPECT_FALSE(ParseMacroPrimitive("0 a comment, with commas", vars, code, values, faults));
  EXPECT_TRUE(ParseMacroPrimitive("1,1,$1+$1,$2,-$3", vars, code, values, faults));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(values, (std::vector<double>{1, 6, 5, -9}));
  EXPECT_TRUE(ParseMacroPrimitive("7,0,0,4,2,0.5,45", vars, code, values, faults));  // no exposure of its own
  EXPECT_EQ(values, (std::vector<double>{1, 0, 0, 4, 2, 0.5, 45}));
  EXPECT_TRUE(faults.expression.empty() && faults.primitive.empty());
  EXPECT_FALSE(ParseMacroPrimitive("9,1,2", vars, code, values, faults));
  EXPECT_EQ(faults.primitive, "9,1,2");
  // A variable the aperture gives no value is 0; there is no variable $0.
  EXPECT_TRUE(ParseMacroPrimitive("1,1,$7,0,0", vars, code, values, faults));
  EXPECT_TRUE(faults.expression.empty());
  EXPECT_TRUE(ParseMacroPrimitive("1,1,$0,0,0", vars, code, values, faults));
  EXPECT_EQ(faults.expression, "$0");
  // Modifiers counted as the primitive's code wants them: a circle may leave out its
  // rotation, an outline takes two for each of its n + 1 points.
  EXPECT_TRUE(ParseMacroPrimitive("1,1,2,0,0", vars, code, values, faults));
  EXPECT_TRUE(ParseMacroPrimitive("4,1,3,0,0,1,0,1,1,0,0,30", vars, code, values, faults));
  EXPECT_TRUE(faults.count.empty());
  EXPECT_TRUE(ParseMacroPrimitive("21,1,2,1,0,0", vars, code, values, faults));
  EXPECT_EQ(faults.count, "21,1,2,1,0,0");
  EXPECT_EQ(faults.countGiven, 5u);
  EXPECT_EQ(faults.countWanted, 6u);
}

TEST(ArcCentre, ShorterArcOnTheSideOfTheDirection) {
  Point2 c;
  // Chord from (0,0) to (2,0), radius sqrt(2): centres (1, +-1).
  EXPECT_EQ(ArcCentreFromRadius({0, 0}, {2, 0}, 1, 1, 3, c), 2);
  EXPECT_NEAR(c.y, 1, 1e-12);
  EXPECT_GT(ArcCentreFromRadius({0, 0}, {2, 0}, 1, 1, 2, c), 0);
  EXPECT_NEAR(c.y, -1, 1e-12);
  EXPECT_EQ(ArcCentreFromRadius({0, 0}, {2, 0}, 0.5, 0, 2, c), -1);  // radius below the half chord
}

TEST_F(GerberFixture, UnitsAndFormat) {
  const BuiltInTexts builtInTexts;
  const auto& inch = Read("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nG01*\nX10000Y20000D02*\nX0Y0D01*\nM02*\n");
  const auto lines = All<Gm2DPolyline>(inch, kGm2DPolyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->Points[0].x, 0.0254, 1e-15);
  EXPECT_NEAR(lines[0]->Points[0].y, 0.0508, 1e-15);

  const auto& mm = Read(std::string(kMetric33) + "X-1500Y250D03*\nX1.5Y2D03*\nM02*\n");
  const auto circles = All<Gm2DCircle>(mm, kGm2DCircle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0]->Centre.x, -0.0015, 1e-15);
  EXPECT_NEAR(circles[0]->Centre.y, 0.00025, 1e-15);
  EXPECT_NEAR(circles[1]->Centre.x, 0.000001, 1e-18);
  EXPECT_NEAR(circles[1]->Centre.y, 0.000002, 1e-18);
  EXPECT_EQ(circles[0]->Radius, 0.0005);
  // The decimal point ends the number, and the user is told.
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_NE(said_[0].text.find("decimal points in coordinates"), std::string::npos);
}

// Parts of the format the reader does not follow: each told at its first block, by
// its line and text, and the blocks like it counted.
TEST_F(GerberFixture, UnsupportedFormatsAreToldAtTheirFirstBlock) {
  const BuiltInTexts builtInTexts;
  const struct {
    const char* text;
    std::vector<const char*> told;
  } cases[] = {
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nG01*\nX1.5Y2.25D02*\nX3.0Y2.25D01*\nM02*\n",
       {":6: X1.5Y2.25D02*: uses decimal points in coordinates", "1 more blocks like the one told at line 6"}},
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\n%IPNEG*%\nX100Y100D02*\nM02*\n",
       {":5: %IPNEG*%: a negative image polarity"}},
      {"%FSTIX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\n%IPNEG*%\nG01*\nX1.5Y2D02*\nX2.5Y2D01*\nM02*\n",
       {":5: %IPNEG*%: a negative", ":7: X1.5Y2D02*: uses decimal points",
        "1 more blocks like the one told at line 7"}},
      // What it follows gives no warning: step and repeat, positive image, comments with
      // points, incremental coordinates, trailing zeros left out, block apertures and the
      // aperture transformation.
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\n%ABD20*%\nD10*\nX0Y0D03*\n%AB*%\n%LMX*%\n%LR45*%\n%LS0.5*%\nM02*\n", {}},
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\n%SRX1Y1I0J0*%\n%IPPOS*%\nG04 version 1.2*\nX100Y100D02*\nM02*\n",
       {}},
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\n%SRX3Y2I5.0J4.0*%\nX100Y100D03*\n%SR*%\nM02*\n", {}},
      {"%FSLIX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nG01*\nX100Y100D02*\nX200Y100D01*\nM02*\n", {}},
      {"%FSTAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nG01*\nX100Y100D02*\nX200Y100D01*\nX300Y100D01*\nM02*\n", {}},
      {"%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nG91*\nX100Y100D02*\nG90*\nM02*\n", {}},
  };
  for (const auto& c : cases) {
    said_.clear();
    Read(c.text);
    const std::vector<std::string> texts = said_.Texts();
    EXPECT_EQ(texts.size(), c.told.size()) << c.text << (texts.empty() ? "" : texts.front());
    for (const char* words : c.told)
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const std::string& t) { return t.find(words) != std::string::npos; }))
          << c.text << words;
  }
}

TEST_F(GerberFixture, DrawsFlashesAndTheCurrentPoint) {
  const auto& d = Read(std::string(kMetric33) +
                       "X0Y0D02*\nX100Y100D01*\nX100Y100D01*\nX200Y100D01*\n"  // zero-length draw
                       "X5000Y5000D02*\nX0Y0D03*\n"                            // a flash at X0Y0 stays at the origin
                       "G71*\n"                                                // no flash again without coordinates
                       "G02*\nX100Y0D03*\nG01*\n"                              // a flash whatever the plot mode
                       "X7000Y7000D03*\nD03*\n");                              // an explicit D03 flashes in place
  const auto lines = All<Gm2DPolyline>(d, kGm2DPolyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->Points.size(), 3u);
  const auto circles = All<Gm2DCircle>(d, kGm2DCircle);
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_EQ(circles[0]->Centre.x, 0);
  EXPECT_EQ(circles[0]->Centre.y, 0);
  EXPECT_NEAR(circles[1]->Centre.x, 0.0001, 1e-15);
  EXPECT_NEAR(circles[2]->Centre.x, 0.007, 1e-15);
  EXPECT_NEAR(circles[3]->Centre.x, 0.007, 1e-15);
}

TEST_F(GerberFixture, ApertureTemplates) {
  const auto& d = Read(
      "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.5*%\n%ADD15C,0.5X0.2*%\n%ADD11P,2.0X6*%\n%ADD12R,0.1X0.2*%\n"
      "%ADD13O,0.3X0.1*%\n%ADD14UNDEFINED*%\n"
      "D10*X10000Y0D03*D11*X0Y0D03*D12*X10000Y10000D03*D13*X0Y10000D03*D14*X1Y1D03*D99*X2Y2D03*M02*");
  const Gm2DAttribute* circle = d.AttributeAt(15);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Shape, kApertureCircle);
  EXPECT_NEAR(circle->Params[0], 0.0127, 1e-15);
  EXPECT_NEAR(circle->Params[1], 0.00508, 1e-15);
  const auto circles = All<Gm2DCircle>(d, kGm2DCircle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0]->Radius, 0.00635, 1e-15);
  EXPECT_EQ(circles[0]->Tool, 10);
  EXPECT_EQ(circles[0]->Solid, 1);

  const auto hexagons = All<Gm2DArea>(d, kGm2DArea);
  ASSERT_EQ(hexagons.size(), 1u);
  ASSERT_EQ(hexagons[0]->Boundary.size(), 6u);
  const auto* first = static_cast<const Gm2DSegment*>(hexagons[0]->Boundary[0]);
  EXPECT_NEAR(first->Start.x, 0.0254, 1e-15);  // 1.0 inch from the flash point at 0 degrees
  EXPECT_NEAR(first->Start.y, 0, 1e-15);
  EXPECT_NEAR(first->End.x, 0.0127, 1e-15);
  EXPECT_NEAR(first->End.y, 0.0254 * std::sin(kPi / 3), 1e-15);

  const auto rects = All<Gm2DRectangle>(d, kGm2DRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(rects[0]->Corner.x, 0.0254 - 0.00127, 1e-15);
  EXPECT_NEAR(rects[0]->Height, 0.00508, 1e-15);
  const auto ovals = All<Gm2DOval>(d, kGm2DOval);
  ASSERT_EQ(ovals.size(), 1u);
  EXPECT_NEAR(ovals[0]->Width, 0.00762, 1e-15);
  // A macro never defined makes no aperture, and D99 is never defined: their flashes
  // are left out, and the file says so once for each.
  EXPECT_EQ(d.AttributeAt(14), nullptr);
  ASSERT_EQ(said_.size(), 2u);
  EXPECT_EQ(said_[0].text, "$GBRMACROMISSING");
  EXPECT_EQ(said_[1].text, "$GBRNOAPERTURE");
}

TEST_F(GerberFixture, WhatADamagedFileLeavesOutIsSaidOncePerFile) {
  host_.texts["$GBRNOEND"] = "no end: %s";
  host_.texts["$GBROPENREGION"] = "open region: %s";
  host_.texts["$GBRREGIONNOTENDED"] = "region kept: %s";
  host_.texts["$GBRNOAPERTURE"] = "%s: %s uses of %s";
  host_.texts["$GBRBLOCKOPEN"] = "block open: %s";
  host_.texts["$GBRBADBLOCK"] = "bad block: %s";
  host_.texts["$GBRREPEATOPEN"] = "repeat open: %s";
  const std::string square = "G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y1000D01*X0Y0D01*";
  const std::string openSquare = "G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y1000D01*";
  const struct {
    std::string text;
    std::vector<std::string> said;
    int areas;  // regions taken
  } cases[] = {
      {kMetric33 + square + "G37*M02*", {}, 1},
      {kMetric33 + square + "G37*", {"no end"}, 1},
      // A last contour that ends where it started lacks nothing but its G37: kept.
      {kMetric33 + square, {"no end", "region kept"}, 1},
      {kMetric33 + square + "M02*", {"region kept"}, 1},
      {kMetric33 + square + "X2000Y0D02*M02*", {"region kept"}, 1},
      {std::string(kMetric33) + "G36*M02*", {"region kept"}, 0},
      {kMetric33 + openSquare, {"no end", "open region"}, 0},
      {kMetric33 + openSquare + "M02*", {"open region"}, 0},
      // A region left open inside a block left open ends before the block: the block takes
      // it as it ended, and neither is drawn, as nothing flashes the block.
      {std::string(kMetric33) + "%ABD11*%" + openSquare + "M02*", {"block open", "open region"}, 0},
      {std::string(kMetric33) + "%ABD11*%" + square + "M02*", {"block open", "region kept"}, 0},
      {std::string(kMetric33) + "%ABD5*%" + openSquare + "M02*", {"bad block", "block open", "open region"}, 0},
      // Inside a step and repeat left open, the region ends before its copies are made.
      {std::string(kMetric33) + "%SRX2Y1I5J0*%" + openSquare + "M02*", {"repeat open", "open region"}, 0},
      {std::string(kMetric33) + "%SRX2Y1I5J0*%" + square + "M02*", {"repeat open", "region kept"}, 2},
      {kMetric33 + square + "G37*D99*X0Y0D03*X5Y5D03*X0Y0D02*X100Y0D01*D98*X1Y1D03*D10*X2Y2D03*M02*",
       {": 4 uses of D99, D98"},
       1},
  };
  for (const auto& c : cases) {
    said_.clear();
    const auto& d = Read(c.text);
    ASSERT_EQ(said_.size(), c.said.size()) << c.text;
    for (std::size_t i = 0; i < c.said.size(); ++i) {
      EXPECT_EQ(said_[i].kind, MessageKind::Warning);
      EXPECT_NE(said_[i].text.find(c.said[i]), std::string::npos) << said_[i].text;
      EXPECT_NE(said_[i].text.find(".gbr"), std::string::npos) << "names the file: " << said_[i].text;
    }
    int areas = 0;
    for (const Gm2DArea* a : All<Gm2DArea>(d, kGm2DArea)) areas += a->Skip >= 0 && !a->Boundary.empty();
    EXPECT_EQ(areas, c.areas) << c.text;
  }
}

TEST_F(GerberFixture, RecordsOfAConversion) {
  const auto body = Convert(
      "%FSLAX33Y33*%%MOMM*%%ADD10R,4X2*%%ADD11C,0.5*%"
      "D10*X10000Y20000D03*"
      "D11*X0Y0D02*X1000Y0D01*X1000Y1000D01*"
      "G75*G03X0Y2000I-1000J0D01*G01*"
      "M02*");
  EXPECT_EQ(body, (std::vector<std::string>{
                      "RECT 3 16 0 10 0.008 0.019 0.004 0.002",
                      "POLY 4 16 0.0005 11 0 0 0.001 0 0.001 0.001",
                      "ARC2 4 16 0.0005 11 0 0.001 0 1.57079632679 0.001 0",
                  }));
}

TEST_F(GerberFixture, RegionsMakeOneAreaPerContour) {
  const auto& d = Read(std::string(kMetric33) +
                       "G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y0D01*"
                       "X500Y500D02*X600Y500D01*X600Y600D01*X500Y500D01*G37*");
  const auto areas = All<Gm2DArea>(d, kGm2DArea);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0]->Boundary.size(), 3u);
  EXPECT_EQ(areas[1]->Boundary.size(), 3u);
  EXPECT_EQ(areas[0]->Aperture, 36);
  EXPECT_EQ(areas[0]->Boundary[0]->Parent, areas[0]);
  EXPECT_FALSE(areas[0]->Strips.empty());  // every area is filled
}

TEST_F(GerberFixture, ClearShapesEraseTheDarkOnesBeforeThem) {
  const BuiltInTexts builtInTexts;
  const std::string text = std::string(kMetric33) +
                           "G36*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y10000D01*X0Y0D01*G37*"
                           "D10*%LPC*%X5000Y5000D03*X20000Y20000D03*%LPD*%M02*";
  const auto& d = Read(text);
  // The region and the clear circle inside it become one area with a round hole; the
  // clear circle over nothing erases nothing and is left out, without a word.
  std::vector<const Gm2DArea*> kept;
  for (const Gm2DArea* a : All<Gm2DArea>(d, kGm2DArea))
    if (a->Skip >= 0) kept.push_back(a);
  ASSERT_EQ(kept.size(), 1u);
  int holePoints = 0;
  for (const Gm2DEntity* piece : kept[0]->Boundary) holePoints += piece->Contour == 1;
  EXPECT_EQ(holePoints, ChordsForArc(0.0005, 2 * kPi));  // within the curve tolerance
  for (const Gm2DCircle* c : All<Gm2DCircle>(d, kGm2DCircle)) EXPECT_LT(c->Skip, 0);
  EXPECT_TRUE(said_.empty());

  const auto body = Convert(text);
  EXPECT_EQ(std::count(body.begin(), body.end(), "LPC  0 0"), 1);
  EXPECT_EQ(std::count_if(body.begin(), body.end(), [](const std::string& r) { return r.rfind("CIRW", 0) == 0; }), 0);
}

TEST_F(GerberFixture, RoundRectMacro) {
  const auto& d = Read(
      "%FSLAX46Y46*%\n%MOMM*%\n"
      "%AMRoundRect*\n0 Rectangle with rounded corners*\n"
      "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*\n"
      "1,1,$1+$1,$2,$3*\n1,1,$1+$1,$4,$5*\n1,1,$1+$1,$6,$7*\n1,1,$1+$1,$8,$9*\n"
      "20,1,$1+$1,$2,$3,$4,$5,0*\n20,1,$1+$1,$4,$5,$6,$7,0*\n"
      "20,1,$1+$1,$6,$7,$8,$9,0*\n20,1,$1+$1,$8,$9,$2,$3,0*%\n"
      "%ADD10RoundRect,0.25X-0.65X0.35X-0.65X-0.35X0.65X-0.35X0.65X0.35X0*%\n"
      "D10*X10000000Y5000000D03*M02*\n");
  const Gm2DAttribute* a = d.AttributeAt(10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Shape, kApertureMacro);
  ASSERT_TRUE(a->Parts);
  ASSERT_EQ(a->Parts->size(), 9u);  // one part for each primitive
  const auto areas = All<Gm2DArea>(d, kGm2DArea);
  const auto circles = All<Gm2DCircle>(d, kGm2DCircle);
  ASSERT_EQ(areas.size(), 5u);
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_NEAR(circles[0]->Centre.x, 0.01 - 0.00065, 1e-15);
  EXPECT_NEAR(circles[0]->Centre.y, 0.005 + 0.00035, 1e-15);
  EXPECT_NEAR(circles[0]->Radius, 0.00025, 1e-15);
  ASSERT_EQ(areas[0]->Boundary.size(), 4u);  // the outline: 5 points, 4 segments
  // The vector line between the first two corners is 0.5 mm wide.
  const auto* edge = static_cast<const Gm2DSegment*>(areas[1]->Boundary[0]);
  EXPECT_NEAR(edge->Start.x, 0.01 - 0.00065 - 0.00025, 1e-15);
  EXPECT_TRUE(said_.empty());
}

TEST_F(GerberFixture, MacroNamesMayHoldAnX) {
  const auto& d = Read("%FSLAX33Y33*%%MOMM*%%AMBOX*21,1,$1,$2,0,0,90*%%ADD10BOX,2X1*%D10*X0Y0D03*M02*");
  ASSERT_EQ(d.AttributeAt(10)->Shape, kApertureMacro);
  const auto areas = All<Gm2DArea>(d, kGm2DArea);
  ASSERT_EQ(areas.size(), 1u);
  const auto* first = static_cast<const Gm2DSegment*>(areas[0]->Boundary[0]);
  EXPECT_NEAR(first->Start.x, 0.0005, 1e-15);  // 2 x 1 mm turned by 90 degrees
  EXPECT_NEAR(first->Start.y, -0.001, 1e-15);
}

TEST_F(GerberFixture, ArcsInBothQuadrantModes) {
  const auto& d = Read(std::string(kMetric33) +
                       "G75*X1000Y0D02*G03X0Y1000I-1000J0D01*"        // quarter circle about 0
                       "G74*X1000Y0D02*G02X0Y-1000I1000J0D01*G01*");  // single quadrant, clockwise
  const auto arcs = All<Gm2DArc>(d, kGm2DArc);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0]->Centre.x, 0, 1e-15);
  EXPECT_NEAR(arcs[0]->EndAngle - arcs[0]->StartAngle, kPi / 2, 1e-12);
  EXPECT_EQ(arcs[1]->Direction, 2);
  EXPECT_NEAR(arcs[1]->Centre.x, 0, 1e-15);
  EXPECT_NEAR(arcs[1]->Centre.y, 0, 1e-15);
  EXPECT_NEAR(arcs[1]->StartAngle - arcs[1]->EndAngle, kPi / 2, 1e-12);
  EXPECT_NEAR(arcs[1]->Radius, 0.001, 1e-15);
}

TEST_F(GerberFixture, ApertureUnitBelongsToEachFile) {
  Read("%FSLAX24Y24*%%MOIN*%%ADD10C,0.5*%M02*");
  const auto& d = Read("%FSLAX24Y24*%%ADD10C,0.5*%M02*");  // no MO: metres
  EXPECT_EQ(d.AttributeAt(10)->Params[0], 0.5);
}

TEST_F(GerberFixture, CarriageReturnsAndSeveralBlocksPerLine) {
  const auto& d = Read("%FSLAX25Y25*%\r\n%MOIN*%\r\n%ADD11C,0.0800*%\r\nG54D11*X256500Y223000D03*\r\nX236500D03*\r\n");
  const auto circles = All<Gm2DCircle>(d, kGm2DCircle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[1]->Centre.x, 2.365 * 0.0254, 1e-15);
  EXPECT_NEAR(circles[1]->Centre.y, 2.23 * 0.0254, 1e-15);
}

TEST_F(GerberFixture, HostileInputsAreBounded) {
  const BuiltInTexts builtInTexts;
  // Aperture numbers go to 2^31 - 1: huge ones are kept at numbers the reader picks,
  // nothing allocated beyond those a file may write itself. One beyond is told.
  const auto& huge = Read("%FSLAX33Y33*%%MOMM*%%ADD2000000000C,1*%%ADD2000000001C,1*%D2000000000*X1Y1D03*M02*");
  EXPECT_TRUE(said_.empty());
  EXPECT_EQ(All<Gm2DCircle>(huge, kGm2DCircle).size(), 1u);
  EXPECT_LE(import_->WiringDrawing()->Attributes->Capacity(), kMaxToolNumber + 100);
  Read("%FSLAX33Y33*%%MOMM*%\n%ADD99999999999C,1*%M02*");
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_NE(said_[0].text.find(":2: %ADD99999999999C,1*%: aperture number D99999999999"), std::string::npos)
      << said_[0].text;

  // A 100,000-character block is read whole, without a word: the letters that are no
  // field are passed over.
  said_.clear();
  const auto& longBlock = Read(std::string(kMetric33) + "X1000Y1000D03" + std::string(100000, 'Z') + "*M02*");
  EXPECT_TRUE(said_.empty());
  EXPECT_EQ(longBlock.GetEntityCount(), 1);

  // An outline macro with 10,000 vertices keeps all of them.
  said_.clear();
  std::string outline = "%FSLAX33Y33*%%MOMM*%%AMBIG*4,1,10000";
  for (int k = 0; k <= 10000; ++k)
    outline +=
        "," + std::to_string(std::cos(k * 2 * kPi / 10000)) + "," + std::to_string(std::sin(k * 2 * kPi / 10000));
  outline += ",0*%%ADD10BIG*%D10*X0Y0D03*%ADD11P,1X1e12*%D11*X0Y0D03*M02*";
  const auto& big = Read(outline);
  const auto areas = All<Gm2DArea>(big, kGm2DArea);
  ASSERT_EQ(areas.size(), 1u);                   // the polygon of 1e12 vertices is not drawn
  EXPECT_EQ(areas[0]->Boundary.size(), 10000u);  // 10,001 points, the last the first again
  // ... and is told, naming its aperture, after the line that defines more vertices than
  // the format allows; the outline of more than 5000 vertices is told too.
  ASSERT_EQ(said_.size(), 3u);
  EXPECT_NE(said_[0].text.find("macro BIG has an outline of other than 3 to 5000 vertices"), std::string::npos)
      << said_[0].text;
  EXPECT_NE(said_[1].text.find("aperture D11 has sizes the format does not allow"), std::string::npos) << said_[1].text;
  EXPECT_NE(said_[2].text.find("aperture D11 holds a polygon of more than 1000 vertices"), std::string::npos)
      << said_[2].text;
}

// What the apertures of one file cost is bounded: parameters beyond the bound are not
// taken, shapes beyond the file's point budget are left out, each told once naming the
// aperture; apertures of one macro and parameters share one shape.
TEST_F(GerberFixture, ApertureShapesAreBoundedAndShared) {
  const BuiltInTexts builtInTexts;
  std::string many = "%FSLAX33Y33*%%MOMM*%%ADD10C,1";
  for (int k = 0; k < 10005; ++k) many += "X0.5";
  const auto& d = Read(many + "*%D10*X0Y0D03*M02*");
  ASSERT_NE(d.AttributeAt(10), nullptr);
  EXPECT_EQ(d.AttributeAt(10)->Params[0], 0.001);
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_NE(said_[0].text.find("aperture D10 has more than 10000 parameters"), std::string::npos) << said_[0].text;

  // A budget of 1000 points: the first polygon of 600 vertices fits, the second not,
  // nor any shaped aperture after it; plain ones still flash.
  said_.clear();
  const std::string text =
      "%FSLAX33Y33*%%MOMM*%%AMDOT*1,1,$1,0,0*%%ADD10DOT,1*%%ADD11DOT,1*%%ADD12DOT,2*%%ADD13P,1X600*%"
      "%ADD14P,1X600*%%ADD15C,1X0.5*%%ADD16C,1*%"
      "D10*X0Y0D03*D11*X2000Y0D03*D12*X4000Y0D03*D13*X6000Y0D03*D14*X8000Y0D03*D15*X10000Y0D03*"
      "D16*X12000Y0D03*M02*";
  const auto path = dir_.Write("budget.gbr", text);
  CGerberImport import;
  import.maxGerberAperturePoints = 1000;
  ASSERT_TRUE(import.ReadRS274X(path.string(), 0.000001));
  const Gm2DDrawing& b = *import.WiringDrawing();
  EXPECT_EQ(b.AttributeAt(10)->Parts, b.AttributeAt(11)->Parts);  // one shape, shared
  EXPECT_NE(b.AttributeAt(10)->Parts, b.AttributeAt(12)->Parts);
  EXPECT_EQ(All<Gm2DCircle>(b, kGm2DCircle).size(), 4u);  // D10, D11, D12 and the plain D16
  const auto areas = All<Gm2DArea>(b, kGm2DArea);
  ASSERT_EQ(areas.size(), 1u);  // the first polygon only
  EXPECT_EQ(areas[0]->Boundary.size(), 600u);
  // Polygons of 600 vertices are more than the format allows (told for D13, and one more).
  ASSERT_EQ(import.messages.size(), 3u);
  EXPECT_NE(import.messages[0].text.find("aperture D13 has sizes"), std::string::npos) << import.messages[0].text;
  EXPECT_NE(import.messages[1].text.find("more than 1000 points"), std::string::npos) << import.messages[1].text;
  EXPECT_NE(import.messages[1].text.find("aperture D14 and"), std::string::npos) << import.messages[1].text;
}

// Polygons of more vertices than are drawn and moiré rings beyond those drawn are told
// once per file, naming the apertures.
TEST_F(GerberFixture, ShapesCutAtTheirVertexBoundAreTold) {
  const BuiltInTexts builtInTexts;
  const auto& d = Read(
      "%FSLAX33Y33*%%MOMM*%%AMPOLY*5,1,$1,0,0,1,0*%%AMMOIRE*6,0,0,10,0.001,0.001,$1,0,0,0*%"
      "%ADD10POLY,1001*%%ADD11POLY,1000*%%ADD12MOIRE,1001*%%ADD13MOIRE,1000*%%ADD14P,1X1001*%%ADD15P,1X1000*%"
      "D10*X0Y0D03*D11*X0Y0D03*D12*X0Y0D03*D13*X0Y0D03*D14*X0Y0D03*D15*X0Y0D03*M02*");
  // Polygons of 1,000 vertices and more are beyond the format (told for the macro POLY,
  // for D14, and one more), and those beyond the program's bound are told too.
  ASSERT_EQ(said_.size(), 4u);
  EXPECT_NE(said_[0].text.find("macro POLY has a polygon of other than 3 to 12"), std::string::npos) << said_[0].text;
  EXPECT_NE(said_[1].text.find("aperture D14 has sizes"), std::string::npos) << said_[1].text;
  EXPECT_NE(said_[2].text.find("aperture D10, D12, D14 holds"), std::string::npos) << said_[2].text;
  EXPECT_EQ(d.AttributeAt(10)->Parts->size(), 0u);
  EXPECT_EQ(d.AttributeAt(11)->Parts->size(), 1u);
  EXPECT_EQ(d.AttributeAt(12)->Parts->size(), 1000u);
  EXPECT_EQ(d.AttributeAt(14)->Parts->size(), 0u);
}

// Once the file's work of laying shapes over each other is spent, the macros and
// self-crossing regions that follow are told as too entangled and left out.
TEST_F(GerberFixture, ShapesBeyondTheFilesWorkAreToldAsEntangled) {
  const BuiltInTexts builtInTexts;
  const std::string text =
      "%FSLAX33Y33*%%MOMM*%%AMWASHER*1,1,2,0,0*1,0,1,0,0*%%ADD10WASHER*%D10*X0Y0D03*"
      "G01*G36*X0Y0D02*X4000Y4000D01*X4000Y0D01*X0Y4000D01*X0Y0D01*G37*M02*";
  const struct {
    long long work;
    std::vector<const char*> told;
  } cases[] = {
      {kMaxGerberShapeWork, {"X0Y4000D01*: this edge of a region's contour crosses the edge at line 1"}},
      {0,
       {"crosses the edge at line 1", "aperture D10 is made of more crossing edges",
        "1 self-crossing regions cross themselves more often"}},
  };
  for (const auto& c : cases) {
    const auto path = dir_.Write("work" + std::to_string(c.work) + ".gbr", text);
    CGerberImport import;
    import.maxGerberShapeWork = c.work;
    ASSERT_TRUE(import.ReadRS274X(path.string(), 0.000001));
    ASSERT_EQ(import.messages.size(), c.told.size()) << c.work;
    for (std::size_t k = 0; k < c.told.size(); ++k)
      EXPECT_NE(import.messages[k].text.find(c.told[k]), std::string::npos) << import.messages[k].text;
    const auto areas = All<Gm2DArea>(*import.WiringDrawing(), kGm2DArea);
    const long kept = std::count_if(areas.begin(), areas.end(), [](const Gm2DArea* a) { return a->Skip >= 0; });
    if (c.work == 0) EXPECT_EQ(kept, 0) << "both left out";
    else EXPECT_GE(kept, 3) << "the washer and both loops of the region";
  }
}

// A step and repeat of more copies than a number of 64 bits holds once made undefined
// behaviour; its copies are refused by the bound of entities, as those of any count
// past it are, which is told, and the block itself is kept.
TEST_F(GerberFixture, RepeatsBeyondCountingAreRefusedByTheBoundOfEntities) {
  const BuiltInTexts builtInTexts;
  for (const char* count : {"88888888888888888888888884", "9999999999"}) {
    const auto path = dir_.Write(
        "repeat.gbr", std::string("%FSLAX33Y33*%%MOMM*%%ADD10C,1*%%SRX") + count + "Y1I0.1J0*%D10*X0Y0D03*%SR*%M02*");
    CGerberImport import;
    ASSERT_TRUE(import.ReadRS274X(path.string(), 0.000001)) << count;
    EXPECT_EQ(All<Gm2DCircle>(*import.WiringDrawing(), kGm2DCircle).size(), 1u) << count;
    bool told = false;
    for (const Message& m : import.messages)
      told = told || m.text.find("shapes and edges of shapes") != std::string::npos;
    EXPECT_TRUE(told) << count;
  }
}

// A work budget shared by several shapes: what the first spends, the second lacks.
TEST(ShapeWorkBudget, IsSharedByTheShapesOfAFile) {
  ShapeLayer square;
  square.loops.push_back({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  ShapeLayer clear = square;
  clear.exposure = ShapeLayer::kClear;
  clear.loops[0] = {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
  ShapeWork work;
  work.left = 1000;
  bool complete = false;
  EXPECT_EQ(CombineLayers({square, clear}, &complete, &work).size(), 1u);
  EXPECT_TRUE(complete);
  EXPECT_LT(work.left, 1000u);
  work.left = 3;
  EXPECT_TRUE(CombineLayers({square, clear}, &complete, &work).empty());
  EXPECT_FALSE(complete);
  EXPECT_EQ(work.left, 0u);
  const ShapeLoop eight{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_FALSE(LoopsCrossThemselves({eight}, nullptr, &complete, &work));
  EXPECT_FALSE(complete);
  work.left = 1000;
  EXPECT_TRUE(LoopsCrossThemselves({eight}, nullptr, &complete, &work));
  EXPECT_TRUE(complete);
}

}  // namespace
