// The result display of the board view after a real calculation, and the view's text
// in English and Japanese: checked on pixels of off-screen frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "model/color_scale.h"
#include "model/layer.h"
#include "model/obj_component.h"
#include "run/freed_memory.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/calculation.h"
#include "gui/view/view_geometry.h"

using namespace std::chrono_literals;

namespace {

// The z face seen from above at each (i, j) cell, with its temperature.
struct TopFace {
  int k = -1;
  double temperature = 0;
};

std::map<std::pair<int, int>, TopFace> TopFaces(const Document& doc) {
  const ResultCellField& field = doc.ResultCells;
  const int nx = static_cast<int>(doc.MeshX.size()), ny = static_cast<int>(doc.MeshY.size());
  const int nz = static_cast<int>(doc.MeshZ.size());
  const std::vector<char> visible = VisibleZCells(doc);
  std::map<std::pair<int, int>, TopFace> top;
  for (std::size_t r = 1; r < field.PartFaceCount.size(); ++r) {
    for (int f = field.PartFaceOffset[r]; f < field.PartFaceOffset[r] + field.PartFaceCount[r]; ++f) {
      const FaceIndex face{field.PartFaceI[f], field.PartFaceJ[f], field.PartFaceK[f], field.PartFaceDir[f]};
      if (std::abs(face.dir) != 3 || !FaceShown(face, visible, nx, ny, nz, false)) continue;
      TopFace& t = top[{face.i, face.j}];
      if (face.k > t.k) t = {face.k, field.PartFaceTemp[f]};
    }
  }
  return top;
}

class BoardViewResult : public BoardViewTest {
 protected:
  void Calculate(const std::string& example = "four_layer") {
    LoadExample(example);
    doc.WorkFolder = work.path().string() + "/";
    ASSERT_TRUE(GridBuiltAndSolved(doc));
    doc.Settings.DrawResult = 1;
  }
  // The four-layer board calculated, with its CPU 5 K over its limit and the warning
  // smoke on.
  CPartObj_Part& CpuOverItsLimit() {
    Calculate();
    doc.Settings.DrawAlert = 1;
    auto& cpu = static_cast<CPartObj_Part&>(Named(doc, "CPU"));
    cpu.ParameterLIMITT = cpu.ResultTmax - 5;
    return cpu;
  }
  // Whether most of the cell's inner points show the colour.
  bool CellShows(int i, int j, const ScaleColour& c) const {
    const double x0 = doc.MeshX[i - 1], x1 = doc.MeshX[i], y0 = doc.MeshY[j - 1], y1 = doc.MeshY[j];
    int hits = 0;
    for (const auto& [u, v] : {std::pair{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}}) {
      if (Near(At(x0 + u * (x1 - x0), y0 + v * (y1 - y0), 5), static_cast<int>(255 * c.r), static_cast<int>(255 * c.g),
               static_cast<int>(255 * c.b), 20)) {
        ++hits;
      }
    }
    return hits >= 3;
  }
  TempDir work;
};

}  // namespace

TEST_F(BoardViewResult, SurfaceColoursFollowTheScale) {
  Calculate();
  const auto top = TopFaces(doc);
  ASSERT_FALSE(top.empty());
  const auto hottest = std::max_element(
      top.begin(), top.end(), [](const auto& a, const auto& b) { return a.second.temperature < b.second.temperature; });
  const auto coolest = std::min_element(
      top.begin(), top.end(), [](const auto& a, const auto& b) { return a.second.temperature < b.second.temperature; });
  ASSERT_LT(coolest->second.temperature, hottest->second.temperature);
  // The scale spans exactly the temperatures seen.
  doc.Settings.TempMin = coolest->second.temperature;
  doc.Settings.TempMax = hottest->second.temperature;
  doc.Display.ShowPartTemp = 0;  // no labels over the faces looked at
  for (int mode : {kScaleStandard, kScaleThermography}) {
    doc.Display.ColorScaleMode = mode;
    Render(800, 600);
    const std::vector<ScaleColour> stops = ScaleStops(mode);
    EXPECT_TRUE(CellShows(hottest->first.first, hottest->first.second, stops.back())) << mode;
    EXPECT_TRUE(CellShows(coolest->first.first, coolest->first.second, stops.front())) << mode;
  }
}

