#pragma once
// The pieces of the RS-274X (extended Gerber) reader: command blocks, aperture macros,
// arc centres and the subtraction of clear shapes from dark areas.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "import/gerber_shape.h"
#include "import/gm2d_drawing.h"

// ---- command blocks ----------------------------------------------------------

// One parsed command block: the integers as written in the file.
struct GerberCommand {
  int G = 0, X = 0, Y = 0, I = 0, J = 0, D = 0;
  bool hasCoordinates = false;      // the block itself wrote X or Y
  bool hasX = false, hasY = false;  // which of them (an increment left out is 0)
  bool hasD = false;                // the block itself wrote a D code
  bool hasI = false, hasJ = false;  // the block itself wrote an I or a J offset
  // A field whose number no coordinate can hold (more digits than 32 bits take): its
  // letter and how many digits it has. Such a block changes nothing, and is told.
  char unreadableField = 0;
  std::size_t unreadableDigits = 0;
};

// The values a command block takes over from the blocks before it.
struct GerberModalState {
  int G = 0, X = 0, Y = 0, D = 0;
  // The digits of X and I, and of Y and J, in a format that omits trailing zeros: a
  // number written with fewer is padded with zeros on the right. 0 when leading zeros
  // are omitted.
  int xDigits = 0, yDigits = 0;
};

// Parses one command block (without its "*"), its code letters upper case. False when
// the block needs no further work (a comment, or a plot mode alone: "G01", "G02" or
// "G03", also written "G1" or "G001"). A block with a number no field can
// hold leaves the modal state as it was and says which field (unreadableField).
bool ParseCommand(std::string_view block, GerberModalState& modal, GerberCommand& command);

// The block with its code letters in upper case and each G code written with two
// digits: how a block written in a style the format revoked (lower-case codes, "G1",
// "G001") is read. Comments are not passed here.
std::string StandardStyle(std::string_view block);
// Whether the block is in the style the format writes now (StandardStyle leaves it as
// it is).
bool InStandardStyle(std::string_view block);

// ---- aperture macros ---------------------------------------------------------

struct GerberMacro {
  std::string name;
  std::vector<std::string> lines;  // primitive and variable lines, without "*"
  std::vector<int> lineNumbers;    // the file's line each of them starts on (for messages)
};

// The variables $1, $2, ... of a macro being instantiated.
using MacroVariables = std::map<long long, double>;

// What could not be read in macros: the first expression, the first primitive, the
// first primitive with a wrong number of modifiers and the first variable defined
// again, each with the index of its macro line (as set in `line` while that line is
// read).
struct MacroFaults {
  std::string expression, primitive, count, redefined;
  int expressionLine = -1, primitiveLine = -1, countLine = -1, redefinedLine = -1;
  const char* rule = nullptr;  // the first primitive breaking a rule of the format: why
  int ruleLine = -1;
  std::size_t countGiven = 0, countWanted = 0;
  int line = -1;
  void Expression(const std::string& text) {
    if (expression.empty()) expression = text, expressionLine = line;
  }
  void Primitive(const std::string& text) {
    if (primitive.empty()) primitive = text, primitiveLine = line;
  }
  void Count(const std::string& text, std::size_t given, std::size_t wanted) {
    if (count.empty()) count = text, countLine = line, countGiven = given, countWanted = wanted;
  }
  void Redefined(const std::string& variable) {
    if (redefined.empty()) redefined = variable, redefinedLine = line;
  }
  void Rule(const char* why) {
    if (!rule) rule = why, ruleLine = line;
  }
};

// The language key of the rule of the format a primitive of this code and these values
// (the exposure first) breaks: an exposure other than 0 or 1, an outline of other than
// 3 to 5000 vertices or not ending at its start, a polygon of other than 3 to 12
// vertices, a thermal whose inner diameter is not below the outer or whose gap is too
// wide. Null when it breaks none.
const char* MacroRuleBroken(int code, const std::vector<double>& values);

// The number of modifiers (values after the code, the exposure counted) a primitive of
// this code takes, its rotation included; `outlinePoints` is the vertex count of an
// outline (code 4). 0 for a code the format does not define. Primitive 1 may leave its
// rotation out.
std::size_t MacroModifierCount(int code, double outlinePoints);

// Evaluates a macro expression: numbers and $k variables, the operators "+" and "-",
// "x" or "X" (multiply) and "/" (which bind tighter), unary signs and parentheses.
// False, with the value 0, when it cannot be read, divides by zero or uses a
// variable that was never set.
bool EvalMacroExpression(std::string_view text, const MacroVariables& variables, double& value);

