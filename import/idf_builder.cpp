#include "import/idf_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <map>
#include <utility>

#include "import/idf_data.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/polygon_boolean.h"
#include "model/polygon_set.h"
#include "model/told_list.h"
#include "model/pi.h"

namespace {

// Points closer than this in X and in Y are one point of a board loop.
constexpr double kSamePoint = 1e-12;
// Arcs and circles are drawn with chords that stray from the curve by at most this
// (mm) and by at most kChordShare of the radius, so that a round board or cut-out
// keeps its area (a 20-sided circle is 1.6 % short).
constexpr double kChordDeviation = 0.001;
constexpr double kChordShare = 0.001;
// No curve has more chords than this, whatever its radius: a full circle of 4096
// chords is short by less than 4e-7 of its area.
constexpr int kMostChords = 4096;
// A cut-out point this close to the outline (relative to the outline's extent) lies
// on it.
constexpr double kOnOutline = 1e-9;

bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kSamePoint && std::fabs(ay - by) < kSamePoint;
}

// cos and sin of a rotation in degrees; quarter turns are exact, so that -90 and 270
// place a part identically.
void RotationOf(double degrees, double& c, double& s) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  if (r == 0) c = 1, s = 0;
  else if (r == 90) c = 0, s = 1;
  else if (r == 180) c = -1, s = 0;
  else if (r == 270) c = 0, s = -1;
  else c = std::cos(r * kPi / 180), s = std::sin(r * kPi / 180);
}

// A full circle: the included angle is 360 degrees either way round.
bool IsCircle(double angle) { return std::fabs(angle) == 360; }

// The points of a circle about (cx, cy) through the radius r, from (cx + r, cy) on
// counter-clockwise; `first` 0 starts with that point, 1 ends with it.
void AppendCircle(double cx, double cy, double r, int first, IdfPointList& out) {
  const int n = std::max(IdfCurveChords(r, 2 * kPi), 3);
  for (int k = first; k < n + first; ++k)
    out.Add(cx + r * std::cos(k * 2 * kPi / n), cy + r * std::sin(k * 2 * kPi / n));
}

// One loop of the board outline as a plain polygon: straight points kept (a repeat
// of the point before dropped), a point of angle +-360 a circle about the point
// before it (which is removed), other angles the arc points; the closing point that
// repeats the first is dropped.
IdfPointList FlattenBoardLoop(const CoordinateArray& x, const CoordinateArray& y, const CoordinateArray& angle) {
  IdfPointList out;
  const std::size_t n = x.size();
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t previous = (j + n - 1) % n;
    const double a = angle[j];
    if (a == 0) {
      if (out.size() == 0 || !Near(out.x.back(), out.y.back(), x[j], y[j])) out.Add(x[j], y[j]);
    } else if (IsCircle(a)) {
      const double cx = x[previous], cy = y[previous];
      if (out.size() > 0) out.x.pop_back(), out.y.pop_back();
      AppendCircle(cx, cy, std::hypot(x[j] - cx, y[j] - cy), 0, out);
    } else {
      AppendIdfArc(x[previous], y[previous], x[j], y[j], a, out);
    }
  }
  if (out.size() > 1 && Near(out.x.back(), out.y.back(), out.x.front(), out.y.front())) {
    out.x.pop_back();
    out.y.pop_back();
  }
  return out;
}

// Whether a loop as read ends where it starts (a loop holding a circle is closed by
// its circle).
bool LoopIsClosed(const CoordinateArray& x, const CoordinateArray& y, const CoordinateArray& angle) {
  if (x.size() < 2) return true;
  if (std::any_of(angle.begin(), angle.end(), IsCircle)) return true;
  return Near(x.front(), y.front(), x.back(), y.back()) || angle.front() != 0;
}

