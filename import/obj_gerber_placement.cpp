// Whether loaded artwork lands on the board: drill holes outside it, or all crowded
// into a small corner of it while the copper spreads further, are usually read with
// the wrong number of decimals (the positions are then off by a power of ten), copper
// that misses the board with the wrong offsets. These are said at once rather than
// left to show up as a board without copper or without vias.
#include <algorithm>
#include <cmath>

#include "import/gerber_import.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"

namespace {

// Powers of ten tried on drill positions.
constexpr int kMaxDecimalShift = 6;

// Holes crowd into a corner when they span no more than this part of the copper's
// width and height; fewer holes than the least below may well sit together.
constexpr double kCornerPart = 0.2;
constexpr std::size_t kLeastCrowdedHoles = 8;

struct Point {
  double x, y;
};

// A rectangle in board millimetres; empty while xMin > xMax.
struct Extent {
  double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
  void Add(double x, double y) {
    xMin = std::min(xMin, x), xMax = std::max(xMax, x);
    yMin = std::min(yMin, y), yMax = std::max(yMax, y);
  }
  bool Empty() const { return xMin > xMax; }
  double Width() const { return xMax - xMin; }
  double Height() const { return yMax - yMin; }
};

// How many of the points, scaled by s about the artwork origin and placed by the
// offsets, lie off the board.
int OffBoard(const std::vector<Point>& points, double s, const ArtworkBoard& board) {
  const double tolerance = 1e-6 * std::max(board.DX, board.DY);
  int off = 0;
  for (const Point& p : points) {
    const double x = s * p.x + board.OffsetX, y = s * p.y + board.OffsetY;
    off += !(x >= -tolerance && x <= board.DX + tolerance && y >= -tolerance && y <= board.DY + tolerance);
  }
  return off;
}

// The holes scaled by s about the artwork origin and placed by the offsets.
Extent HoleExtent(const std::vector<Point>& points, double s, const ArtworkBoard& board) {
  Extent e;
  for (const Point& p : points) e.Add(s * p.x + board.OffsetX, s * p.y + board.OffsetY);
  return e;
}

bool Crowded(const Extent& holes, const Extent& copper) {
  return holes.Width() <= kCornerPart * copper.Width() && holes.Height() <= kCornerPart * copper.Height();
}

// Where the copper of the layers' artwork lies on the board.
Extent CopperExtent(const Document& doc) {
  Extent e;
  for (const auto& layer : doc.Layers) {
    const auto* art = dynamic_cast<const CObjGerber*>(layer->Artwork.get());
    if (!art || !art->HasData() || art->Type != 0) continue;
    const ArtworkGeometry& g = art->Uncut();
    if (g.XMin > g.XMax) continue;
    const ArtworkBoard board = art->BoardOf(doc);
    e.Add(g.XMin + board.OffsetX, g.YMin + board.OffsetY);
    e.Add(g.XMax + board.OffsetX, g.YMax + board.OffsetY);
  }
  return e;
}

// Warns when the holes of the drill file `path`, read with `digits` decimals, crowd
// into a corner of the copper and another number of decimals would spread them.
void WarnIfCrowded(const Document& doc, const std::vector<Point>& holes, const ArtworkBoard& board,
                   const DrillFormat& format, int digits, const std::string& path, Messages& messages) {
  if (holes.size() < kLeastCrowdedHoles || format.headerDigits >= 0 || format.decimalPoints) return;
  const Extent copper = CopperExtent(doc);
  if (copper.Empty()) return;
  const Extent spread = HoleExtent(holes, 1, board);
  if (!Crowded(spread, copper)) return;
  // Fewer decimals (more integer places with kept leading zeros) make positions
  // larger: the nearest that spreads the holes over the copper and keeps them on the
  // board is named; without one nothing is said, the holes may be meant so.
  for (int k = 1; k <= kMaxDecimalShift; ++k) {
    const int d = format.leadingZeros ? std::max(digits, 0) + k : std::max(digits, 0) - k;
    if (d < 0) break;
    const double scale = std::pow(10.0, k);
    if (OffBoard(holes, scale, board) != 0 || Crowded(HoleExtent(holes, scale, board), copper)) continue;
    messages.Warning(
        FillPlaceholders(TranslateText("$DRILLCROWDED"),
                         {std::to_string(holes.size()), FileNameOfPath(path), FormatText("%.1f", spread.Width()),
                          FormatText("%.1f", spread.Height()), FormatText("%.1f", copper.Width()),
                          FormatText("%.1f", copper.Height()), std::to_string(d)}),
        path);
    return;
  }
}

}  // namespace

