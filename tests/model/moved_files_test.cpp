// Finding files that a project names after they moved below the project's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/model_state.h"
#include "model/project_file.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The model state is global, so it is reset before and after each test; otherwise a "skip the
// question" setting left by one test would silence the questions of the next.
class MovedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetModelState().Reset();
    // The search starts in the folder of this path. The project file itself is not written, only
    // its folder exists.
    GetModelState().CurrentProjectPath = (dir / "project.kalvo").string();
  }
  void TearDown() override { GetModelState().Reset(); }

  // Answers the questions from `answers` (Yes once they run out) and keeps them.
  YesNoQuestion Answering() {
    return ScriptedAnswers(answers, [this](const std::string& question) { asked.push_back(question); });
  }

  RecordingHost host;
  TempDir dir;
  std::vector<bool> answers;
  // Grows over all calls of a test, so a test that wants to see that nothing was asked clears it
  // first.
  std::vector<std::string> asked;
};

}  // namespace

TEST_F(MovedFileTest, SearchesOwnFilesFirstThenSubFoldersWithoutFollowingLinks) {
  dir.Write("b/top.gbr", "deep");
  dir.Write("a/c/top.gbr", "deeper");
  // The link leads back to the root, so a search that followed it would go round in circles.
  fs::create_directory_symlink(dir.path(), dir / "a" / "loop");
  std::string found;
  // Both copies lie in sub-folders: a/c/top.gbr wins over b/top.gbr, though it is deeper, because
  // folder a is searched to its end before b.
  ASSERT_TRUE(FindFileInFolderTree("top.gbr", dir.path().string(), found));
  EXPECT_EQ(found, (dir / "a" / "c" / "top.gbr").string());  // name order, depth first
  dir.Write("top.gbr", "here");
  ASSERT_TRUE(FindFileInFolderTree("top.gbr", dir.path().string(), found));
  EXPECT_EQ(found, (dir / "top.gbr").string());
  // Names are compared with their case.
  EXPECT_FALSE(FindFileInFolderTree("TOP.gbr", dir.path().string(), found));
  // A folder that doesn't exist counts as nothing found, not as an error.
  EXPECT_FALSE(FindFileInFolderTree("none", (dir / "missing").string(), found));
}

TEST_F(MovedFileTest, AsksBeforeTakingAFoundFile) {
  const BuiltInTexts builtIn;
  dir.Write("sub/layer1.gbr", "x");
  const std::string found = (dir / "sub" / "layer1.gbr").string();

  // A path with backslashes must be split as well: only layer1.gbr is looked for.
  std::string path = "C:\\old\\place\\layer1.gbr";
  // After a No the path stays as it was and the second question, about skipping, is not asked.
  answers = {false};
  ResolveMovedFile(path, Answering());
  EXPECT_EQ(path, "C:\\old\\place\\layer1.gbr");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "\"C:\\old\\place\\layer1.gbr\" \n\n may have been moved to \n\n\"" + found + "\" \n\n Do you read this?");

  // The first Yes takes the file, the second answers whether to skip the confirmation from now on.
  answers = {true, true};
  ResolveMovedFile(path, Answering());
  EXPECT_EQ(path, found);
  EXPECT_EQ(asked.back(), "Would you like to skip this confirmation?");
  // Skipping from now on: no more questions.
  std::string again = "/gone/layer1.gbr";
  asked.clear();
  ResolveMovedFile(again, Answering());
  EXPECT_EQ(again, found);
  EXPECT_TRUE(asked.empty());

  // A file that still exists is left alone; one found nowhere too.
  std::string existing = found;
  ResolveMovedFile(existing);
  EXPECT_EQ(existing, found);
  std::string nowhere = "/gone/other.gbr";
  ResolveMovedFile(nowhere);
  EXPECT_EQ(nowhere, "/gone/other.gbr");
}

TEST_F(MovedFileTest, NoSplashTakesTheFileWithoutAsking) {
  dir.Write("sub/drill.drl", "x");
  // This stands in for both answers: the file is taken and the skip setting is switched on.
  GetModelState().NoSplash = true;
  std::string path = "/gone/drill.drl";
  ResolveMovedFile(path, Answering());
  EXPECT_EQ(path, (dir / "sub" / "drill.drl").string());
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(GetModelState().SkipMovedFileQuestion);
}
