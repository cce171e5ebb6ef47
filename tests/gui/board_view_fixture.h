#pragma once
// A shown frame holding a board view over a document, with helpers that render it off
// screen and read the pixel under a model point.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "tests/support/recording_host.h"
#include "gui/view/gl_view.h"
#include "tests/support/process_state.h"

struct Rgb8 {
  int r = 0, g = 0, b = 0;
};

class BoardViewTest : public ProcessStateTest {
 protected:
  // A view in the English interface, or in `language` (0 Japanese).
  explicit BoardViewTest(int language = 1);
  ~BoardViewTest() override;

  // Loads an example board ("four_layer" for examples/four_layer.kalvo).
  void LoadExample(const std::string& name);
  // Draws the current model into `width` x `height` pixels.
  void Render(int width = 400, int height = 300, ViewPicture picture = {});
  // The window pixel (from the top left) showing model point (x, y, z) in the last
  // frame.
  std::pair<int, int> WindowPoint(double x, double y, double z) const;
  // The colour of the rendered pixel under model point (x, y, z).
  Rgb8 At(double x, double y, double z = 0) const;
  // The colour at window pixel (px, py), counted from the top left.
  Rgb8 Pixel(int px, int py) const;
  // Pixels inside the window rectangle (from the top left) that are not white.
  int InkIn(int left, int top, int right, int bottom) const;

  RecordingHost host;
  Document doc;
  BoardEditState edit;
  wxFrame* frame = nullptr;
  CWndGL* view = nullptr;
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
};

bool Near(const Rgb8& c, int r, int g, int b, int tolerance = 25);
// The same as an assertion that shows the pixel.
::testing::AssertionResult Is(const Rgb8& c, int r, int g, int b);
// The object of the document with this long name (a test failure when none).
CPartObj& Named(Document& doc, const std::string& name);
