#include "model/obj_polygon.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/document.h"
#include "model/board_frame_triangles.h"
#include "model/layer.h"
#include "model/loop_lobes.h"
#include "model/loop_nesting.h"
#include "model/loop_keys.h"
#include "model/polygon_boolean.h"
#include "model/polygon_raster.h"
#include "model/property_io.h"

namespace {

const LoopKeyNames kPolygonKeys{"num_GRP", "num_POL", "pos_POLX", "pos_POLY"};

// Hits on vertices are reported as this plus the vertex's running index.
constexpr int kVertexHitBase = 100;

// All vertices of all loops, in order.
void AllVertices(const PolygonSet& loops, std::vector<double>& x, std::vector<double>& y) {
  x.clear();
  y.clear();
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    const std::size_t n = std::min(loops.x[i].size(), loops.y[i].size());
    x.insert(x.end(), loops.x[i].begin(), loops.x[i].begin() + n);
    y.insert(y.end(), loops.y[i].begin(), loops.y[i].begin() + n);
  }
}

// The loops with each that crosses itself cut into its lobes; empty when none does.
PolygonSet LobesOfCrossingLoops(const PolygonSet& loops) {
  PolygonSet lobes;
  bool crossed = false;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    double px = 0, py = 0;
    if (!LoopCrossingPoint(loops.x[i], loops.y[i], px, py)) {
      lobes.AddLoop(loops.x[i], loops.y[i]);
      continue;
    }
    crossed = true;
    const PolygonSet cut = LoopLobes(loops.x[i], loops.y[i]);
    for (std::size_t k = 0; k < cut.LoopCount(); ++k) lobes.AddLoop(cut.x[k], cut.y[k]);
  }
  return crossed ? lobes : PolygonSet();
}

std::vector<int> NodeRange(std::size_t first, std::size_t count) {
  std::vector<int> nodes(count);
  std::iota(nodes.begin(), nodes.end(), static_cast<int>(first));
  return nodes;
}

}  // namespace

CPartObj_Pol::CPartObj_Pol() {
  ZOFS = 0.1;
  PickPriority = 2;
}

int CPartObj_Pol::HitTest(double x, double y, const PickContext& ctx) const {
  if (!ctx.boardCutDialogVisible) return 1;
  const int vertex = FindPolygonVertex(x, y, Loops.x, Loops.y, 0.1 * ctx.viewScale);
  return vertex >= 0 ? kVertexHitBase + vertex : 1;
}

void CPartObj_Pol::Move(double dx, double dy, double dz) {
  TranslatePolygonSet(dx, dy, Loops.x, Loops.y);
  SetPositionToLoopCorner();
  BuildDisplayTriangles();
}

bool CPartObj_Pol::Pick(double x, double y, const PickContext& ctx) const {
  return HitTest(x, y, ctx) >= kVertexHitBase || PointInPolygonSet(x, y, Loops.x, Loops.y);
}

void CPartObj_Pol::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  ReadWriteLoopKeys(io, Loops, kPolygonKeys, loopReading_);
}

void CPartObj_Pol::BuildCellRects(const Document& doc) {
  CellRects.clear();
  // A board outline marks the cells that are not board, with a frame fitted to
  // this grid.
  if (IsBoardOutline()) BuildDisplayTriangles(&doc);
  // Loops whose vertices lie on one line enclose nothing: they take no cell, though the
  // raster would mark the cells their line crosses.
  bool area = IsBoardOutline();
  for (std::size_t i = 0; i < Loops.LoopCount() && !area; ++i) area = LoopEnclosesArea(Loops.x[i], Loops.y[i]);
  if (!area) return;
  std::vector<int> mask;
  RasterisePolygonSet(DisplayTriangles, doc.MeshX, doc.MeshY, mask);
  const int columns = std::max(static_cast<int>(doc.MeshX.size()) - 1, 0);
  const int rows = std::max(static_cast<int>(doc.MeshY.size()) - 1, 0);
  CellRects = CoverMaskWithRects(mask, columns, rows);
}

void CPartObj_Pol::SetPositionToLoopCorner() {
  std::vector<double> x, y;
  AllVertices(Loops, x, y);
  if (x.empty()) return;
  PositionX = *std::min_element(x.begin(), x.end());
  PositionY = *std::min_element(y.begin(), y.end());
}

void CPartObj_Pol::UpdatePositionFromLoops() {
  SetPositionToLoopCorner();
  if (OwnerLayer) PositionZ = OwnerLayer->PositionZmax - OwnerLayer->WidthHaisenZ;
}

void CPartObj_Pol::SetOutline(CoordinateArray& x, CoordinateArray& y) {
  Loops.Clear();
  if (PolygonOrientation(x, y) != kOrientationOutline) ReverseLoop(x, y);
  Loops.AddLoop(x, y);
  UpdatePositionFromLoops();
  BuildDisplayTriangles();
}

