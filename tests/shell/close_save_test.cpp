// Closing with edits the project file does not hold: asked only when the model moved
// on since it was opened or saved; what each answer does with the file and the close.
#include "shell/close_save.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/document.h"
#include "model/messages.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "tests/support/process_state.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class CloseSaveTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    project = dir / "board.kalvo";
    fs::copy_file(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo", project);
    ASSERT_TRUE(LoadProjectFile(doc, project.string()));
    original = TempDir::Read(project);
  }

  // An edit of the board, as the view commits it.
  void Edit() {
    doc.Layers[0]->Objects[0]->PositionX += 1;
    doc.Changes.Commit(Change::ObjectValues);
  }

  bool Close(SaveAnswer answer, std::string chosen = {}) {
    asked = 0;
    chooserShown = 0;
    messages = Messages();
    return SaveBeforeClose(doc,
                           {[&] {
                              ++asked;
                              return answer;
                            },
                            [&] {
                              ++chooserShown;
                              return chosen;
                            }},
                           messages);
  }

  RecordingHost host;
  TempDir dir;
  fs::path project;
  std::string original;
  Document doc;
  Messages messages;
  int asked = 0, chooserShown = 0;
};

}  // namespace

TEST_F(CloseSaveTest, AnOpenedBoardWithoutEditsClosesWithoutAQuestion) {
  EXPECT_FALSE(doc.HasUnsavedEdits());
  EXPECT_TRUE(Close(SaveAnswer::Cancel));
  EXPECT_EQ(asked, 0);
  // Only looked at or selected: nothing to save either.
  doc.Changes.Commit(Change::Selection | Change::Camera | Change::Display);
  EXPECT_TRUE(Close(SaveAnswer::Cancel));
  EXPECT_EQ(asked, 0);
}

TEST_F(CloseSaveTest, EachAnswerToTheQuestionDoesWhatItSays) {
  Edit();
  // Cancel: the program stays open, the file as it was, the question comes again.
  EXPECT_FALSE(Close(SaveAnswer::Cancel));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TempDir::Read(project), original);
  EXPECT_TRUE(doc.HasUnsavedEdits());
  // Don't save: closes, the file as it was.
  EXPECT_TRUE(Close(SaveAnswer::DontSave));
  EXPECT_EQ(TempDir::Read(project), original);
  // Save: into the file it was opened from, with no chooser; saved, nothing is asked
  // again.
  EXPECT_TRUE(Close(SaveAnswer::Save));
  EXPECT_EQ(chooserShown, 0);
  EXPECT_NE(TempDir::Read(project), original);
  EXPECT_FALSE(doc.HasUnsavedEdits());
  Document reread;
  ASSERT_TRUE(LoadProjectFile(reread, project.string()));
  EXPECT_EQ(reread.Layers[0]->Objects[0]->PositionX, doc.Layers[0]->Objects[0]->PositionX);
  EXPECT_TRUE(Close(SaveAnswer::Cancel));
  EXPECT_EQ(asked, 0);
}

TEST_F(CloseSaveTest, ABoardThatWasNeverInAFileIsSavedWhereTheUserChooses) {
  Document fresh;
  EXPECT_FALSE(fresh.HasUnsavedEdits());  // a new board, untouched
  doc.ProjectFile.clear();
  Edit();
  // The chooser turned down: the program stays open.
  EXPECT_FALSE(Close(SaveAnswer::Save, ""));
  EXPECT_EQ(chooserShown, 1);
  EXPECT_TRUE(doc.HasUnsavedEdits());
  // A name without the extension gets it, and names the board.
  const fs::path chosen = dir / "kept";
  EXPECT_TRUE(Close(SaveAnswer::Save, chosen.string()));
  EXPECT_TRUE(fs::is_regular_file(dir / "kept.kalvo"));
  EXPECT_EQ(fs::path(doc.ProjectFile), dir / "kept.kalvo");
  EXPECT_EQ(doc.Settings.Title, "kept");
  EXPECT_FALSE(doc.HasUnsavedEdits());
}

TEST_F(CloseSaveTest, ASaveThatFailsKeepsTheProgramOpenAndSaysWhy) {
  Edit();
  doc.ProjectFile = (dir / "no such folder" / "board.kalvo").string();
  EXPECT_FALSE(Close(SaveAnswer::Save));
  EXPECT_TRUE(messages.Has(MessageKind::Error));
  EXPECT_TRUE(doc.HasUnsavedEdits());
}

// An undo brings an earlier state back: it is not what the file holds.
TEST_F(CloseSaveTest, AnUndoneEditStillCountsAsUnsaved) {
  doc.WorkFolder = (dir / "work").string() + "/";
  fs::create_directories(doc.WorkFolder);
  Messages said;
  doc.Undo.TakeSnapshot(doc, said);
  Edit();
  doc.Undo.TakeSnapshot(doc, said);
  doc.SavedVersion = doc.Changes.Version();  // as if saved here
  ASSERT_TRUE(doc.Undo.CanUndo(doc));
  doc.Undo.Undo(doc, said);
  EXPECT_TRUE(doc.HasUnsavedEdits());
}