// Step 1: every loop becomes a plain polygon; a loop that does not end where it
// starts is closed with a straight edge, and said so.
void FlattenBoardLoops(IdfData& idf, Messages& messages) {
  std::string unclosed;
  for (std::size_t l = 0; l < idf.IdfOutlineX.size(); ++l) {
    if (!LoopIsClosed(idf.IdfOutlineX[l], idf.IdfOutlineY[l], idf.IdfOutlineAngle[l])) {
      unclosed += (unclosed.empty() ? "" : ", ") + std::to_string(l);
    }
    IdfPointList flat = FlattenBoardLoop(idf.IdfOutlineX[l], idf.IdfOutlineY[l], idf.IdfOutlineAngle[l]);
    idf.IdfOutlineAngle[l].assign(flat.size(), 0.0);
    idf.IdfOutlineX[l] = std::move(flat.x);
    idf.IdfOutlineY[l] = std::move(flat.y);
  }
  if (!unclosed.empty()) {
    messages.Warning(FillPlaceholders(TranslateText("$IDFLOOPUNCLOSED"), {unclosed, idf.IdfBoardPath}),
                     idf.IdfBoardPath);
  }
}

// Step 2: the extent, and the shift that brings its lower-left corner to the origin.
// False when there is no outline point.
bool ShiftToOrigin(IdfData& idf) {
  double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
  for (std::size_t l = 0; l < idf.IdfOutlineX.size(); ++l) {
    for (std::size_t i = 0; i < idf.IdfOutlineX[l].size(); ++i) {
      minX = std::min(minX, idf.IdfOutlineX[l][i]);
      maxX = std::max(maxX, idf.IdfOutlineX[l][i]);
      minY = std::min(minY, idf.IdfOutlineY[l][i]);
      maxY = std::max(maxY, idf.IdfOutlineY[l][i]);
    }
  }
  if (minX > maxX) return false;
  const double dx = -minX, dy = -minY;
  idf.IDFAllOfsX = dx;
  idf.IDFAllOfsY = dy;
  idf.IDFsizeSX = 0;
  idf.IDFsizeSY = 0;
  idf.IDFsizeEX = maxX + dx;
  idf.IDFsizeEY = maxY + dy;
  TranslatePolygonSet(dx, dy, idf.IdfOutlineX, idf.IdfOutlineY);
  for (double& v : idf.IdfPlaceX) v += dx;
  for (double& v : idf.IdfPlaceY) v += dy;
  for (double& v : idf.IdfHoleX) v += dx;
  for (double& v : idf.IdfHoleY) v += dy;
  for (IdfData::Area& area : idf.IdfAreas) TranslatePolygonSet(dx, dy, area.x, area.y);
  return true;
}

// Step 3: placements without a library outline of their package and part number are
// removed; one message names them with their lines when a library file was read.
void DropUnmatchedPlacements(IdfData& idf, Messages& messages) {
  // Placements made by hand rather than read have no line.
  idf.IdfPlaceLine.resize(idf.IdfPlacePackage.size(), 0);
  const std::vector<int> library = MatchLibraryOutlines(idf);
  std::vector<std::size_t> kept;
  std::vector<std::string> missing;
  for (int i = 0; i < idf.PlacementCount(); ++i) {
    if (library[i] >= 0) {
      kept.push_back(i);
    } else {
      missing.push_back(UnmatchedPlacementText(idf, i));
    }
  }
  if (missing.empty()) return;
  const auto keep = [&kept](auto& values) {
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (k != kept[k]) values[k] = std::move(values[kept[k]]);
    }
    values.resize(kept.size());
  };
  keep(idf.IdfPlacePackage), keep(idf.IdfPlacePartNumber), keep(idf.IdfPlaceRefDes);
  keep(idf.IdfPlaceX), keep(idf.IdfPlaceY), keep(idf.IdfPlaceOffset), keep(idf.IdfPlaceRotation);
  keep(idf.IdfPlaceSide);
  keep(idf.IdfPlaceLine);
  if (idf.IdfLibraryPath.empty()) return;
  // A library of no outline at all (empty, or no library file) places nothing: said
  // once, not for each part.
  if (idf.LibraryCount() == 0) {
    messages.Warning(FillPlaceholders(TranslateText("$IDFLIBRARYEMPTY"),
                                      {idf.IdfLibraryPath, std::to_string(missing.size()), idf.IdfBoardPath}),
                     idf.IdfLibraryPath);
    return;
  }
  messages.Warning(ToldLines(missing).substr(1) + "\n" +
                       FillPlaceholders(TranslateText("$IDFNOOUTLINE"),
                                        {std::to_string(missing.size()), idf.IdfBoardPath, idf.IdfLibraryPath}),
                   idf.IdfLibraryPath);
}

