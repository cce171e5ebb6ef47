// The Gerber format construct by construct, in the order the format describes them:
// each file is the smallest that shows the construct, each shape or message worked out
// by hand from what the format defines.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/import/gerber_construct_rows.h"

namespace gerber_oracle {

namespace {

// Millimetres with six decimals.
const std::string kP = "%FSLAX26Y26*%\n%MOMM*%\n";
const std::string kD10 = "%ADD10C,1*%\n";

// Moves a shape by asking it about the point moved back: with dx = 3, the point x = 5 is looked up
// at x = 2 of the original. The shape and both offsets are captured by value, so the result stays
// usable after the arguments are gone.
Inside Shifted(Inside a, double dx, double dy) {
  return [=](double x, double y) { return a(x - dx, y - dy); };
}
// One whole region statement, from G36 to G37. The corners run counter-clockwise as long as x0 <
// x1 and y0 < y1, and the fourth D01 returns to the first corner, so the contour is closed. It
// selects no aperture, but it leaves G01 set and the current point at (x0, y0).
std::string Square(double x0, double y0, double x1, double y1) {
  return "G36*\n" + At(x0, y0) + "D02*\nG01*\n" + At(x1, y0) + "D01*\n" + At(x1, y1) + "D01*\n" + At(x0, y1) +
         "D01*\n" + At(x0, y0) + "D01*\nG37*\n";
}
// Corners turned into the centre and size that Box takes: Rect(3, 4, 5, 6) is Box(4, 5, 2, 2). The
// lower left corner must come first, otherwise the width or height turns negative.
Inside Rect(double x0, double y0, double x1, double y1) { return Box((x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0); }
// A file's text as a row's name.
std::string OneLine(std::string text) {
  // The argument is taken by value, so only this copy changes. A line break at the end becomes a
  // space at the end of the name, as with the two orders of the image commands.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// Declared ahead because FormatRows calls them above their bodies, and InvalidStatementRows calls
// ContourRows before its body too. The bodies stand in a second unnamed namespace further down,
// which in one source file is the same namespace as this one.
void InvalidOperationRows(std::vector<Row>& rows);
void InvalidStatementRows(std::vector<Row>& rows);
void ContourRows(std::vector<Row>& rows);
void TransformationRows(std::vector<Row>& rows);
void BlockApertureRows(std::vector<Row>& rows);

}  // namespace

// Collects the rows in one list. A row gives in order its name, the text of the file, the shape
// expected, the left, bottom, right and top bounds of an area round it, and where something is to
// be told a piece of the message, a second text used when the coordinates have no unit, and the
// line concerned. These values go by position, so a message without a second text needs the
// nullptr between it and its line.
std::vector<Row> FormatRows() {
  std::vector<Row> rows;
  // The parameter is named as Row so that a plain braced list can build it; a generic parameter
  // could not take one. The row is then moved into the list, not copied.
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  // The smallest file for one flash. The definition passed in has to define D10, since that is the
  // number selected, and has to end with its own line break. The place is given in the file's own
  // digits, six of them decimals, without an operation code.
  const auto flash = [](const std::string& ad, const std::string& at = "X0Y0") {
    return kP + ad + "D10*\n" + at + "D03*\nM02*\n";
  };

  // File structure and syntax.
  add({"one disc", flash("%ADD10C,1.5*%\n"), Disc(0, 0, 0.75), -2, -2, 2, 2});
  // The line break falls between two modifiers and must not end the primitive. Joined, the numbers
  // read as an outline of 3 points after its start: (0, 0), (2, 0), (0, 2) and back to (0, 0),
  // then the rotation 0.
  add({"a macro primitive broken over two lines",
       kP + "%AMT*\n4,1,3,\n0,0,2,0,0,2,0,0,0*%\n%ADD20T*%\nD20*\nX0Y0D03*\nM02*\n", Polygon({{0, 0}, {2, 0}, {0, 2}}),
       -1, -1, 3, 3});
  // The number .5 is a diameter, so the disc expected has radius 0.25.
  add({"a decimal without its leading zero", flash("%ADD10C,.5*%\n"), Disc(0, 0, 0.25), -1, -1, 1, 1});
  // The two macros have different sizes, 1 by 1 and 3 by 3, so that names compared without their
  // case would show: both flashes would then come out alike.
  add({"macro names differing in case only",
       kP + "%AMbox*\n21,1,1,1,0,0,0*%\n%AMBox*\n21,1,3,3,0,0,0*%\n%ADD10box*%\n%ADD11Box*%\nD10*\nX0Y0D03*\nD11*\n" +
           At(5, 0) + "D03*\nM02*\n",
       Or(Box(0, 0, 1, 1), Box(5, 0, 3, 3)), -2, -2, 8, 2});
  // The doubled backslash puts a single one into the file, which then holds the escape itself and
  // not a comma. A real comma there would separate two values of the attribute.
  add({"an escaped comma in an object attribute", kP + "%TO.N,GND\\u002CA*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -1, -1, 1, 1});
  // The header is written out here instead of taken from the shared prefix, because the tabs and
  // the carriage returns have to stand in the format and unit statements as well.
  add({"tabs and blank lines between blocks",
       "\t%FSLAX26Y26*%\r\n\t%MOMM*%\n\n\t%ADD10C,1*%\n\tD10*\n\tX0Y0D03*\n\tM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"an unknown command", kP + kD10 + "%XY12*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "does not know", nullptr, 4});
  add({"no M02 at the end", kP + kD10 + "D10*\nX0Y0D03*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "the file ends here without M02", nullptr, 5});

  // Units and coordinates.
  add({"inch", "%FSLAX26Y26*%\n%MOIN*%\n%ADD10R,0.1X0.1*%\nD10*\nX0Y0D03*\nM02*\n", Box(0, 0, 2.54, 2.54), -2, -2, 2,
       2});
  // With six decimals the digits count from the right: Y23456 is 0.023456 and X2500000 is 2.5.
  // Padding on the other side would put the flash far away.
  add({"leading zeros left out", flash(kD10, "X2500000Y23456"), Disc(2.5, 0.023456, 0.5), 0, -1, 4, 1});
  // The second flash gives X only and stays at Y 0, the third gives Y only and stays at X 5: the
  // points are (0, 0), (5, 0) and (5, 5).
  add({"an axis left out keeps its value", kP + kD10 + "D10*\nX0Y0D03*\nX5000000D03*\nY5000000D03*\nM02*\n",
       Or(Disc(0, 0, 0.5), Or(Disc(5, 0, 0.5), Disc(5, 5, 0.5))), -1, -1, 6, 6});

  // Apertures.
  add({"circle", flash("%ADD10C,2*%\n"), Disc(0, 0, 1), -2, -2, 2, 2});
  // The last number is the diameter of a round hole, so 0.5 cuts out a disc of radius 0.25.
  add({"rectangle with a hole", flash("%ADD10R,2X1X0.5*%\n"), Minus(Box(0, 0, 2, 1), Disc(0, 0, 0.25)), -2, -2, 2, 2});
  add({"obround wide", flash("%ADD10O,3X1*%\n"), Obround(0, 0, 3, 1), -2, -2, 2, 2});
  add({"obround upright", flash("%ADD10O,1X3*%\n"), Obround(0, 0, 1, 3), -2, -2, 2, 2});
  // The 2 is the diameter of the circle through the vertices, so the radius is 1; without a
  // rotation the first vertex lies on the X axis.
  add({"polygon of six", flash("%ADD10P,2X6*%\n"), Regular(0, 0, 1, 6, 0), -2, -2, 2, 2});
  // The vertices lie on a circle of radius 1 at 45, 135, 225 and 315 degrees, which gives a square
  // with upright sides of length 1.414, the root of 2.
  add({"polygon of four turned 45 degrees", flash("%ADD10P,2X4X45*%\n"), Box(0, 0, std::sqrt(2.0), std::sqrt(2.0)), -2,
       -2, 2, 2});
  add({"obround with a hole", flash("%ADD10O,3X1X0.5*%\n"), Minus(Obround(0, 0, 3, 1), Disc(0, 0, 0.25)), -2, -2, 2,
       2});
  // The hole is the fourth number of a polygon, so the rotation has to be written out even when it
  // is 0; otherwise 0.5 would be read as the rotation.
  add({"polygon with a hole after its rotation", flash("%ADD10P,2X6X0X0.5*%\n"),
       Minus(Regular(0, 0, 1, 6, 0), Disc(0, 0, 0.25)), -2, -2, 2, 2});
  // The thin line is drawn first and runs right through where the hole comes to lie. Between x =
  // -0.5 and 0.5 it must still be there after the flash: a hole adds no copper, but it takes none
  // away either.
  add({"an aperture's hole is transparent",
       kP + "%ADD11C,0.2*%\nD11*\nX-3000000Y0D02*\nG01*\nX3000000D01*\n%ADD10C,2X1*%\nD10*\nX0Y0D03*\nM02*\n",
       Or(Stroke({-3, 0}, {3, 0}, 0.2), Minus(Disc(0, 0, 1), Disc(0, 0, 0.5))), -4, -2, 4, 2});
  add({"zero-size circle", kP + "%ADD14C,0*%\nD14*\nX0Y0D02*\nG01*\nX5000000D01*\nM02*\n", Nothing(), -1, -1, 6, 1});
  add({"an aperture defined twice",
       kP + kD10 + "D10*\nX0Y0D02*\nG01*\nX10000000D01*\n%ADD10C,2*%\nX5000000Y3000000D03*\nM02*\n",
       Or(Stroke({0, 0}, {10, 0}, 1), Disc(5, 3, 1)), -1, -1, 11, 5, "defined a second time", nullptr, 8});

  // Aperture macros.
  add({"macro variables bound by position", kP + "%AMU*\n1,1,$1+$2,0,0*%\n%ADD21U,1*%\nD21*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -1, -1, 1, 1});
  // The variable is computed from the two given by the aperture: 2 times 1.5 is 3, the width of
  // the box.
  add({"macro variable defined from others",
       kP + "%AMV*\n$3=$1x$2*\n21,1,$3,1,0,0,0*%\n%ADD20V,2X1.5*%\nD20*\nX0Y0D03*\nM02*\n", Box(0, 0, 3, 1), -2, -2, 2,
       2});
  // A variable cannot be defined again; the new value holds from its line on.
  add({"a macro variable given by the aperture defined again",
       kP + "%AMV*\n$1=2*\n21,1,$1,1,0,0,0*%\n%ADD20V,3*%\nD20*\nX0Y0D03*\nM02*\n", Box(0, 0, 2, 1), -2, -2, 2, 2,
       "$1=2*: in aperture macro V, variable $1 is defined again", nullptr, 4});
  add({"a macro variable of the body defined again",
       kP + "%AMW*\n$2=1*\n21,1,$2,1,0,0,0*\n$2=$2x3*\n21,1,1,$2,0,0,0*%\n%ADD20W*%\nD20*\nX0Y0D03*\nM02*\n",
       Or(Box(0, 0, 1, 1), Box(0, 0, 1, 3)), -2, -2, 2, 2,
       "$2=$2x3*: in aperture macro W, variable $2 is defined again", nullptr, 6});
  // The width 1+2x2 is 5; worked from left to right it would be 6.
  add({"macro precedence: x binds tighter", kP + "%AMW*\n21,1,1+2x2,1,0,0,0*%\n%ADD20W*%\nD20*\nX0Y0D03*\nM02*\n",
       Box(0, 0, 5, 1), -3, -1, 3, 1});
  // Diameters 4 and 2 leave a ring from radius 1 to radius 2. A primitive with exposure 0 erases
  // what the primitives before it in the same macro have drawn.
  add({"macro exposure off after on", kP + "%AMD*\n1,1,4,0,0*\n1,0,2,0,0*%\n%ADD20D*%\nD20*\nX0Y0D03*\nM02*\n",
       Minus(Disc(0, 0, 2), Disc(0, 0, 1)), -3, -3, 3, 3});
  // The same two discs in the other order: when the one with exposure 0 comes there is nothing yet
  // to erase, and the later disc covers it fully, so no hole is left.
  add({"macro exposure off first", kP + "%AMO*\n1,0,2,0,0*\n1,1,4,0,0*%\n%ADD20O*%\nD20*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 2), -3, -3, 3, 3});
  // The primitive turns about the macro's origin, not about its own centre: the centre (5, 0) goes
  // to (0, 5), and the box of 2 by 1 becomes 1 by 2.
  add({"macro rotation about the origin", kP + "%AMR*\n21,1,2,1,5,0,90*%\n%ADD20R*%\nD20*\nX0Y0D03*\nM02*\n",
       Box(0, 5, 1, 2), -2, 3, 2, 7});
  // The line with code 0 draws nothing. The circle's centre (3, 0) is turned by 90 degrees to (0,
  // 3), which also shows that a circle's rotation matters once it lies off the origin.
  add({"macro comment", kP + "%AMC*\n0 my pad*\n1,1,2,3,0,90*%\n%ADD20C*%\nD20*\nX0Y0D03*\nM02*\n", Disc(0, 3, 1), -2,
       1, 2, 5});
  // A line of width 1 from (0, 0) to (4, 0) with square ends that stop at its end points, so the
  // box ends at x = 4 and not half a width beyond.
  add({"macro vector line", kP + "%AML*\n20,1,1,0,0,4,0,0*%\n%ADD20L*%\nD20*\nX0Y0D03*\nM02*\n", Box(2, 0, 4, 1), -1,
       -1, 5, 1});
  add({"macro centre line turned", kP + "%AMK*\n21,1,4,2,0,0,30*%\n%ADD20K*%\nD20*\nX0Y0D03*\nM02*\n",
       Turned(Box(0, 0, 4, 2), 30), -3, -3, 3, 3});
  // The 3 counts the points after the start. Four pairs follow it, the last repeating the first,
  // and then the rotation.
  add({"macro outline", kP + "%AMT*\n4,1,3,0,0,4,0,0,3,0,0,0*%\n%ADD20T*%\nD20*\nX0Y0D03*\nM02*\n",
       Polygon({{0, 0}, {4, 0}, {0, 3}}), -1, -1, 5, 4});
  add({"macro polygon", kP + "%AMH*\n5,1,6,0,0,2,0*%\n%ADD20H*%\nD20*\nX0Y0D03*\nM02*\n", Regular(0, 0, 1, 6, 0), -2,
       -2, 2, 2});
  add({"macro thermal", kP + "%AMTH*\n7,0,0,4,2,0.5,0*%\n%ADD20TH*%\nD20*\nX0Y0D03*\nM02*\n",
       Thermal(0, 0, 4, 2, 0.5, 0), -3, -3, 3, 3});
  add({"an aperture naming a macro defined after it", kP + "%ADD20Q,2*%\n%AMQ*\n1,1,$1,0,0*%\nD20*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 1), -2, -2, 2, 2, "before the file defines it", nullptr, 3});
  add({"an aperture naming a macro never defined",
       kP + kD10 + "%ADD20Z,2*%\nD10*\nX0Y0D03*\nD20*\nX5000000Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 6, 1,
       "never defines", nullptr, 4});

  // Operations.
  add({"draw", kP + kD10 + "D10*\nX0Y0D02*\nG01*\nX10000000Y0D01*\nM02*\n", Stroke({0, 0}, {10, 0}, 1), -1, -1, 11, 1});
  add({"move only", kP + kD10 + "D10*\nX5000000Y0D02*\nM02*\n", Nothing(), -1, -1, 6, 1});
  // Start and end are the same point, and a disc of the aperture is expected there, as from a
  // flash.
  add({"draw of no length", kP + kD10 + "D10*\nX1000000Y1000000D02*\nG01*\nX1000000Y1000000D01*\nM02*\n",
       Disc(1, 1, 0.5), 0, 0, 2, 2});
  add({"quarter arc counter-clockwise",
       kP + kD10 + "D10*\nX5000000Y0D02*\nG75*\nG03*\nX0Y5000000I-5000000J0D01*\nM02*\n", ArcStroke(0, 0, 5, 0, 90, 1),
       -1, -1, 6, 6});
  // Under G75 an arc that ends where it starts is the whole circle, not nothing. It is drawn
  // clockwise here, but a full turn covers the same area in both directions.
  add({"full circle", kP + kD10 + "D10*\nX5000000Y0D02*\nG75*\nG02*\nX5000000Y0I-5000000J0D01*\nM02*\n",
       ArcStroke(0, 0, 5, 0, 360, 1), -6, -6, 6, 6});
  // The start lies 5 from the centre and the end 5.002, and the arc expected takes the radius
  // between them, 5.001. A difference this small is accepted without a message.
  add({"arc whose end is 2 micrometres off its circle",
       kP + kD10 + "D10*\nX5000000Y0D02*\nG75*\nG03*\nX0Y5002000I-5000000J0D01*\nM02*\n",
       ArcStroke(0, 0, 5.001, 0, 90, 1), -1, -1, 6, 6});
  // Under G74 the offsets carry no sign, so the centre has to be picked among the four points they
  // allow. The start (4.619398, -1.913417) lies at -22.5 degrees on a circle of radius 5 about (0,
  // 0), and only that centre gives a counter-clockwise turn of at most 90 degrees to the end.
  add({"single-quadrant arc at 45 degrees, counter-clockwise",
       kP + kD10 + "D10*\nX4619398Y-1913417D02*\nG74*\nG03*\nX4619398Y1913417I4619398J1913417D01*\nM02*\n",
       ArcStroke(0, 0, 5, -22.5, 45, 1), 3, -3, 6, 3});
  // The same points and offsets as above, but clockwise the centre is the start plus both offsets,
  // (9.238796, 0). Seen from there the start lies at 202.5 degrees and the end at 157.5, hence a
  // sweep of -45.
  add({"single-quadrant arc at 45 degrees, clockwise",
       kP + kD10 + "D10*\nX4619398Y-1913417D02*\nG74*\nG02*\nX4619398Y1913417I4619398J1913417D01*\nM02*\n",
       ArcStroke(9.238796, 0, 5, 202.5, -45, 1), 3, -3, 6, 3});
  // Unlike under G75, equal ends mean no turn at all here, so only the round aperture at (0, 6) is
  // left. The bounds are wide enough that a circle drawn by mistake would show.
  add({"single-quadrant arc ending where it starts",
       kP + kD10 + "D10*\nX0Y6000000D02*\nG74*\nG02*\nX0Y6000000I5000000J0D01*\nM02*\n", Disc(0, 6, 0.5), -6, 0, 6,
       12});

  // Regions.
  add({"square region", kP + Square(0, 0, 10, 10) + "M02*\n", Rect(0, 0, 10, 10), -1, -1, 11, 11});
  // Both contours belong to one region statement, and each is filled by itself, so the inner
  // square only covers copper that is already there. Holes need a cut-in or clear polarity, as the
  // rows after this one show.
  add({"a contour inside another is no hole",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY0D01*\n" +
           "X2000000Y2000000D02*\nX4000000D01*\nY4000000D01*\nX2000000D01*\nY2000000D01*\nG37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11});
  add({"region of one full arc", kP + "G75*\nG36*\nX5000000Y0D02*\nG03*\nX5000000Y0I-5000000J0D01*\nG37*\nM02*\n",
       Disc(0, 0, 5), -6, -6, 6, 6});
  // The contour enters along y = 5 from (0, 5) to (3, 5), goes round the hole clockwise against
  // the outline's direction and returns along the very same edge. The two passes cancel, which
  // leaves no gap between the hole and the left side.
  add({"region with a cut-in",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY5000000D01*\nX3000000D01*\n" +
           "Y7000000D01*\nX7000000D01*\nY3000000D01*\nX3000000D01*\nY5000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), -1, -1, 11, 11});
  add({"a clear flash after a dark region",
       kP + Square(0, 0, 10, 10) + "%LPC*%\n%ADD10C,4*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Disc(5, 5, 2)), -1, -1, 11, 11});
  add({"a contour not closed", kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nG37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11, "does not end where it started", nullptr, 9});
  add({"an arc edge with no centre offset",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nG75*\nG03*\nX0I0J0D01*\nG01*\nY0D01*\nG37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11, "no offset to its centre", nullptr, 10});
  add({"an aperture selected inside a region",
       kP + kD10 + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nD10*\nY10000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11, "not allowed inside a region", nullptr, 8});
  // The flash is still expected, besides the region. It lies on the corner the contour has just
  // reached, so the next edge starts from the same point whether or not the flash moves the
  // current point.
  add({"a flash inside a region",
       kP + kD10 + "D10*\nG36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX10000000Y10000000D03*\n" +
           "X0D01*\nY0D01*\nG37*\nM02*\n",
       Or(Rect(0, 0, 10, 10), Disc(10, 10, 0.5)), -1, -1, 11, 11, "not allowed inside a region", nullptr, 10});

  // Polarity.
  add({"a clear region across two dark regions, then dark again",
       kP + Square(0, 0, 10, 10) + Square(20, 0, 30, 10) + "%LPC*%\n" + Square(5, 4, 25, 6) + "%LPD*%\n" + kD10 +
           "D10*\n" + At(7, 5) + "D03*\nM02*\n",
       Or(Minus(Or(Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)), Rect(5, 4, 25, 6)), Disc(7, 5, 0.5)), -1, -1, 31, 11});
  // The clear square crosses both regions where they overlap. Removing it from only one of them
  // would leave copper from the other inside it.
  add({"a clear square over two overlapping dark regions",
       kP + Square(0, 0, 6, 6) + Square(3, 3, 9, 9) + "%LPC*%\n" + Square(1.5, 1.5, 7.5, 7.5) + "M02*\n",
       Minus(Or(Rect(0, 0, 6, 6), Rect(3, 3, 9, 9)), Rect(1.5, 1.5, 7.5, 7.5)), -1, -1, 10, 10});
  // The two regions share the side at x = 5, and the clear square lies across it: no sliver may
  // stay behind along the seam.
  add({"a clear square over the seam of two dark regions",
       kP + Square(0, 0, 5, 10) + Square(5, 0, 10, 10) + "%LPC*%\n" + Square(2, 2, 8, 8) + "M02*\n",
       Minus(Rect(0, 0, 10, 10), Rect(2, 2, 8, 8)), -1, -1, 11, 11});
  // Clearing is no toggle: the disc lies where the copper is already gone, so it changes nothing.
  add({"a clear disc inside a clear square",
       kP + Square(0, 0, 10, 10) + "%LPC*%\n" + Square(2, 2, 8, 8) + "%ADD10C,2*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Rect(2, 2, 8, 8)), -1, -1, 11, 11});
  add({"a clear draw over a dark flash and a dark draw",
       kP + "%ADD10C,4*%\n%ADD11C,1*%\nD10*\n" + At(3, 5) + "D03*\nD11*\n" + At(0, 7) + "D02*\nG01*\n" + At(10, 7) +
           "D01*\n%LPC*%\n" + At(3, 0) + "D02*\n" + At(3, 10) + "D01*\nM02*\n",
       Minus(Or(Disc(3, 5, 2), Stroke({0, 7}, {10, 7}, 1)), Stroke({3, 0}, {3, 10}, 1)), -1, -1, 11, 11});
  // The aperture with its hole goes from radius 1 to radius 3. Only that ring is erased, so a disc
  // of radius 1 stays in the middle.
  add({"a clear ring leaves what lies under its hole",
       kP + Square(0, 0, 10, 10) + "%LPC*%\n%ADD10C,6X2*%\nD10*\n" + At(5, 5) + "D03*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Minus(Disc(5, 5, 3), Disc(5, 5, 1))), -1, -1, 11, 11});
  add({"a clear macro flash",
       kP + Square(0, 0, 10, 10) + "%AMX*\n21,1,4,2,0,0,0*%\n%ADD20X*%\n%LPC*%\nD20*\n" + At(5, 5) + "D03*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Box(5, 5, 4, 2)), -1, -1, 11, 11});

  TransformationRows(rows);

  // Step and repeat.
  add({"a flash repeated 3 by 2", kP + kD10 + "%SRX3Y2I5J4*%\nD10*\nX0Y0D03*\n%SR*%\nM02*\n",
       [](double x, double y) {
         // Three copies 5 apart along X and two 4 apart along Y, each a disc of radius 0.5. The
         // centres run from (0, 0) to (10, 4).
         for (int i = 0; i < 3; ++i)
           for (int j = 0; j < 2; ++j)
             if (std::hypot(x - 5 * i, y - 4 * j) < 0.5) return true;
         return false;
       },
       -1, -1, 11, 5});
  // Each copy is laid down whole, dark and clear, before the next. The first clears x from 1 to 2,
  // the second covers that again with its dark square from 0 to 4 and then clears from 3 to 4.
  // Drawing all dark objects before all clear ones would leave a second hole from 1 to 2.
  add({"clear objects of a repeated block erase earlier copies",
       kP + "%SRX2Y1I2J0*%\n%ADD15R,4X4*%\n%ADD16R,1X1*%\n%LPD*%\nD15*\nX0Y0D03*\n%LPC*%\nD16*\nX1500000Y0D03*\n"
            "%SR*%\nM02*\n",
       Minus(Or(Box(0, 0, 4, 4), Box(2, 0, 4, 4)), Box(3.5, 0, 1, 1)), -3, -3, 5, 3});
  // The second statement ends the block just as %SR*% would: the flash at (0, 3) is expected once,
  // without a copy at (5, 3).
  add({"a block closed by SRX1Y1I0J0",
       kP + kD10 + "%SRX2Y1I5J0*%\nD10*\nX0Y0D03*\n%SRX1Y1I0J0*%\nX0Y3000000D03*\nM02*\n",
       Or(Or(Disc(0, 0, 0.5), Disc(5, 0, 0.5)), Disc(0, 3, 0.5)), -1, -1, 6, 4});

  {
    // The three values the aperture gives its macro. The angle is needed twice in different units:
    // t in radians for std::cos and std::sin, and 248.337 in degrees for Turned.
    const double a = 1.053, b = 0.795, t = 248.337 * kPi / 180;
    // The body in numbers: $1x2 is the diameter of a disc of radius a. $5 is half of a + b, or
    // 0.924, so the bar erased from the disc is a + b = 1.848 long and b / 2 = 0.3975 wide. The
    // last circle has diameter a - b = 0.258, and its centre (a, 0) is turned about the macro's
    // origin. The signs test a minus before a bracket and before a variable.
    add({"a macro with expressions turned",
         kP + "%AMMAC*\n1,1,$1x2,0,0*\n$5=-(-$1-$2)/2*\n21,0,$5x2,$2/2,0,0,$3*\n1,1,$1-$2,$1,0,$3*%\n" +
             "%ADD12MAC,1.053X0.795X248.337*%\nD12*\nX5000000Y5000000D03*\nM02*\n",
         Or(Minus(Disc(5, 5, a), Turned(Box(5, 5, a + b, b / 2), 248.337, 5, 5)),
            Disc(5 + a * std::cos(t), 5 + a * std::sin(t), (a - b) / 2)),
         3, 3, 7, 7});
    // The same macro, now flashed clear. What its own exposure 0 takes out of the disc is not part
    // of the aperture, so dark copper under the bar stays: the shape taken away is the macro's
    // result, not the disc as a whole.
    add({"a clear macro with expressions over a dark obround",
         kP + "%ADD10C,0.526*%\nD10*\nX7216000Y8301000D02*\nG01*\nX4220000Y1118000D01*\nX3661000Y5929000D01*\n" +
             "%ADD11O,2.282X2.918*%\nD11*\nX5679000Y3096000D03*\n%LPC*%\n" +
             "%AMMAC*\n1,1,$1x2,0,0*\n$5=-(-$1-$2)/2*\n21,0,$5x2,$2/2,0,0,$3*\n1,1,$1-$2,$1,0,$3*%\n" +
             "%ADD12MAC,1.053X0.795X248.337*%\nD12*\nX4792000Y3146000D03*\nM02*\n",
         Minus(Or(Or(Stroke({7.216, 8.301}, {4.22, 1.118}, 0.526), Stroke({4.22, 1.118}, {3.661, 5.929}, 0.526)),
                  Obround(5.679, 3.096, 2.282, 2.918)),
               Or(Minus(Disc(4.792, 3.146, a), Turned(Box(4.792, 3.146, a + b, b / 2), 248.337, 4.792, 3.146)),
                  Disc(4.792 + a * std::cos(t), 3.146 + a * std::sin(t), (a - b) / 2))),
         0, 0, 10, 10});
  }

  BlockApertureRows(rows);

  // Attributes.
  add({"copper file function", kP + "%TF.FileFunction,Copper,L2,Inr,Plane*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"negative file polarity", kP + "%TF.FilePolarity,Negative*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -1, -1, 1, 1, "marked negative", nullptr, 3});
  // An attribute written behind G04 #@! counts like one written with %TF, so the message names the
  // comment's line, 3.
  add({"a solder mask marked negative in a comment attribute",
       kP + "G04 #@! TF.FileFunction,Soldermask,Top*\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1,
       1, "Soldermask layer, not copper", nullptr, 3});
  add({"aperture and object attributes change nothing",
       kP + "%TA.AperFunction,NonConductor*%\n%ADD17C,1*%\n%TO.N,GND*%\nD17*\nX0Y0D03*\n%TD*%\nM02*\n", Disc(0, 0, 0.5),
       -1, -1, 1, 1});

  // Older forms.
  add({"G54 before a D code", kP + kD10 + "G54D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"G55 before a flash", kP + kD10 + "D10*\nG55X0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1});
  // The old code sets inches without any %MO: X15000 with four decimals is 1.5 inch or 38.1 mm,
  // and the diameter 0.04 inch is 1.016 mm, so the radius is 0.508.
  add({"units by G70", "G70*\n%FSLAX24Y24*%\n%ADD10C,0.04*%\nD10*\nX15000Y0D03*\nM02*\n", Disc(38.1, 0, 0.508), 37, -1,
       39, 1});
  add({"units by G71", "G71*\n%FSLAX24Y24*%\n%ADD10C,1*%\nD10*\nX15000Y0D03*\nM02*\n", Disc(1.5, 0, 0.5), 0, -1, 3, 1});
  add({"four decimals in inch", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.04*%\nD10*\nX15000Y0D03*\nM02*\n",
       Disc(38.1, 0, 0.508), 37, -1, 39, 1});
  // Trailing zeros left out: a coordinate is padded on the right to all its digits.
  add({"trailing zeros left out", "%FSTAX24Y24*%\n%MOIN*%\n%ADD10C,0.04*%\nD10*\nX0015Y0015D03*\nM02*\n",
       Disc(3.81, 3.81, 0.508), 3, 3, 5, 5});
  // Six digits, two of them before the point: X05 becomes 050000, which is 5. The increment (-5,
  // 5) leads from (5, 0) to (0, 5), and I-05 is padded in the same way to -5.
  add({"trailing zeros left out, incremental, with arc offsets",
       "%FSTIX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nX05Y0D02*\nG75*\nG03*\nX-05Y05I-05J0D01*\nM02*\n",
       ArcStroke(0, 0, 5, 0, 90, 1), -1, -1, 6, 6});
  // Incremental coordinates: each an increment from the current point, an axis left
  // out an increment of 0; I and J stay offsets from the start of an arc.
  add({"incremental coordinates by G91", kP + kD10 + "G91*\nD10*\nX1000000Y0D02*\nX1000000D03*\nM02*\n",
       Disc(2, 0, 0.5), -1, -1, 4, 1});
  // The increments lead to (1, 0) and then (2, 0). After G90 X5 is a position again, and an axis
  // left out keeps its value instead of adding 0: (5, 0), then (5, 1).
  add({"G90 returns to absolute coordinates",
       kP + kD10 + "G91*\nD10*\nX1000000Y0D02*\nX1000000D03*\nG90*\nX5000000D03*\nY1000000D03*\nM02*\n",
       Or(Disc(2, 0, 0.5), Or(Disc(5, 0, 0.5), Disc(5, 1, 0.5))), -1, -1, 7, 2});
  add({"incremental coordinates by the format (FSLI)",
       "%FSLIX26Y26*%\n%MOMM*%\n" + kD10 + "D10*\nX1000000Y0D02*\nX1000000D03*\nM02*\n", Disc(2, 0, 0.5), -1, -1, 4,
       1});
  // The region ends at its start (1, 1), and the move after G37 counts from there: plus (4, -1)
  // gives (5, 0). The arc then ends at (0, 5) about the centre (0, 0), and the last draw goes on
  // to (-1, 5). A point not carried out of the region would shift the rest.
  add({"incremental draws, arc and region",
       kP + kD10 + "G91*\nG36*\nX1000000Y1000000D02*\nG01*\nX4000000D01*\nY3000000D01*\nX-4000000D01*\n" +
           "Y-3000000D01*\nG37*\nD10*\nX4000000Y-1000000D02*\nG75*\nG03*\nX-5000000Y5000000I-5000000J0D01*\n" +
           "G01*\nX-1000000D01*\nM02*\n",
       Or(Rect(1, 1, 5, 4), Or(ArcStroke(0, 0, 5, 0, 90, 1), Stroke({0, 5}, {-1, 5}, 1))), -2, -1, 7, 7});
  add({"positive image polarity", kP + "%IPPOS*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"negative image polarity", kP + "%IPNEG*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "%IPNEG*%: a negative image polarity", nullptr, 3});
  // A rectangular hole keeps its sides along the axes, centred on the flash.
  add({"circle with a rectangular hole", flash("%ADD10C,10X5X5*%\n"), Minus(Disc(0, 0, 5), Box(0, 0, 5, 5)), -6, -6, 6,
       6});
  add({"rectangle with a rectangular hole", flash("%ADD10R,4X3X2X1*%\n"), Minus(Box(0, 0, 4, 3), Box(0, 0, 2, 1)), -3,
       -2, 3, 2});
  add({"obround with a rectangular hole", flash("%ADD10O,4X2X2X1*%\n"), Minus(Obround(0, 0, 4, 2), Box(0, 0, 2, 1)), -3,
       -2, 3, 2});
  // The vertices lie at radius 2 and 45 degrees, which makes an upright square of side 2.828. The
  // hole stays 2 wide and 1 high: the polygon's own rotation does not turn it.
  add({"polygon turned, its rectangular hole upright", flash("%ADD10P,4X4X45X2X1*%\n"),
       Minus(Box(0, 0, 2 * std::sqrt(2.0), 2 * std::sqrt(2.0)), Box(0, 0, 2, 1)), -2, -2, 2, 2});
  add({"a rectangular hole is transparent",
       kP + "%ADD11C,0.2*%\nD11*\nX-3000000Y0D02*\nG01*\nX3000000D01*\n%ADD10C,2X1X0.5*%\nD10*\nX0Y0D03*\nM02*\n",
       Or(Stroke({-3, 0}, {3, 0}, 0.2), Minus(Disc(0, 0, 1), Box(0, 0, 1, 0.5))), -4, -2, 4, 2});
  add({"a rectangular hole with the aperture rotated", kP + "%ADD10C,10X5X5*%\n%LR30*%\nD10*\nX0Y0D03*\nM02*\n",
       Minus(Disc(0, 0, 5), Box(0, 0, 5, 5)), -6, -6, 6, 6, "X0Y0D03*: aperture D10 has a rectangular hole", nullptr,
       6});
  // The point (1, 2) in the file lands at (2, 1). The disc looks the same either way, so the row
  // shows the place only.
  add({"axes swapped", kP + "%ASAYBX*%\n" + kD10 + "D10*\nX1000000Y2000000D03*\nM02*\n", Disc(2, 1, 0.5), 0, 0, 3, 3});
  // The turn is counter-clockwise about the origin: (1, 0) goes to (0, 1).
  add({"image turned 90 degrees", kP + "%IR90*%\n" + kD10 + "D10*\nX1000000Y0D03*\nM02*\n", Disc(0, 1, 0.5), -1, 0, 1,
       2});
  add({"image offset", kP + "%OFA1.0B-1.5*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(1, -1.5, 0.5), 0, -3, 2, 0});
  // The box has its centre at (3, 0), away from the macro's origin, so that a mirrored aperture
  // would lie elsewhere than one left alone.
  const std::string offMacro = "%AMOFF*\n21,1,2,1,3,0,0*%\n%ADD30OFF*%\n";
  // The flash goes from x = 10 to -10, while the box keeps its 3 to the right of it: -10 + 3 = -7.
  // Mirroring the aperture too would give -13.
  add({"image mirror: the coordinates, not the aperture",
       kP + "%MIA1B0*%\n" + offMacro + "D30*\nX10000000Y0D03*\nM02*\n", Box(-7, 0, 2, 1), -9, -2, -5, 2});
  // The flash goes to x = -1, but the copy is still 5 to the right of it, at 4, not at -6.
  add({"image mirror: not the steps of a repeat",
       kP + "%MIA1B0*%\n" + kD10 + "%SRX2Y1I5J0*%\nD10*\nX1000000Y0D03*\n%SR*%\nM02*\n",
       Or(Disc(-1, 0, 0.5), Disc(4, 0, 0.5)), -2, -1, 5, 1});
  // The region's corners are coordinates, so its width doubles to 2. The flash moves from 3 to 6,
  // but its radius stays 0.5.
  add({"image scale: the coordinates, not the apertures",
       kP + "%SFA2B1*%\n" + Square(0, 0, 1, 1) + kD10 + "D10*\nX3000000Y0D03*\nM02*\n",
       Or(Rect(0, 0, 2, 1), Disc(6, 0, 0.5)), -1, -1, 7, 2});
  // The flash moves from 1 to 2, and the copy lies 5 further at 7; a scaled step would put it at
  // 12.
  add({"image scale: not the steps of a repeat",
       kP + "%SFA2B2*%\n" + kD10 + "%SRX2Y1I5J0*%\nD10*\nX1000000Y0D03*\n%SR*%\nM02*\n",
       Or(Disc(2, 0, 0.5), Disc(7, 0, 0.5)), 0, -1, 9, 1});
  // For X, 1 times 2 plus 1 is 3. With the offset first it would be (1 + 1) times 2, or 4.
  add({"image scale, then offset", kP + "%SFA2B2*%\n%OFA1B0*%\n" + kD10 + "D10*\nX1000000Y1000000D03*\nM02*\n",
       Disc(3, 2, 0.5), 1, 0, 5, 4});
  add({"image scale given after the first coordinates",
       kP + kD10 + "D10*\nX1000000Y0D03*\n%SFA2B2*%\nX2000000Y0D03*\nM02*\n", Or(Disc(1, 0, 0.5), Disc(4, 0, 0.5)), 0,
       -1, 5, 1, "acts on the coordinates after it only", nullptr, 6});
  // The area is what the rectangle covers on its way from (0, 0) to (3, 4) without turning into
  // the direction of the line.
  add({"a rectangle drawn", kP + "%ADD18R,1X2*%\nD18*\nX0Y0D02*\nG01*\nX3000000Y4000000D01*\nM02*\n",
       Carried(BoxPlanes(1, 2), {0, 0}, {3, 4}), -1, -2, 4, 6});
  add({"macro primitive 2", kP + "%AML*\n2,1,1,0,0,4,0,0*%\n%ADD20L*%\nD20*\nX0Y0D03*\nM02*\n", Box(2, 0, 4, 1), -1, -1,
       5, 1});
  // The two numbers after the size are the lower left corner, not the centre as in primitive 21,
  // so the rectangle begins at (0, 0).
  add({"macro primitive 22", kP + "%AML*\n22,1,3,2,0,0,0*%\n%ADD20L*%\nD20*\nX0Y0D03*\nM02*\n", Rect(0, 0, 3, 2), -1,
       -1, 4, 3});
  // Diameter 4 and ring thickness 0.5 give a ring from radius 1.5 to 2. The ring count of 1 stops
  // there, and the cross hairs have thickness and length 0.
  add({"macro primitive 6, one ring", kP + "%AMM*\n6,0,0,4,0.5,0.5,1,0,0,0*%\n%ADD20M*%\nD20*\nX0Y0D03*\nM02*\n",
       Minus(Disc(0, 0, 2), Disc(0, 0, 1.5)), -3, -3, 3, 3});
  add({"G01 and D01 in one block", kP + kD10 + "D10*\nX0Y0D02*\nG01X2000000Y0D01*\nM02*\n", Stroke({0, 0}, {2, 0}, 1),
       -1, -1, 3, 1});
  // The last D01 still holds for the bare coordinates, so the line goes on to x = 2, and no
  // message is expected. After D03 the same form is told, as a later row shows.
  add({"coordinates without a code after D01", kP + kD10 + "D10*\nX0Y0D02*\nG01*\nX1000000D01*\nX2000000*\nM02*\n",
       Stroke({0, 0}, {2, 0}, 1), -1, -1, 3, 1});
  add({"a retired aperture function", kP + "%TA.AperFunction,CutOut*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"draws without format or apertures (RS-274-D)", "D10*\nX0Y0D02*\nX1000Y0D01*\nM02*\n", Nothing(), -1, -1, 1, 1,
       nullptr, "no unit", 2});

  // Invalid files.
  add({"coordinates before any unit", "%FSLAX26Y26*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Nothing(), -1, -1, 1, 1,
       nullptr, "no unit", 4});
  // The first unit stays: in inches the disc would be more than 25 times as large.
  add({"a second unit contradicting the first", kP + "%MOIN*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1,
       -1, 1, 1, "contradicts the unit", nullptr, 3});
  add({"a format with an option the format does not have",
       "%FSLAN2X26Y26*%\n%MOMM*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "coordinate format the format does not define", nullptr, 1});
  // Each axis is read with its own number of decimals: X1000000 with six and Y100000 with five are
  // both 1.
  add({"a format with X and Y digits differing",
       "%FSLAX26Y25*%\n%MOMM*%\n" + kD10 + "D10*\nX1000000Y100000D03*\nM02*\n", Disc(1, 1, 0.5), 0, 0, 2, 2,
       "coordinate format the format does not define", nullptr, 1});
  add({"a format of 7 integer digits", "%FSLAX76Y76*%\n%MOMM*%\n" + kD10 + "D10*\nX1000000Y0D03*\nM02*\n",
       Disc(1, 0, 0.5), 0, -1, 2, 1, "coordinate format the format does not define", nullptr, 1});
  // The first format stays in force. With the four decimals of the second, X1000000 would be 100
  // and not 1.
  add({"a second format differing from the first", kP + "%FSLAX24Y24*%\n" + kD10 + "D10*\nX1000000Y0D03*\nM02*\n",
       Disc(1, 0, 0.5), 0, -1, 2, 1, "given a second time", nullptr, 3});
  add({"no format before the coordinates", "%MOMM*%\n" + kD10 + "D10*\nX1000000Y0D03*\nM02*\n", Disc(1, 0, 0.5), 0, -1,
       2, 1, "no coordinate format", nullptr, 4});
  add({"an aperture numbered below 10", kP + "%ADD05C,1*%\n" + kD10 + "D10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1,
       1, 1, "below 10 are reserved", nullptr, 3});
  // The code changes nothing: D10 stays selected, and the flash after it is drawn with it.
  add({"D05 used as a code", kP + kD10 + "D10*\nX0Y0D03*\nD05*\nX2000000Y0D03*\nM02*\n",
       Or(Disc(0, 0, 0.5), Disc(2, 0, 0.5)), -1, -1, 3, 1, "D5 is neither an aperture", nullptr, 6});
  add({"a rectangle of side 0", kP + "%ADD12R,0X1*%\nD12*\nX0Y0D03*\nM02*\n", Nothing(), -1, -1, 1, 1,
       "sizes the format does not allow", nullptr, 3});
  add({"a polygon of 2 vertices", kP + "%ADD14P,2X2*%\nD14*\nX0Y0D03*\nM02*\n", Nothing(), -1, -1, 1, 1,
       "sizes the format does not allow", nullptr, 3});
  // The hole is as wide as the rectangle, so it would cut it in two. The aperture is expected
  // without the hole, not left out.
  add({"a rectangular hole reaching out of its rectangle", kP + "%ADD13R,2X1X2X0.5*%\nD13*\nX0Y0D03*\nM02*\n",
       Box(0, 0, 2, 1), -2, -2, 2, 2, "%ADD13R,2X1X2X0.5*%: the hole of aperture D13 does not lie inside its shape",
       nullptr, 3});
  add({"a circle whose hole fills it", kP + "%ADD13C,1X1*%\nD13*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "does not lie inside its shape", nullptr, 3});
  add({"an arc before any G74 or G75", kP + kD10 + "D10*\nX5000000Y0D02*\nG03*\nX0Y5000000I-5000000J0D01*\nM02*\n",
       ArcStroke(0, 0, 5, 0, 90, 1), -1, -1, 6, 6, "before any G74 or G75", nullptr, 7});
  add({"G37 without G36", kP + kD10 + "G37*\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "never opened by G36", nullptr, 4});
  // The value is not taken over, so the scale stays 1 and the disc keeps its radius of 0.5.
  add({"an aperture scale of 0", kP + kD10 + "%LS0*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "a value the format does not allow", nullptr, 4});
  add({"an aperture mirror of another letter", kP + kD10 + "%LMZ*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1,
       1, "a value the format does not allow", nullptr, 4});
  // With no point set before it, the draw is expected to start at (0, 0).
  add({"a draw from no point", kP + kD10 + "D10*\nG01*\nX1000000Y0D01*\nM02*\n", Stroke({0, 0}, {1, 0}, 1), -1, -1, 2,
       1, "a point the file has not set", nullptr, 6});
  add({"a draw from the point before a step and repeat",
       kP + kD10 + "D10*\nG01*\nX5000000Y0D02*\n%SRX2Y1I3J0*%\nX2000000Y0D01*\n%SR*%\nM02*\n",
       Or(Stroke({0, 0}, {2, 0}, 1), Stroke({3, 0}, {5, 0}, 1)), -1, -1, 6, 1, "a point the file has not set", nullptr,
       8});
  // Only G91 is acted on. The flash in the same block is left out, so nothing is expected near x =
  // 1.
  add({"a flash in the block of G91", kP + kD10 + "D10*\nX0Y0D03*\nG91X1000000Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1,
       2, 1, "G91X1000000Y0D03*: coordinates or a D code in the block of G91", nullptr, 6});
  add({"coordinates without a code after D03", kP + kD10 + "D10*\nX0Y0D03*\nX1000000*\nM02*\n",
       Or(Disc(0, 0, 0.5), Disc(1, 0, 0.5)), -1, -1, 2, 1, "read as D03", nullptr, 6});
  // The flash on the unknown aperture is left out. This row gives the text only, with no line.
  add({"an aperture never defined", kP + kD10 + "D10*\nX0Y0D03*\nD77*\nX5000000Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1,
       6, 1, "never defined"});
  InvalidOperationRows(rows);
  InvalidStatementRows(rows);
  return rows;
}

namespace {

// The aperture transformation (LM, LR, LS): the mirror first, then the turn, then the
// scale, about the aperture's origin, for every kind of aperture flashed or drawn;
// coordinates and regions keep their place.
void TransformationRows(std::vector<Row>& rows) {
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  // A box of 2 by 1 with its centre at (3, 0): mirroring and turning move it, which a shape
  // centred on the origin would hide.
  const std::string off = "%AMOFF*\n21,1,2,1,3,0,0*%\n%ADD30OFF*%\n";
  const std::string flash = "D30*\nX0Y0D03*\nM02*\n";
  add({"a macro off its origin", kP + off + flash, Box(3, 0, 2, 1), -5, -2, 5, 2});
  add({"a macro mirrored along X", kP + off + "%LMX*%\n" + flash, Box(-3, 0, 2, 1), -5, -2, 5, 2});
  add({"a rectangle turned 90 degrees", kP + "%ADD31R,4X1*%\n%LR90*%\nD31*\nX0Y0D03*\nM02*\n", Box(0, 0, 1, 4), -3, -3,
       3, 3});
  add({"a circle scaled by 2", kP + kD10 + "%LS2*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 1), -2, -2, 2, 2});
  add({"a draw scaled by 1.5: a wider line", kP + kD10 + "%LS1.5*%\nD10*\nX0Y0D02*\nG01*\nX10000000D01*\nM02*\n",
       Stroke({0, 0}, {10, 0}, 1.5), -1, -1, 11, 1});
  // The mirror takes the centre (3, 0) to (-3, 0), and the turn takes that to (0, -3). Turned
  // first, it would end at (0, 3).
  add({"mirrored first, then turned", kP + off + "%LMX*%\n%LR90*%\n" + flash, Box(0, -3, 1, 2), -5, -5, 5, 5});
  // The second scale is 3, not 2 times 3, so the radius is 1.5. After %LS1 the same D10, not
  // selected again, gives 0.5: the scale is applied at each flash and not written into the
  // aperture.
  add({"each value replaces the one before; the aperture stays as defined",
       kP + kD10 + "%LS2*%\n%LS3*%\nD10*\nX0Y0D03*\n%LS1*%\nX5000000Y0D03*\nM02*\n",
       Or(Disc(0, 0, 1.5), Disc(5, 0, 0.5)), -2, -2, 6, 2});
  add({"an arc scaled by 2", kP + kD10 + "%LS2*%\nD10*\nX5000000Y0D02*\nG75*\nG03*\nX0Y5000000I-5000000J0D01*\nM02*\n",
       ArcStroke(0, 0, 5, 0, 90, 2), -2, -2, 7, 7});
  // The region keeps its corners and the flash its place (7, 2). Only the size of the disc
  // changes, to radius 1.
  add({"not the coordinates, not the regions",
       kP + "%LMXY*%\n%LR90*%\n%LS2*%\n" + Square(1, 1, 5, 3) + kD10 + "D10*\nX7000000Y2000000D03*\nM02*\n",
       Or(Rect(1, 1, 5, 3), Disc(7, 2, 1)), 0, 0, 9, 4});
  add({"a rectangle with a hole turned 30 degrees", kP + "%ADD12R,4X2X1*%\n%LR30*%\nD12*\nX5000000Y5000000D03*\nM02*\n",
       Placed(Minus(Box(0, 0, 4, 2), Disc(0, 0, 0.5)), false, false, 30, 1, 5, 5), 2, 2, 8, 8});
  add({"an obround turned 45 degrees and scaled by 1.5",
       kP + "%ADD13O,3X1*%\n%LR45*%\n%LS1.5*%\nD13*\nX5000000Y5000000D03*\nM02*\n",
       Placed(Obround(0, 0, 3, 1), false, false, 45, 1.5, 5, 5), 2, 2, 8, 8});
  // One vertex traced: at 20 degrees as defined, at -20 after the mirror, at -10 after the turn.
  // The other order would give -30, a different polygon, since five vertices repeat only every 72
  // degrees.
  add({"a polygon with a hole mirrored along Y and turned 10 degrees",
       kP + "%ADD14P,4X5X20X1*%\n%LMY*%\n%LR10*%\nD14*\nX5000000Y5000000D03*\nM02*\n",
       Placed(Minus(Regular(0, 0, 2, 5, 20), Disc(0, 0, 0.5)), false, true, 10, 1, 5, 5), 2, 2, 8, 8});
  add({"a circle with a hole scaled by 2", kP + "%ADD15C,2X1*%\n%LS2*%\nD15*\nX0Y0D03*\nM02*\n",
       Minus(Disc(0, 0, 2), Disc(0, 0, 1)), -3, -3, 3, 3});
  // The corner (4, 0) goes to (-4, 0), is halved to (-2, 0) and lands at (3, 5) after the flash at
  // (5, 5) is added.
  add({"a macro outline mirrored along X and Y and halved",
       kP + "%AMT*\n4,1,3,1,0,4,0,1,3,1,0,0*%\n%ADD20T*%\n%LMXY*%\n%LS0.5*%\nD20*\nX5000000Y5000000D03*\nM02*\n",
       Placed(Polygon({{1, 0}, {4, 0}, {1, 3}}), true, true, 0, 0.5, 5, 5), 2, 2, 6, 6});
  add({"a clear rectangle turned 45 degrees over a dark region",
       kP + Square(0, 0, 10, 10) + "%ADD16R,4X2*%\n%LPC*%\n%LR45*%\nD16*\nX5000000Y5000000D03*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Turned(Box(5, 5, 4, 2), 45, 5, 5)), -1, -1, 11, 11});
  // A side of 1 by 2 turned by 90 degrees is 2 by 1, which is then carried along the line; the
  // line itself is not turned.
  add({"a rectangle drawn turned 90 degrees",
       kP + "%ADD18R,1X2*%\n%LR90*%\nD18*\nX0Y0D02*\nG01*\nX3000000Y4000000D01*\nM02*\n",
       Carried(BoxPlanes(2, 1), {0, 0}, {3, 4}), -2, -1, 5, 5});
  // A scaled draw takes a round aperture the file does not name: a number the file
  // defines later is still its own, and the draw keeps its width.
  add({"a scaled draw, then the file defines the highest aperture number",
       kP + kD10 + "%LS2*%\nD10*\nX0Y0D02*\nG01*\nX5000000Y0D01*\n%LS1*%\n%ADD99999C,0.5*%\nD99999*\n" +
           "X0Y3000000D03*\nM02*\n",
       Or(Stroke({0, 0}, {5, 0}, 2), Disc(0, 3, 0.25)), -2, -2, 7, 4});
  add({"a turn that is no number", kP + kD10 + "%LRx*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "a value the format does not allow", nullptr, 4});
}

// Block apertures (AB): objects kept instead of drawn, laid down with the file origin at
// each flash, under its transformation and (flashed clear) with every polarity turned
// over, nested blocks too; and the statements the format does not allow.
void BlockApertureRows(std::vector<Row>& rows) {
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  // The block's origin goes to the flash: the square from 0 to 2 lies from 10 to 12 and from 20 to
  // 22, and nothing is drawn at the place where the block was defined.
  add({"a block aperture flashed twice",
       kP + "%ABD100*%\n" + Square(0, 0, 2, 2) + "%AB*%\nD100*\nX10000000Y0D03*\nX20000000Y0D03*\nM02*\n",
       Or(Rect(10, 0, 12, 2), Rect(20, 0, 22, 2)), -1, -1, 23, 3});
  // The dark square of the block clears 3 to 7 out of the region, and the clear disc then fills
  // radius 1 in its middle. The clear polarity set within the block would last beyond it, so
  // %LPD*% is needed before the region.
  add({"a block flashed clear: its dark objects clear, its clear ones dark",
       kP + "%ADD11C,2*%\n%ABD101*%\n" + Square(-2, -2, 2, 2) + "%LPC*%\nD11*\nX0Y0D03*\n%AB*%\n%LPD*%\n" +
           Square(0, 0, 10, 10) + "%LPC*%\nD101*\nX5000000Y5000000D03*\nM02*\n",
       Or(Minus(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), Disc(5, 5, 1)), -1, -1, 11, 11});
  // The rectangle's x from 1 to 3 and y from 0 to 1 become x from -1 to 0 and y from 1 to 3 when
  // turned, twice that when scaled, and after the flash x from 3 to 5 and y from 7 to 11. Unlike
  // with a plain aperture, the places of the objects inside are transformed too.
  add({"a block turned 90 degrees and scaled by 2 about the file origin",
       kP + kD10 + "%ABD100*%\n" + Square(1, 0, 3, 1) + "D10*\nX0Y0D03*\n%AB*%\n%LR90*%\n%LS2*%\nD100*\n" +
           "X5000000Y5000000D03*\nM02*\n",
       Placed(Or(Rect(1, 0, 3, 1), Disc(0, 0, 0.5)), false, false, 90, 2, 5, 5), 0, 0, 10, 12});
  // The transformations inside the block act first, the mirror of the flash on the whole result.
  // The values are set back before %AB*%, so that the flash of the block carries the mirror alone.
  add({"a block mirrored holds a turned rectangle and a scaled draw",
       kP + "%ADD16R,2X1*%\n" + kD10 + "%ABD100*%\n%LR30*%\nD16*\nX2000000Y0D03*\n%LR0*%\n%LS0.5*%\nD10*\n" +
           "X0Y1000000D02*\nG01*\nX0Y3000000D01*\n%LS1*%\n%AB*%\n%LMX*%\nD100*\nX5000000Y5000000D03*\nM02*\n",
       Placed(Or(Turned(Box(2, 0, 2, 1), 30, 2, 0), Stroke({0, 1}, {0, 3}, 0.5)), true, false, 0, 1, 5, 5), 1, 3, 9,
       9});
  // D101 is flashed while its own clear polarity is still set, so inside D102 the disc of radius 1
  // is clear and the one of radius 0.5 dark. Flashing D102 clear turns both over once more: the
  // square clears, the larger disc is dark and the smaller one clear.
  add({"blocks nested, flashed clear at both levels",
       kP + "%ADD11C,2*%\n%ADD12C,1*%\n%ABD102*%\n" + Square(-2, -2, 2, 2) +
           "%ABD101*%\nD11*\nX0Y0D03*\n%LPC*%\nD12*\nX0Y0D03*\n%AB*%\nD101*\nX0Y0D03*\n%LPD*%\n%AB*%\n" +
           Square(0, 0, 10, 10) + "%LPC*%\nD102*\nX5000000Y5000000D03*\nM02*\n",
       Or(Minus(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), Minus(Disc(5, 5, 1), Disc(5, 5, 0.5))), -1, -1, 11, 11});
  {
    // A region and, from a nested block scaled, a clear ring over it, flashed twice so
    // that the copies overlap: sides of the slabs the copper is cut into came an ulp
    // apart, which once lost most of the copper.
    const double k = 0.926, cx = 4.962 * k + 1.442, cy = 4.544 * k + 1.137;
    // A rectangle with a half disc of radius 0.775 on its upper side. The full disc is cut off
    // below y = 7.316, which leaves the part that the arc from the right corner to the left one
    // encloses.
    const Inside region = Or(Rect(5.968, 5.457, 7.518, 7.316), Minus(Disc(6.743, 7.316, 0.775), Rect(5, 5, 8, 7.316)));
    const Inside ring = ArcStroke(cx, cy, std::hypot(0.872, 1.213) * k, 0, 360, 0.227 * k);
    // Gives the region and the ring of one copy, both moved by the place of its flash.
    const auto at = [&](double dx, double dy) {
      return std::make_pair(Shifted(region, dx, dy), Shifted(ring, dx, dy));
    };
    const auto [b1, r1] = at(-0.664, 0.037);
    const auto [b2, r2] = at(0.568, -1.136);
    // The order of the copies matters where they overlap: the first ring cuts only the first
    // region, the second region then covers part of that cut, and the second ring cuts both. A
    // single difference of all regions and all rings would lose copper.
    add({"a block of a region and a clear ring from a nested block, flashed twice",
         kP + "%ABD10*%\nG75*\nG36*\nX5968000Y5457000D02*\nG01*\nX7518000Y5457000D01*\nX7518000Y7316000D01*\nG03*\n" +
             "X5968000Y7316000I-775000J0D01*\nG01*\nX5968000Y5457000D01*\nG37*\n%ABD11*%\n%LPC*%\n%ADD12C,0.227*%\n" +
             "D12*\nX4090000Y5757000D02*\nG75*\nG02*\nX4090000Y5757000I872000J-1213000D01*\nG01*\n%AB*%\nD11*\n" +
             "%LPD*%\n%LS0.926*%\nX1442000Y1137000D03*\n%AB*%\nD10*\n%LS1.000*%\nX-664000Y37000D03*\n" +
             "X568000Y-1136000D03*\nM02*\n",
         Minus(Or(Minus(b1, r1), b2), r2), 2, 2, 9, 9});
  }
  add({"an aperture of a block's objects defined again after the block",
       kP + "%ABD100*%\n" + kD10 + "D10*\nX0Y0D02*\nG01*\nX2000000Y0D01*\n%AB*%\n%ADD10C,0.2*%\nD100*\n" +
           "X0Y3000000D03*\nM02*\n",
       Stroke({0, 3}, {2, 3}, 1), -1, 1, 3, 4, "defined a second time", nullptr, 10});
  add({"%AB*% with none open", kP + kD10 + "%AB*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "closes a block aperture that is not open", nullptr, 4});
  // The repeat is left out and the flash kept once, at (1, 0). The bounds reach to x = 7 so that a
  // copy at 6 would show.
  add({"a step and repeat inside a block aperture",
       kP + kD10 + "%ABD100*%\n%SRX2Y1I5J0*%\nD10*\nX0Y0D03*\n%SR*%\n%AB*%\nD100*\nX1000000Y0D03*\nM02*\n",
       Disc(1, 0, 0.5), -1, -1, 7, 1, "inside the block aperture opened at line 4", nullptr, 5});
  add({"a draw with a block aperture",
       kP + kD10 + "%ABD100*%\nD10*\nX0Y0D03*\n%AB*%\nD100*\nX0Y0D02*\nG01*\nX5000000Y0D01*\nM02*\n", Nothing(), -1, -1,
       6, 1, "draws with block aperture D100", nullptr, 11});
  add({"M02 inside a block aperture", kP + kD10 + "D10*\nX0Y0D03*\n%ABD100*%\nX5000000Y0D03*\nM02*\n", Disc(0, 0, 0.5),
       -1, -1, 6, 1, "block aperture opened at line 6 not closed", nullptr, 8});
  add({"a block aperture numbered as an aperture before",
       kP + "%ADD100C,1*%\n%ABD100*%\n" + kD10 + "D10*\nX0Y0D03*\n%AB*%\nD100*\nX5000000Y0D03*\nM02*\n",
       Disc(5, 0, 0.5), -1, -1, 6, 1, "defined a second time", nullptr, 8});
  // With no usable number the block is still read to its end but nothing of it is kept, so the
  // flash at the origin is missing. D10, selected inside, stays selected for the flash after it.
  add({"a block aperture numbered below 10", kP + kD10 + "%ABD5*%\nD10*\nX0Y0D03*\n%AB*%\nX5000000Y0D03*\nM02*\n",
       Disc(5, 0, 0.5), -1, -1, 6, 1, "without an aperture number of 10 or more", nullptr, 4});
  // Closing the block leaves the current point undefined, so the draw starts at (0, 0) and not at
  // the (3, 0) of the flash inside.
  add({"a draw from the undefined point after a block",
       kP + kD10 + "%ABD100*%\nD10*\nX3000000Y0D03*\n%AB*%\nG01*\nX1000000Y0D01*\nM02*\n", Stroke({0, 0}, {1, 0}, 1),
       -1, -1, 4, 1, "a point the file has not set", nullptr, 9});
}

// Operations that rely on a state the file has not set, and arcs the format calls
// nonsensical or unstable: told, and read the way the message names.
void InvalidOperationRows(std::vector<Row>& rows) {
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  const std::string arcFrom5 = kP + kD10 + "D10*\nX5000000Y0D02*\nG75*\n";
  add({"a draw before any plot mode", kP + kD10 + "D10*\nX0Y0D02*\nX2000000Y0D01*\nM02*\n", Stroke({0, 0}, {2, 0}, 1),
       -1, -1, 3, 1, "before any G01, G02 or G03 has set the plot mode", nullptr, 6});
  // The offset not given counts as 0, so the centre is (0, 0) and the quarter circle comes out
  // whole.
  add({"a circular draw without J", arcFrom5 + "G03*\nX0Y5000000I-5000000D01*\nM02*\n", ArcStroke(0, 0, 5, 0, 90, 1),
       -1, -1, 6, 6, "without its J offset", nullptr, 8});
  // With neither offset there is no centre, so the straight line between the ends is expected. One
  // missing offset and two are told alike but drawn differently.
  add({"a circular draw without I or J", arcFrom5 + "G03*\nX0Y5000000D01*\nM02*\n", Stroke({5, 0}, {0, 5}, 1), -1, -1,
       6, 6, "without its I, J offset", nullptr, 8});
  add({"a draw with a polygon aperture", kP + "%ADD13P,1X6*%\nD13*\nX0Y0D02*\nG01*\nX3000000Y0D01*\nM02*\n",
       Carried(RegularPlanes(0.5, 6, 0), {0, 0}, {3, 0}), -1, -1, 4, 1,
       "X3000000Y0D01*: draws with aperture D13, which is no circle", nullptr, 7});
  // The hole is ignored for the draw: the line is solid, with the outer diameter 1 as its width.
  add({"a draw with a round aperture with a hole", kP + "%ADD11C,1X0.5*%\nD11*\nX0Y0D02*\nG01*\nX3000000Y0D01*\nM02*\n",
       Stroke({0, 0}, {3, 0}, 1), -1, -1, 4, 1, "X3000000Y0D01*: draws with aperture D11, which has a hole", nullptr,
       7});
  // The centre (3, 0) lies 3 from the start and 1 from the end, so no circle about it passes
  // through both. The ends are joined by a straight line.
  add({"an arc whose centre lies on the line through its ends, beyond them",
       kP + kD10 + "D10*\nX0Y0D02*\nG75*\nG03*\nX2000000Y0I3000000J0D01*\nM02*\n", Stroke({0, 0}, {2, 0}, 1), -1, -4, 4,
       4, "on the line through its ends but not between them", nullptr, 8});
  // Ends half a micrometre apart: counter-clockwise the arc is almost nothing, clockwise
  // almost the whole circle.
  add({"an arc whose ends lie under 1 micrometre apart, counter-clockwise",
       arcFrom5 + "G03*\nX5000000Y500I-5000000J0D01*\nM02*\n", Disc(5, 0, 0.5), 4, -1, 6, 1, "ends lie 0.500 µm apart",
       nullptr, 8});
  // The end lies just counter-clockwise of the start, so going clockwise the arc needs almost the
  // full turn. The expected shape is the closed ring, as the gap of 0.0005 mm is far smaller than
  // the line's width.
  add({"an arc whose ends lie under 1 micrometre apart, clockwise",
       arcFrom5 + "G02*\nX5000000Y500I-5000000J0D01*\nM02*\n", ArcStroke(0, 0, 5, 0, 360, 1), -6, -6, 6, 6,
       "the arc of 360.0 degrees", nullptr, 8});
}

// Regions holding what only D01, D02, G01, G02 and G03 may, contours the format does not
// allow, step and repeat statements out of order, what follows M02, attributes against
// their rules and macro lines that cannot be read.
void InvalidStatementRows(std::vector<Row>& rows) {
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  const std::string contourStart = kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\n";
  const std::string contourEnd = "Y10000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n";
  // Each statement is told but must leave the contour as it was, so the full square is expected.
  // The macro takes two lines and is told at its first, so one line number serves for all six.
  for (const char* inside : {"%ADD11C,1*%", "%AMQ*\n1,1,1,0,0*%", "G04 a note*", "G74*", "G75*", "%TO.N,GND*%"})
    add({"in a region: " + OneLine(inside), contourStart + inside + "\n" + contourEnd, Rect(0, 0, 10, 10), -1, -1, 11,
         11, "not allowed inside a region", nullptr, 7});
  add({"an edge of no length in a region", contourStart + "X10000000D01*\n" + contourEnd, Rect(0, 0, 10, 10), -1, -1,
       11, 11, "an edge of no length", nullptr, 7});
  add({"a slanted cut-in",
       kP + "G36*\nX0Y0D02*\nG01*\nX3000000Y3000000D01*\nY7000000D01*\nX7000000D01*\nY3000000D01*\nX3000000D01*\n" +
           "X0Y0D01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), -1, -1, 11, 11, "a cut-in, which the format allows only horizontal",
       nullptr, 11});
  // The statement is not closed, but its last contour is: nothing of it is missing.
  add({"a region still open at M02, its contour closed",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY0D01*\nM02*\n", Rect(0, 0, 10, 10), -1, -1,
       11, 11, "region opened at line 3 (G36) not closed by G37; its last contour ends where it started and was filled",
       nullptr, 10});
  // Without M02 the message goes to the last line of the file, here 9, the edge that closes the
  // contour.
  add({"a region still open at the end of a file without M02, its contour closed",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY0D01*\n", Rect(0, 0, 10, 10), -1, -1, 11, 11,
       "not closed by G37; its last contour ends where it started and was filled", nullptr, 9});
  // Here the copper is left out, while an open contour ended by G37 is still filled. The file
  // stops in the middle of a contour, so what was to follow is not known.
  add({"a region still open at M02, its contour open",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nM02*\n", Nothing(), -1, -1, 11, 11,
       "not closed by G37; the copper of its last contour was left out", nullptr, 9});
  ContourRows(rows);

  const std::string repeat = kP + kD10 + "%SRX2Y1I5J0*%\nD10*\nX0Y0D03*\n";
  const Inside twoDiscs = Or(Disc(0, 0, 0.5), Disc(5, 0, 0.5));
  add({"%SR*% with none open", kP + kD10 + "%SR*%\nD10*\nX0Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 1, 1,
       "closes a step and repeat that is not open", nullptr, 4});
  // The new statement ends the one before: its flash is repeated along X only, and the flash at
  // (1, 0) along Y only. Nested repeats would give further discs at x = 6.
  add({"a step and repeat opened inside another", repeat + "%SRX1Y2I0J5*%\nX1000000Y0D03*\n%SR*%\nM02*\n",
       Or(twoDiscs, Or(Disc(1, 0, 0.5), Disc(1, 5, 0.5))), -1, -1, 6, 6, "while the one opened at line 4 is still open",
       nullptr, 7});
  add({"M02 inside a step and repeat", repeat + "M02*\n", twoDiscs, -1, -1, 6, 1,
       "step and repeat opened at line 4 not closed", nullptr, 7});
  // The objects held back for the repeat must still be laid down when the file just ends. The line
  // expected is the last one, 6.
  add({"a step and repeat open at the end of a file without M02", repeat, twoDiscs, -1, -1, 6, 1,
       "step and repeat opened at line 4 not closed", nullptr, 6});
  add({"data after M02", kP + kD10 + "D10*\nX0Y0D03*\nM02*\n\nX5000000Y0D03*\n", Disc(0, 0, 0.5), -1, -1, 6, 1,
       "X5000000Y0D03*: data after the end of the file", nullptr, 8});
  add({"data after M00", kP + kD10 + "D10*\nX0Y0D03*\nM00*\nX5000000Y0D03*\nM02*\n", Disc(0, 0, 0.5), -1, -1, 6, 1,
       "data after the end of the file", nullptr, 7});

  const std::string disc = kD10 + "D10*\nX0Y0D03*\nM02*\n";
  add({"a file attribute set twice", kP + "%TF.FileFunction,Copper,L1,Top*%\n%TF.FileFunction,Copper,L2,Bot*%\n" + disc,
       Disc(0, 0, 0.5), -1, -1, 1, 1, "file attribute .FileFunction is set a second time", nullptr, 4});
  // Aperture attributes may be set anew, so no message is expected, unlike with the file attribute
  // above.
  add({"an aperture attribute set again (it replaces the first)",
       kP + "%TA.AperFunction,SMDPad,CuDef*%\n%TA.AperFunction,ViaPad*%\n" + disc, Disc(0, 0, 0.5), -1, -1, 1, 1});
  add({"a user attribute named with a dot", kP + "%TA.MyPad,1*%\n" + disc, Disc(0, 0, 0.5), -1, -1, 1, 1,
       "attribute name .MyPad starts with a dot", nullptr, 3});

  const auto macro = [&](const std::string& line) {
    return kP + "%AMQ*\n" + line + "*%\n%ADD20Q*%\nD20*\nX0Y0D03*\nM02*\n";
  };
  // After the code 1 stand only exposure, diameter and X. The Y not given counts as 0, so the disc
  // lies at the origin.
  add({"a macro circle with too few modifiers", macro("1,1,2,0"), Disc(0, 0, 1), -2, -2, 2, 2,
       "1,1,2,0*: a primitive of aperture macro Q has 3 modifiers where the format wants 5", nullptr, 4});
  // An outline of 3 points needs exposure, count, four pairs and the rotation: 1 + 1 + 8 + 1 = 11.
  // Without the last it is drawn unturned.
  add({"a macro outline without its rotation", macro("4,1,3,0,0,4,0,0,3,0,0"), Polygon({{0, 0}, {4, 0}, {0, 3}}), -1,
       -1, 5, 4, "has 10 modifiers where the format wants 11", nullptr, 4});
  // The bracket is never closed. The expression counts as 0, which puts the centre's Y at 0, and
  // the primitive is still drawn.
  add({"a macro expression that cannot be worked out", macro("1,1,2,0,2x(1"), Disc(0, 0, 1), -2, -2, 2, 2,
       "in aperture macro Q, “2x(1” cannot be worked out", nullptr, 4});
  add({"a macro primitive of no known code", macro("1,1,2,0,0*\n3,1,2"), Disc(0, 0, 1), -2, -2, 2, 2,
       "3,1,2*: aperture macro Q holds a primitive the format does not define", nullptr, 5});
  // Macros against the format's rules: drawn as written, and told.
  add({"a macro outline not closed", macro("4,1,3,0,0,1,0,1,1,0,1,0"), Rect(0, 0, 1, 1), -1, -1, 2, 2,
       "4,1,3,0,0,1,0,1,1,0,1,0*: a primitive of aperture macro Q has an outline whose last point is not its first",
       nullptr, 4});
  // A bow tie: two triangles meeting in (1, 1).
  add({"a macro outline crossing itself", macro("4,1,4,0,0,2,2,2,0,0,2,0,0,0"),
       Or(Polygon({{0, 0}, {1, 1}, {0, 2}}), Polygon({{2, 0}, {1, 1}, {2, 2}})), -1, -1, 3, 3,
       "4,1,4,0,0,2,2,2,0,0,2,0,0,0*: a primitive of aperture macro Q has an outline that crosses or touches itself",
       nullptr, 4});
  add({"a macro polygon of 13 vertices", macro("5,1,13,0,0,2,0"), Regular(0, 0, 1, 13, 0), -2, -2, 2, 2,
       "5,1,13,0,0,2,0*: a primitive of aperture macro Q has a polygon of other than 3 to 12 vertices", nullptr, 4});
  // A value other than 0 counts as exposure on.
  add({"a macro exposure of 2", macro("1,2,2,0,0"), Disc(0, 0, 1), -2, -2, 2, 2,
       "1,2,2,0,0*: a primitive of aperture macro Q has an exposure other than 0 or 1", nullptr, 4});
  add({"a macro thermal whose gaps take all of it", macro("7,0,0,4,2,3,0"), Thermal(0, 0, 4, 2, 3, 0), -3, -3, 3, 3,
       "7,0,0,4,2,3,0*: a primitive of aperture macro Q has a thermal whose inner diameter", nullptr, 4});
  // The first definition stays: diameter 1 gives radius 0.5, where the second would give 1.5. This
  // is the other way round from an aperture defined twice, whose later definition wins.
  add({"a macro name defined twice", kP + "%AMQ*\n1,1,1,0,0*%\n%AMQ*\n1,1,3,0,0*%\n%ADD20Q*%\nD20*\nX0Y0D03*\nM02*\n",
       Disc(0, 0, 0.5), -2, -2, 2, 2, "%AMQ*%: aperture macro Q is defined a second time", nullptr, 5});

  // The image commands act in the format's order, whatever theirs in the file: the turn
  // (IR) before the axes are swapped (AS).
  for (const char* order : {"%ASAYBX*%\n%IR90*%\n", "%IR90*%\n%ASAYBX*%\n"})
    add({"axes swapped and the image turned: " + OneLine(order),
         kP + order + kD10 + "D10*\nX1000000Y2000000D03*\nM02*\n", Disc(1, -2, 0.5), 0, -3, 2, 0});
}

// Contours the format allows (cut-ins joining holes to the outline) and the ones it does
// not: edges running along each other, touching away from their joints, more than two
// ending in one point, a full circle among other edges. The forbidden ones are told at
// the block of the later edge concerned and filled as drawn, by their winding.
void ContourRows(std::vector<Row>& rows) {
  const auto add = [&](Row row) { rows.push_back(std::move(row)); };
  // The cut-in leads to (3, 5), where a full clockwise circle about (5, 5) starts and ends, and
  // goes back along the same edge. A full circle among other edges is thus accepted when it hangs
  // on a cut-in.
  add({"a round hole on a cut-in",
       kP + "G75*\nG36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY5000000D01*\nX3000000D01*\n" +
           "G02*\nX3000000Y5000000I2000000J0D01*\nG01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Disc(5, 5, 2)), -1, -1, 11, 11});
  // The second cut-in starts on the side of the first hole, at (5, 5), and leads to the second at
  // (7, 5). Both holes are split at the points where the cut-ins meet them, so that edges join
  // only at their ends.
  add({"a hole reached through another by a second cut-in",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY5000000D01*\nX3000000D01*\n" +
           "Y6000000D01*\nX5000000D01*\nY5000000D01*\nX7000000D01*\nY7000000D01*\nX9000000D01*\nY3000000D01*\n" +
           "X7000000D01*\nY5000000D01*\nX5000000D01*\nY4000000D01*\nX3000000D01*\nY5000000D01*\nX0D01*\n" +
           "Y0D01*\nG37*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Or(Rect(3, 4, 5, 6), Rect(7, 3, 9, 7))), -1, -1, 11, 11});
  // Edges meeting arcs at their ends, tangent there, and two arcs of one circle end to end.
  add({"a rounded rectangle",
       kP + "G75*\nG36*\nX1000000Y0D02*\nG01*\nX9000000D01*\nG03*\nX10000000Y1000000I0J1000000D01*\nG01*\n" +
           "Y9000000D01*\nG03*\nX9000000Y10000000I-1000000J0D01*\nG01*\nX1000000D01*\nG03*\n" +
           "X0Y9000000I0J-1000000D01*\nG01*\nY1000000D01*\nG03*\nX1000000Y0I1000000J0D01*\nG37*\nM02*\n",
       Or(Or(Rect(1, 0, 9, 10), Rect(0, 1, 10, 9)),
          Or(Or(Disc(1, 1, 1), Disc(9, 1, 1)), Or(Disc(9, 9, 1), Disc(1, 9, 1)))),
       -1, -1, 11, 11});
  // The second arc has no code of its own and goes on with G03. Its centre is counted from its own
  // start: (-5, 0) plus (5, 0) is again (0, 0).
  add({"a circle of two half circles",
       kP + "G75*\nG36*\nX5000000Y0D02*\nG03*\nX-5000000Y0I-5000000J0D01*\n" + "X5000000Y0I5000000J0D01*\nG37*\nM02*\n",
       Disc(0, 0, 5), -6, -6, 6, 6});
  // The hypotenuse drawn to (3, 2.7), back up to (5, 4.5) and down to the start again.
  add({"a slanted edge running back along part of the one before",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY9000000D01*\nX3000000Y2700000D01*\nX5000000Y4500000D01*\n" +
           "X0Y0D01*\nG37*\nM02*\n",
       Polygon({{0, 0}, {10, 0}, {10, 9}}), -1, -1, 11, 10, "runs along part of the edge at line 8", nullptr, 9});
  // The bottom edge runs to 4, back to 2 and on to 10: lines 6 and 7 share 2 to 4.
  add({"an edge running back along part of the one before",
       kP + "G36*\nX0Y0D02*\nG01*\nX4000000D01*\nX2000000D01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY0D01*\n" +
           "G37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11, "runs along part of the edge at line 6 of the same contour", nullptr, 7});
  add({"a cut-in split on its way in but not on its way back",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX0D01*\nY5000000D01*\nX1000000D01*\n" +
           "X3000000D01*\nY7000000D01*\nX7000000D01*\nY3000000D01*\nX3000000D01*\nY5000000D01*\nX0D01*\n" +
           "Y0D01*\nG37*\nM02*\n",
       Minus(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), -1, -1, 11, 11, "runs along part of the edge at line 10", nullptr,
       17});
  // The half circle over (0, 0) to (10, 0), then back over its left quarter and over it
  // again: lines 9, 11 and 13 share the quarter from 90 to 180 degrees.
  add({"arcs running along part of each other",
       kP + "G75*\nG36*\nX0Y0D02*\nG01*\nX10000000D01*\nG03*\nX0Y0I-5000000J0D01*\nG02*\n" +
           "X5000000Y5000000I5000000J0D01*\nG03*\nX0Y0I0J-5000000D01*\nG37*\nM02*\n",
       Minus(Disc(5, 0, 5), Rect(-1, -6, 11, 0)), -1, -1, 11, 6, "runs along part of the edge at line 9", nullptr, 11});
  // The contour winds twice round the inside. It must be filled all the same: a rule that fills
  // only odd counts would leave nothing.
  add({"a circle drawn twice in one contour",
       kP + "G75*\nG36*\nX5000000Y0D02*\nG03*\nX5000000Y0I-5000000J0D01*\nX5000000Y0I-5000000J0D01*\nG37*\nM02*\n",
       Disc(0, 0, 5), -6, -6, 6, 6, "runs along part of the edge at line 7", nullptr, 8});
  // The lower side is a half circle bulging up to the top edge, which it touches at (5, 5).
  add({"an arc tangent to an edge",
       kP + "G75*\nG36*\nX0Y0D02*\nG02*\nX10000000Y0I5000000J0D01*\nG01*\nY5000000D01*\nX0D01*\nY0D01*\n" +
           "G37*\nM02*\n",
       Minus(Rect(0, 0, 10, 5), Disc(5, 0, 5)), -1, -1, 11, 6,
       "touches the edge at line 7 of the same contour at (5.0000 mm, 5.0000 mm)", nullptr, 10});
  add({"a vertex lying on another edge",
       kP + "G36*\nX0Y0D02*\nG01*\nX10000000D01*\nY10000000D01*\nX6000000D01*\nX5000000Y0D01*\n" +
           "X4000000Y10000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Polygon({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 0}, {4, 10}, {0, 10}}), -1, -1, 11, 11,
       "touches the edge at line 6 of the same contour at (5.0000 mm, 0.0000 mm)", nullptr, 9});
  add({"two squares of one contour meeting in a corner",
       kP + "G36*\nX0Y0D02*\nG01*\nX5000000D01*\nY5000000D01*\nX10000000D01*\nY10000000D01*\nX5000000D01*\n" +
           "Y5000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Or(Rect(0, 0, 5, 5), Rect(5, 5, 10, 10)), -1, -1, 11, 11,
       "4 edges of a region's contour end at (5.0000 mm, 5.0000 mm)", nullptr, 12});
  // The circle hangs on the right edge from the inside, touching it where it starts.
  add({"a full circle inside a longer contour",
       kP + "G75*\nG36*\nX0Y0D02*\nG01*\nX10000000D01*\nY3000000D01*\nG03*\nX10000000Y3000000I-3000000J0D01*\n" +
           "G01*\nY10000000D01*\nX0D01*\nY0D01*\nG37*\nM02*\n",
       Rect(0, 0, 10, 10), -1, -1, 11, 11, "a full circle inside a region's contour of more edges", nullptr, 10});
  // Each copy is filled by its winding too, not only the contour that was told.
  add({"a full circle inside a longer contour, stepped and repeated",
       kP + "%SRX2Y1I12J0*%\nG75*\nG36*\nX0Y0D02*\nG01*\nX10000000D01*\nY3000000D01*\nG03*\n" +
           "X10000000Y3000000I-3000000J0D01*\nG01*\nY10000000D01*\nX0D01*\nY0D01*\nG37*\n%SR*%\nM02*\n",
       Or(Rect(0, 0, 10, 10), Rect(12, 0, 22, 10)), -1, -1, 23, 11,
       "a full circle inside a region's contour of more edges", nullptr, 11});
}

}  // namespace

}  // namespace gerber_oracle
