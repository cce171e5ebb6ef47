// References of modeless dialogs: they find their object while it lives and find
// nothing once it is gone, whichever way it went.
#include <gtest/gtest.h>

#include "forms/object_ref.h"
#include "model/document.h"
#include "model/project_file.h"
#include "run/board_setup.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "tests/support/project_files.h"

namespace {

class ObjectRefTest : public ::testing::Test {
 protected:
  ObjectRefTest() {
    AddLayers(doc, 4);
    doc.WorkFolder = dir.path().string();
    part = &AddObject(doc, 0, tags::kPart, "U1", 10, 10, 5, 5);
    bottom = &AddObject(doc, 2, tags::kPart, "U2", 20, 10, 5, 5);
    ref = ObjectRef::To(*part);
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  CPartObj* part = nullptr;
  CPartObj* bottom = nullptr;
  ObjectRef ref;
};

}  // namespace

TEST_F(ObjectRefTest, FindsItsObjectOfItsKindOnly) {
  EXPECT_EQ(ref.Resolve(doc), part);
  EXPECT_EQ(ref.Resolve(doc, tags::kPart), part);
  EXPECT_EQ(ref.Resolve(doc, tags::kViaBlock), nullptr);
  int index = -1;
  EXPECT_EQ(ref.Locate(doc, &index), doc.Layers[0].get());
  EXPECT_EQ(index, 0);
  EXPECT_EQ(ObjectRef().Resolve(doc), nullptr);
  EXPECT_NE(ObjectRef::To(*bottom), ref);
}

TEST_F(ObjectRefTest, ADeletedObjectIsGoneEvenWhenAnotherTakesItsPlace) {
  doc.Layers[0]->DetachObject(0);  // destroyed here
  EXPECT_EQ(ref.Resolve(doc), nullptr);
  // A new object may get the freed memory and the old index: it is not the old one.
  CPartObj& other = AddObject(doc, 0, tags::kPart, "U1", 10, 10, 5, 5);
  EXPECT_EQ(ref.Resolve(doc), nullptr);
  EXPECT_EQ(ObjectRef::To(other).Resolve(doc), &other);
}

TEST_F(ObjectRefTest, AnObjectOnARemovedLayerIsGone) {
  const ObjectRef onThird = ObjectRef::To(*bottom);
  NewBoard(doc, 2, "tester");  // removes the second and third layer
  EXPECT_EQ(onThird.Resolve(doc), nullptr);
  EXPECT_EQ(ref.Resolve(doc), part);  // the first layer stays with its objects
}

TEST_F(ObjectRefTest, ALoadedProjectUndoAndRedoMakeNewObjects) {
  Messages said;
  doc.Undo.TakeSnapshot(doc, said);
  part->PositionX = 30;
  doc.Undo.TakeSnapshot(doc, said);
  doc.Undo.Undo(doc, said);
  EXPECT_EQ(ref.Resolve(doc), nullptr);
  ref = ObjectRef::To(doc.Layers[0]->Object(0));
  doc.Undo.Redo(doc, said);
  EXPECT_EQ(ref.Resolve(doc), nullptr);

  ref = ObjectRef::To(doc.Layers[0]->Object(0));
  const std::string path = (dir / "board.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  ASSERT_TRUE(LoadProjectFile(doc, path));
  EXPECT_EQ(ref.Resolve(doc), nullptr);
}