// Step 4: a loop builder per library outline.
void BuildLibraryLoops(IdfData& idf, Messages& messages) {
  idf.IdfLibLoops.assign(idf.IdfLibHeight.size(), CDivideTria());
  const std::vector<int> starts = idf.LibraryPointStarts();
  std::vector<std::string> crossing;
  for (std::size_t k = 0; k < idf.IdfLibLoops.size(); ++k) {
    const IdfPointList points = WalkLibraryOutline(idf, static_cast<int>(k), starts);
    CDivideTria& loop = idf.IdfLibLoops[k];
    const int m = static_cast<int>(points.size());
    loop.SetNodes(m, points.x.data(), points.y.data());
    if (m < 3) continue;
    std::vector<int> nodes(m);
    for (int i = 0; i < m; ++i) nodes[i] = i;
    if (loop.SetOuterLoop(m, nodes.data())) {
      crossing.push_back(ShownName(idf.IdfLibName[k]));
    } else {
      loop.BuildMergedLoop();
    }
  }
  if (crossing.empty()) return;
  messages.Warning(TranslateText("$SELFCROSS1") + ToldLines(crossing), idf.IdfLibraryPath);
}

// Where a point lies against a loop: 1 inside, -1 outside, 0 on it (within `near`).
int SideOf(double x, double y, const CoordinateArray& loopX, const CoordinateArray& loopY, double near) {
  const std::size_t n = loopX.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i + 1 == n ? 0 : i + 1;
    const double ex = loopX[j] - loopX[i], ey = loopY[j] - loopY[i];
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((x - loopX[i]) * ex + (y - loopY[i]) * ey) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    if (std::hypot(x - loopX[i] - t * ex, y - loopY[i] - t * ey) <= near) return 0;
  }
  return PointInPolygon(x, y, loopX, loopY) ? 1 : -1;
}

// Whether a clockwise cut-out lies within the outline: none of its corners outside,
// and some corner, or some point just inside the middle of one of its edges, inside.
// Corners on the outline count for neither, so that where the loop starts does not
// matter.
bool CutOutWithin(const CoordinateArray& x, const CoordinateArray& y, const CoordinateArray& outlineX,
                  const CoordinateArray& outlineY) {
  double extent = 0;
  for (std::size_t i = 0; i < outlineX.size(); ++i)
    extent = std::max({extent, std::fabs(outlineX[i] - outlineX[0]), std::fabs(outlineY[i] - outlineY[0])});
  const double near = kOnOutline * std::max(extent, 1.0);
  bool inside = false;
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i + 1 == n ? 0 : i + 1;
    // The inside of a clockwise loop lies to the right of its edges.
    const double ex = x[j] - x[i], ey = y[j] - y[i], step = 1e-6;
    const double samples[2][2] = {{x[i], y[i]}, {(x[i] + x[j]) / 2 + step * ey, (y[i] + y[j]) / 2 - step * ex}};
    for (const auto& p : samples) {
      const int side = SideOf(p[0], p[1], outlineX, outlineY, near);
      if (side < 0) return false;
      inside = inside || side > 0;
    }
  }
  return inside;
}

