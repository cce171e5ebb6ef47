#include "shell/dropped_files.h"

#include <gtest/gtest.h>

TEST(DroppedFiles, KindsFollowTheExtensionInAnyLetterCase) {
  struct Case {
    const char* path;
    DroppedKind kind;
  } cases[] = {
      {"/a/BOARD.KALVO", DroppedKind::Project},
      {"kalvo.env", DroppedKind::EnvFile},
      {"p.JPEG", DroppedKind::Image},
      {"p.png", DroppedKind::Image},
      {"x.Emp", DroppedKind::Idf},
      {"x.pro", DroppedKind::Idf},
      {"x.LIB", DroppedKind::Idf},
      {"notes.txt", DroppedKind::Other},
      {"kalvo", DroppedKind::Other},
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
