/*
 * Takes board objects through the clipboard text and back. CopySelectedObjects writes a section
 * for each selected object and also leaves a copy file in the work folder. PasteObjects hands the
 * copied values to selected objects first, counted as applied, and adds the rest to the current
 * layer, centred at the given point and counted as added. Added copies get a numbered name when
 * theirs is taken and end up selected. Whole objects are compared by their section text from
 * SectionOf.
 */
#include "model/object_clipboard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_picture.h"
#include "model/obj_polygon.h"
#include "model/object_commands.h"
#include "model/read_limits.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace fs = std::filesystem;

namespace {

class ObjectClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    AddLayerStack(doc, 2);
    doc.WorkFolder = (dir / "work").string();
    // The folder has to exist before the first copy, which writes its file there.
    fs::create_directories(doc.WorkFolder);
    doc.Settings.Title = "board";
  }

  // The section of the object as it would read with other names, selected.
  static std::string Renamed(CPartObj& object, const std::string& name) {
    const std::string oldLong = object.LongName, oldShort = object.ShortName;
    const int oldSelect = object.isSelect;
    // Names and selection are changed only while the section is written and then put back, so the
    // original can be compared again later. Both names are set alike because a pasted copy with a
    // taken name carries the numbered one in both.
    object.SetNames(name, name);
    object.isSelect = 1;
    std::string section = SectionOf(object);
    object.SetNames(oldLong, oldShort);
    object.isSelect = oldSelect;
    return section;
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
};

}  // namespace

TEST_F(ObjectClipboard, EveryKindPastesBackAsItWasCopied) {
  auto& part = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "U1", 10, 20, 5, 4, 0, 1.5));
  part.ParameterHEAT = 0.75;
  part.ProductId = "SOT23";
  auto& cool = static_cast<CPartObj_Cool&>(AddObject(doc, 0, "COOL", "S1", 30, 5, 10, 10));
  cool.CoolType = 2;
  // Two entries with unlike values in each list, so that a lost or swapped entry shows in the
  // section.
  cool.objName = {"$PCB", "U1"};
  cool.objState = {2, 1};
  cool.objTIM = {1, 0};
  cool.objCap = {5, 3};
  cool.objMAT = {-1, 1};
  cool.objR = {5, 0.5};
  AddObject(doc, 0, "HAISENBOX", "W1", 0, 0, 8, 8);
  AddObject(doc, 0, "HAISENMAT0", "C1", 40, 40, 3, 3);
  AddObject(doc, 0, "BEER", "V1", 60, 10, 4, 4);
  auto& photo = static_cast<CPartObj_HaisenPhoto&>(AddObject(doc, 0, "HAISENPHOTO", "P1", 0, 0, 100, 50));
  photo.ImageName = "board.png";
  auto& pol = static_cast<CPartObj_Pol&>(AddObject(doc, 0, "POL", "G1", 0, 0, 1, 1));
  pol.Loops.AddLoop({0, 20, 20, 0}, {0, 0, 10, 10});
  // A second loop with another number of vertices shows that the border between loops survives the
  // text.
  pol.Loops.AddLoop({5, 5, 8}, {5, 8, 5});
  auto& outline = static_cast<CPartObj_Pol&>(AddObject(doc, 0, "MAT0POL", "B1", 0, 0, 0, 0));
  outline.Loops.AddLoop({0, 100, 100, 0}, {0, 0, 80, 80});

  CObjLayer& layer = *doc.Layers[0];
  // Taken before the first paste: every paste adds to this same layer, and the loop would
  // otherwise run on into the copies. It starts at 2, behind the base wiring area and the
  // insulating layer that belong to the layer itself.
  const int count = layer.GetObjectCount();
  for (int i = 2; i < count; ++i) {
    CPartObj& original = layer.Object(i);
    SCOPED_TRACE(original.TypeTag);
    // The copy pasted in the round before is still selected and would be copied along.
    ClearAllSelections(doc);
    original.isSelect = 1;
    const std::string text = CopySelectedObjects(doc);
    EXPECT_NE(text.find("[" + original.TypeTag + "]\r\n"), std::string::npos);
    // With nothing selected the values have no object to go to, so the section must come in as a
    // new one.
    ClearAllSelections(doc);
    // Pasted at its own centre, the copy lands where the original is.
    const PasteResult pasted =
        PasteObjects(doc, text, original.PositionX + original.WidthX / 2, original.PositionY + original.WidthY / 2);
    EXPECT_EQ(pasted.added, 1);
    EXPECT_EQ(pasted.applied, 0);
    CPartObj& copy = layer.Object(layer.GetObjectCount() - 1);
    EXPECT_EQ(copy.OwnerLayer, &layer);
    EXPECT_EQ(SectionOf(copy), Renamed(original, original.LongName + "[1]"));
  }
}

