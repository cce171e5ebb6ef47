/*
 * Puts a board view in a real window, draws a document's board into a pixel buffer and lets tests
 * ask for colours by model point or window pixel. A test loads an example, renders, then reads:
 * rendering sets the buffer and frame size that every later lookup relies on, so a point looked up
 * before the first render has no valid size to project into.
 */
#include "tests/gui/board_view_fixture.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "model/project_file.h"
#include "tests/support/project_files.h"

BoardViewTest::BoardViewTest(int language) {
  frame = new wxFrame(nullptr, wxID_ANY, "board view", wxDefaultPosition, wxSize(420, 340));
  host.language = language;
  view = new CWndGL(frame, wxID_ANY, doc, edit, language);
  frame->Show();
  // The context can be made only once the window is on screen.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Pumps events until the window appears; after ten seconds it goes on without reporting a
  // failure.
  while (!view->IsShownOnScreen() && std::chrono::steady_clock::now() < deadline) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  wxTheApp->Yield(true);
}

BoardViewTest::~BoardViewTest() {
  // Destroying a top-level window is deferred to the event loop, so events run here while the
  // document and edit state given to the view still exist.
  frame->Destroy();
  wxTheApp->Yield(true);
}

void BoardViewTest::LoadExample(const std::string& name) {
  // A failed assertion leaves only this helper; the calling test runs on.
  ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + name + ".kalvo"));
  view->SetStandardView(0, 0);
}

void BoardViewTest::Render(int w, int h, ViewPicture picture) {
  width = w;
  height = h;
  ASSERT_TRUE(view->RenderOffscreen(w, h, pixels, picture));
}

Rgb8 BoardViewTest::Pixel(int px, int py) const {
  // The failure does not stop the test, so a colour no pixel can have is returned.
  if (px < 0 || py < 0 || px >= width || py >= height) {
    ADD_FAILURE() << "pixel (" << px << ", " << py << ") lies outside the frame";
    return {-1, -1, -1};
  }
  const int row = height - 1 - py;  // the frame is stored bottom row first
  const unsigned char* p = &pixels[4 * (static_cast<std::size_t>(row) * width + px)];
  return {p[0], p[1], p[2]};
}

std::pair<int, int> BoardViewTest::WindowPoint(double x, double y, double z) const {
  double v[16], inv[16];
  view->ViewMatrices(v, inv);
  // The projection of the frame just drawn: the orthographic volume for its size.
  const double r = doc.Settings.Dialog_LayerDY / doc.Settings.Dialog_LayerDX;
  const double window = static_cast<double>(height) / width;
  // The volume keeps the window's proportions. A 100 x 80 layer in 400 x 300 gives r 0.8 over
  // 0.75, hence half sizes 1.067 and 0.8.
  const double halfW = r > window ? r * width / height : 1.0;
  const double halfH = r > window ? r : window;
  const double vx = v[0] * x + v[4] * y + v[8] * z + v[12];
  const double vy = v[1] * x + v[5] * y + v[9] * z + v[13];
  const int px = static_cast<int>((vx / halfW + 1) / 2 * width);
  const int py = static_cast<int>((1 - (vy / halfH + 1) / 2) * height);
  return {px, py};
}

Rgb8 BoardViewTest::At(double x, double y, double z) const {
  const auto [px, py] = WindowPoint(x, y, z);
  return Pixel(px, py);
}

int BoardViewTest::InkIn(int left, int top, int right, int bottom) const {
  int ink = 0;
  // Clipping to the frame keeps oversized rectangles from failing in the pixel lookup.
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
      const Rgb8 c = Pixel(x, y);
      if (c.r + c.g + c.b < 3 * 250) ++ink;
    }
  }
  return ink;
}

CPartObj& Named(Document& doc, const std::string& name) {
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      if (object->LongName == name) return *object;
    }
  }
  throw std::runtime_error("no object " + name);
}

::testing::AssertionResult Is(const Rgb8& c, int r, int g, int b) {
  if (Near(c, r, g, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << c.r << ", " << c.g << ", " << c.b << "), expected (" << r << ", "
                                       << g << ", " << b << ")";
}

bool Near(const Rgb8& c, int r, int g, int b, int tolerance) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}
