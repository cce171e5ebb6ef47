// Primitives into triangles and outline edges: strokes, joints, circles, arcs, ovals,
// regions, hole shades, masks and the board rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/built_in_texts.h"

namespace {

// An artwork holding the given primitives (metres) in one layer.
class ArtworkPolygons : public ::testing::Test {
 protected:
  void Add(int kind, double size, CoordinateArray x, CoordinateArray y) {
    if (art->LayerIds.empty()) {
      art->LayerIds = {"0-1"};
      art->LayerFirstPrim = {0};
    }
    art->PrimKind.push_back(kind);
    art->PrimSize.push_back(size);
    art->PrimX.push_back(std::move(x));
    art->PrimY.push_back(std::move(y));
  }
  ArtworkGeometry Build(double rotation = 0, const CoordinateSide& mx = {}, const CoordinateSide& my = {}) {
    ArtworkGeometry g;
    art->BuildPolygons(rotation, mx, my, g);
    return g;
  }
  void Reset(int type = 0) { art = std::make_unique<CObjGerber>(nullptr, type); }
  RecordingHost host;
  std::unique_ptr<CObjGerber> art = std::make_unique<CObjGerber>(nullptr, 0);
};

// The furthest a vertex lies from the circle of radius r (mm) about (cx, cy), of the
// vertices nearer that centre than `reach`.
double StrayFromCircle(const ArtworkGeometry& g, double cx, double cy, double r, double reach) {
  double stray = 0;
  for (int v = 0; v < g.VertexCount(); ++v) {
    const double d = std::hypot(g.VertexX[v] - cx, g.VertexY[v] - cy);
    if (d < reach) stray = std::max(stray, std::fabs(d - r));
  }
  return stray;
}

TEST_F(ArtworkPolygons, TwoPointStrokeIsOneLoopWithRoundCaps) {
  Add(CObjGerber::kPolyline, 0.0002, {0, 0.01}, {0, 0});
  const ArtworkGeometry g = Build();
  EXPECT_EQ(g.LoopFirst.size(), 1u);
  // 10 mm x 0.2 mm plus two caps holding the area of half circles of radius 0.1 mm,
  // their points within a micrometre of them; their ends and middle on the circle, so
  // the extent is the stroke's.
  EXPECT_NEAR(FaceArea(g), 2 + M_PI * 0.01, 1e-9);
  EXPECT_LE(StrayFromCircle(g, 0, 0, 0.1, 0.11), 0.001);
  EXPECT_LE(StrayFromCircle(g, 10, 0, 0.1, 0.11), 0.001);
  EXPECT_NEAR(g.XMin, -0.1, 1e-12);
  EXPECT_NEAR(g.XMax, 10.1, 1e-12);
  EXPECT_NEAR(g.YMax, 0.1, 1e-12);
}

TEST_F(ArtworkPolygons, JointsAreMitredOrRounded) {
  // A right angle: both strokes get round caps at the joint (two loops with two caps
  // each).
  Add(CObjGerber::kPolyline, 0.0002, {0, 0.01, 0.01}, {0, 0, 0.01});
  const int rounded = Build().EdgeCount();
  // A 30-degree turn: mitred ends of two points each instead of the caps at the joint.
  Reset();
  const double t = M_PI / 6;
  Add(CObjGerber::kPolyline, 0.0002, {0, 0.01, 0.01 + 0.01 * std::cos(t)}, {0, 0, 0.01 * std::sin(t)});
  const ArtworkGeometry g = Build();
  EXPECT_EQ(g.EdgeCount(), rounded / 2 + 4);
  // The strokes meet on the bisector: the outer corner of the joint lies at
  // (10 + 0.1 tan 15deg, -0.1) on the first stroke.
  bool found = false;
  for (int v = 0; v < g.VertexCount(); ++v)
    found |= std::fabs(g.VertexX[v] - (10 + 0.1 * std::tan(t / 2))) < 1e-9 && std::fabs(g.VertexY[v] + 0.1) < 1e-9;
  EXPECT_TRUE(found);
}

TEST_F(ArtworkPolygons, ArcChordCounts) {
  // The points of a cap of a stroke of this width.
  Add(CObjGerber::kPolyline, 0.0001, {0, 0.01}, {0, 0});
  const int cap = Build().EdgeCount() / 2;
  // Chords of an arc of radius 5 mm stray from it by at most a micrometre: 2 acos(1 -
  // 1/5000) = 0.04 radians each, whatever the sweep (one alone for the smallest).
  for (const double sweep : {0.25, 2 * M_PI, 11.0, -0.0001}) {
    Reset();
    Add(CObjGerber::kArc, 0.0001, {0, 0, 0.005}, {0, sweep, 0});
    const ArtworkGeometry g = Build();
    const int strokes = static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::acos(1 - 1e-6 / 0.005))));
    // The first and last chords have one round cap and a mitred end of two points, the
    // others two mitred ends; a single chord is a stroke with two caps.
    const int edges = strokes == 1 ? 2 * cap : 2 * (cap + 2) + (strokes - 2) * 4;
    EXPECT_EQ(g.EdgeCount(), edges) << sweep;
  }
}

