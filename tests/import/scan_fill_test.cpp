// Decomposing areas into horizontal strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/gm2d_drawing.h"
#include "tests/support/pi.h"

namespace {

// A drawing that owns the pieces of one area.
class AreaBuilder {
 public:
  // The drawing keeps ownership of the area. area_ is only a borrowed pointer, valid while
  // drawing_ lives, and later pieces are attached through it.
  AreaBuilder() {
    drawing_.Init();
    area_ = drawing_.Add(std::make_unique<Gm2DArea>());
  }

  // A closed polygon of segments as contour `contour`.
  void Polygon(std::vector<std::pair<double, double>> points, int contour) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& a = points[i];
      // The modulo closes the outline: with four points, the last segment joins point 3 back to
      // point 0.
      const auto& b = points[(i + 1) % points.size()];
      auto s = std::make_unique<Gm2DSegment>();
      s->Start = {a.first, a.second, 0, 0};
      s->End = {b.first, b.second, 0, 0};
      Piece(std::move(s), contour);
    }
  }
  void Square(double x0, double y0, double x1, double y1, int contour, bool clockwise = false) {
    if (clockwise) Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, contour);
    else Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, contour);
  }
  template <typename T>
  T* Piece(std::unique_ptr<T> piece, int contour) {
    // Contour and Parent are set first, because the move empties the pointer. The returned raw
    // pointer stays owned by the drawing.
    piece->Contour = contour;
    piece->Parent = area_;
    T* raw = drawing_.Add(std::move(piece));
    area_->AddBoundary(raw);
    return raw;
  }

  Gm2DArea& area() { return *area_; }

 private:
  Gm2DDrawing drawing_;
  Gm2DArea* area_;
};

struct Strip {
  double y, x1, x2, height;
};

// Checks that every strip is horizontal and starts at z = 0, so one y is enough to describe it in
// the comparisons.
std::vector<Strip> Strips(const Gm2DArea& area) {
  std::vector<Strip> out;
  for (const Gm2DStrip& s : area.Strips) {
    EXPECT_EQ(s.y1, s.y2);
    EXPECT_EQ(s.z1, 0);
    out.push_back({s.y1, s.x1, s.x2, s.height});
  }
  return out;
}

void ExpectStrips(const Gm2DArea& area, const std::vector<Strip>& expected) {
  const auto got = Strips(area);
  // A fatal check, because the loop indexes both lists up to got.size(). It leaves only this
  // helper, and the calling test carries on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-12) << i;
    EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-12) << i;
    EXPECT_NEAR(got[i].x2, expected[i].x2, 1e-12) << i;
    EXPECT_NEAR(got[i].height, expected[i].height, 1e-12) << i;
  }
}

TEST(ScanFill, RectangleBandsAndStripHeights) {
  // A requested height is a lower limit here: 3 / 0.8 = 3.75 drops to 3 strips, which stretch to
  // height 1 to fill the rectangle exactly.
  for (const double h : {1.0, 0.8}) {
    AreaBuilder b;
    auto r = std::make_unique<Gm2DRectangle>();
    r->Width = 10;
    r->Height = 3;
    b.Piece(std::move(r), 0);
    EXPECT_TRUE(b.area().ScanFill(h, 3));
    ExpectStrips(b.area(), {{0.5, 0, 10, 1}, {1.5, 0, 10, 1}, {2.5, 0, 10, 1}});
  }
}

TEST(ScanFill, HolesWhicheverWayTheContoursRun) {
  for (int level : {1, 3}) {
    for (bool outerClockwise : {false, true}) {
      for (bool holeClockwise : {false, true}) {
        AreaBuilder b;
        b.Square(0, 0, 10, 10, 0, outerClockwise);
        b.Square(4, 4, 6, 6, 1, holeClockwise);
        b.area().ScanFill(1, level);
        // Breakpoints 0, 4, 6, 10 (the horizontal edges): bands of 4, 2 and 4.
        int throughHole = 0;
        for (const Strip& s : Strips(b.area())) {
          // The band from 4 to 6 holds two rows, at 4.5 and 5.5, each split in two by the hole.
          // That makes 4 strips, and with 4 whole rows below and 4 above, 12 in total.
          if (s.y > 4 && s.y < 6) {
            ++throughHole;
            EXPECT_TRUE((s.x1 == 0 && s.x2 == 4) || (s.x1 == 6 && s.x2 == 10));
          } else {
            EXPECT_EQ(s.x1, 0);
            EXPECT_EQ(s.x2, 10);
          }
        }
        EXPECT_EQ(throughHole, 4) << level << outerClockwise << holeClockwise;
        EXPECT_EQ(b.area().Strips.size(), 12u);
      }
    }
  }
}