TEST_F(BoardViewResult, LegendAndPartLabelsAreDrawn) {
  Calculate();
  Render(800, 600);
  // The legend bar spans 70 % of the half width on both sides, near the bottom.
  const int barY = 565;  // between -0.85 and -0.9 of the half height
  EXPECT_TRUE(Near(Pixel(static_cast<int>(800 * 0.152), barY), 0, 0, 255, 30));  // low end: blue
  EXPECT_TRUE(Near(Pixel(static_cast<int>(800 * 0.848), barY), 255, 0, 0, 30));  // high end: red
  EXPECT_TRUE(Near(Pixel(400, barY), 0, 255, 0, 30));                            // middle: green
  // Its title and numbers hang below it.
  EXPECT_GT(InkIn(80, 572, 720, 600), 50);
  // The processor's label: white text over a black shadow at its centre.
  const auto [cx, cy] = WindowPoint(45, 40, 1);
  int white = 0, black = 0;
  for (int dy = -12; dy <= 12; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      const Rgb8 c = Pixel(cx + dx, cy + dy);
      if (Near(c, 255, 255, 255, 10)) ++white;
      if (Near(c, 0, 0, 0, 10)) ++black;
    }
  }
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);
  // Without a result (a calculation refused) the scale has no figures to show.
  doc.ResultCells.Clear();
  Render(800, 600);
  EXPECT_FALSE(Near(Pixel(static_cast<int>(800 * 0.848), barY), 255, 0, 0, 30));
}