// A macro line: "$n=expression" sets variable n (one set before, also by a parameter
// of the aperture, takes the new value and is noted in `faults`) and makes no
// primitive; "0 ..." is a comment; "code,value,..." is a primitive (for moiré and
// thermal, which have no exposure, an exposure 1 is put first). False for a line that
// makes no primitive. What cannot be read, and what breaks the format's rules, is
// noted in `faults`.
bool ParseMacroPrimitive(std::string_view line, MacroVariables& variables, int& code, std::vector<double>& values,
                         MacroFaults& faults);

// The primitives of a macro aperture: the macro's lines with $1, $2, ... set to the
// aperture's parameters, lengths multiplied by `unit`.
std::vector<Gm2DAttribute::Primitive> InstantiateMacro(const GerberMacro& macro, const std::vector<double>& parameters,
                                                       double unit, MacroFaults& faults);

// Regular polygons (apertures and macro primitives) of more vertices are not drawn,
// and moiré rings beyond this are not drawn; either is told.
inline constexpr int kMaxPolygonVertices = 1000;
inline constexpr int kMaxMoireRings = 1000;

// What the aperture shapes of one file may cost in all: the points their loops hold
// and the work of combining them.
struct ApertureBudget {
  std::size_t points = 0;
  ShapeWork work;
  bool spent = false;  // a shape asked for more points than were left
  // Takes n points; false, and spent, when fewer are left (or none are any more).
  bool Take(std::size_t n);
};

// The points the loops of the parts hold (a circle counts one).
std::size_t PointsOf(const std::vector<Gm2DFlashPart>& parts);

// What the primitives flash, about the flash point: each primitive rotated about the
// macro's origin; primitives with exposure off clear what those before them drew.
// Nothing, with `complete` false, for primitives too entangled to work through;
// nothing, with the budget spent, for more points than it has left. `cut` is set when
// a polygon of more vertices than are drawn is left out or moiré rings beyond those
// drawn are cut.
std::vector<Gm2DFlashPart> MacroParts(const std::vector<Gm2DAttribute::Primitive>& primitives, bool& complete,
                                      ApertureBudget& budget, bool& cut);

// The shape of a standard aperture (circle, rectangle, obround, polygon with its
// rotation) with its hole; `holeFits` false when a hole was given that does not lie
// inside the shape (it is then left out). `cut` (when given) is set for a polygon of
// more vertices than are drawn, which gives nothing.
std::vector<Gm2DFlashPart> StandardApertureParts(short shape, const double* params, bool& holeFits,
                                                 bool* cut = nullptr);

// The outline of a standard aperture about its centre, without its hole.
std::vector<ShapePoint> ApertureOutline(const Gm2DAttribute& aperture);

// Adds the parts of a flash at (x, y): a lone circle as a circle, anything else as an
// area with its holes as further contours.
void FlashParts(Gm2DDrawing& drawing, const std::vector<Gm2DFlashPart>& parts, double x, double y, int aperture,
                bool dark);

struct Point2 {
  double x = 0, y = 0;
};

// Adds a dark, solid area bounded by segments through the points (the last joined to
// the first when `close`), drawn with the aperture; null for fewer than two points.
Gm2DArea* AddOutlineArea(Gm2DDrawing& drawing, const std::vector<Point2>& points, bool close, int aperture);

// ---- arcs and clear shapes ---------------------------------------------------

// The centre of an arc of radius sqrt(i^2 + j^2) from start to end: for G02 the
// candidate right of the chord, for G03 the one left of it. -1 when the radius is
// too small, 0 when neither candidate qualifies, else 1 or 2.
int ArcCentreFromRadius(Point2 start, Point2 end, double i, double j, int direction, Point2& centre);

// True when the test point of `shape` lies inside the dark area `area`.
bool IsShapeInsideArea(const Gm2DArea& area, const Gm2DEntity& shape);

// Moves clear shapes that lie inside dark areas into those areas as cut-out
// contours.
void MergeClearShapes(Gm2DDrawing& drawing);

// ---- polarity ------------------------------------------------------------------

// What laying the clear objects over the dark ones did: groups of objects replaced by
// the copper they leave, and groups too entangled for the work left (kept as read).
struct ClearLayering {
  int groups = 0, leftAsTheyWere = 0;
  // The clear objects some dark object under them could not be laid out with, in file
  // order: they stay in the drawing, clear.
  std::vector<const Gm2DEntity*> clearLeft;
};

// Lays the drawing's objects one over the other in file order: a clear object erases
// every dark object before it where they overlap; a later dark object darkens again.
// Objects no clear object meets stay as they are; the others are replaced by dark
// areas, made only while `room` allows that many more entities. A group of objects
// too entangled to lay out together is laid out dark object by dark object.
// `evenOdd` says which regions are filled by the even-odd rule rather than by their
// winding.
using RegionRule = std::function<bool(const Gm2DArea&)>;
ClearLayering LayClearObjects(Gm2DDrawing& drawing, ShapeWork& work, const std::function<bool(std::size_t)>& room,
                              const RegionRule& evenOdd = nullptr);