TEST(ScanFill, ThinBandAtTheTopGetsNoStrips) {
  AreaBuilder b;
  // Breakpoints 0, 10 and 10.3 (horizontal edges).
  b.Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 10.3}, {0, 10.3}}, 0);
  // The lower band gives 10 / 0.5 = 20 strips. The upper one is only 0.3 high, less than one
  // strip, and so adds none.
  b.area().ScanFill(0.5, 3);
  ASSERT_EQ(b.area().Strips.size(), 20u);
  for (const Strip& s : Strips(b.area())) EXPECT_LT(s.y, 10);
}

TEST(ScanFill, OnlyTheFirstOfTwoDisjointContoursIsFilled) {
  AreaBuilder b;
  b.Square(0, 0, 2, 2, 0);
  b.Square(5, 0, 7, 2, 1);
  b.area().ScanFill(1, 3);
  ExpectStrips(b.area(), {{0.5, 0, 2, 1}, {1.5, 0, 2, 1}});
}

TEST(ScanFill, CircleBecomesA24Gon) {
  AreaBuilder b;
  auto c = std::make_unique<Gm2DCircle>();
  c->Radius = 1;
  b.Piece(std::move(c), 0);
  b.area().ScanFill(0.3, 3);
  const auto strips = Strips(b.area());
  ASSERT_EQ(strips.size(), 6u);
  // The polygon has no horizontal edges, so -1 to 1 is a single band: 2 / 0.3 = 6.67 drops to 6
  // strips of 1/3, the first centred at -1 + 1/6 = -5/6.
  const double centres[6] = {-5.0 / 6, -0.5, -1.0 / 6, 1.0 / 6, 0.5, 5.0 / 6};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(strips[i].y, centres[i], 1e-12);
    EXPECT_NEAR(strips[i].height, 1.0 / 3, 1e-12);
    EXPECT_NEAR(strips[i].x1, -strips[i].x2, 1e-12);
  }
  // At y = 1/2 the 24-gon's edge runs from 30 to 45 degrees.
  const double a = kPi / 6, c2 = kPi / 4;
  // Since sin 30 degrees is 1/2, the row passes through the vertex itself: t is 0 up to rounding
  // and x2 is about 0.866.
  const double t = (0.5 - std::sin(a)) / (std::sin(c2) - std::sin(a));
  EXPECT_NEAR(strips[4].x2, std::cos(a) + t * (std::cos(c2) - std::cos(a)), 1e-12);
}

TEST(ScanFill, ArcsBecomeChordsOfAtMost15Degrees) {
  struct Case {
    double degrees;
    int chords;
  };
  // The counts fit sweep / 15 with the fraction dropped, but at least 1: 350 / 15 = 23.3 gives 23
  // chords of about 15.2 degrees each.
  for (const Case c : {Case{7, 1}, Case{90, 6}, Case{350, 23}}) {
    AreaBuilder b;
    auto arc = std::make_unique<Gm2DArc>();
    arc->Direction = 3;
    arc->Radius = 1;
    arc->Start = {1, 0, 0, 0};
    const double end = c.degrees * kPi / 180;
    arc->End = {std::cos(end), std::sin(end), 0, 0};
    arc->SetAngles();
    // The raw pointer is kept so that the closing segment can start at exactly the arc's own End.
    auto* piece = b.Piece(std::move(arc), 0);
    auto back = std::make_unique<Gm2DSegment>();  // closes the contour through the centre
    back->Start = piece->End;
    back->End = {0, 0, 0, 0};
    b.Piece(std::move(back), 0);
    auto home = std::make_unique<Gm2DSegment>();
    home->Start = {0, 0, 0, 0};
    home->End = {1, 0, 0, 0};
    b.Piece(std::move(home), 0);
    // The right end of a low strip lies on the first chord, from 0 degrees to
    // sweep / chords.
    b.area().ScanFill(0.01, 3);
    const auto strips = Strips(b.area());
    // The 350 degree arc also reaches below the axis, where strips come first, so the search skips
    // to the first row above 0.
    const Strip low = *std::find_if(strips.begin(), strips.end(), [](const Strip& s) { return s.y > 0; });
    const double a1 = end / c.chords;
    // Interpolates from (1, 0) to the chord's end at angle a1. For 90 degrees a1 is 15 degrees,
    // and y = 0.005 gives x of about 0.99934. A different chord count would shift this value.
    const double x = 1 + low.y / std::sin(a1) * (std::cos(a1) - 1);
    EXPECT_NEAR(low.x2, x, 1e-12) << c.degrees;
  }
}