void CPartObj_Pol::AddHole(CoordinateArray& x, CoordinateArray& y) {
  if (PolygonOrientation(x, y) == kOrientationOutline) ReverseLoop(x, y);
  Loops.AddLoop(x, y);
}

void CPartObj_Pol::Refit() {
  MergePolygonSet(Loops.x, Loops.y);
  // The merge appends what it combined at the end, but loop 0 is the one the
  // triangulation fills: put the first outline back in front, or a hole that cut
  // into the outline would be filled (and counted as copper) in its place.
  for (std::size_t i = 0; i < Loops.LoopCount(); ++i) {
    if (PolygonOrientation(Loops.x[i], Loops.y[i]) != kOrientationOutline) continue;
    std::rotate(Loops.x.begin(), Loops.x.begin() + i, Loops.x.begin() + i + 1);
    std::rotate(Loops.y.begin(), Loops.y.begin() + i, Loops.y.begin() + i + 1);
    break;
  }
  UpdatePositionFromLoops();
  BuildDisplayTriangles();
}

void CPartObj_Pol::BuildDisplayTriangles(const Document* doc) {
  if (doc) {
    const BoardSettings& board = doc->Settings;
    frame_.minX = std::min(board.IDFsizeSX - 100, -1000.0);
    frame_.maxX = std::max(board.IDFsizeEX + 100, 1000.0);
    frame_.minY = std::min(board.IDFsizeSY - 100, -1000.0);
    frame_.maxY = std::max(board.IDFsizeEY + 100, 1000.0);
    // The cells outside the board are found from the frame's triangles: it must
    // reach over the whole analysis grid.
    if (!doc->MeshX.empty()) {
      frame_.minX = std::min(frame_.minX, doc->MeshX.front() - 100);
      frame_.maxX = std::max(frame_.maxX, doc->MeshX.back() + 100);
    }
    if (!doc->MeshY.empty()) {
      frame_.minY = std::min(frame_.minY, doc->MeshY.front() - 100);
      frame_.maxY = std::max(frame_.maxY, doc->MeshY.back() + 100);
    }
  }
  if (IsBoardOutline()) {
    FixLoopOrientation();
    return;
  }
  DisplayTriangles.Clear();
  if (Loops.Empty()) return;
  // A loop drawn across itself is filled as the lobes between its crossings, each a
  // loop of its own; the loops themselves stay as drawn.
  const PolygonSet lobes = LobesOfCrossingLoops(Loops);
  const PolygonSet& filled = lobes.Empty() ? Loops : lobes;
  std::vector<double> x, y;
  AllVertices(filled, x, y);
  DisplayTriangles.SetNodes(static_cast<int>(x.size()), x.data(), y.data());
  if (!lobes.Empty() || HasIslands()) {
    TriangulateByNesting(filled);
    return;
  }
  std::size_t first = 0;
  for (std::size_t i = 0; i < Loops.LoopCount(); ++i) {
    const std::size_t n = std::min(Loops.x[i].size(), Loops.y[i].size());
    const std::vector<int> nodes = NodeRange(first, n);
    if (i == 0) DisplayTriangles.SetOuterLoop(static_cast<int>(n), nodes.data());
    else DisplayTriangles.AddHoleLoop(static_cast<int>(n), nodes.data());
    first += n;
  }
  DisplayTriangles.BuildMergedLoop();
}

bool CPartObj_Pol::HasIslands() const {
  for (std::size_t i = 1; i < Loops.LoopCount(); ++i)
    if (PolygonOrientation(Loops.x[i], Loops.y[i]) == kOrientationOutline) return true;
  return false;
}

void CPartObj_Pol::TriangulateByNesting(const PolygonSet& loops) {
  // Loops at an even depth are material with the loops directly inside them as
  // holes; copper in a hole of other copper is filled as copper again.
  const std::vector<LoopNesting> nesting = NestLoops(loops.x, loops.y);
  const std::size_t count = loops.LoopCount();
  std::vector<std::vector<int>> nodes(count);
  for (std::size_t i = 0, next = 0; i < count; ++i) {
    nodes[i] = NodeRange(next, std::min(loops.x[i].size(), loops.y[i].size()));
    next += nodes[i].size();
  }
  std::vector<std::vector<std::vector<int>>> within(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (nesting[i].parent < 0 || nodes[i].empty()) continue;
    std::vector<int> loop = nodes[i];
    if (PolygonOrientation(loops.x[i], loops.y[i]) == kOrientationOutline) std::reverse(loop.begin(), loop.end());
    within[nesting[i].parent].push_back(std::move(loop));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (nesting[i].depth % 2 != 0 || nodes[i].empty()) continue;
    std::vector<int> outer = nodes[i];
    if (PolygonOrientation(loops.x[i], loops.y[i]) != kOrientationOutline) std::reverse(outer.begin(), outer.end());
    DisplayTriangles.AppendPolygon(outer, within[i]);
  }
}

