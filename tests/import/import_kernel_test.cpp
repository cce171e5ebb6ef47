// Drawing entities, the owning array, drawings, the unit table and the shared sort.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "import/gm2d_drawing.h"
#include "import/import_units.h"
#include "tests/support/recording_host.h"
#include "tests/support/pi.h"

namespace {

// Checks the geometry and unit helpers against small cases worked out by hand, where a wrong sign,
// base or boundary changes the result. Arc cases set direction, centre and end points, then call
// SetAngles, because the stored angles are derived from those and are in radians; Deg converts the
// tables' degrees to match. Drawing cases hand entities to a drawing, which owns them, and ask for
// bounds only after the entities are filled in.
double Deg(double degrees) { return degrees * kPi / 180; }

TEST(PreArray, GrowsByStepsAndRefusesIndicesOutOfRange) {
  struct Case {
    int index;
    int capacity;
  };
  // Capacity grows in whole steps of the constructor's size until the index fits below it: 999
  // still fits in 1000, while 1000 needs 2000 and 2500 needs 3000. Count reports the highest index
  // set, not the number of filled slots.
  for (const Case c : {Case{2500, 3000}, Case{1000, 2000}, Case{999, 1000}, Case{1999, 2000}}) {
    PreArray<int> a(1000);
    EXPECT_TRUE(a.SetAt(c.index, std::make_unique<int>(7)));
    EXPECT_EQ(a.Capacity(), c.capacity) << c.index;
    EXPECT_EQ(a.Count(), c.index);
    EXPECT_EQ(*a.At(c.index), 7);
    EXPECT_EQ(a.At(c.index - 1), nullptr);  // empty slots are allowed
  }
  PreArray<int> a(30);
  // Slot 0 is refused because indices start at 1. A refused call, even with a huge index, must
  // leave both capacity and count unchanged.
  EXPECT_FALSE(a.SetAt(0, std::make_unique<int>(1)));
  EXPECT_FALSE(a.SetAt(-5, std::make_unique<int>(1)));
  EXPECT_FALSE(a.SetAt(2000000000, std::make_unique<int>(1)));
  EXPECT_EQ(a.Capacity(), 30);
  EXPECT_EQ(a.Count(), 0);
  // After Clear the count is -1, whereas a fresh array reports 0.
  a.Clear();
  EXPECT_EQ(a.Count(), -1);
  EXPECT_EQ(a.At(1), nullptr);
}

TEST(Gm2DArc, SetAnglesFollowsTheDirection) {
  struct Case {
    int direction;
    double start, end;            // degrees of the end points
    double startAngle, endAngle;  // expected, degrees
  };
  // Counter-clockwise needs an end angle above the start, so -170 becomes 190; clockwise needs it
  // below, so for -90 to 90 the start is raised to 270. Coinciding ends differ by a full 360.
  const Case cases[] = {
      {3, 170, -170, 170, 190},   // counter-clockwise: short sweep through 180
      {2, 170, -170, 170, -170},  // clockwise: the long way round
      {3, 30, 30, 30, 390},       // coinciding ends: full circle
      {2, 30, 30, 390, 30},      {3, -90, 90, -90, 90}, {2, -90, 90, 270, 90},
  };
  for (const Case& c : cases) {
    Gm2DArc arc;
    arc.Direction = c.direction;
    arc.Centre = {1, 2, 0, 0};
    arc.Start = {1 + std::cos(Deg(c.start)), 2 + std::sin(Deg(c.start)), 0, 0};
    arc.End = {1 + std::cos(Deg(c.end)), 2 + std::sin(Deg(c.end)), 0, 0};
    arc.SetAngles();
    EXPECT_NEAR(arc.StartAngle, Deg(c.startAngle), 1e-9) << c.direction << " " << c.start;
    EXPECT_NEAR(arc.EndAngle, Deg(c.endAngle), 1e-9) << c.direction << " " << c.start;
  }
}

TEST(Gm2DEntity, VerticesAndBounds) {
  Gm2DPolyline line;
  line.AddPoint(1, 2, 3);
  line.AddPoint(4, 5);
  line.AddPoint(6, 7);
  Gm2DPoint p{9, 9, 9, 9};
  // An index past the last point returns false and also zeroes the output, so the caller's 9s do
  // not survive.
  EXPECT_FALSE(line.GetVertex(5, p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_TRUE(line.GetVertex(0, p));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.z, 0);  // z is reported as 0

  Gm2DArc arc;  // quarter circle, radius 2, from 0 to 90 degrees
  arc.Direction = 3;
  arc.Centre = {0, 0, 0, 0};
  arc.Start = {2, 0, 0, 0};
  arc.End = {0, 2, 0, 0};
  arc.Radius = 2;
  arc.SetAngles();
  // Vertex 2 is the middle of the sweep: at 45 degrees, 2 * cos 45 = sqrt(2).
  EXPECT_TRUE(arc.GetVertex(2, p));
  EXPECT_NEAR(p.x, std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(arc.GetVertex(3, p));  // the centre, and no vertex
  // Min starts huge and max hugely negative, so the first expansion replaces both. Only the swept
  // quarter counts: a full circle would give a min x of -2.
  Gm2DPoint min{1e9, 1e9, 1e9, 0}, max{-1e9, -1e9, -1e9, 0};
  arc.ExpandBounds(min, max);
  EXPECT_NEAR(min.x, 0, 1e-12);
  EXPECT_NEAR(max.y, 2, 1e-12);
  EXPECT_EQ(min.z, 0);

  Gm2DOval oval;
  oval.Centre = {10, 20, 0, 0};
  oval.Width = 4;
  oval.Height = 2;
  Gm2DPoint omin{1e9, 1e9, 0, 0}, omax{-1e9, -1e9, 0, 0};
  // Width and height are full extents, so half of each is applied: 10 - 4/2 = 8 and 20 + 2/2 = 21.
  oval.ExpandBounds(omin, omax);
  EXPECT_EQ(omin.x, 8);
  EXPECT_EQ(omax.y, 21);
}

TEST(Gm2DEntity, TransformMovesPointsAndScalesLengths) {
  Gm2DCircle c;
  c.Centre = {3, 4, 0, 0};
  c.Radius = 1;
  // The base point is subtracted, the rest scaled, then the offset added: x = (3 - 1) * 2 + 10 =
  // 14, y = (4 - 1) * 2 + 0 = 6.
  c.Transform({1, 1, 0, 0}, 2, {10, 0, 0, 0});
  EXPECT_EQ(c.Centre.x, 14);
  EXPECT_EQ(c.Centre.y, 6);
  EXPECT_EQ(c.Radius, 2);
  Gm2DSegment s;
  s.Start = {0, 0, 0, 0};
  s.End = {2, 0, 0, 0};
  Gm2DSegment other;
  other.Start = {1, -1, 0, 0};
  other.End = {1, 1, 0, 0};
  Gm2DPoint cross;
  ASSERT_TRUE(s.Intersect(other, cross, {}));
  EXPECT_DOUBLE_EQ(cross.x, 1);
  EXPECT_DOUBLE_EQ(cross.y, 0);
}

TEST(Gm2DDrawing, BoundsAndOwnership) {
  Gm2DDrawing drawing;
  drawing.Init();
  // An empty drawing must report zero bounds rather than leftover extreme start values.
  drawing.ComputeBounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawing.Min[i], 0);
    EXPECT_EQ(drawing.Max[i], 0);
  }
  // An area and its boundary pieces all stand in the entity array; destroying the
  // drawing frees each piece once (the sanitizer build would see a double free).
  auto* area = drawing.Add(std::make_unique<Gm2DArea>());
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_unique<Gm2DSegment>();
    s->Start = {double(i), 5, 0, 0};
    s->End = {double(i + 1), -5, 0, 0};
    s->Parent = area;
    // Add takes ownership and returns a plain pointer, so the area merely refers to its pieces.
    // The fields are set before the move, which empties s.
    area->AddBoundary(drawing.Add(std::move(s)));
  }
  EXPECT_EQ(area->Index, 1);
  EXPECT_EQ(drawing.GetEntityCount(), 4);
  drawing.ComputeBounds();
  EXPECT_EQ(drawing.Min[0], 0);
  EXPECT_EQ(drawing.Max[0], 3);
  EXPECT_EQ(drawing.Min[1], -5);
  EXPECT_EQ(drawing.Min[2], 0);
  EXPECT_EQ(drawing.Max[2], 0);
}

