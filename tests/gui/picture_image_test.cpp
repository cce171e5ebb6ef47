// Image files of board pictures load as RGBA rows, bottom row first.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "tests/support/built_in_texts.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "gui/widgets/picture_image_loader.h"

TEST(PictureImage, LoadsRowsBottomFirstWithOpaqueAlpha) {
  TempDir dir;
  wxImage image(2, 2);
  image.SetRGB(0, 0, 10, 20, 30);  // top left
  image.SetRGB(1, 0, 40, 50, 60);
  image.SetRGB(0, 1, 70, 80, 90);  // bottom left
  image.SetRGB(1, 1, 100, 110, 120);
  const std::string path = (dir / "board top.png").string();
  ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(LoadPictureImage(path, rgba, width, height));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(rgba, (std::vector<unsigned char>{70, 80, 90, 255, 100, 110, 120, 255,  //
                                              10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST(PictureImage, AnUnreadableFileIsReported) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  TempDir dir;
  const std::string path = dir.Write("broken.png", "not an image").string();
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  EXPECT_FALSE(LoadPictureImage(path, rgba, width, height));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Only 24bit or 32bit png file is available");
}

// A picture is measured before it is decoded: a small file that would make a picture
// of gigabytes, and a path that is a pipe no one writes, are refused at once and said.
TEST(PictureImage, AnImageBeyondTheBoundOrNoFileIsRefusedBeforeDecoding) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  TempDir dir;
  const FifoFeeder pipe(dir / "pipe.png");
  const struct {
    std::string path;
    const char* told;
  } cases[] = {{KALVO_SOURCE_DIR "/tests/data/pictures/bomb_20000.png", "is 20000 x 20000 pixels"},
               {(dir / "pipe.png").string(), "pipe (FIFO)"}};
  for (const auto& c : cases) {
    host.messages.clear();
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    EXPECT_FALSE(LoadPictureImage(c.path, rgba, width, height)) << c.path;
    EXPECT_TRUE(rgba.empty());
    ASSERT_EQ(host.messages.size(), 1u) << c.path;
    EXPECT_NE(host.messages[0].find(c.told), std::string::npos) << host.messages[0];
  }
  EXPECT_FALSE(pipe.Fed());
}
