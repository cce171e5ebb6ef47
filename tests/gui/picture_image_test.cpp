// Image files of board pictures load as RGBA rows, bottom row first.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "tests/support/built_in_texts.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "gui/widgets/picture_image_loader.h"

namespace {

// What the loader gives for the image at a path.
struct Loaded {
  bool ok = false;
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  std::string refusal;
};

Loaded Load(const std::string& path) {
  Loaded loaded;
  loaded.ok = LoadPictureImage(path, loaded.rgba, loaded.width, loaded.height, loaded.refusal);
  return loaded;
}

}  // namespace

TEST(PictureImage, LoadsRowsBottomFirstWithOpaqueAlpha) {
  TempDir dir;
  wxImage image(2, 2);
  image.SetRGB(0, 0, 10, 20, 30);  // top left
  image.SetRGB(1, 0, 40, 50, 60);
  image.SetRGB(0, 1, 70, 80, 90);  // bottom left
  image.SetRGB(1, 1, 100, 110, 120);
  const std::string path = (dir / "board top.png").string();
  ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
  const Loaded loaded = Load(path);
  ASSERT_TRUE(loaded.ok) << loaded.refusal;
  EXPECT_EQ(loaded.width, 2);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.rgba, (std::vector<unsigned char>{70, 80, 90, 255, 100, 110, 120, 255,  //
                                                     10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST(PictureImage, AnUnreadableFileIsReported) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  TempDir dir;
  const std::string path = dir.Write("broken.png", "not an image").string();
  const Loaded loaded = Load(path);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.refusal, "Only 24bit or 32bit png file is available");
  EXPECT_TRUE(host.messages.empty()) << "the caller tells it";
}

// A picture is measured before it is decoded: a small file that would make a picture
// of gigabytes (a PNG, a GIF whose first frame is far larger than its screen), and a
// path that is a pipe no one writes, are refused at once with the reason.
TEST(PictureImage, AnImageBeyondTheBoundOrNoFileIsRefusedBeforeDecoding) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  TempDir dir;
  const FifoFeeder pipe(dir / "pipe.png");
  const struct {
    std::string path;
    const char* told;
  } cases[] = {{KALVO_SOURCE_DIR "/tests/data/pictures/bomb_20000.png", "is 20000 x 20000 pixels"},
               {dir.Write("bomb.gif", GifOfFrames({{65535, 65535}})).string(), "is 65535 x 65535 pixels"},
               {(dir / "pipe.png").string(), "pipe (FIFO)"}};
  for (const auto& c : cases) {
    const Loaded loaded = Load(c.path);
    EXPECT_FALSE(loaded.ok) << c.path;
    EXPECT_TRUE(loaded.rgba.empty());
    EXPECT_NE(loaded.refusal.find(c.told), std::string::npos) << loaded.refusal;
  }
  EXPECT_FALSE(pipe.Fed());
  EXPECT_TRUE(host.messages.empty());
}

// Only a GIF's first frame is shown, and only it is decoded: frames after it of any
// size cost nothing.
TEST(PictureImage, AGifGivesItsFirstFrame) {
  TempDir dir;
  const std::string path = dir.Write("frames.gif", GifOfFrames({{1, 1}, {65535, 65535}, {8000, 8000}})).string();
  const Loaded loaded = Load(path);
  ASSERT_TRUE(loaded.ok) << loaded.refusal;
  EXPECT_EQ(loaded.width, 1);
  EXPECT_EQ(loaded.height, 1);
  EXPECT_EQ(loaded.rgba, (std::vector<unsigned char>{0, 0, 0, 255}));
}
