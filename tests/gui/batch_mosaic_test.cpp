// The batch run's picture file in the running program: its pictures of the
// temperatures are drawn as the report's are, without the screen's hint line of the
// result display.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/app/main_frame.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/support/temp_dir.h"
#include "gui/app/batch_command_line.h"
#include "gui/view/gl_view.h"

namespace {

class BatchMosaicInFrame : public MainFrameTest {
 protected:
  // Text-dark pixels in the left half of a picture (left, top, width x height, in
  // `image`) above the board, whose top edge is the first drawn row of the column at
  // three quarters of the width (the hint line begins at the left edge).
  static int InkAboveTheBoard(const wxImage& image, int left, int top, int width, int height) {
    const auto dark = [&image](int x, int y, int below) {
      return std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < below;
    };
    int board = top;
    while (board < top + height && !dark(left + width * 3 / 4, board, 230)) ++board;
    EXPECT_GT(board, top + 20) << "no room above the board";
    int ink = 0;
    for (int y = top; y < board - 2; ++y) {
      for (int x = left; x < left + width / 2; ++x) ink += dark(x, y, 160) ? 1 : 0;
    }
    return ink;
  }
};

}  // namespace

TEST_F(BatchMosaicInFrame, ThePicturesOfTheTemperaturesCarryNoHint) {
  TempDir dir;
  const std::string bmp = (dir.path() / "board.bmp").string();
  const std::vector<std::string> args = {"kalvo", "/file", std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo",
                                         "/bmp", bmp};
  ASSERT_EQ(RunBatchCommandLine(*frame_, frame_->boardView(), args), 0);
  wxImage mosaic;
  ASSERT_TRUE(mosaic.LoadFile(bmp, wxBITMAP_TYPE_BMP));
  const int w = mosaic.GetWidth() / 2, h = mosaic.GetHeight() / 2;

  // The screen shows the hint over the temperatures the run left on it.
  CWndGL& view = *frame_->boardView();
  ASSERT_EQ(frame_->doc.Settings.DrawResult, 1);
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(view.RenderOffscreen(w, h, rgba));
  wxImage screen(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &rgba[4 * (static_cast<std::size_t>(h - 1 - y) * w + x)];
      screen.SetRGB(x, y, p[0], p[1], p[2]);
    }
  }
  ASSERT_GT(InkAboveTheBoard(screen, 0, 0, w, h), 0);

  // The lower pictures of the file, the temperatures of both sides, do not.
  EXPECT_EQ(InkAboveTheBoard(mosaic, 0, h, w, h), 0);
  EXPECT_EQ(InkAboveTheBoard(mosaic, w, h, w, h), 0);
}