TEST(ScanFill, OverlappingContoursUnderEachRule) {
  for (int level : {1, 3}) {
    AreaBuilder b;
    b.Square(0, 0, 6, 1, 0);
    b.Square(4, 0, 10, 1, 1);
    b.area().ScanFill(1, level);
    // The squares share x from 4 to 6. Level 3 keeps the first contour minus the second, while
    // level 1 pairs the crossings 0, 4, 6, 10 in turn and so also fills 6 to 10.
    if (level == 3) ExpectStrips(b.area(), {{0.5, 0, 4, 1}});
    else ExpectStrips(b.area(), {{0.5, 0, 4, 1}, {0.5, 6, 10, 1}});
  }
}

TEST(ScanFill, OvalsAndRepeatedCalls) {
  AreaBuilder b;
  auto o = std::make_unique<Gm2DOval>();
  o->Width = 4;
  o->Height = 2;
  b.Piece(std::move(o), 0);
  ASSERT_TRUE(b.area().ScanFill(0.5, 3));
  const auto once = Strips(b.area());
  ASSERT_EQ(once.size(), 4u);
  EXPECT_NEAR(once[1].y, -0.25, 1e-12);
  // The cap is flattened at 22.5 degrees: y = -1/4 cuts the chord from -22.5 to 0.
  const double a = -kPi / 8;
  // The right cap is centred at x = (4 - 2) / 2 = 1. The row lies about 0.347 of the way along the
  // chord from (1.924, -0.383) to (2, 0), so x is about 1.950.
  const double x = 1 + std::cos(a) + (-0.25 - std::sin(a)) / -std::sin(a) * (1 - std::cos(a));
  EXPECT_NEAR(once[1].x2, x, 1e-12);
  EXPECT_NEAR(once[1].x1, -x, 1e-12);
  // ScanFill appends to Strips without clearing it, which is why the other tests scan each builder
  // only once.
  b.area().ScanFill(0.5, 3);
  EXPECT_EQ(b.area().Strips.size(), 8u);  // a second call doubles the list

  Gm2DArea empty;
  EXPECT_FALSE(empty.ScanFill(1, 3));
  EXPECT_TRUE(empty.Strips.empty());
}

TEST(OrientPolygon, ReversesOnlyWhenNeeded) {
  double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};  // counter-clockwise
  // The result tells whether the points were reversed; the last argument asks for
  // counter-clockwise order when true.
  EXPECT_FALSE(OrientPolygon(x, y, 4, true));
  EXPECT_TRUE(OrientPolygon(x, y, 4, false));
  EXPECT_EQ(x[0], 0);
  // Reversal puts the old last point (0, 1) first. The x values read the same both ways, so only y
  // shows the change.
  EXPECT_EQ(y[0], 1);
  double flat[3] = {0, 1, 2}, zero[3] = {0, 0, 0};
  EXPECT_FALSE(OrientPolygon(flat, zero, 3, true));  // no area: unchanged
  // Zero area behaves as counter-clockwise: asking for that order changes nothing, and asking for
  // the other one reverses.
  EXPECT_TRUE(OrientPolygon(flat, zero, 2, false));
}

}  // namespace
