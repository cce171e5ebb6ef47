#include "app/core/dropped_files.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/obj_picture.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

TEST(DroppedFiles, KindsFollowTheExtensionInAnyLetterCase) {
  struct Case {
    const char* path;
    DroppedKind kind;
  } cases[] = {
      {"/a/BOARD.KALVO", DroppedKind::Project}, {"kalvo.env", DroppedKind::EnvFile},
      {"p.JPEG", DroppedKind::Image},           {"p.png", DroppedKind::Image},
      {"x.Emp", DroppedKind::Idf},              {"x.pro", DroppedKind::Idf},
      {"notes.txt", DroppedKind::Other},        {"kalvo", DroppedKind::Other},
  };
  for (const Case& k : cases) EXPECT_EQ(ClassifyDroppedFile(k.path), k.kind) << k.path;
}

TEST(DroppedFiles, IdfFilesOfADropAreReadInOrderAndBuiltOnce) {
  // A project before them, a picture after them: the IDF data still starts anew with
  // the first IDF file and is built after the last one.
  const std::vector<IdfDropStep> steps = PlanIdfDrop({"a.kalvo", "BOARD.EMN", "BOARD.EMP", "p.png"});
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].path, "BOARD.EMN");
  EXPECT_FALSE(steps[0].append);
  EXPECT_FALSE(steps[0].buildAfter);
  EXPECT_TRUE(steps[1].append);
  EXPECT_TRUE(steps[1].buildAfter);
  const std::vector<IdfDropStep> alone = PlanIdfDrop({"lib.emp"});
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_FALSE(alone[0].append);
  EXPECT_TRUE(alone[0].buildAfter);
  EXPECT_TRUE(PlanIdfDrop({"a.kalvo"}).empty());
}

class PhotoObject : public ::testing::Test {
 protected:
  void SetUp() override {
    host.texts["$PHOTO"] = "Photo";
    host.texts["$NOLAYERERR"] = "Layer not found";
    doc.Settings.Dialog_LayerDX = 100;
    doc.Settings.Dialog_LayerDY = 100;
    SetPictureImageLoader([this](const std::string&, std::vector<unsigned char>& rgba, int& w, int& h) {
      w = imageW, h = imageH;
      rgba.assign(static_cast<std::size_t>(w) * h * 4, 128);
      return w > 0 && h > 0;
    });
  }
  void TearDown() override { SetPictureImageLoader(nullptr); }

  RecordingHost host;
  Document doc;
  int imageW = 2000, imageH = 1000;
};

TEST_F(PhotoObject, IsFittedIntoTheBoardKeepingItsAspect) {
  AddLayers(doc, 2);
  AddObject(doc, 0, "PART", "U1", 0, 0, 1, 1);
  CPartObj_HaisenPhoto* photo = CreatePhotoObject(doc, "/pics/board.png");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->LongName, "Photo(R1)");
  EXPECT_EQ(photo->ShortName, "Photo");
  EXPECT_DOUBLE_EQ(photo->WidthX, 100);
  EXPECT_DOUBLE_EQ(photo->WidthY, 50);
  EXPECT_DOUBLE_EQ(photo->PositionX, 0);
  EXPECT_DOUBLE_EQ(photo->PositionY, 25);

  doc.Settings.Dialog_LayerDX = 150;
  imageW = 500;
  photo = CreatePhotoObject(doc, "/pics/tall.png");
  ASSERT_NE(photo, nullptr);
  EXPECT_DOUBLE_EQ(photo->WidthX, 50);
  EXPECT_DOUBLE_EQ(photo->WidthY, 100);
  EXPECT_DOUBLE_EQ(photo->PositionX, 50);
  EXPECT_GE(host.treeRebuildCount, 2);
}

TEST_F(PhotoObject, IsRefusedWithoutALayerOrAReadableImage) {
  EXPECT_EQ(CreatePhotoObject(doc, "a.png"), nullptr);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("Layer not found"), std::string::npos);

  AddLayers(doc, 1);
  imageW = 0;
  EXPECT_EQ(CreatePhotoObject(doc, "broken.png"), nullptr);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 0);  // no stray object of no size
  EXPECT_EQ(host.messages.size(), 2u);
}