// Cut-outs that do not lie within the outline (loop 0 as read) are told with their
// loop and line: the merge cuts from the board what of them overlaps it, and the
// rest is left out.
void TellCutOutsOutside(const IdfData& idf, Messages& messages) {
  const CoordinateSide& X = idf.IdfOutlineX;
  const CoordinateSide& Y = idf.IdfOutlineY;
  std::vector<std::string> named;
  for (std::size_t l = 1; l < X.size(); ++l) {
    if (X[l].size() < 3 || CutOutWithin(X[l], Y[l], X[0], Y[0])) continue;
    const long long line = l < idf.IdfOutlineLine.size() ? idf.IdfOutlineLine[l] : 0;
    named.push_back(FillPlaceholders(TranslateText("$IDFCUTOUTLINE"), {std::to_string(line), std::to_string(l)}));
  }
  if (named.empty()) return;
  messages.Warning(FillPlaceholders(TranslateText("$IDFCUTOUTOUTSIDE"), {idf.IdfBoardPath, ToldLines(named)}),
                   idf.IdfBoardPath);
}

void MoveLoopToFront(IdfData& idf, std::size_t l) {
  for (CoordinateSide* side : {&idf.IdfOutlineX, &idf.IdfOutlineY}) {
    std::rotate(side->begin(), side->begin() + l, side->begin() + l + 1);
  }
}

// Step 5: the board outline's loop builder: loop 0 the counter-clockwise outline,
// the clockwise cut-outs inside it after it; other loops are deleted. False when the
// outline crosses itself.
bool BuildBoardLoop(IdfData& idf, Messages& messages, const ImportProgress& progress) {
  CoordinateSide& X = idf.IdfOutlineX;
  CoordinateSide& Y = idf.IdfOutlineY;
  idf.IdfBoardLoop.Clear();
  for (std::size_t l = 0; l < X.size(); ++l) {
    const int orientation = PolygonOrientation(X[l], Y[l]);
    if (orientation == (l == 0 ? kOrientationHole : kOrientationOutline)) ReverseLoop(X[l], Y[l]);
  }
  if (!progress.Report(ImportStep::Preparing, 0.2)) return false;
  if (!X.empty() && PolygonOrientation(X[0], Y[0]) == kOrientationOutline) TellCutOutsOutside(idf, messages);
  MergePolygonSet(X, Y);
  if (!progress.Report(ImportStep::Preparing, 0.5)) return false;
  std::size_t outer = X.size();
  for (std::size_t l = 0; l < X.size(); ++l) {
    if (PolygonOrientation(X[l], Y[l]) == kOrientationOutline) {
      outer = l;
      break;
    }
  }
  bool crosses = false;
  if (outer < X.size()) {
    // The outline comes first: loop 0 is what the board outline object is made of.
    MoveLoopToFront(idf, outer);
    const int n = static_cast<int>(X[0].size());
    std::vector<int> nodes(n);
    for (int i = 0; i < n; ++i) nodes[i] = i;
    idf.IdfBoardLoop.SetNodes(n, X[0].data(), Y[0].data());
    crosses = idf.IdfBoardLoop.SetOuterLoop(n, nodes.data());
  }
  if (!progress.Report(ImportStep::Preparing, 0.6)) return false;
  std::vector<bool> keep(X.size(), false);
  if (outer < X.size() && !crosses) {
    keep[0] = true;
    for (std::size_t l = 1; l < X.size(); ++l) {
      if (PolygonOrientation(X[l], Y[l]) != kOrientationHole || X[l].empty()) continue;
      if (!CutOutWithin(X[l], Y[l], X[0], Y[0])) continue;
      keep[l] = true;
      const int m = static_cast<int>(X[l].size());
      const int first = idf.IdfBoardLoop.AddNodes(m, X[l].data(), Y[l].data());
      std::vector<int> nodes(m);
      for (int i = 0; i < m; ++i) nodes[i] = first + i;
      idf.IdfBoardLoop.AddHoleLoop(m, nodes.data());
    }
    for (std::size_t l = X.size(); l-- > 0;) {
      if (!keep[l]) {
        X.erase(X.begin() + l);
        Y.erase(Y.begin() + l);
      }
    }
    if (!progress.Report(ImportStep::Preparing, 0.7)) return false;
    // The triangles of a dense outline are most of the preparing.
    idf.IdfBoardLoop.SetGoOn(
        [&progress](double done) { return progress.Report(ImportStep::Preparing, 0.7 + 0.3 * done); });
    idf.IdfBoardLoop.BuildMergedLoop();
    idf.IdfBoardLoop.SetGoOn({});
    if (progress.Stopped()) return false;
  }
  // The merge does not carry the angles; every point is straight by now.
  idf.IdfOutlineAngle.resize(X.size());
  for (std::size_t l = 0; l < X.size(); ++l) idf.IdfOutlineAngle[l].assign(X[l].size(), 0.0);
  // The refusal says what was refused and why, not the loop builder's code alone.
  if (crosses)
    messages.Error(TranslateText("$SELFCROSS2") + ": " +
                       FillPlaceholders(TranslateText("$IDFOUTLINECROSSES"),
                                        {idf.IdfBoardPath, std::to_string(X.empty() ? 0 : X[0].size())}),
                   idf.IdfBoardPath);
  if (outer == X.size()) {
    messages.Error(FillPlaceholders(TranslateText("$IDFNOAREA"), {idf.IdfBoardPath}), idf.IdfBoardPath);
  }
  return outer < X.size() && !crosses;
}

}  // namespace

