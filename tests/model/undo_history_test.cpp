// Undo and redo through project snapshots in the work folder.
#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "model/project_file.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "model/messages.h"

namespace fs = std::filesystem;

namespace {

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetModelState().Reset();
    GetModelState().QuietLog = 1;
    doc.WorkFolder = dir.path().string();
    doc.ProjectName = "board";
    AddLayers(doc, 1);
  }
  void TearDown() override {
    GetModelState().Reset();
    GetModelState().QuietLog = 0;
  }

  // A change of the model followed by the view's snapshot.
  void Edit(const std::string& title) {
    doc.Settings.Title = title;
    doc.Undo.TakeSnapshot(doc, said);
  }
  bool Snapshot(int n) const { return fs::exists(UndoHistory::SnapshotPath(doc, n)); }

  Messages said;
  RecordingHost host;
  TempDir dir;
  Document doc;
  // The undo history follows every commit, also the one a load makes.
  ChangeSubscription history = doc.Changes.Listen("undo history", AllChanges(), ListenerStage::History,
                                                  [this](const ModelCommit&) { doc.Undo.TakeSnapshot(doc, said); });
};

}  // namespace

TEST_F(UndoTest, SnapshotsOnlyChangesAndKeepsTen) {
  Edit("a");
  EXPECT_EQ(doc.Undo.Counter(), 1);
  EXPECT_FALSE(doc.Undo.CanUndo(doc));
  Edit("a");  // saves the same bytes
  EXPECT_EQ(doc.Undo.Counter(), 1);
  Edit("b");
  EXPECT_TRUE(doc.Undo.CanUndo(doc));
  EXPECT_FALSE(doc.Undo.CanRedo(doc));
  for (int i = 3; i <= 12; ++i) Edit("t" + std::to_string(i));
  EXPECT_EQ(doc.Undo.Counter(), 12);
  EXPECT_FALSE(Snapshot(1));
  EXPECT_FALSE(Snapshot(2));
  for (int n = 3; n <= 12; ++n) EXPECT_TRUE(Snapshot(n)) << n;
  EXPECT_EQ(fs::path(UndoHistory::SnapshotPath(doc, 12)).filename(), "undo0000000012.kalvo");
}

// Each snapshot holds the bytes of its own state as a save writes them, and the
// scratch file written again for the next one leaves it as it was.
TEST_F(UndoTest, EverySnapshotHoldsItsOwnState) {
  const auto bytesOf = [this](const char* title) {
    doc.Settings.Title = title;
    return ProjectFileBytes(doc, (dir / "elsewhere.kalvo").string());
  };
  const std::string one = bytesOf("one"), two = bytesOf("two");
  Edit("one");
  Edit("two");
  Edit("two");
  EXPECT_EQ(TempDir::Read(UndoHistory::SnapshotPath(doc, 1)), one);
  EXPECT_EQ(TempDir::Read(UndoHistory::SnapshotPath(doc, 2)), two);
  EXPECT_EQ(TempDir::Read(dir / "board.kalvo"), two);
  EXPECT_FALSE(Snapshot(3));
}

TEST_F(UndoTest, UndoAndRedoLoadTheNeighbours) {
  doc.ProjectFile = "/projects/board.kalvo";
  Edit("one");
  Edit("two");
  doc.Undo.Undo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "one");
  EXPECT_EQ(doc.ProjectFile, "/projects/board.kalvo");  // a snapshot is not where the project lives
  EXPECT_FALSE(doc.Undo.CanUndo(doc));
  EXPECT_TRUE(doc.Undo.CanRedo(doc));
  EXPECT_EQ(doc.Undo.Counter(), 1);  // the load's own commit took no snapshot
  doc.Undo.Redo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "two");
  EXPECT_TRUE(doc.Undo.CanUndo(doc));
  EXPECT_FALSE(doc.Undo.CanRedo(doc));
  EXPECT_EQ(doc.Undo.Counter(), 2);
}

TEST_F(UndoTest, ANewChangeAbandonsTheSnapshotsAhead) {
  for (const char* title : {"1", "2", "3", "4", "5"}) Edit(title);
  doc.Undo.Undo(doc, said);
  doc.Undo.Undo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "3");
  Edit("new");
  EXPECT_EQ(doc.Undo.Counter(), 4);
  EXPECT_FALSE(Snapshot(5));
  doc.Undo.Undo(doc, said);
  doc.Undo.Redo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "new");
  EXPECT_FALSE(doc.Undo.CanRedo(doc));
}

TEST_F(UndoTest, ACommitAfterUndoKeepsTheRedoSteps) {
  Edit("one");
  Edit("two");
  doc.Undo.Undo(doc, said);
  doc.Undo.TakeSnapshot(doc, said);  // a commit with nothing changed
  EXPECT_EQ(doc.Undo.Counter(), 1);
  ASSERT_TRUE(Snapshot(2));
  doc.Undo.Redo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "two");
}

TEST_F(UndoTest, ACommitAfterUndoKeepsTheRedoStepsWhenTheLoadMakesTheFirstSideActive) {
  // The window's layer combo applies its first entry after every load: the first
  // layer's parts side becomes the active one.
  const ChangeSubscription combo =
      doc.Changes.Listen("layer combo", Change::Project, ListenerStage::Windows, [this](const ModelCommit&) {
        doc.Layers[0]->UsePartsOnly = 1;
        doc.Layers[0]->UseHaisenOnly = 0;
      });
  doc.Layers[0]->UsePartsOnly = 0;
  doc.Layers[0]->UseHaisenOnly = 1;
  Edit("one");
  Edit("two");
  doc.Undo.Undo(doc, said);
  EXPECT_EQ(doc.Layers[0]->UsePartsOnly, 1);
  doc.Undo.TakeSnapshot(doc, said);  // the next commit
  EXPECT_EQ(doc.Undo.Counter(), 1);
  ASSERT_TRUE(Snapshot(2));
  doc.Undo.Redo(doc, said);
  EXPECT_EQ(doc.Settings.Title, "two");
}

TEST_F(UndoTest, NothingWithoutAWorkFolder) {
  doc.WorkFolder.clear();
  Edit("x");
  EXPECT_EQ(doc.Undo.Counter(), 0);
}
