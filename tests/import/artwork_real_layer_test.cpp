// Real copper layers written by open-source PCB tools, loaded as layer artwork: the
// coverage bitmap (each pixel shaded by the share of it the copper covers) agrees
// pixel for pixel with an independent fill of the same triangles by pixel centres, and
// the copper it holds agrees with the reference fractions measured by gerbv at 5 and
// 25 times the resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/import/artwork_support.h"
#include "tests/import/calculation_copper.h"
#include "tests/import/exact_geometry_raster.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/legacy_gerber.h"
#include "tests/support/test_names.h"

namespace {

struct RealLayer {
  const char* file;
  double dx, dy, offsetX, offsetY;  // the board rectangle in the file's coordinates
  double referenceFraction;         // gerbv, supersampled
};

class RealCopperLayer : public ::testing::TestWithParam<RealLayer> {
 protected:
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
};

// Which pixels have their centre inside some triangle, by testing every pixel centre
// of each triangle's bounding box against its three edges. Pixels whose centre lies
// within 1e-6 pixel of an edge are marked undecided (2).
std::vector<std::uint8_t> FillByCentres(const ArtworkGeometry& g, int width, int height, double ox, double oy,
                                        double dx, double dy) {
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
  art.LoadGerber(*doc, std::string(KALVO_TESTDATA_DIR) + "/import/" + p.file, said);
  ASSERT_TRUE(art.HasData());
  EXPECT_TRUE(SaidOnlyWhatTheLayerHolds(p.file, said)) << said.Texts().front();
  const int w = art.CoverageWidth, h = art.CoverageHeight;
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, static_cast<int>(1000 / p.dx * p.dy));

  const std::vector<std::uint8_t> expected = FillByCentres(art.Uncut(), w, h, p.offsetX, p.offsetY, p.dx, p.dy);
  // A pixel whose centre holds copper has some; one whose centre is bare is not full.
  long mismatches = 0;
  double copper = 0;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const std::uint8_t e = expected[static_cast<std::size_t>(r) * w + c];
      const int red = Red(art, c, r);
      copper += red / 255.0;
      if (e != 2 && (e ? red == 0 : red == 255)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  // Round shapes hold their circles' area and pixels count by their share: within the
  // reference's own sampling.
  const double fraction = copper / (static_cast<double>(w) * h);
  EXPECT_NEAR(fraction, p.referenceFraction, 0.0015 * p.referenceFraction) << fraction;
}

// Which pixels have their centre inside the outline loops of the built geometry, by
// their winding number (outlines run counter-clockwise, holes clockwise, so a centre
// is copper when the count is not zero). Pixels within 1e-6 pixel of an edge
// crossing their row are undecided (2).
std::vector<std::uint8_t> FillByWinding(const ArtworkGeometry& g, int width, int height, double ox, double oy,
                                        double dx, double dy) {
  std::vector<std::uint8_t> state(static_cast<std::size_t>(width) * height, 0);
  const double sx = width / dx, sy = height / dy;
  std::vector<std::pair<double, int>> crossings;
  for (int r = 0; r < height; ++r) {
    const double y = r + 0.5;
    crossings.clear();
    g.ForEachEdge([&](int from, int to) {
      const double x0 = (g.VertexX[from] + ox) * sx, y0 = (g.VertexY[from] + oy) * sy;
      const double x1 = (g.VertexX[to] + ox) * sx, y1 = (g.VertexY[to] + oy) * sy;
      if ((y0 <= y) == (y1 <= y)) return;  // half-open: a vertex on the row counts once
      crossings.push_back({x0 + (y - y0) * (x1 - x0) / (y1 - y0), y1 > y0 ? 1 : -1});
    });
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      winding += crossings[i].second;
      const double from = crossings[i].first;
      const double to = i + 1 < crossings.size() ? crossings[i + 1].first : width;
      for (int c = std::max(0, static_cast<int>(std::ceil(from - 0.5))); c < width && c + 0.5 < to; ++c)
        state[static_cast<std::size_t>(r) * width + c] = winding != 0;
    }
    for (const auto& crossing : crossings) {
      const double c = crossing.first - 0.5;
      const double nearest = std::round(c);
      if (std::fabs(c - nearest) <= 1e-6 && nearest >= 0 && nearest < width)
        state[static_cast<std::size_t>(r) * width + static_cast<int>(nearest)] = 2;
    }
  }
  return state;
}