TEST_F(BoardViewResult, LegendLeavesTheScaleNumbersUnderTheBoardInSight) {
  Calculate();
  // Views as wide as the board and wider: its lower edge comes near the bottom.
  for (const auto& [w, h] : {std::pair{800, 600}, {700, 540}, {900, 600}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Render(w, h);
    const int edge = WindowPoint(50, 0, 0).second;
    // The digits just below the edge, across the bar's width, are black on white.
    int ink = 0, coloured = 0;
    for (int y = edge + 3; y <= edge + 8; ++y) {
      for (int x = w * 16 / 100; x < w * 84 / 100; ++x) {
        const Rgb8 c = Pixel(x, y);
        if (std::max({c.r, c.g, c.b}) < 100) ++ink;
        if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 120) ++coloured;
      }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(coloured, 0);
    // The bar below them, green in its middle, with its title under it.
    int bar = -1;
    for (int y = edge + 9; y < h && bar < 0; ++y) {
      if (Near(Pixel(w / 2, y), 0, 255, 0, 30)) bar = y;
    }
    ASSERT_GT(bar, 0);
    EXPECT_GT(InkIn(w / 2 - 60, bar + 16, w / 2 + 60, h), 20);
  }
}

TEST_F(BoardViewResult, PartsOverTheirLimitGetSmokeEmitters) {
  CPartObj_Part& cpu = CpuOverItsLimit();
  // Frames one step of the smoke apart.
  SmokeClock::Clock::time_point now;
  const Smoke& smoke = view->smoke();
  view->smoke().pace.now = [&] { return now += SmokeClock::kStep; };
  Render();
  ASSERT_EQ(smoke.emitters().size(), 1u);
  EXPECT_NEAR(smoke.emitters()[0].excess, 5, 1e-9);
  EXPECT_EQ(smoke.emitters()[0].period, 10);
  // Every tenth step releases a particle.
  for (int frame = 0; frame < 9; ++frame) Render();
  EXPECT_EQ(smoke.particles().size(), 1u);
  cpu.ParameterLIMITT = cpu.ResultTmax + 5;
  Render();
  EXPECT_TRUE(smoke.emitters().empty());
  EXPECT_EQ(smoke.particles().size(), 1u);  // the released smoke keeps rising
  // A part left without a result (a stopped calculation, no cell of the grid) is not
  // taken for the hottest of all.
  cpu.ParameterLIMITT = 0;
  cpu.ResultTmax = kNoResult;
  Render();
  EXPECT_TRUE(smoke.emitters().empty());
  view->ClearParticles();
  EXPECT_TRUE(smoke.particles().empty());
}

TEST_F(BoardViewResult, SmokeMovesByTheTimeBetweenFramesNotByTheirNumber) {
  CpuOverItsLimit();
  SmokeClock::Clock::time_point now;
  view->smoke().pace.now = [&] { return now; };
  const std::vector<Smoke::Particle>& particles = view->smoke().particles();
  const auto heights = [&] {
    std::vector<double> y;
    for (const Smoke::Particle& p : particles) y.push_back(p.y);
    return y;
  };
  // The same 400 ms of smoke in 40 frames and in 10: as many particles, risen as far.
  struct Shown {
    std::size_t particles;
    double oldestRise;
  };
  const auto show = [&](int frames, std::chrono::milliseconds apart) {
    view->ClearParticles();
    Render();  // the emitter; the smoke's first step
    for (int frame = 0; frame < frames; ++frame) {
      now += apart;
      Render();
    }
    return Shown{particles.size(), particles.front().Rise()};
  };
  const Shown smooth = show(40, 10ms);
  const Shown slow = show(10, 40ms);
  EXPECT_EQ(smooth.particles, 4u);
  EXPECT_EQ(slow.particles, 4u);
  // Its 31 steps lift the oldest particle by about 3.3 mm.
  EXPECT_NEAR(slow.oldestRise, smooth.oldestRise, 0.8);
  EXPECT_GT(slow.oldestRise, 2.0);

  // A frame sooner than a step (an expose) shows the smoke where it is.
  const std::vector<double> before = heights();
  now += 4ms;
  Render();
  EXPECT_EQ(heights(), before);
  // The longest wait between frames that the smoke's share of a processor sets moves
  // the smoke as far as the time passed: a particle released every 100 ms.
  now += SmokeFrameBudget::kLongest;
  Render();
  EXPECT_EQ(particles.size(), 4u + SmokeFrameBudget::kLongest / 100ms);
  // After a long pause (the window hidden) the smoke goes on from where it was,
  // moved by no more than a couple of those waits.
  view->ClearParticles();
  Render();
  now += 60s;
  Render();
  EXPECT_EQ(particles.size(), static_cast<std::size_t>(SmokeClock::kMaxStepsPerFrame / 10));
}

TEST_F(BoardViewTest, MirroredBoardKeepsItsOverlaysInPlace) {
  LoadExample("four_layer");
  edit.OpeMode = 2;
  Render();
  const auto [px, py] = WindowPoint(79, 58, 0);
  const TextExtent hint = view->text(ViewText::Hints).GetLabelSize("OPE2");
  const int hintInk = InkIn(0, 0, hint.width, hint.height);
  ViewPicture mirrored;
  mirrored.mirrored = true;
  Render(width, height, mirrored);
  // The regulator appears at the mirrored place; the hint stays at the top left.
  EXPECT_TRUE(Near(Pixel(width - 1 - px, py), 128, 128, 128));
  EXPECT_FALSE(Near(Pixel(px, py), 128, 128, 128));
  EXPECT_NEAR(InkIn(0, 0, hint.width, hint.height), hintInk, hintInk / 5);
}

TEST_F(BoardViewResult, EnclosureShowsItsAmbientLabelsAndTheBoardInside) {
  // The IC comes out over its limit, so its smoke keeps the redraw timer busy while the
  // fixture lets the event loop run at the end.
  Calculate("enclosure");
  Render(800, 600);
  // "ATMS" and "CASE" hang from the top right corner.
  const TextExtent atms = view->text(ViewText::Ambient).GetLabelSize("ATMS");
  ASSERT_GT(atms.width, 20);
  EXPECT_GT(InkIn(800 - atms.width, 0, 800, atms.height), 30);
  // The enclosure label follows the estimated air temperature.
  const int before = view->text(ViewText::Ambient).GetLabelSize("CASE").width;
  doc.CaseAirTemp = -1.23456789e-5;  // "-1.23457e-05": longer than the text of any estimate
  Render(800, 600);
  EXPECT_GT(view->text(ViewText::Ambient).GetLabelSize("CASE").width, before);
  // The board's faces are drawn in scale colours inside the enclosure.
  int coloured = 0;
  for (int y = 0; y < 600; y += 4) {
    for (int x = 0; x < 800; x += 4) {
      const Rgb8 c = Pixel(x, y);
      const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
      if (high > 200 && low < 60) ++coloured;
    }
  }
  EXPECT_GT(coloured, 1000);
}

TEST_F(BoardViewTest, ThreeDimensionalViewDrawsSolidObjects) {
  LoadExample("four_layer");
  doc.Settings.PreviewMode = 1;
  // Looking down at the board from the front, tilted.
  CameraPose tilted;
  tilted.eye[0] = 50, tilted.eye[1] = -20, tilted.eye[2] = 50;
  tilted.target[0] = 50, tilted.target[1] = 40, tilted.target[2] = 0;
  tilted.up[0] = 0, tilted.up[1] = 0.64, tilted.up[2] = 0.77;
  view->SetCamera(tilted);
  Render();
  EXPECT_TRUE(Is(At(12.3, 13.7, 0), 102, 178, 0));
  EXPECT_GT(InkIn(0, 0, width, height), width * height / 4);
  // The 3-D hint replaces the mode hints.
  const TextExtent hint = view->text(ViewText::Hints).GetLabelSize("IS3D");
  EXPECT_GT(InkIn(0, 0, hint.width, hint.height), 30);
}

namespace {

class JapaneseBoardView : public BoardViewTest {
 protected:
  JapaneseBoardView() : BoardViewTest(0) {}
};

}  // namespace

TEST_F(BoardViewTest, HintLabelsSetPixelsInTheirBox) {
  LoadExample("four_layer");
  edit.OpeMode = 2;
  Render(800, 600);
  ASSERT_TRUE(view->text(ViewText::Hints).HasLabel("OPE2"));
  const TextExtent box = view->text(ViewText::Hints).GetLabelSize("OPE2");
  ASSERT_GT(box.width, 20);
  // Hung from the top-left corner of the view.
  EXPECT_GT(InkIn(0, 0, box.width, box.height), 30);
  EXPECT_EQ(InkIn(box.width + 5, 0, box.width + 40, 10), 0);
}

TEST_F(JapaneseBoardView, JapaneseHintLabelsSetPixelsInTheirBox) {
  LoadExample("four_layer");
  edit.OpeMode = 6;
  Render(800, 600);
  const TextExtent box = view->text(ViewText::Hints).GetLabelSize("OPE6");
  ASSERT_GT(box.width, 20);
  EXPECT_GT(InkIn(0, 0, box.width, box.height), 30);
}

TEST_F(BoardViewTest, MeshNumbersStandAboveTheTopEdge) {
  LoadExample("four_layer");
  doc.MeshX = {0, 50, 100};
  doc.MeshY = {0, 40, 80};
  Render(800, 600);
  const auto [left, top] = WindowPoint(20, 80, 0);
  const int noMesh = InkIn(left, top - 20, left + 30, top - 4);
  doc.Settings.DrawMesh = 1;
  Render(800, 600);
  // The number "1" centred on the first cell, above the board.
  const auto [centre, edge] = WindowPoint(25, 80, 0);
  EXPECT_GT(InkIn(centre - 8, edge - 20, centre + 8, edge - 4), 5);
  EXPECT_EQ(noMesh, 0);
}

TEST_F(BoardViewResult, FreedPagesGoBackOnceTheResultIsDrawn) {
  // With the view up, the end of a calculation leaves the freed pages for after the
  // picture: drawing first, it does not fault the memory of its last frame in again.
  Calculate();
  EXPECT_TRUE(FreedMemoryDue());
  Render();
  EXPECT_FALSE(FreedMemoryDue());
}
