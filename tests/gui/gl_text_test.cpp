// Text objects of the board view: fonts, labels and their records, measuring, and
// drawing one-line texts, in the view's OpenGL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/board_view_fixture.h"
#include "gui/view/gl_text.h"

namespace {

// A text object in the view's context (current after a first frame).
class GlText : public BoardViewTest {
 protected:
  GlText() {
    Render(200, 100);
    text.SetOwner(view, "STATIC");
    text.SetFont("ssss", "Arial", 120, "display");
  }
  CGLText text;
};

}  // namespace

TEST_F(GlText, LabelsNeedACurrentFont) {
  text.SetLabelText("A", "ignored");
  EXPECT_FALSE(text.HasLabel("A"));
  EXPECT_EQ(text.SelectFont("nokey"), -1);
  EXPECT_EQ(text.MeasureText("12"), TextExtent());
  EXPECT_EQ(text.SelectFont("ssss"), 0);
  text.SetLabelText("A", "shown");
  EXPECT_TRUE(text.HasLabel("A"));
  EXPECT_GT(text.GetLabelSize("A").width, 0);
  EXPECT_EQ(text.GetLabelSize("unknown"), TextExtent());
}

TEST_F(GlText, ChangingALabelMovesItBehindTheOthersAndKeepsItsRecord) {
  text.SelectFont("ssss");
  text.SetLabelText("A", "first");
  text.SetLabelText("B", "second");
  text.GetLabelProp("A").alignX = 0.5;
  const unsigned texture = text.LabelTexture("A", 0);
  ASSERT_NE(texture, 0u);
  text.SetLabelText("A", "first");  // the same text: nothing is rendered again
  EXPECT_EQ(text.LabelTexture("A", 0), texture);
  EXPECT_EQ(text.LabelKey(0), "A");
  text.SetLabelText("A", "changed");
  EXPECT_EQ(text.LabelKey(1), "A");
  EXPECT_EQ(text.GetLabelProp("A").alignX, 0.5);
}

TEST_F(GlText, MultiLineAndTwoColumnLabels) {
  text.SelectFont("ssss");
  text.SetLabelText("T", "ab|1\nabcd|22\nx");
  const double ratio = text.GetLabelProp("T").columnRatio;
  EXPECT_GT(ratio, 0.5);
  EXPECT_LT(ratio, 1.0);
  const TextExtent size = text.GetLabelSize("T");
  const int line = text.GetLabelLineHeight("T");
  EXPECT_EQ(size.height, 3 * line + 2 * 10);
  // A trailing line feed adds an empty line one pixel wide.
  text.SetLabelText("E", "one\n");
  EXPECT_EQ(text.GetLabelSize("E").height, 2 * text.GetLabelLineHeight("E") + 10);
}

TEST_F(GlText, ASecondFontRendersEveryLabelForBoth) {
  text.SelectFont("ssss");
  text.SetLabelText("A", "label");
  const int small = text.GetLabelSize("A").height;
  text.SetFont("big", "Arial", 300, "display");
  EXPECT_EQ(text.CurrentFont(), 0);  // adding a font keeps the current one
  EXPECT_EQ(text.GetLabelSize("A").height, small);
  EXPECT_EQ(text.SelectFont("big"), 1);
  EXPECT_GT(text.GetLabelSize("A").height, small);
}

TEST_F(GlText, OneLineTextsAreMeasuredAndDrawnAroundTheirAnchor) {
  text.SelectFont("ssss");
  EXPECT_EQ(text.MeasureText("").width, 1);
  EXPECT_EQ(text.MeasureText("").height, text.MeasureText("0").height);
  const TextExtent size = text.MeasureText("12.3");
  EXPECT_GT(size.width, text.MeasureText("1").width);
  // Drawn centred on the middle of an empty frame, in black.
  text.Template() = {0.5, 0.5, -1};
  glViewport(0, 0, 200, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3d(0, 0, 0);
  text.DrawText3D("12.3", 0, 0, 0);
  std::vector<unsigned char> rgba(200 * 100 * 4);
  glReadPixels(0, 0, 200, 100, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  int left = 200, right = -1, bottom = 100, top = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (rgba[4 * (y * 200 + x)] < 128) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
      }
    }
  }
  ASSERT_GE(right, 0);
  EXPECT_NEAR((left + right) / 2.0, 100, 3);
  EXPECT_NEAR((bottom + top) / 2.0, 50, size.height / 2.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The part labels go to the driver as one batch: every pixel must be the one that the
// texts drawn one by one, each in its colour and alignment, give, overlaps and a text
// outside the window included, under a turned and scaled view.
TEST_F(GlText, ABatchOfTextsDrawsThePixelsOfEachDrawnInTurn) {
  text.SelectFont("ssss");
  text.Template() = {0.5, 0, -1};
  const std::vector<CGLText::PlacedText> texts = {{"12.3ﾟC", 0.1, 0.2, 0, 0.3, {{0, 0, 0, 1}}},
                                                  {"12.3ﾟC", 0.12, 0.18, 0, 0.3, {{1, 1, 1, 1}}},
                                                  {"45.6W", -0.5, -0.4, 0.1, -0.7, {{0.2, 0.4, 0.9, 1}}},
                                                  {"far", 9, 9, 0, 0, {{1, 0, 0, 1}}},
                                                  {"", 0.3, -0.2, 0, 1.3, {{0, 1, 0, 1}}},
                                                  {"7", -0.8, 0.6, 0.2, 0.8, {{0.5, 0.5, 0, 1}}}};
  const auto frame = [&](bool batch) {
    glViewport(0, 0, 200, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.2, 1.1, -0.9, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(17, 0.2, 0.3, 1);
    glScaled(1.1, 0.9, 1);
    glClearColor(0.6, 0.7, 0.8, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (batch) {
      text.DrawTexts3D(texts);
    } else {
      for (const CGLText::PlacedText& placed : texts) {
        glColor4d(placed.colour[0], placed.colour[1], placed.colour[2], placed.colour[3]);
        text.Template().alignY = placed.alignY;
        text.DrawText3D(placed.text, placed.x, placed.y, placed.z);
      }
    }
    std::vector<unsigned char> rgba(200 * 100 * 4);
    glReadPixels(0, 0, 200, 100, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const std::vector<unsigned char> oneByOne = frame(false), batched = frame(true);
  EXPECT_EQ(batched, oneByOne);
  int white = 0;  // the white text's ink (the background has less red)
  for (std::size_t p = 0; p < oneByOne.size(); p += 4) white += oneByOne[p] == 255 && oneByOne[p + 1] == 255;
  EXPECT_GT(white, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlText, LeftButtonPressesAreLoggedAndNotConsumed) {
  EXPECT_EQ(text.BeginDragLabel(3, 4), 0);
  EXPECT_EQ(text.OnOverlayClick(3, 4), 0);
  ASSERT_GE(host.logLines.size(), 2u);
  EXPECT_EQ(host.logLines[host.logLines.size() - 2], "OnLBtnDwn");
  EXPECT_EQ(host.logLines.back(), "OnLBtnUp");
  GetModelState().QuietLog = 1;
  const std::size_t lines = host.logLines.size();
  text.BeginDragLabel(3, 4);
  GetModelState().QuietLog = 0;
  EXPECT_EQ(host.logLines.size(), lines);
}
