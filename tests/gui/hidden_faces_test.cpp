// The result faces a frame leaves out: by the rules on made-up transformations, and by
// the pictures of a calculated board, which must not change by a single pixel.
#include "gui/view/hidden_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/layer.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/calculation.h"
#include "tests/support/temp_dir.h"

namespace {

// glOrtho(-10, 10, -10, 10, -100, 100), column-major.
constexpr double kOrtho[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};

// Straight down on the board: model x, y, z are the eye's x, y, z.
FaceDrawing TopView() {
  FaceDrawing d;
  std::copy(kOrtho, kOrtho + 16, d.projection);
  d.depthBits = 24;
  d.depthDecides = true;
  return d;
}

// From the front: the eye's x is model x, its y model z, and model y points away.
FaceDrawing FrontView() {
  FaceDrawing d = TopView();
  const double m[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  std::copy(m, m + 16, d.modelview);
  return d;
}

// Tilted 30 degrees about the x axis: nothing lies exactly behind anything.
FaceDrawing TiltedView() {
  FaceDrawing d = TopView();
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const double m[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
  std::copy(m, m + 16, d.modelview);
  return d;
}

struct Offered {
  FaceIndex face;
  double at;
};

// Which of `faces` the drawing leaves out, all of them offered first.
std::vector<bool> LeftOut(const FaceDrawing& drawing, const std::vector<Offered>& faces) {
  HiddenFaces hidden(drawing, 6, 6, 6);
  for (const Offered& o : faces) hidden.Offer(o.face, o.at);
  std::vector<bool> out;
  for (const Offered& o : faces) out.push_back(hidden.Hidden(o.face, o.at));
  return out;
}

}  // namespace

TEST(HiddenFaces, LeavesOutOnlyWhatTheDepthTestOrAnEdgeOnViewHides) {
  FaceDrawing blended = TopView();
  blended.depthDecides = false;
  FaceDrawing outlined = TopView();
  outlined.filled = false;
  FaceDrawing coarseDepth = TopView();
  coarseDepth.depthBits = 16;
  const FaceIndex upAt1{2, 3, 1, 3}, upAt2{2, 3, 2, 3}, downAt1{2, 3, 1, -3}, elsewhere{3, 3, 1, 3};
  const FaceIndex sideX{2, 3, 1, 1}, sideY{2, 3, 1, -2}, frontAt1{2, 1, 2, -2}, frontAt3{2, 3, 2, -2};
  struct Case {
    const char* name;
    FaceDrawing drawing;
    std::vector<Offered> faces;
    std::vector<bool> leftOut;
  };
  const Case cases[] = {
      {"the lower of two upward faces of a column", TopView(), {{upAt1, 0}, {upAt2, 1}}, {true, false}},
      {"the same, offered the other way round", TopView(), {{upAt2, 1}, {upAt1, 0}}, {false, true}},
      {"a downward face under an upward one", TopView(), {{upAt2, 1}, {downAt1, 0}}, {false, false}},
      {"another column", TopView(), {{elsewhere, 0}, {upAt2, 1}}, {false, false}},
      {"side faces seen edge on", TopView(), {{sideX, 0}, {sideY, 0}}, {true, true}},
      {"faces closer than the depth buffer tells apart", TopView(), {{upAt1, 0}, {upAt2, 1e-5}}, {false, false}},
      {"a 16-bit depth buffer tells 0.1 mm apart", coarseDepth, {{upAt1, 0}, {upAt2, 0.1}}, {true, false}},
      {"a 16-bit depth buffer does not tell 1 um", coarseDepth, {{upAt1, 0}, {upAt2, 0.001}}, {false, false}},
      {"a nearer face beyond the near plane", TopView(), {{upAt1, 0}, {upAt2, 150}}, {false, false}},
      {"blending: edge on only", blended, {{upAt1, 0}, {upAt2, 1}, {sideX, 0}}, {false, false, true}},
      {"outlines: every face", outlined, {{upAt1, 0}, {upAt2, 1}, {sideX, 0}}, {false, false, false}},
      {"tilted: every face", TiltedView(), {{upAt1, 0}, {upAt2, 1}, {sideX, 0}}, {false, false, false}},
      // From the front, model y points away: the face at y = 1 lies in front.
      {"from the front", FrontView(), {{frontAt3, 2}, {frontAt1, 1}, {upAt1, 0}}, {true, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(LeftOut(c.drawing, c.faces), c.leftOut) << c.name;
}

namespace {

class HiddenFacesPicture : public BoardViewTest {
 protected:
  void SetUp() override {
    LoadExample("four_layer");
    doc.WorkFolder = work.path().string() + "/";
    ASSERT_TRUE(GridBuiltAndSolved(doc));
    doc.Settings.DrawResult = 1;
    // The smoke moves from one frame to the next.
    doc.Settings.DrawAlert = 0;
  }
  // The frame with the hidden faces left out equals the frame with every face drawn,
  // byte for byte; returns how many faces were left out.
  int LeftOutFromTheSamePicture(ViewPicture picture = {}) {
    view->LeaveOutHiddenFaces(false);
    Render(640, 480, picture);
    EXPECT_EQ(view->facesLeftOut(), 0);
    const std::vector<unsigned char> everyFace = pixels;
    view->LeaveOutHiddenFaces(true);
    Render(640, 480, picture);
    EXPECT_TRUE(pixels == everyFace) << DifferingPixels(everyFace) << " pixels differ";
    return view->facesLeftOut();
  }
  int DifferingPixels(const std::vector<unsigned char>& other) const {
    int differ = 0;
    for (std::size_t p = 0; p + 3 < pixels.size() && p + 3 < other.size(); p += 4)
      differ += pixels[p] != other[p] || pixels[p + 1] != other[p + 1] || pixels[p + 2] != other[p + 2];
    return differ;
  }
  void Look(const double eye[3], const double target[3], const double up[3]) {
    doc.Settings.PreviewMode = 1;
    CameraPose pose;
    std::copy(eye, eye + 3, pose.eye);
    std::copy(target, target + 3, pose.target);
    std::copy(up, up + 3, pose.up);
    view->SetCamera(pose);
  }
  TempDir work;
};

}  // namespace

TEST_F(HiddenFacesPicture, TopViewLeavesOutMostFacesAndKeepsEveryPixel) {
  const int leftOut = LeftOutFromTheSamePicture();
  EXPECT_GT(leftOut, static_cast<int>(doc.ResultCells.PartFaceTemp.size()) / 4);
  ViewPicture mirrored;
  mirrored.mirrored = true;
  EXPECT_GT(LeftOutFromTheSamePicture(mirrored), 0);
  // The top layer's objects hidden: the faces under them show, and hide the rest.
  doc.Layers.front()->isDrawOthers = 0;
  EXPECT_GT(LeftOutFromTheSamePicture(), 0);
}

TEST_F(HiddenFacesPicture, ViewsFromBelowAndFromTheSideKeepEveryPixel) {
  const double centre[3] = {50, 40, 0};
  const double below[3] = {50, 40, -50}, front[3] = {50, -50, 0}, tilted[3] = {50, -20, 50};
  const double north[3] = {0, 1, 0}, upwards[3] = {0, 0, 1}, leaning[3] = {0, 0.64, 0.77};
  Look(below, centre, north);
  EXPECT_GT(LeftOutFromTheSamePicture(), 0);
  Look(front, centre, upwards);
  EXPECT_GT(LeftOutFromTheSamePicture(), 0);
  // Tilted, no face lies exactly behind another.
  Look(tilted, centre, leaning);
  EXPECT_EQ(LeftOutFromTheSamePicture(), 0);
}