int IdfCurveChords(double radius, double sweep) {
  if (!(radius > 0) || !(sweep > 0) || !std::isfinite(radius) || !std::isfinite(sweep)) return 1;
  const double deviation = std::min(kChordDeviation, kChordShare * radius);
  // A chord spanning the angle t strays from its arc by r (1 - cos(t / 2)).
  const double most = 2 * std::acos(1 - deviation / radius);
  const double chords = std::ceil(sweep / most);
  return chords >= kMostChords ? kMostChords : std::max(1, static_cast<int>(chords));
}

void AppendIdfArc(double x0, double y0, double x1, double y1, double angle, IdfPointList& out) {
  const double a = std::fabs(angle);
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const double L = std::hypot(x0 - mx, y0 - my);
  if (!(a > 0 && a < 360) || !(L > 0)) {
    out.Add(x1, y1);
    return;
  }
  const double h = (a * kPi / 180) / 2;
  const double ux = (x0 - mx) / L, uy = (y0 - my) / L;
  const double vx = angle > 0 ? -uy : uy;
  const double vy = angle > 0 ? ux : -ux;
  const double cx = mx - vx * L / std::tan(h);
  const double cy = my - vy * L / std::tan(h);
  const double r = std::hypot(x0 - cx, y0 - cy);
  const int n = IdfCurveChords(r, 2 * h);
  for (int k = 1; k < n; ++k) {
    const double phi = h - k * 2 * h / n;
    out.Add(cx + r * (std::cos(phi) * vx + std::sin(phi) * ux), cy + r * (std::cos(phi) * vy + std::sin(phi) * uy));
  }
  out.Add(x1, y1);  // the last point is the end point itself, not a rounded copy
}

IdfPointList WalkLibraryOutline(const IdfData& idf, int k) {
  return WalkLibraryOutline(idf, k, idf.LibraryPointStarts());
}

IdfPointList WalkLibraryOutline(const IdfData& idf, int k, const std::vector<int>& starts) {
  IdfPointList out;
  if (k < 0 || k >= static_cast<int>(starts.size())) return out;
  const int first = starts[k], count = idf.IdfLibPointCount[k];
  if (count <= 0) return out;
  double px = idf.IdfLibX[first + count - 1], py = idf.IdfLibY[first + count - 1];
  for (int i = first; i < first + count; ++i) {
    const double x = idf.IdfLibX[i], y = idf.IdfLibY[i], a = idf.IdfLibAngle[i];
    if (x == px && y == py) continue;
    if (a == 0) {
      out.Add(x, y);
    } else if (IsCircle(a)) {
      if (out.size() > 0) out.x.pop_back(), out.y.pop_back();
      AppendCircle(px, py, std::hypot(x - px, y - py), 1, out);
    } else {
      AppendIdfArc(px, py, x, y, a, out);
    }
    px = x, py = y;
  }
  return out;
}