void CPartObj_Pol::FixLoopOrientation() {
  DisplayTriangles.Clear();
  if (Loops.Empty()) return;
  // Every second level of nesting is board: loops around which an even number of
  // others lie are outlines (counter-clockwise), the others holes (clockwise).
  const std::vector<LoopNesting> nesting = NestLoops(Loops.x, Loops.y);
  const std::size_t loops = Loops.LoopCount();
  for (std::size_t i = 0; i < loops; ++i) {
    const int wanted = nesting[i].depth % 2 == 0 ? kOrientationOutline : kOrientationHole;
    if (PolygonOrientation(Loops.x[i], Loops.y[i]) != wanted) ReverseLoop(Loops.x[i], Loops.y[i]);
  }

  std::vector<double> vx, vy;
  AllVertices(Loops, vx, vy);
  // The frame must hold every loop, also one drawn beyond the board's extent.
  Frame frame = frame_;
  for (std::size_t i = 0; i < vx.size(); ++i) {
    frame.minX = std::min(frame.minX, vx[i] - 100);
    frame.maxX = std::max(frame.maxX, vx[i] + 100);
    frame.minY = std::min(frame.minY, vy[i] - 100);
    frame.maxY = std::max(frame.maxY, vy[i] + 100);
  }
  const double cornerX[] = {frame.minX, frame.maxX, frame.maxX, frame.minX};
  const double cornerY[] = {frame.minY, frame.minY, frame.maxY, frame.maxY};
  DisplayTriangles.SetNodes(4, cornerX, cornerY);
  const int firstLoopNode = DisplayTriangles.AddNodes(static_cast<int>(vx.size()), vx.data(), vy.data());
  std::vector<std::vector<int>> nodes(loops);
  for (std::size_t i = 0, next = firstLoopNode; i < loops; ++i) {
    nodes[i] = NodeRange(next, std::min(Loops.x[i].size(), Loops.y[i].size()));
    next += nodes[i].size();
  }

  // What is not board: the frame less the outermost loops, and every hole less the
  // loops directly inside it.
  std::vector<std::vector<int>> outermost;
  std::vector<std::vector<std::vector<int>>> within(loops);
  for (std::size_t i = 0; i < loops; ++i) {
    if (nodes[i].empty()) continue;
    if (nesting[i].parent < 0) outermost.push_back(nodes[i]);
    else within[nesting[i].parent].push_back(nodes[i]);
  }
  const int corners[4] = {0, 1, 2, 3};
  if (outermost.size() != 1 || !TriangulateFrameAroundLoop(DisplayTriangles, corners, outermost[0])) {
    DisplayTriangles.SetOuterLoop(4, corners);
    for (const std::vector<int>& loop : outermost)
      DisplayTriangles.AddHoleLoop(static_cast<int>(loop.size()), loop.data());
    DisplayTriangles.BuildMergedLoop();
  }
  for (std::size_t i = 0; i < loops; ++i) {
    if (nesting[i].depth % 2 == 0 || nodes[i].empty()) continue;
    std::vector<int> hole(nodes[i].rbegin(), nodes[i].rend());  // counter-clockwise as a polygon
    DisplayTriangles.AppendPolygon(hole, within[i]);
  }
}

CPartObj_HaisenPol::CPartObj_HaisenPol() { TypeTag = tags::kPolygonWiring; }

bool CPartObj_HaisenPol::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawOthers) return false;
  if (!OwnerLayer->UseHaisenOnly && !ctx.forcePickAll) return false;
  return CPartObj_Pol::Pick(x, y, ctx);
}

void CPartObj_HaisenPol::ReadWriteProperty(PropertyIo& io) {
  CPartObj_Pol::ReadWriteProperty(io);
  io.Real("valRate", valRate);
}

void CPartObj_HaisenPol::CopyValues(const CPartObj& source) {
  CPartObj::CopyValues(source);
  if (source.HasTag(tags::kPolygonWiring)) valRate = static_cast<const CPartObj_HaisenPol&>(source).valRate;
}

CPartObj_Mat0Pol::CPartObj_Mat0Pol() {
  TypeTag = tags::kPolygonCutout;
  LayerPosS = 0;
  LayerPosE = 100;
  UseOutlineColours();
  PickPriority = 4;
  LineWidth = 1;
  LineWidthSel = 2;
  ZOFS = 0.1;
}

bool CPartObj_Mat0Pol::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawOthers) return false;
  return HitTest(x, y, ctx) >= kVertexHitBase;
}