TEST_F(ArtworkPolygons, CirclesOvalsAndSquares) {
  Add(CObjGerber::kCircle, 0.001, {0}, {0});
  // A polygon of the area of the circle of radius 1 mm, its points within a micrometre
  // of it, its extent the circle's.
  const ArtworkGeometry circle = Build();
  EXPECT_NEAR(FaceArea(circle), M_PI, 1e-9);
  EXPECT_LE(StrayFromCircle(circle, 0, 0, 1, 2), 0.001);
  EXPECT_NEAR(circle.XMin, -1, 1e-12);
  EXPECT_NEAR(circle.YMax, 1, 1e-12);
  Reset();
  Add(CObjGerber::kOval, 0, {0, 0.002}, {0, 0.001});
  const ArtworkGeometry oval = Build();
  EXPECT_EQ(oval.LoopFirst.size(), 1u);
  EXPECT_LE(StrayFromCircle(oval, -0.5, 0, 0.5, 0.51), 0.001);
  EXPECT_NEAR(oval.XMin, -1, 1e-12);
  EXPECT_NEAR(oval.XMax, 1, 1e-12);
  EXPECT_NEAR(FaceArea(oval), 1 * 1 + M_PI * 0.25, 1e-9);
  Reset();
  Add(CObjGerber::kRegion, 0, {1e20, 0, 0.002, 0.002, 0}, {1e20, 0, 0, 0.002, 0.002});
  EXPECT_NEAR(FaceArea(Build()), 4, 1e-9);
}

TEST_F(ArtworkPolygons, RegionHolesAndSlits) {
  // A 4 mm square with a 2 mm square hole, whatever way round the hole runs.
  Add(CObjGerber::kRegion, 0, {1e20, 0, 0.004, 0.004, 0, 1e20, 0.001, 0.003, 0.003, 0.001},
      {1e20, 0, 0, 0.004, 0.004, 1e20, 0.001, 0.001, 0.003, 0.003});
  // (Holes grow by at most 10 nm, so that they share no edge with the outline.)
  EXPECT_NEAR(FaceArea(Build()), 16 - 4, 8 * 1e-5);
  // A slit out and back (A B A) is dropped before triangulation.
  Reset();
  Add(CObjGerber::kRegion, 0, {1e20, 0, 0.002, 0.003, 0.002, 0.002, 0}, {1e20, 0, 0, 0, 0, 0.002, 0.002});
  const ArtworkGeometry g = Build();
  EXPECT_EQ(g.EdgeCount(), 4);
  EXPECT_NEAR(FaceArea(g), 4, 1e-9);
}

TEST_F(ArtworkPolygons, HoleShadeFollowsPlating) {
  Reset(1);
  art->Plating = 0.025;
  Add(CObjGerber::kCircle, 0.0005, {0}, {0});
  EXPECT_NEAR(Build().FaceShade.at(0), (0.25 - 0.475 * 0.475) / 0.25, 1e-12);
  art->Filled = 1;
  EXPECT_EQ(Build().FaceShade.at(0), 1);
  art->Filled = 0;
  art->Type = 0;
  EXPECT_EQ(Build().FaceShade.at(0), 1);
}