TEST_F(ObjectClipboard, PastedValuesGoToTheSelectionFirstAndTheRestUnderTheCursor) {
  auto& a = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "A", 0, 0, 10, 10));
  a.ParameterHEAT = 2;
  auto& b = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "B", 20, 0, 4, 4));
  b.ParameterHEAT = 3;
  a.isSelect = b.isSelect = 1;
  const std::string text = CopySelectedObjects(doc);
  ClearAllSelections(doc);

  // The target lies on another layer than the current one: values reach a selected object wherever
  // it is, while new objects go to the current layer.
  auto& target = static_cast<CPartObj_Part&>(AddObject(doc, 1, "PART", "T", 50, 50, 2, 2, -1, 1));
  target.isSelect = 1;
  doc.Settings.CurLayer = 0;
  // Two sections meet one selected object, so A, copied first, is applied to T and B is left over
  // to be added.
  const PasteResult pasted = PasteObjects(doc, text, 70, 30);
  EXPECT_EQ(pasted.applied, 1);
  EXPECT_EQ(pasted.added, 1);
  // The selected part takes A's values around its own centre and keeps its names.
  EXPECT_EQ(target.LongName, "T");
  EXPECT_DOUBLE_EQ(target.ParameterHEAT, 2);
  EXPECT_DOUBLE_EQ(target.WidthX, 10);
  // The centre of T is 50 + 2 / 2 = 51, and with A's width of 10 the left edge becomes 51 - 5 =
  // 46. The height above the board is not taken over.
  EXPECT_DOUBLE_EQ(target.PositionX, 46);
  EXPECT_DOUBLE_EQ(target.PositionZ, -1);
  // B comes in centred under the cursor, its name taken, so numbered.
  const CPartObj& added = doc.Layers[0]->Object(doc.Layers[0]->GetObjectCount() - 1);
  EXPECT_EQ(added.LongName, "B[1]");
  EXPECT_DOUBLE_EQ(added.PositionX + added.WidthX / 2, 70);
  EXPECT_DOUBLE_EQ(added.PositionY + added.WidthY / 2, 30);
  EXPECT_EQ(added.isSelect, 1);
}

TEST_F(ObjectClipboard, ACopyPastedWhileItsOriginalIsSelectedIsAddedEachTime) {
  auto& part = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "U1", 10, 20, 5, 4));
  part.ParameterHEAT = 0.5;
  auto& other = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "U2", 50, 20, 8, 8));
  part.isSelect = 1;
  // The section holds the selection and all values, so comparing it at the end shows that the
  // pastes left the original alone.
  const std::string original = SectionOf(part);
  const std::string text = CopySelectedObjects(doc);
  CObjLayer& layer = *doc.Layers[0];
  const int count = layer.GetObjectCount();
  // The user keeps the selection: each paste adds a copy under the cursor, and the
  // copies pasted before (selected too) stay as they are.
  for (int i = 1; i <= 3; ++i) {
    // The original is selected here, yet it must not count as a target for its own copy, and
    // neither may the copies from earlier rounds. The names go on as U1[1], U1[2], U1[3].
    const PasteResult pasted = PasteObjects(doc, text, 30 + 10 * i, 60);
    EXPECT_EQ(pasted.added, 1) << i;
    EXPECT_EQ(pasted.applied, 0) << i;
    ASSERT_EQ(layer.GetObjectCount(), count + i);
    const CPartObj& copy = layer.Object(layer.GetObjectCount() - 1);
    EXPECT_EQ(copy.LongName, "U1[" + std::to_string(i) + "]");
    EXPECT_DOUBLE_EQ(copy.PositionX + copy.WidthX / 2, 30 + 10 * i);
  }
  EXPECT_EQ(SectionOf(part), original);
  // Selected alone, another part still takes the copied values.
  ClearAllSelections(doc);
  other.isSelect = 1;
  // The point doesn't matter here, as the only section goes to U2 and nothing is left to add.
  const PasteResult onto = PasteObjects(doc, text, 0, 0);
  EXPECT_EQ(onto.applied, 1);
  EXPECT_EQ(onto.added, 0);
  EXPECT_DOUBLE_EQ(other.ParameterHEAT, 0.5);
  EXPECT_EQ(other.LongName, "U2");
}

