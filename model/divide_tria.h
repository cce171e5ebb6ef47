#pragma once
// Triangulation of one outer loop with any number of holes, by ear clipping.
//
// The loops are linked into circular lists of positions. Ears are clipped off the
// outer loop; a hole is bridged into the outer loop at the moment one of its
// vertices lies inside the ear about to be clipped, and a reflex vertex inside an
// ear splits the loop in two. Holes never reached by an ear (holes outside the outer
// loop) are triangulated afterwards as polygons of their own.
//
// The points that can lie inside an ear (reflex positions and the nodes of holes not
// yet bridged) are kept in a grid, so an ear test looks only at the points near the
// ear: large loops (plane layers of tens of thousands of vertices) take time about in
// proportion to their size. Every position knows the polygon it belongs to, so that
// a point of another piece of a split loop is never taken for one of this piece.
// The side tests are exact, so that no rounding makes a vertex that lies on an edge
// (as the merge of loops often leaves them) count as inside an ear in one test and
// outside in the next.
//
// Usage: SetNodes with the outer loop's coordinates, SetOuterLoop, then for each hole
// AddNodes and AddHoleLoop, then BuildMergedLoop; read Triangles() and the nodes.
#include <filesystem>
#include <functional>
#include <vector>

#include "model/ear_candidate_grid.h"

// Process-wide switches of the loop builder, set by the artwork import.
struct LoopBuilderSettings {
  // SetOuterLoop checks and corrects the orientation and detects self-crossing.
  bool LoopFaceCheck = true;
  // BuildMergedLoop writes the loops to debug files in DebugFolder.
  bool LoopDebugOutput = false;
  // The "Loop error" message (a loop no triangles could cover) is not written.
  bool IgnoreLoopErrors = false;
  // Numbers the debug dumps; counts up from 0.
  int DumpCounter = 0;
  // The program's work folder; no dump is written while it is empty.
  std::filesystem::path DebugFolder;

  void Reset() { *this = LoopBuilderSettings(); }
};
LoopBuilderSettings& GetLoopBuilderSettings();

class CDivideTria {
 public:
  void Clear();
  // Clear, then the nodes are copies of the n coordinates.
  void SetNodes(int n, const double* x, const double* y);
  // Appends n nodes; returns the index of the first.
  int AddNodes(int n, const double* x, const double* y);
  // Stores the outer loop counter-clockwise (with LoopFaceCheck on). True when the
  // loop crosses itself; the caller reports that. A loop naming a node that does not
  // exist is not stored.
  bool SetOuterLoop(int n, const int* nodes);
  // Appends a hole loop, stored clockwise.
  void AddHoleLoop(int n, const int* nodes);
  // Triangulates the outer loop with its holes, appending to the triangles. With a
  // list, the first node of every polygon the ear clipping took is appended to it.
  // The triangles are checked to cover the loops' area exactly; when the ear clipping
  // cannot make them so (a loop that touches or, by a rounding, crosses itself), they
  // are replaced by a cut into slabs (see TriangulateEvenOddRegion, which adds nodes),
  // and when even that cannot cover it (a loop that crosses itself), the message pane
  // says so.
  void BuildMergedLoop(std::vector<int>* firstNodes = nullptr);
  // Asked now and then while BuildMergedLoop clips ears, with the share of the nodes
  // clipped so far (0 to 1); false stops it: the triangles of this call are dropped
  // and nothing is said. Whoever waits for a long outline stops it so.
  using GoOn = std::function<bool(double done)>;
  void SetGoOn(GoOn goOn) { goOn_ = std::move(goOn); }
  // The last BuildMergedLoop was stopped by its GoOn or its work limit.
  bool Stopped() const { return stopped_; }
  // The most points the ear tests of one BuildMergedLoop may look at (no limit when
  // negative); beyond it the call stops as when its GoOn says so. Loops piled onto one
  // another by a damaged drawing would keep the ear tests busy for minutes.
  void SetWorkLimit(long long points) { workLimit_ = points; }
  // The points the ear tests of the last BuildMergedLoop looked at.
  long long WorkDone() const { return workDone_; }
  // Writes the outer loop, the holes and the nodes to text files in the debug folder.
  void DumpDebugFiles();
  // Appends a triangle of nodes as it is.
  void AppendTriangle(int a, int b, int c) { triangles_.insert(triangles_.end(), {a, b, c}); }
  // Triangulates one polygon of this object's nodes on its own (its outer loop
  // counter-clockwise, its holes inside it), as SetOuterLoop, AddHoleLoop and
  // BuildMergedLoop would, and appends its triangles; the work and the memory are
  // those of the polygon, not of all nodes.
  void AppendPolygon(const std::vector<int>& outer, const std::vector<std::vector<int>>& holes);