TEST(ImportUnits, TableLookupsAndFactors) {
  EXPECT_EQ(UnitFactor(13, 13), 1);
  EXPECT_EQ(UnitFactor(3, 3), 1);
  EXPECT_EQ(UnitFactor(7, 1), 1);  // 7 is not in the table
  // Each factor is the source unit's size in metres over the target's; here 1e-10 m over the
  // inch's 0.0254 m.
  EXPECT_DOUBLE_EQ(UnitFactor(16, 10), 0.0000000001 / 0.0254);
  EXPECT_DOUBLE_EQ(UnitFactor(3, 1), 1000);
  EXPECT_DOUBLE_EQ(UnitFactor(10, 1), 25.4);
  EXPECT_DOUBLE_EQ(UnitFactor(1, 3), 0.001);
  EXPECT_EQ(UnitCodeFromName("MM"), 1);
  EXPECT_EQ(UnitCodeFromName("Mix"), 15);
  EXPECT_EQ(UnitCodeFromName("m"), 3);
  EXPECT_EQ(UnitCodeFromName(""), 3);
  EXPECT_EQ(UnitCodeFromName("1000FT"), 12);
  EXPECT_EQ(UnitCodeFromName("in"), 10);
}

TEST(ImportUnits, HeapSortOrdersAscending) {
  std::vector<double> v{3, 1, 2, 1};
  HeapSortDoubles(v.data(), 4);
  EXPECT_EQ(v, (std::vector<double>{1, 1, 2, 3}));
  std::vector<double> many;
  // 37 and 101 share no factor, so this yields each of 0 to 100 once, shuffled, then shifted to
  // run from -50.5 to 49.5.
  for (int i = 0; i < 101; ++i) many.push_back((i * 37) % 101 - 50.5);
  HeapSortDoubles(many.data(), static_cast<int>(many.size()));
  EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
  double one = 5;
  HeapSortDoubles(&one, 1);
  HeapSortDoubles(nullptr, 0);
  EXPECT_EQ(one, 5);
}

TEST(ImportUnits, MessageTakesTheArgumentInPlaceOfItsFirstPlaceholder) {
  EXPECT_EQ(WithArgument("Nothing to insert", "/a/b"), "Nothing to insert");
  EXPECT_EQ(WithArgument("Cannot open file %s", "/a/b.gbr"), "Cannot open file /a/b.gbr");
  EXPECT_EQ(WithArgument("%s and %s", "x"), "x and %s");
}

}  // namespace