void CObjGerber::WarnIfOffBoard(const Document& doc, Messages& messages, const DrillFormat* format) const {
  const ArtworkBoard board = BoardOf(doc);
  if (!(board.DX > 0) || !(board.DY > 0)) return;
  const std::string name = FileNameOfPath(OrgPath);
  if (Type != 1) {
    const ArtworkGeometry& g = Uncut();
    if (g.XMin > g.XMax) return;  // no copper at all
    const bool misses = g.XMax + board.OffsetX < 0 || g.XMin + board.OffsetX > board.DX || g.YMax + board.OffsetY < 0 ||
                        g.YMin + board.OffsetY > board.DY;
    if (misses)
      messages.Warning(
          FillPlaceholders(
              TranslateText("$COPPEROFFBOARD"),
              {name, FormatText("%.3f", g.XMin + board.OffsetX), FormatText("%.3f", g.XMax + board.OffsetX),
               FormatText("%.3f", g.YMin + board.OffsetY), FormatText("%.3f", g.YMax + board.OffsetY),
               FormatText("%g", board.DX), FormatText("%g", board.DY)}),
          OrgPath);
    return;
  }
  // Hole centres in the artwork's millimetres, turned as the artwork is.
  const double a = board.Rotation * kPi / 180, c = std::cos(a), s = std::sin(a);
  std::vector<Point> holes;
  for (std::size_t i = 0; i < PrimKind.size() && i < PrimX.size() && i < PrimY.size(); ++i) {
    if (PrimKind[i] != kCircle || PrimX[i].empty() || PrimY[i].empty()) continue;
    const double x = PrimX[i][0] * UnitScale, y = PrimY[i][0] * UnitScale;
    holes.push_back({x * c - y * s, x * s + y * c});
  }
  const int off = OffBoard(holes, 1, board);
  if (off == 0) {
    if (format) WarnIfCrowded(doc, holes, board, *format, Digit, OrgPath, messages);
    return;
  }
  if (OrgPath == kIdfArtworkPath) {
    // IDF holes have no decimals to get wrong: the IDF board file places them about
    // its own outline, so the board or the IDF offsets no longer fit that outline.
    const std::string source = IdfSource.empty() ? TranslateText("$IDFHOLESOURCE") : FileNameOfPath(IdfSource);
    messages.Warning(FillPlaceholders(TranslateText("$IDFHOLESOFFBOARD"),
                                      {std::to_string(off), std::to_string(holes.size()), source}),
                     IdfSource.empty() ? OrgPath : IdfSource);
    return;
  }
  std::string text =
      FillPlaceholders(TranslateText("$HOLESOFFBOARD"), {std::to_string(off), std::to_string(holes.size()), name});
  // A different number of decimals scales every position by a power of ten: the
  // nearest one that puts all holes on the board.
  int decimals = -1;
  const bool decimalsApply = format && format->headerDigits < 0 && !format->decimalPoints;
  if (decimalsApply) {
    for (int shift = 1; shift <= kMaxDecimalShift && decimals < 0; ++shift) {
      for (const int k : {shift, -shift}) {
        // Without kept leading zeros the decimals count places after the point, so
        // fewer decimals make positions larger; with them it is the other way round.
        const int d = format->leadingZeros ? std::max(Digit, 0) + k : std::max(Digit, 0) - k;
        if (d < 0 || OffBoard(holes, std::pow(10.0, k), board) != 0) continue;
        decimals = d;
        break;
      }
    }
  }
  if (decimals >= 0) text += " " + FillPlaceholders(TranslateText("$HOLESDECIMALS"), {std::to_string(decimals)});
  else if (format && format->decimalPoints) text += " " + TranslateText("$DRILLPOINTSOFFBOARD");
  else text += " " + TranslateText("$HOLESNODECIMALS");
  messages.Warning(text, OrgPath);
}
