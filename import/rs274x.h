#pragma once
// The pieces of the RS-274X (extended Gerber) reader: command blocks, aperture macros,
// arc centres and the subtraction of clear shapes from dark areas.
#include <string>
#include <string_view>
#include <vector>

#include "import/gm2d_drawing.h"

// ---- command blocks ----------------------------------------------------------

// One parsed command block: the integers as written in the file.
struct GerberCommand {
  int G = 0, X = 0, Y = 0, I = 0, J = 0, D = 0;
  bool hasCoordinates = false;  // the block itself wrote X or Y
  bool hasD = false;            // the block itself wrote a D code
};

// The values a command block takes over from the blocks before it.
struct GerberModalState {
  int G = 0, X = 0, Y = 0, D = 0;
};

// Parses one command block (without its "*"). False when the block needs no further
// work (a comment, or a lone "G01", "G02" or "G03").
bool ParseCommand(std::string_view block, GerberModalState& modal, GerberCommand& command);

// ---- aperture macros ---------------------------------------------------------

constexpr int kMacroVariables = 200;
constexpr std::size_t kMaxPrimitiveValues = 200;

struct GerberMacro {
  std::string name;                // at most 63 characters
  std::vector<std::string> lines;  // primitive and variable lines, without "*"
};

// Evaluates a macro expression: numbers and $k operands, operators "+", "-", "/"
// and "X" (multiply), of which only the last counts. A number after the last
// operator, or a lone number, is multiplied by `scale`.
double EvalMacroVariable(std::string_view text, const double* variables, double scale);

// A primitive line "code,exposure,value,...": false for a line that makes no
// primitive (a comment, or a variable definition, which it carries out).
bool ParseMacroPrimitive(std::string_view line, double* variables, int& code, std::vector<double>& values,
                         double scale);

// The primitives of a macro aperture: the macro's lines with $1, $2, ... set to the
// aperture's parameters, lengths multiplied by `unit`.
std::vector<Gm2DAttribute::Primitive> InstantiateMacro(const GerberMacro& macro, const std::vector<double>& parameters,
                                                       double unit);

struct Point2 {
  double x = 0, y = 0;
};

// Adds a dark, solid area bounded by segments through the points (the last joined to
// the first when `close`), drawn with the aperture; null for fewer than two points.
Gm2DArea* AddOutlineArea(Gm2DDrawing& drawing, const std::vector<Point2>& points, bool close, int aperture);

// Flashes a macro aperture's primitives around (x, y) into the drawing.
void FlashMacro(Gm2DDrawing& drawing, const Gm2DAttribute& aperture, double x, double y);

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