// Plane layers whose pours are single fractured contours of 75,000-78,000 vertices
// (holes joined to the outline by cut lines along which the contour touches itself):
// the triangles cover exactly what the loops enclose, each pixel once, the bitmap has
// copper where they do, and the copper agrees with the reference.
TEST(RealPlaneLayer, TrianglesCoverExactlyTheFracturedPours) {
  struct Plane {
    const char* file;
    double referenceFraction;
  };
  for (const Plane p : {Plane{"video-In1_Cu.gbr", 0.699903}, Plane{"video-In2_Cu.gbr", 0.649641}}) {
    RecordingHost host;
    Messages said;  // what the artwork said
    TempDir dir;
    const double dx = 312.039, dy = 106.68, ox = -53.594, oy = 163.195;
    auto doc = ArtworkBoardDoc(dx, dy, dir.path().string() + "/");
    doc->Settings.GerberAllOfsX = ox;
    doc->Settings.GerberAllOfsY = oy;
    CObjGerber& art = LayerArt(*doc);
    art.LoadGerber(*doc, std::string(KALVO_TESTDATA_DIR) + "/import/kicad_video/" + p.file, said);
    ASSERT_TRUE(art.HasData());
    EXPECT_TRUE(said.empty()) << said.Texts().front();
    const int w = art.CoverageWidth, h = art.CoverageHeight;
    const std::vector<std::uint8_t> loops = FillByWinding(art.Uncut(), w, h, ox, oy, dx, dy);
    const std::vector<std::uint8_t> triangles = FillByCentres(art.Uncut(), w, h, ox, oy, dx, dy);
    long mismatches = 0;
    double copper = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const std::uint8_t e = loops[static_cast<std::size_t>(r) * w + c];
        const std::uint8_t t = triangles[static_cast<std::size_t>(r) * w + c];
        const int red = Red(art, c, r);
        copper += red / 255.0;
        if (e != 2 && t != 2 && ((e ? red == 0 : red == 255) || t != e)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << p.file;
    // No triangle overlaps another of its polygon: each polygon's faces have the area
    // its loops enclose.
    const ArtworkGeometry& g = art.Uncut();
    double loopArea = 0;
    g.ForEachEdge([&](int from, int to) {
      loopArea += 0.5 * (g.VertexX[from] * g.VertexY[to] - g.VertexX[to] * g.VertexY[from]);
    });
    EXPECT_NEAR(FaceArea(g), loopArea, 1e-6 * loopArea) << p.file;
    const double fraction = copper / (static_cast<double>(w) * h);
    EXPECT_NEAR(fraction, p.referenceFraction, 0.001 * p.referenceFraction) << p.file;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, RealCopperLayer,
                         ::testing::Values(RealLayer{"LED.top.gbr", 88.9, 83.82, 0, 0, 0.050120},
                                           RealLayer{"LED.bottom.gbr", 88.9, 83.82, 0, 0, 0.040197},
                                           RealLayer{"StickHub-F_Cu.gbr", 16.5, 40, -141.75, 120, 0.636973}),
                         [](const auto& info) { return NamePart(info.param.file); });

// Per block of 25 x 25 bitmap pixels, the copper of the bitmap against the copper of
// the exact shapes (a 20 micrometre raster of the drawing file's records): they may
// differ by half a pixel along the copper's edges in the block, by 1 % (round shapes
// drawn as polygons) and by 0.002.
TEST(RealCopperCells, BlocksAgreeWithTheExactShapes) {
  RecordingHost host;
  Messages said;  // what the artwork said
  TempDir dir;
  const double dx = 88.9, dy = 83.82;
  auto doc = ArtworkBoardDoc(dx, dy, dir.path().string() + "/");
  CObjGerber& art = LayerArt(*doc);
  art.LoadGerber(*doc, std::string(KALVO_TESTDATA_DIR) + "/import/LED.top.gbr", said);
  ASSERT_TRUE(art.HasData());
  std::vector<GbfRecord> records;
  ASSERT_TRUE(ReadGbfRecords(art.GbfPath, records));
  const double fine = 20e-6;  // metres
  ExactGeometryRaster exact(0, 0, dx / 1000, dy / 1000, fine);
  DrawRecords(records, exact);

  const int block = 25, w = art.CoverageWidth, h = art.CoverageHeight;
  const double px = dx / w, py = dy / h;  // bitmap pixel, mm
  int checked = 0, outside = 0;
  for (int b = 0; (b + 1) * block <= h; ++b)
    for (int a = 0; (a + 1) * block <= w; ++a) {
      long red = 0;
      for (int r = b * block; r < (b + 1) * block; ++r)
        for (int c = a * block; c < (a + 1) * block; ++c) red += Red(art, c, r);
      const double program = red / 255.0 / (block * block);
      // Fine pixels whose centres lie in the block, and the copper edges among them.
      const double x0 = a * block * px, x1 = (a + 1) * block * px;
      const double y0 = b * block * py, y1 = (b + 1) * block * py;
      const int c0 = static_cast<int>(std::ceil(x0 / (fine * 1000) - 0.5));
      const int c1 = static_cast<int>(std::ceil(x1 / (fine * 1000) - 0.5));
      const int r0 = static_cast<int>(std::ceil(y0 / (fine * 1000) - 0.5));
      const int r1 = static_cast<int>(std::ceil(y1 / (fine * 1000) - 0.5));
      long copper = 0, edges = 0;
      for (int r = r0; r < std::min(r1, exact.Height()); ++r)
        for (int c = c0; c < std::min(c1, exact.Width()); ++c) {
          const bool in = exact.Covered(c, r);
          copper += in;
          if (c + 1 < c1 && c + 1 < exact.Width()) edges += in != exact.Covered(c + 1, r);
          if (r + 1 < r1 && r + 1 < exact.Height()) edges += in != exact.Covered(c, r + 1);
        }
      const double exactShare = static_cast<double>(copper) / ((c1 - c0) * (r1 - r0));
      // Edge length from the counted crossings (pi/4 for edges in every direction).
      const double perimeter = edges * fine * 1000 * M_PI / 4;
      const double area = (x1 - x0) * (y1 - y0);
      const double tolerance = 0.5 * px * perimeter / area + 0.002 + 0.01 * exactShare;
      ++checked;
      if (std::fabs(program - exactShare) > tolerance) {
        ++outside;
        ADD_FAILURE() << "block " << a << "," << b << ": " << program << " against " << exactShare;
      }
    }
  EXPECT_EQ(checked, 40 * 37);
  EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

// Every real copper layer of the test boards, loaded as the artwork of a board's layer:
// the wiring rates the calculation gives the cells of grids of the meshes users choose,
// summed over the cells' areas, are the reference copper (gerbv, supersampled) within
// the file's tolerance. The calculation holds the copper of the drawing file drawn with
// exact geometry within 0.03 %; the tolerance is what lies between that and the
// reference: its sampling (0.1 %), and on the two outer layers of the video board, the
// bends of 3,700 tracks 0.2 mm wide, whose round corners the reference leaves out.
TEST(RealCopperLayers, CellsHoldTheReferenceCopper) {
  struct Layer {
    const char* file;
    double dx, dy, offsetX, offsetY;
    double referenceFraction;  // gerbv, supersampled
    double tolerance;          // of the copper
  };
  const double vx = 312.039, vy = 106.68, vox = -53.594, voy = 163.195;
  const Layer layers[] = {
      {"StickHub-F_Cu.gbr", 16.5, 40, -141.75, 120, 0.636973, 0.001},
      {"StickHub-B_Cu.gbr", 16.5, 40, -141.75, 120, 0.739933, 0.001},
      {"LED.top.gbr", 88.9, 83.82, 0, 0, 0.050120, 0.0015},
      {"LED.bottom.gbr", 88.9, 83.82, 0, 0, 0.040197, 0.0015},
      {"kicad_video/video-F_Cu.gbr", vx, vy, vox, voy, 0.146833, 0.005},
      {"kicad_video/video-In1_Cu.gbr", vx, vy, vox, voy, 0.699903, 0.001},
      {"kicad_video/video-In2_Cu.gbr", vx, vy, vox, voy, 0.649641, 0.001},
      {"kicad_video/video-B_Cu.gbr", vx, vy, vox, voy, 0.195389, 0.004},
  };
  for (const Layer& p : layers) {
    RecordingHost host;
    TempDir dir;
    for (const double mesh : {0.25, 0.5, 1.0}) {
      CalculationBoard board(std::string(KALVO_TESTDATA_DIR) + "/import/" + p.file, p.dx, p.dy, mesh, dir, 0, p.offsetX,
                             p.offsetY);
      ASSERT_TRUE(LayerArt(*board.doc).HasData()) << p.file;
      const double copper = board.Copper(), reference = p.referenceFraction * p.dx * p.dy;
      std::printf("%-32s mesh %.2f: %10.4f mm2, reference %10.4f mm2 (%+.3f %%)\n", p.file, mesh, copper, reference,
                  100 * (copper / reference - 1));
      EXPECT_NEAR(copper, reference, p.tolerance * reference) << p.file << " " << mesh;
    }
  }
}

}  // namespace
