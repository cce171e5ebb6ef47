#pragma once
// The display-free rules behind the board view's drawing: which z cells of the result
// are shown, which part faces are drawn, the pitch and step of the board grid, and the
// lines of a part's result label.
#include <string>
#include <vector>

class CPartObj;
class Document;
struct DisplayOptions;

// One face of a solver part: 1-based cell indices and its direction (+-1 x, +-2 y,
// +-3 z).
struct FaceIndex {
  int i = 0, j = 0, k = 0, dir = 0;
};

// One flag per z cell of the mesh: the copper bands of the layers with their other
// objects shown, and the space above the top layer and below the bottom layer when
// their parts are shown.
std::vector<char> VisibleZCells(const Document& doc);
// Index of the line nearest to `z` (the lower one on a tie); -1 without lines.
int NearestLine(const std::vector<double>& lines, double z);

// Whether a face is drawn: its z cell is visible and, with an enclosure, it is not
// one of the enclosure's walls. nx, ny, nz are the line counts.
bool FaceShown(const FaceIndex& face, const std::vector<char>& visibleZ, int nx, int ny, int nz, bool enclosure);

// Model millimetres covered by about 70 screen pixels (⌊70 x DPI factor⌋): the grid
// pitch, from the half width of the view volume and the millimetres of one view unit.
double GridPitchOf(double orthoHalfW, double millimetresPerViewUnit, int clientWidth, double dpiFactor);
// The scale step for a pitch: 1, 2, 5 or 10 times a power of ten; 0 for a pitch that
// is not a positive finite number.
double ScaleStep(double pitch);

// A band of the window from `low` up to `high`, in view units (y up, the window from
// -orthoHalfH to orthoHalfH).
struct ViewBand {
  double low = 0, high = 0;
};
// The colour legend's bar: at the bottom of the window (from -0.9 to -0.85 of the half
// height), or lower and, when need be, thinner (not below four pixels, which still show
// the colours), so that it clears the numbers of the board's scale that would lie under it
// or its labels, while those labels (`labelHeight` pixels, hanging below the bar) stay in
// the window. Where there is no such room it keeps its place.
ViewBand ColorLegendBar(double orthoHalfH, int clientHeight, int labelHeight, const ViewBand* scaleNumbers);

// The temperature of a part the labels and the smoke look at: 1 its maximum, 2 its
// top, 3 its bottom temperature.
double SelectedPartTemperature(const CPartObj& part, int kind);

// The result lines drawn on a component: the temperature or margin, then the heat,
// each present only when chosen and known. Parts in error show "-".
std::vector<std::string> PartLabelLines(const CPartObj& part, const DisplayOptions& options);
