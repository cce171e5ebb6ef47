// Real copper layers written by open-source PCB tools, loaded as layer artwork: the
// coverage bitmap agrees pixel for pixel with an independent fill of the same
// triangles, and the copper it holds agrees with the reference fractions measured by
// gerbv at 5 and 25 times the resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct RealLayer {
  const char* file;
  double dx, dy, offsetX, offsetY;  // the board rectangle in the file's coordinates
  double referenceFraction;          // gerbv, supersampled
};

class RealCopperLayer : public ::testing::TestWithParam<RealLayer> {
 protected:
  RecordingHost host;
  TempDir dir;
};

// Which pixels have their centre inside some triangle, by testing every pixel centre
// of each triangle's bounding box against its three edges. Pixels whose centre lies
// within 1e-6 pixel of an edge are marked undecided (2).
std::vector<std::uint8_t> FillByCentres(const ArtworkGeometry& g, int width, int height, double ox,
                                        double oy, double dx, double dy) {
  std::vector<std::uint8_t> state(static_cast<std::size_t>(width) * height, 0);
  const double sx = width / dx, sy = height / dy;
  for (int f = 0; f < g.FaceCount(); ++f) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      const int v = g.FaceIndex[f * 3 + k];
      x[k] = (g.VertexX[v] + ox) * sx;
      y[k] = (g.VertexY[v] + oy) * sy;
    }
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) continue;
    const int c0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int c1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int r0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int r1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const double px = c + 0.5, py = r + 0.5;
        bool inside = true, near = false;
        for (int e = 0; e < 3; ++e) {
          const int n = (e + 1) % 3;
          const double ex = x[n] - x[e], ey = y[n] - y[e];
          // Signed distance of the centre from the edge, positive inside.
          const double d = (ex * (py - y[e]) - ey * (px - x[e])) / std::hypot(ex, ey) * (area > 0 ? 1 : -1);
          if (d < -1e-6) inside = false;
          if (std::fabs(d) <= 1e-6) near = true;
        }
        std::uint8_t& s = state[static_cast<std::size_t>(r) * width + c];
        if (inside && near && s == 0) s = 2;
        else if (inside && !near) s = 1;
      }
  }
  return state;
}

TEST_P(RealCopperLayer, BitmapMatchesAnIndependentFillAndTheReferenceCopper) {
  const RealLayer& p = GetParam();
  auto doc = ArtworkBoardDoc(p.dx, p.dy, dir.path().string() + "/");
  doc->Settings.GerberAllOfsX = p.offsetX;
  doc->Settings.GerberAllOfsY = p.offsetY;
  CObjGerber& art = LayerArt(*doc);
  art.LoadGerber(*doc, std::string(KALVO_TESTDATA_DIR) + "/import/" + p.file);
  ASSERT_TRUE(art.HasData());
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  const int w = art.CoverageWidth, h = art.CoverageHeight;
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, static_cast<int>(1000 / p.dx * p.dy));

  const std::vector<std::uint8_t> expected =
      FillByCentres(art.Uncut(), w, h, p.offsetX, p.offsetY, p.dx, p.dy);
  long mismatches = 0, copper = 0;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const std::uint8_t e = expected[static_cast<std::size_t>(r) * w + c];
      const int red = Red(art, c, r);
      copper += red == 255;
      if (e != 2 && red != (e ? 255 : 0)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  // Circles are inscribed 20-gons and caps half 18-gons (about 2 % less area), and
  // each pixel is taken whole: within 2.5 % of the reference.
  const double fraction = static_cast<double>(copper) / (static_cast<double>(w) * h);
  EXPECT_NEAR(fraction, p.referenceFraction, 0.025 * p.referenceFraction) << fraction;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RealCopperLayer,
    ::testing::Values(RealLayer{"LED.top.gbr", 88.9, 83.82, 0, 0, 0.050120},
                      RealLayer{"LED.bottom.gbr", 88.9, 83.82, 0, 0, 0.040197},
                      RealLayer{"StickHub-F_Cu.gbr", 16.5, 40, -141.75, 120, 0.636973}));

}  // namespace