void PlaceFootprintPoint(const IdfData& idf, int placement, double x, double y, double& boardX, double& boardY) {
  if (idf.IdfPlaceSide[placement] == IdfData::kBottom) x = -x;
  double c, s;
  RotationOf(idf.IdfPlaceRotation[placement], c, s);
  boardX = x * c - y * s + idf.IdfPlaceX[placement];
  boardY = x * s + y * c + idf.IdfPlaceY[placement];
}

std::vector<int> MatchLibraryOutlines(const IdfData& idf) {
  // The package name and the part number together pick the outline: two parts of one
  // package may differ in size.
  std::map<std::pair<std::string, std::string>, int> byPair;
  for (int k = idf.LibraryCount() - 1; k >= 0; --k) byPair[{idf.IdfLibName[k], idf.IdfLibPartNumber[k]}] = k;
  std::vector<int> library(idf.PlacementCount(), -1);
  for (int i = 0; i < idf.PlacementCount(); ++i) {
    const auto found = byPair.find({idf.IdfPlacePackage[i], idf.IdfPlacePartNumber[i]});
    if (found != byPair.end()) library[i] = found->second;
  }
  return library;
}

std::string UnmatchedPlacementText(const IdfData& idf, int i) {
  const std::string line = std::to_string(i < static_cast<int>(idf.IdfPlaceLine.size()) ? idf.IdfPlaceLine[i] : 0);
  const std::string& package = idf.IdfPlacePackage[i];
  std::vector<std::string> others;
  for (int k = 0; k < idf.LibraryCount(); ++k) {
    if (idf.IdfLibName[k] == package &&
        std::find(others.begin(), others.end(), idf.IdfLibPartNumber[k]) == others.end())
      others.push_back(idf.IdfLibPartNumber[k]);
  }
  const std::vector<std::string> fields = {line, ShownName(idf.IdfPlaceRefDes[i]), ShownName(package),
                                           ShownName(idf.IdfPlacePartNumber[i])};
  if (others.empty()) return FillPlaceholders(TranslateText("$IDFNOTFOUND"), fields);
  std::vector<std::string> withOthers = fields;
  withOthers.push_back(ToldNames(others));
  return FillPlaceholders(TranslateText("$IDFOTHERPARTNUMBER"), withOthers);
}

std::vector<int> PlacementsLowestFirst(const IdfData& idf, const std::vector<int>& library) {
  std::vector<double> key(idf.PlacementCount());
  for (int i = 0; i < idf.PlacementCount(); ++i) {
    const double h = library[i] >= 0 ? idf.IdfLibHeight[library[i]] : 0;
    key[i] = idf.IdfPlaceSide[i] == IdfData::kTop ? idf.IdfPlaceOffset[i] + h : h - idf.IdfPlaceOffset[i];
  }
  std::vector<int> order(idf.PlacementCount());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key[a] < key[b]; });
  return order;
}

bool BuildIdfObjects(IdfData& idf, Messages& messages, const ImportProgress& progress) {
  if (!progress.Report(ImportStep::Preparing, 0)) return false;
  FlattenBoardLoops(idf, messages);
  const bool hasOutline = ShiftToOrigin(idf);
  DropUnmatchedPlacements(idf, messages);
  if (!progress.Report(ImportStep::Preparing, 0.1)) return false;
  BuildLibraryLoops(idf, messages);
  if (!hasOutline) {
    idf.IdfBoardLoop.Clear();
    messages.Error(FillPlaceholders(TranslateText("$IDFNOBOARDOUTLINE"),
                                    {idf.IdfBoardPath.empty() ? TranslateText("$IDFFILESWORD") : idf.IdfBoardPath}),
                   idf.IdfBoardPath);
    return false;
  }
  const bool built = BuildBoardLoop(idf, messages, progress);
  return progress.Report(ImportStep::Preparing, 1) && built;
}