TEST_F(ObjectClipboard, LinesLongerThan999CharactersArriveWhole) {
  // Values as long as a token may be (999 characters) make key lines of over 1,000.
  const std::string name(990, 'x');
  // Leaves room for the number: with "[1]" the name has 993 characters and is still below the
  // bound of 999.
  CPartObj& part = AddObject(doc, 0, "PART", name, 0, 0, 1, 1);
  // Exactly 999 characters, the longest value allowed, with a backslash as the last one.
  part.FolderName = std::string(998, 'f') + "\\";
  part.isSelect = 1;
  const std::string text = CopySelectedObjects(doc);
  ClearAllSelections(doc);
  PasteObjects(doc, text, 0.5, 0.5);
  const CPartObj& copy = doc.Layers[0]->Object(doc.Layers[0]->GetObjectCount() - 1);
  EXPECT_EQ(copy.LongName, name + "[1]");
  EXPECT_EQ(copy.FolderName, part.FolderName);
  EXPECT_DOUBLE_EQ(copy.ParameterRHO, part.ParameterRHO);  // the keys after the long lines too
}

TEST_F(ObjectClipboard, TheCopyFileStaysInTheWorkFolderWhateverTheTitle) {
  AddObject(doc, 0, "PART", "U1", 0, 0, 1, 1).isSelect = 1;
  // The title goes into the name of the copy file, so these try to leave the folder with either
  // kind of slash, an absolute path and a bare "..".
  for (const char* title : {"../escape", "/tmp/abs", "..", "a\\..\\b"}) {
    doc.Settings.Title = title;
    const fs::path path = CopyFilePath(doc);
    EXPECT_EQ(path.parent_path(), fs::path(doc.WorkFolder)) << title;
    CopySelectedObjects(doc);
    EXPECT_TRUE(fs::exists(path)) << title;
  }
  EXPECT_FALSE(fs::exists(dir / "escape.copy"));
  // The work folder must remain the only entry in the temporary folder, so a file written beside
  // it under any name would be noticed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ObjectClipboard, NothingIsPastedWithoutACurrentLayer) {
  Document empty;
  // A well-formed section, so that the missing layer is the only reason to refuse it.
  const std::string text = "\r\n[PART]\r\n        LongName             =  U9 \r\n";
  EXPECT_EQ(PasteObjects(empty, text, 0, 0).status, EditStatus::NoLayer);
  // The refusal is told by the status alone, without a message box from inside the model.
  EXPECT_TRUE(host.messages.empty());
  // An empty clipboard adds nothing.
  const PasteResult nothing = PasteObjects(doc, "", 0, 0);
  EXPECT_EQ(nothing.added + nothing.applied, 0);
}

TEST_F(ObjectClipboard, TextBeyondTheReadersBoundPastesNothingAndSaysTheBound) {
  std::string text;
  // Running up to and including the bound makes one section too many, the smallest text that must
  // be refused.
  for (std::size_t i = 0; i <= kMaxProjectSections; ++i) text += "[PART]\r\n";
  const int before = doc.Layers[0]->GetObjectCount();
  const PasteResult pasted = PasteObjects(doc, text, 0, 0);
  EXPECT_EQ(pasted.status, EditStatus::NotCreated);
  // All or nothing: the sections within the bound are not added either.
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), before);
  ASSERT_FALSE(pasted.messages.empty());
  EXPECT_EQ(pasted.messages.begin()->text, "$PASTETOOLARGE");
}