  int NodeCount() const { return static_cast<int>(nodeX_.size()); }
  const std::vector<double>& NodeX() const { return nodeX_; }
  const std::vector<double>& NodeY() const { return nodeY_; }
  const std::vector<int>& OuterLoop() const { return outerLoop_; }
  const std::vector<std::vector<int>>& HoleLoops() const { return holeLoops_; }
  // Node indices, three per triangle, counter-clockwise.
  const std::vector<int>& Triangles() const { return triangles_; }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  // Signed area of triangle i (positive counter-clockwise), and the sum over all.
  double TriangleArea(int i) const;
  double TotalArea() const;
  // -1, or the start position of the clipping run that hit its step limit (the
  // triangles of such a run are replaced).
  int ErrorPosition() const { return errorPosition_; }

  // Inner steps, on positions of the merged loop.
  // The signs of these are exact (see Orientation), so that no two tests of the same
  // points disagree by rounding.
  // +1 when (x, y) lies left of the directed line from position i to j, -1 right of
  // it, 0 on it.
  int SideOfEdge(double x, double y, int i, int j) const;
  // Whether position m lies in the ear triangle b, d, c (d the tip).
  bool IsInEar(int m, int b, int d, int c) const;
  // +1 when the way p -> a -> q turns left (counter-clockwise) at a, -1 when it turns
  // right (a is reflex in a counter-clockwise loop), 0 when it runs straight on or back.
  int Turn(int p, int a, int q) const;
  void AddTriangle(int i, int j, int k);
  // Clips ears from position start on; splits go onto a work list instead of the call
  // stack, so that large outlines cannot exhaust it.
  void ClipEars(int start);

 private:
  // One clipping run from `start` until its polygon is done, it splits (the two
  // halves are pushed onto `pending`), or the step limit is reached.
  void ClipFrom(int start, std::vector<int>& pending);
  // Asks goOn_ how to go on; false once it said stop.
  bool GoesOn();
  double PosX(int p) const { return nodeX_[nodeOfPosition_[p]]; }
  double PosY(int p) const { return nodeY_[nodeOfPosition_[p]]; }
  bool IsReflex(int m) const;
  // A loop without holes and without a reflex vertex is clipped from its first vertex
  // as a fan, ear after ear, with nothing ever inside an ear: makes that fan at once
  // without linking the loop. False (nothing done) for any other loop.
  bool ClipConvexFan();
  // Whether the direction from m to (x, y) lies inside the polygon's angle at m.
  bool OpensTowards(int m, double x, double y) const;
  // The point in the ear b, d, c seen from b at the smallest angle from d (at most
  // the ear's angle at b), among the reflex positions of `piece` and the nodes of
  // holes not yet bridged; -1 when there is none.
  int FindPointInEar(int b, int d, int c, int piece);
  // Joins the hole that position g lies on into `piece`.
  void BridgeHole(int g, int piece);
  // After a split the circles through a and b are two pieces: the smaller one gets a
  // new number.
  void SeparatePieces(int a, int b);
  void Relabel(int from, int piece);
  void BuildCandidateGrid();
  bool ValidNodes(int n, const int* nodes) const;
  void LinkCircle(const std::vector<int>& loop);
  // The ear clipping of the outer loop and of every hole not bridged into it; returns
  // the area its triangles must cover (the outer loop's, less the bridged holes', plus
  // those clipped on their own).
  double ClipLoops(std::vector<int>* firstNodes);
  // Takes out of a long outer loop the vertices at which it turns the wrong way by no
  // more than rounding (a fine arc whose points were rounded to the file's digits):
  // such a loop is convex or nearly so, and clipping it keeps no reflex vertex to test
  // every ear against. Returns the area this adds to the loop.
  double DropRoundingDents(std::vector<int>& loop) const;
  // The signed area of a loop of nodes (positive counter-clockwise).
  double LoopArea(const std::vector<int>& loop) const;
  double dentArea_ = 0;  // what DropRoundingDents added to the loop being clipped
  // Whether the triangles from `firstTriangle` (an index into the triangle list) on
  // are all counter-clockwise or flat and add up to `area`, within a small fraction
  // of `scale`. Counter-clockwise triangles whose areas add up to that of the loops
  // they were cut from tile it exactly: none overlaps another or leaves a gap.
  bool Covers(std::size_t firstTriangle, double area, double scale) const;

  std::vector<double> nodeX_;
  std::vector<double> nodeY_;
  std::vector<int> outerLoop_;
  std::vector<std::vector<int>> holeLoops_;
  std::vector<int> next_;
  std::vector<int> previous_;
  std::vector<int> nodeOfPosition_;
  std::vector<int> clipped_;
  std::vector<int> triangles_;
  int errorPosition_ = -1;
  GoOn goOn_;
  bool stopped_ = false;
  long long stepsSinceAsked_ = 0;  // clipping steps since goOn_ was last asked
  long long workLimit_ = -1;
  long long workDone_ = 0;
  std::size_t firstTriangle_ = 0;  // where the triangles of this BuildMergedLoop begin

  // Per position: the polygon it belongs to. 0 is the outer loop, hole k (in the
  // order added) is k + 1 until it is bridged or clipped on its own, and every split
  // numbers one of its halves anew.
  std::vector<int> pieceOf_;
  std::vector<char> holeOpen_;  // per piece number: a hole not yet bridged or clipped
  int nextPiece_ = 0;
  EarCandidateGrid candidates_;
};
