// Pictures of the board view drawn for the report: the screen's hint line stays on the
// screen, and a picture of the model carries no labels of a calculation, while a
// picture of the temperatures keeps them.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shell/batch_export.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "tests/gui/board_view_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/calculation.h"
#include "gui/app/report_output.h"

namespace {

class ReportPictures : public BoardViewTest {
 protected:
  // Dark pixels (text) above the board in the left quarter, where the hint line and
  // the error mark begin, and in the right quarter, where the ambient and enclosure
  // temperatures end.
  struct Corners {
    int left = 0, right = 0;
  };

  // The frame the screen shows in the state and camera of `picture`.
  Corners OnScreen(const BatchPicture& picture) {
    width = view->viewCamera().numCX, height = view->viewCamera().numCY;
    EXPECT_TRUE(RenderViewPicture(*view, picture, width, height, pixels));
    return Count([this](int x, int y) { return Pixel(x, y); });
  }

  // The picture the report gets of the same state.
  wxImage ReportImage(const BatchPicture& picture) {
    const std::string path = (dir.path() / "picture.bmp").string();
    EXPECT_TRUE(CaptureGlViewToBmp(*view, picture, path));
    wxImage image;
    EXPECT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(image.GetWidth(), width);
    return image;
  }
  Corners InReport(const BatchPicture& picture) {
    const wxImage image = ReportImage(picture);
    return Count([&image](int x, int y) {
      return Rgb8{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    });
  }

  template <typename PixelAt>
  Corners Count(PixelAt at) const {
    const int boardTop = WindowPoint(0, doc.Settings.Dialog_LayerDY, 0).second;
    EXPECT_GT(boardTop, 20);
    Corners c;
    for (int y = 0; y < boardTop - 2; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb8 p = at(x, y);
        if (std::min({p.r, p.g, p.b}) >= 160) continue;
        if (x < width / 4) ++c.left;
        if (x >= width * 3 / 4) ++c.right;
      }
    }
    return c;
  }

  TempDir dir;
};

}  // namespace

TEST_F(ReportPictures, CarryNoHintAndThePicturesOfTheModelNoCalculationLabels) {
  // A board in an enclosure (ambient and enclosure air temperatures at the top right),
  // with a component the last calculation marked with a temperature error.
  LoadExample("enclosure");
  CPartObj& marked = Named(doc, "IC1");
  marked.Label = "Temperature Error";
  int grid = 0;

  const BatchPicture model = PrepareBatchPicture(doc, 1, grid);
  const Corners modelOnScreen = OnScreen(model);
  ASSERT_GT(modelOnScreen.left, 0);
  ASSERT_GT(modelOnScreen.right, 0);
  const Corners modelInReport = InReport(model);
  EXPECT_EQ(modelInReport.left, 0);
  EXPECT_EQ(modelInReport.right, 0);

  // The temperatures keep the error mark and the air temperatures, not the hint.
  const BatchPicture temperatures = PrepareBatchPicture(doc, 3, grid);
  EXPECT_GT(InReport(temperatures).left, 0);
  marked.Label.clear();
  ASSERT_GT(OnScreen(temperatures).left, 0);
  const Corners temperaturesInReport = InReport(temperatures);
  EXPECT_EQ(temperaturesInReport.left, 0);
  EXPECT_GT(temperaturesInReport.right, 0);
}

TEST_F(ReportPictures, TheTemperaturesCarryNoSmoke) {
  // The enclosure board's hottest component runs above its limit: on the screen smoke
  // rises from it.
  LoadExample("enclosure");
  doc.WorkFolder = dir.path().string() + "/";
  ASSERT_TRUE(GridBuiltAndSolved(doc));
  int grid = 0;
  const BatchPicture temperatures = PrepareBatchPicture(doc, 3, grid);
  doc.Settings.DrawAlert = 0;
  OnScreen(temperatures);
  const std::vector<unsigned char> withoutSmoke = pixels;
  doc.Settings.DrawAlert = 1;
  for (int frame = 0; frame < 300 && view->smoke().particles().size() < 10; ++frame) OnScreen(temperatures);
  ASSERT_GE(view->smoke().particles().size(), 10u);

  // Over the board the report's picture is the frame without smoke.
  const wxImage report = ReportImage(temperatures);
  const int top = WindowPoint(0, doc.Settings.Dialog_LayerDY, 0).second + 2;
  const int bottom = WindowPoint(0, 0, 0).second - 2;
  int smoky = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &withoutSmoke[4 * (static_cast<std::size_t>(height - 1 - y) * width + x)];
      if (std::abs(report.GetRed(x, y) - p[0]) + std::abs(report.GetGreen(x, y) - p[1]) +
              std::abs(report.GetBlue(x, y) - p[2]) >
          6)
        ++smoky;
    }
  }
  EXPECT_EQ(smoky, 0);
}
