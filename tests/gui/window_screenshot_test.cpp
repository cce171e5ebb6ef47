// A window's screen area copied into a BMP file: the window's size whatever part of it
// the monitors show, its own colours where it is shown and black beside the screen. It
// reads the screen, so it runs alone.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <algorithm>

#include "gui/app/report_images.h"
#include "tests/gui/screen_pixels.h"
#include "tests/support/temp_dir.h"

TEST(WindowScreenshotOnScreen, HasTheWindowsSizeAndIsBlackOffTheScreen) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "shot", wxPoint(-60, 100), wxSize(301, 200), wxBORDER_NONE);
  auto* panel = new wxPanel(frame);
  panel->SetBackgroundColour(wxColour(0, 128, 255));
  frame->Show();
  // Until the display server shows the panel: the copy is taken from the screen.
  const auto painted = [frame] {
    const wxRect r = frame->GetScreenRect();
    const wxImage pixels = ScreenPixels(wxRect(std::max(r.x, 0) + 10, r.y + r.height / 2, 1, 1));
    return pixels.IsOk() && pixels.GetRed(0, 0) == 0 && pixels.GetGreen(0, 0) == 128 && pixels.GetBlue(0, 0) == 255;
  };
  for (int i = 0; i < 500 && !(i >= 50 && painted()); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(4);
  }
  const wxRect area = frame->GetScreenRect();
  ASSERT_LT(area.x, 0);
  TempDir dir;
  const std::string path = (dir / "shot.bmp").string();
  ASSERT_TRUE(SaveWindowScreenshotBmp(path, *frame));
  EXPECT_FALSE(SaveWindowScreenshotBmp((dir / "missing" / "shot.bmp").string(), *frame));
  frame->Destroy();

  // 301 pixels make rows of 904 bytes (903 rounded up to a multiple of four).
  EXPECT_EQ(TempDir::Read(path).size(), 54u + 904u * area.height);
  wxImage image;
  ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
  EXPECT_EQ(image.GetSize(), area.GetSize());
  const int y = area.height / 2, offScreen = -area.x / 2, shown = -area.x + 20;
  EXPECT_EQ(wxColour(image.GetRed(offScreen, y), image.GetGreen(offScreen, y), image.GetBlue(offScreen, y)), *wxBLACK);
  EXPECT_EQ(wxColour(image.GetRed(shown, y), image.GetGreen(shown, y), image.GetBlue(shown, y)), wxColour(0, 128, 255));
}