// A slot of drill artwork is copper where its walls are plated: a band of the
// plating's thickness along the path and round the ends, of the obround's area.
TEST_F(ArtworkPolygons, SlotShadeFollowsPlating) {
  Reset(1);
  art->Plating = 0.1;
  Add(CObjGerber::kPolyline, 0.001, {0, 0.002, 0.002}, {0, 0, 0.003});
  const double whole = 5 * 1 + M_PI / 4, bore = 5 * 0.8 + M_PI * 0.8 * 0.8 / 4;
  const ArtworkGeometry g = Build();
  ASSERT_GT(g.FaceCount(), 0);
  for (double shade : g.FaceShade) EXPECT_NEAR(shade, (whole - bore) / whole, 1e-12);
  art->Filled = 1;
  for (double shade : Build().FaceShade) EXPECT_EQ(shade, 1);
  // Wiring strokes are copper through and through.
  art->Filled = 0;
  art->Type = 0;
  for (double shade : Build().FaceShade) EXPECT_EQ(shade, 1);
}

TEST_F(ArtworkPolygons, MasksDropOrCutPrimitives) {
  Add(CObjGerber::kRegion, 0, {1e20, 0, 0.004, 0.004, 0}, {1e20, 0, 0, 0.004, 0.004});
  // Clockwise masks: one over the whole square, one biting into its middle.
  const CoordinateSide allX{{-0.001, 0.005, 0.005, -0.001}}, allY{{0.005, 0.005, -0.001, -0.001}};
  const ArtworkGeometry dropped = Build(0, allX, allY);
  EXPECT_EQ(dropped.FaceCount(), 0);
  EXPECT_EQ(dropped.EdgeCount(), 0);
  const CoordinateSide midX{{0.001, 0.003, 0.003, 0.001}}, midY{{0.003, 0.003, 0.001, 0.001}};
  EXPECT_NEAR(FaceArea(Build(0, midX, midY)), 16 - 4, 0.01);
}

TEST_F(ArtworkPolygons, BoardRotationTurnsAboutTheArtworkOrigin) {
  Add(CObjGerber::kCircle, 0.0001, {0.001}, {0});
  const ArtworkGeometry g = Build(90);
  EXPECT_NEAR((g.XMin + g.XMax) / 2, 0, 1e-12);
  EXPECT_NEAR((g.YMin + g.YMax) / 2, 1, 1e-12);
}

// A damaged drawing file may give thousands of round shapes and arcs a size of
// kilometres, each of which would take the most edges or chords a shape has: past an
// allowance no board's copper reaches they keep to a thousand. An arc of a radius
// beyond measure and no sweep to speak of is one chord, and one whose chords all round
// to one point far off the origin is one circle there.
TEST_F(ArtworkPolygons, ShapesOfKilometresKeepTheArtworkWithinBounds) {
  for (int k = 0; k < 200; ++k) Add(CObjGerber::kCircle, 10000, {k * 1.0}, {0});
  for (int k = 0; k < 200; ++k) Add(CObjGerber::kArc, 0.001, {0, 0, 5000.0 + k}, {0, 2 * M_PI, 0});
  Add(CObjGerber::kArc, 1e45, {0, 3e-310, 6e78}, {5e-210, 0, 0});
  Add(CObjGerber::kArc, 0.002, {1e45, 0, 1e20}, {1e45, 1, 0});
  const ArtworkGeometry g = Build();
  // Without the allowance: 200 x 65536 circle edges and 200 x 65536 chords, and the
  // last two arcs 65536 circles each.
  EXPECT_LT(g.EdgeCount(), 4 << 20);
  EXPECT_GT(g.FaceCount(), 0);
}

TEST_F(ArtworkPolygons, DegeneratePrimitivesContributeNothingAndDoNotStop) {
  const BuiltInTexts builtInTexts;
  Add(CObjGerber::kCircle, 0, {0}, {0});
  Add(CObjGerber::kOval, 0, {0}, {0});
  Add(CObjGerber::kArc, 0.001, {0, 0}, {0, 1});
  Add(CObjGerber::kPolyline, 0.001, {}, {});
  Add(CObjGerber::kRegion, 0, {1e20, 0, 1}, {1e20, 0, 1});
  Add(CObjGerber::kCircle, NAN, {0}, {0});
  const ArtworkGeometry g = Build();
  EXPECT_EQ(g.FaceCount(), 0);
  EXPECT_GT(g.XMin, g.XMax);  // empty bounds
                              // The run log names them for the developer; the user has nothing to correct.
  EXPECT_EQ(host.logLines, (std::vector<std::string>{"artwork drawing: an oval with 1 points",
                                                     "artwork drawing: an arc with 2 points"}));
}

}  // namespace
