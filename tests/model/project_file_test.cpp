// Saving, reading and loading whole projects.
#include "model/host.h"
#include "model/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

#include "model/model_state.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_picture.h"
#include "model/obj_wiring_area.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/commit_log.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override { GetModelState().Reset(); }
  void TearDown() override { GetModelState().Reset(); }

  // Three layers with their base objects and one object of every box kind.
  void BuildBoard(Document& doc) {
    AddLayers(doc, 3);
    for (auto& layer : doc.Layers) {
      layer->BaseCuRatio = 40;
      layer->WidthHaisenZ = 0.035;
      layer->UpdateCoverageCaption(doc);
    }
    AddObject(doc, 0, "PART", "U 1", 1, 2, 3, 4, 0, 1.5).FolderName = "G1\\";
    AddObject(doc, 0, "COOL", "sink", 0, 0, 10, 10, 1.5, 2);
    AddObject(doc, 1, "HAISENBOX", "area", 5, 5, 1, 1);
    AddObject(doc, 1, "HAISENMAT0", "cut", 7, 7, 2, 2);
    AddObject(doc, 2, "BEER", "vias", 0, 0, 4, 3);
    AddObject(doc, 2, "HAISENPHOTO", "photo", 0, 0, 40, 30);
    static_cast<CPartObj_Cool&>(doc.Layers[0]->Object(3)).BuildTargetList(doc.LayerCount());
    doc.Settings.Title = "board one";
    doc.Settings.IdfOutline.AddLoop({0, 10, 10}, {0, 0, 10});
  }

  // Loads or saves, keeping what the operation had to say.
  // The boards of these tests are made to show the file, not to be calculated: what
  // opening them says of values no calculation takes is not theirs to test.
  bool Load(Document& doc, const std::string& path) {
    Messages all;
    const bool loaded = LoadProject(doc, path, all);
    for (const Message& m : all)
      if (m.text.rfind(TranslateText("$VALUESOPENED"), 0) != 0) said.Add(m.kind, m.text, m.where);
    return loaded;
  }
  bool Save(Document& doc, const std::string& path) { return SaveProject(doc, path, said); }

  RecordingHost host;
  TempDir dir;
  Messages said;
};

}  // namespace

TEST_F(ProjectTest, SavesLoadsAndSavesAgainByteIdentically) {
  Document doc;
  BuildBoard(doc);
  const std::string first = (dir / "a.kalvo").string();
  ASSERT_TRUE(Save(doc, first));

  Document loaded;
  ASSERT_TRUE(Load(loaded, first));
  ASSERT_EQ(loaded.LayerCount(), 3);
  EXPECT_EQ(loaded.Layers[0]->GetObjectCount(), 4);
  EXPECT_EQ(loaded.Layers[2]->GetObjectCount(), 3);  // the last layer has no insulation
  EXPECT_EQ(loaded.Layers[0]->Object(2).LongName, "U 1");
  EXPECT_EQ(loaded.Layers[0]->Object(2).OwnerLayer, loaded.Layers[0].get());
  EXPECT_EQ(loaded.Layers[0]->Object(0).PickPriority, 0);
  EXPECT_EQ(loaded.Settings.Title, "board one");
  EXPECT_EQ(loaded.Settings.CurLayer, 0);

  const std::string second = (dir / "b.kalvo").string();
  ASSERT_TRUE(Save(loaded, second));
  EXPECT_EQ(TempDir::Read(second), TempDir::Read(first));
  EXPECT_TRUE(said.empty());
}

// The parts of a project opened are numbered in file order from 1, whatever the
// session made or opened before; a part made after them counts on.
TEST_F(ProjectTest, APartsNumbersAreTheSameAtEveryOpening) {
  Document doc;
  BuildBoard(doc);
  AddObject(doc, 2, "PART", "U2", 5, 5, 3, 4, 0, 1);
  AddObject(doc, 1, "PART", "U3", 9, 9, 3, 4, 0, 1);
  const std::string path = (dir / "a.kalvo").string();
  ASSERT_TRUE(Save(doc, path));
  const auto numbers = [](const Document& d) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& layer : d.Layers)
      for (const auto& o : layer->Objects)
        if (o->HasTag(tags::kPart)) out.emplace_back(o->LongName, o->PartNumber);
    return out;
  };
  const std::vector<std::pair<std::string, int>> expected = {{"U 1", 1}, {"U3", 2}, {"U2", 3}};
  for (int opening = 0; opening < 3; ++opening) {
    Document loaded;
    ASSERT_TRUE(Load(loaded, path));
    EXPECT_EQ(numbers(loaded), expected) << opening;
    EXPECT_EQ(AddObject(loaded, 0, "PART", "new", 0, 0, 1, 1).PartNumber, 4);
  }
}

// Copies of one state in the work folder (one per calculation pass) hold its bytes;
// a copy of a changed state holds its own, and replacing one copy leaves the others.
TEST_F(ProjectTest, CopiesInTheWorkFolderHoldTheBytesOfTheirOwnState) {
  Document doc;
  BuildBoard(doc);
  fs::create_directories(dir / "work");
  doc.WorkFolder = (dir / "work").string() + "/";
  const auto work = [&](const char* name) { return (dir / "work" / name).string(); };
  const std::string reference = (dir / "reference.kalvo").string();
  ASSERT_TRUE(Save(doc, reference));
  ASSERT_TRUE(Save(doc, work("a_01.kalvo")));
  ASSERT_TRUE(Save(doc, work("a_02.kalvo")));
  const std::string first = TempDir::Read(reference);
  EXPECT_EQ(TempDir::Read(work("a_01.kalvo")), first);
  EXPECT_EQ(TempDir::Read(work("a_02.kalvo")), first);

  doc.Settings.Title = "board two";
  ASSERT_TRUE(Save(doc, reference));
  ASSERT_TRUE(Save(doc, work("b.kalvo")));
  const std::string second = TempDir::Read(reference);
  EXPECT_NE(second, first);
  EXPECT_EQ(TempDir::Read(work("b.kalvo")), second);
  ASSERT_TRUE(Save(doc, work("a_01.kalvo")));
  EXPECT_EQ(TempDir::Read(work("a_01.kalvo")), second);
  EXPECT_EQ(TempDir::Read(work("a_02.kalvo")), first) << "replacing one copy changed another";
  EXPECT_TRUE(said.empty());
}

TEST_F(ProjectTest, WritesSectionsInOrderAsCp932WithCrLf) {
  Document doc;
  AddLayers(doc, 2);
  AddObject(doc, 1, "PART", "抵抗", 0, 0, 1, 1);
  AddObject(doc, 0, "PART", "first", 0, 0, 1, 1);
  const std::string path = (dir / "p.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  const std::string bytes = TempDir::Read(path);
  // The promise of the end line, [MAIN] ... and the end line.
  EXPECT_EQ(bytes.rfind("EndLine = [END]\r\n\r\n[MAIN]\r\n", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "\r\n[END]\r\n");
  const auto at = [&](const std::string& text) { return bytes.find(text); };
  EXPECT_LT(at("[MAIN]"), at("[WINDOW]"));
  EXPECT_LT(at("[WINDOW]"), at("[LAYER]"));
  EXPECT_LT(at("first"), at("\x92\xef\x8d\x52"));  // objects layer by layer
  EXPECT_EQ(at("[GERBER]"), std::string::npos);    // no loaded artwork
  EXPECT_EQ(at("\n\n"), std::string::npos);        // every line feed follows a CR
  EXPECT_EQ(host.logLines, (std::vector<std::string>{"*Start Save Kalvo", "*End Save Kalvo"}));

  GetModelState().QuietLog = 1;
  host.logLines.clear();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  GetModelState().QuietLog = 0;
  EXPECT_TRUE(host.logLines.empty());
  GetModelState().QuietLog = 0;
}

TEST_F(ProjectTest, ReportsFilesItCannotReadOrWriteAndKeepsTheModel) {
  const BuiltInTexts builtInTexts;
  Document doc;
  BuildBoard(doc);
  const std::string missing = (dir / "none.kalvo").string();
  EXPECT_FALSE(Load(doc, missing));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, MessageKind::Error);
  EXPECT_EQ(said[0].text.rfind("Cannot read " + missing + ": ", 0), 0u) << said[0].text;  // and the system's reason
  EXPECT_EQ(said[0].where, missing);
  EXPECT_EQ(doc.LayerCount(), 3);
  EXPECT_EQ(doc.Settings.Title, "board one");

  const std::string unwritable = (dir / "no" / "such" / "folder.kalvo").string();
  said.clear();  // the same message about another file would join its line
  EXPECT_FALSE(Save(doc, unwritable));
  EXPECT_EQ(said.Texts().back(), "Cannot write " + unwritable);
  EXPECT_EQ(std::count(host.logLines.begin(), host.logLines.end(), "*End Save Kalvo"), 0);
  EXPECT_EQ(doc.LayerCount(), 3);

  // A device is never replaced by a project.
  if (fs::exists("/dev/null")) {
    said.clear();
    EXPECT_FALSE(Save(doc, "/dev/null"));
    EXPECT_EQ(said.Texts().back(), "Cannot write /dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST_F(ProjectTest, ConvertsOldFilesWithoutThicknesses) {
  host.texts["$ERRKALVOOLD"] = "Read Old Kalvo File converting";
  host.texts["$MESSAGETIMES"] = "(said %s times)";
  std::string text;
  for (int k = 1; k <= 3; ++k) text += "\n[LAYER]\nLayerName L" + std::to_string(k) + "\n";
  for (int k = 1; k <= 3; ++k) {
    const std::string layer = "ParentLayer L" + std::to_string(k) + "\n";
    text += "[HAISENBOX]\n" + layer + "WidthZ 0.035\nvalRate 35\n";
    if (k < 3) text += "[ZETUEN]\n" + layer + "WidthZ 1.0\n";
  }
  const fs::path path = dir.Write("old.kalvo", text);
  Document doc;
  ASSERT_TRUE(Load(doc, path.string()));
  ASSERT_EQ(doc.LayerCount(), 3);
  const double tops[] = {0, -1.035, -2.07};
  const double insulation[] = {1, 1, 0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(doc.Layers[k]->PositionZmax, tops[k], 1e-12) << k;
    EXPECT_DOUBLE_EQ(doc.Layers[k]->WidthHaisenZ, 0.035);
    EXPECT_DOUBLE_EQ(doc.Layers[k]->WidthZetuenZ, insulation[k]);
    EXPECT_DOUBLE_EQ(doc.Layers[k]->BaseCuRatio, 35);
  }
  // once for every such layer, said on one line
  EXPECT_EQ(said.Texts(MessageKind::Warning),
            std::vector<std::string>{"Read Old Kalvo File converting (said 3 times)"});
}

TEST_F(ProjectTest, AttachesObjectsToTheirLayerOnceAndCountsTheLost) {
  const BuiltInTexts builtIn;
  const fs::path path =
      dir.Write("dup.kalvo",
                "[LAYER]\nLayerName L1\n[LAYER]\nLayerName L1\nWidthHaisenZ 1\n[LAYER]\nLayerName L2\n"
                "WidthHaisenZ 1\n[PART]\nParentLayer L1\nLongName a\n[PART]\nParentLayer L9\n"
                "[ZETUEN]\nParentLayer L7\n");
  host.texts["$NOLAYERLOAD"] = "%s names the layer %s (%s W)";
  Document doc;
  ASSERT_TRUE(Load(doc, path.string()));
  ASSERT_EQ(doc.LayerCount(), 3);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 1);
  EXPECT_EQ(doc.Layers[1]->GetObjectCount(), 0);
  EXPECT_EQ(doc.Layers[2]->GetObjectCount(), 0);
  // Layers are named by position afterwards.
  EXPECT_EQ(doc.Layers[1]->LayerName, "L2");
  EXPECT_EQ(doc.Layers[2]->LayerName, "L3");
  // The objects naming no layer of the board are named, kept aside and saved again.
  const std::vector<std::string> warnings = said.Texts(MessageKind::Warning);
  const auto told = [&](const std::string& words) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(words) != std::string::npos; });
  };
  EXPECT_TRUE(told(" names the layer L9"));
  EXPECT_TRUE(told(" names the layer L7"));
  ASSERT_EQ(doc.ObjectsWithoutLayer.size(), 2u);
  EXPECT_EQ(doc.ObjectsWithoutLayer[0]->ParentLayer, "L9");
  const fs::path saved = dir / "saved.kalvo";
  ASSERT_TRUE(SaveProjectFile(doc, saved.string()));
  Document again;
  ASSERT_TRUE(Load(again, saved.string()));
  ASSERT_EQ(again.ObjectsWithoutLayer.size(), 2u);
  EXPECT_EQ(again.ObjectsWithoutLayer[1]->ParentLayer, "L7");
}

// An integer key that holds no number is read as 0 and kept in mind, by owner and key,
// for the calculation to refuse.
TEST_F(ProjectTest, IntegerKeysThatHoldNoNumberAreNamed) {
  host.texts["$MESSAGETIMES"] = "(said %s times)";
  const fs::path path = dir.Write("nan.kalvo",
                                  "[MAIN]\nCoolingType inf\n[LAYER]\nLayerName L1\nWidthHaisenZ 1\n"
                                  "[PART]\nParentLayer L1\nLongName U1\nModeHeat nan\nParameterUSEHEAT 1\n");
  Document doc;
  ASSERT_TRUE(Load(doc, path.string()));
  EXPECT_EQ(doc.Settings.CoolingType, 0);
  EXPECT_EQ(doc.KeysNotWhole, (std::vector<std::string>{"[MAIN]: CoolingType = inf", "U1: ModeHeat = nan"}));
  // Each is said once; the layer's missing base wiring area is said beside them.
  const std::vector<std::string> warnings = said.Texts(MessageKind::Warning);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "$NONUMBERLOAD (said 2 times)"), 1);
}

// A section the file holds once, held again, is read once: the first whole, the later
// one passed over (no key of it mixes in), and the load names both by their lines of
// the file (a line longer than the reader takes at once counts once).
TEST_F(ProjectTest, ASectionHeldTwiceIsReadOnceAndBothAreNamed) {
  host.texts["$SECTIONTWICE"] = "%s twice: %s and %s (%s read, %s passed over)";
  const std::string longLine = "Title " + std::string(12000, 'x') + "\n";
  const fs::path path = dir.Write("twice.kalvo", "[MAIN]\nMeshWidth 2\n" + longLine +
                                                     "[WINDOW]\nvpFX 1\n[LAYER]\nLayerName L1\nWidthHaisenZ 1\n"
                                                     "[MAIN]\nMeshWidth 5\nUserName second\n[WINDOW]\nvpFX 2\n");
  Document doc;
  ASSERT_TRUE(Load(doc, path.string()));
  EXPECT_EQ(doc.Settings.MeshWidth, 2);
  EXPECT_EQ(doc.Settings.UserName, "");
  EXPECT_EQ(doc.Window.vpFX, 1);
  EXPECT_EQ(doc.LayerCount(), 1);
  const std::vector<std::string> warnings = said.Texts(MessageKind::Warning);
  for (const char* told :
       {"[MAIN] twice: 1 and 9 (1 read, 9 passed over)", "[WINDOW] twice: 4 and 12 (4 read, 12 passed over)"})
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), told), warnings.end()) << told;
  ASSERT_EQ(doc.SectionsHeldTwice.size(), 2u);
  EXPECT_EQ(doc.SectionsHeldTwice[0].section, "[MAIN]");

  // The next project loaded holds each once: nothing of the last is named with it.
  const fs::path once = dir.Write("once.kalvo", "[MAIN]\nMeshWidth 3\n[LAYER]\nLayerName L1\nWidthHaisenZ 1\n");
  ASSERT_TRUE(Load(doc, once.string()));
  EXPECT_TRUE(doc.SectionsHeldTwice.empty());
}

// An integer key is read as the number its text says, not as its leading digits: a
// whole number written as a real is that number, and a number no integer holds (a
// fraction, or beyond the 32-bit range) is told and kept for the calculation to refuse,
// never read as the 1 of "1e+300".
TEST_F(ProjectTest, IntegerKeysAreReadAsTheNumberTheySay) {
  const struct {
    const char* text;
    int read;
    bool told;
  } cases[] = {
      {"1", 1, false},           {"1.0", 1, false},         {"1e0", 1, false},
      {"0.1e1", 1, false},       {"-0", 0, false},          {"1e3", 1000, false},
      {"1e+300", INT_MAX, true}, {"-1e300", INT_MIN, true}, {"99999999999", INT_MAX, true},
      {"0.5", 0, true},          {"1.5", 1, true},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.Write("int.kalvo", std::string("[MAIN]\n[LAYER]\nLayerName L1\nWidthHaisenZ 1\n"
                                                             "[PART]\nParentLayer L1\nLongName U1\nModeHeat ") +
                                                     c.text + "\nParameterUSEHEAT 1\n");
    Document doc;
    said = Messages();
    ASSERT_TRUE(Load(doc, path.string())) << c.text;
    ASSERT_EQ(doc.Layers.size(), 1u) << c.text;
    const CPartObj* part = nullptr;
    for (const auto& object : doc.Layers[0]->Objects)
      if (object->LongName == "U1") part = object.get();
    ASSERT_NE(part, nullptr) << c.text;
    EXPECT_EQ(part->ModeHeat, c.read) << c.text;
    EXPECT_TRUE(doc.KeysNotWhole.empty()) << c.text;
    const std::vector<std::string> warnings = said.Texts(MessageKind::Warning);
    const bool told = std::count(warnings.begin(), warnings.end(), "$NOTINTEGERLOAD") == 1;
    EXPECT_EQ(told, c.told) << c.text;
    EXPECT_EQ(doc.KeysNotInteger,
              c.told ? std::vector<std::string>{std::string("U1: ModeHeat = ") + c.text} : std::vector<std::string>{})
        << c.text;
  }
}

TEST_F(ProjectTest, AFileWithoutLayersLeavesNoCurrentLayer) {
  const fs::path path = dir.Write("empty.kalvo", "[MAIN]\nCurLayer 3\n[PART]\nParentLayer L1\n");
  Document doc;
  AddLayers(doc, 2);
  ASSERT_TRUE(LoadProjectFile(doc, path.string()));
  EXPECT_EQ(doc.LayerCount(), 0);
  EXPECT_EQ(doc.Settings.CurLayer, -1);
  EXPECT_EQ(doc.CurrentLayer(), nullptr);
  EXPECT_EQ(doc.Settings.Dialog_LayerNum, 0);
}

// The current layer comes back with the side the project made active, so that a board
// saved again is saved as it was; a current layer with no active side (a file without
// the key leaves the last project's value) falls back to the first.
TEST_F(ProjectTest, TheCurrentLayerComesBackWithItsActiveSide) {
  Document doc;
  BuildBoard(doc);
  for (const auto& [activeLayer, expected] : {std::pair<int, int>{2, 2}, {-1, 0}}) {
    for (auto& layer : doc.Layers) layer->UsePartsOnly = layer->UseHaisenOnly = 0;
    doc.Settings.CurLayer = 2;
    if (activeLayer >= 0) doc.Layers[activeLayer]->UseHaisenOnly = 1;
    const std::string path = (dir / "side.kalvo").string();
    ASSERT_TRUE(Save(doc, path));
    Document loaded;
    ASSERT_TRUE(Load(loaded, path));
    EXPECT_EQ(loaded.Settings.CurLayer, expected) << activeLayer;
  }
}

TEST_F(ProjectTest, ReaderRules) {
  Document doc;
  ProjectSections read;
  ReadProjectText(
      "LongName before\n"  // before any section: ignored
      "[LAYER]\nLayerName L1\n\n  \t \n"
      "[PART]\nParentLayer L1\nLongName=\"A B C\"\n"
      "[UNKNOWN]\nShortName S\n"  // an unknown section feeds the last object
      "[MAIN]\nTitle T\nAnimeCur 0\n"
      "[GERBER]\nParentLayer L1\nType 0\n",
      doc, read);
  ASSERT_EQ(read.layers.size(), 1u);
  ASSERT_EQ(read.objects.size(), 1u);
  ASSERT_EQ(read.artworks.size(), 1u);
  EXPECT_EQ(read.objects[0]->LongName, "A B C");
  EXPECT_EQ(read.objects[0]->ShortName, "S");
  EXPECT_EQ(read.objects[0]->OwnerLayer, nullptr);
  EXPECT_EQ(read.artworks[0]->ParentLayer, "L1");
  EXPECT_EQ(doc.Settings.Title, "T");

  // Pasted text cannot change the board settings or the view.
  ProjectSections pasted;
  ReadProjectText("[MAIN]\nTitle ../../x\n[WINDOW]\nnumCX 5\n[PART]\nLongName p\n", doc, pasted,
                  ProjectReadMode::Paste);
  EXPECT_EQ(doc.Settings.Title, "T");
  EXPECT_EQ(doc.Window.numCX, 0);
  ASSERT_EQ(pasted.objects.size(), 1u);

  // A line longer than the reader's piece is read in pieces.
  ProjectSections longLine;
  ReadProjectText("[PART]\nLongName " + std::string(9985, 'x') + " ShortName tail\n", doc, longLine);
  ASSERT_EQ(longLine.objects.size(), 1u);
  EXPECT_EQ(longLine.objects[0]->LongName, std::string(999, 'x'));
  EXPECT_EQ(longLine.objects[0]->ShortName, "");  // cut into " Shor" and "tName tail"

  EXPECT_FALSE(ReadProjectSections((dir / "missing").string(), doc, read));
}

// The load only commits: the grid and, in result mode, the calculation follow the
// commit (shell/calculation_trigger.h).
TEST_F(ProjectTest, LoadCommitsTheNewProjectAndResultMode) {
  Document doc;
  CommitLog log(doc);
  const fs::path plain = dir.Write("plain.kalvo", "[LAYER]\nLayerName L1\n");
  ASSERT_TRUE(LoadProjectFile(doc, plain.string()));
  EXPECT_TRUE(doc.MeshX.empty());
  EXPECT_EQ(log.Names(), std::vector<std::string>{"Project"});
  EXPECT_EQ(doc.Settings.AnimeCur, -1);

  const fs::path result = dir.Write("result.kalvo", "[MAIN]\nDrawResult 1\nAnimeCur 0\n[LAYER]\n");
  ASSERT_TRUE(LoadProjectFile(doc, result.string()));
  EXPECT_TRUE(doc.MeshX.empty());
  EXPECT_EQ(doc.CalculatedVersion, 0u);
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"Project", "Project"}));
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.Settings.AnimeCur, -1);
}

TEST_F(ProjectTest, PicturesTravelWithTheProject) {
  std::vector<std::string> loaded;
  SetPictureImageLoader([&](const std::string& path, std::vector<unsigned char>& rgba, int& w, int& h, std::string&) {
    loaded.push_back(path);
    rgba.assign(8, 255);
    w = 2;
    h = 1;
    return true;
  });
  dir.Write("images/board top.png", "png");
  Document doc;
  AddLayers(doc, 1);
  auto& picture = static_cast<CPartObj_HaisenPhoto&>(AddObject(doc, 0, "HAISENPHOTO", "p", 0, 0, 1, 1));
  picture.LoadImage((dir / "images" / "board top.png").string());
  EXPECT_EQ(picture.ImageName, "board top.png");
  fs::create_directories(dir / "out");
  const std::string saved = (dir / "out" / "x.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, saved));
  EXPECT_EQ(TempDir::Read(dir / "out" / "board top.png"), "png");
  EXPECT_NE(TempDir::Read(saved).find("ImageName            =  \"board top.png\" "), std::string::npos);
  ASSERT_TRUE(SaveProjectFile(doc, (dir / "images" / "same.kalvo").string()));  // onto itself

  Document other;
  loaded.clear();
  ASSERT_TRUE(LoadProjectFile(other, saved));
  EXPECT_EQ(loaded, std::vector<std::string>{(dir / "out" / "board top.png").string()});
  auto& read = static_cast<CPartObj_HaisenPhoto&>(other.Layers[0]->Object(0));
  EXPECT_EQ(read.ImageWidth, 2);
  ReadSectionInto(read, "        ImageName            =  \"board top.png\" \n");
  EXPECT_EQ(loaded.size(), 1u);  // the same name does not load again

  // A name from the file cannot reach outside the project's folder.
  const fs::path crafted = dir.Write("out/crafted.kalvo", "[LAYER]\n[HAISENPHOTO]\nImageName ..\\..\\secret.txt\n");
  loaded.clear();
  ASSERT_TRUE(LoadProjectFile(other, crafted.string()));
  EXPECT_EQ(loaded, std::vector<std::string>{(dir / "out" / "secret.txt").string()});
  SetPictureImageLoader(nullptr);
}

// The copy of a picture beside the project goes by the road: it never writes through a
// link found under its name, never replaces a file of the user's of that name, and
// takes no image larger than the picture reader does. Each copy not made is told once,
// naming the picture, and the save goes on.
TEST_F(ProjectTest, APictureCopyNeverWritesThroughALinkNorOverAFileNorPastTheBound) {
  const BuiltInTexts builtInTexts;
  const fs::path victim = dir.Write("elsewhere/victim.png", "keep me");
  const struct {
    const char* name;
    std::string planted;  // what is under the name beside the project: "" nothing, "link", or bytes
    bool told;
  } cases[] = {
      {"planted link.png", "link", true},
      {"users own.png", "the user's own picture", true},
      {"same.png", "picture same.png", false},
      {"huge.png", "", true},
      {"fresh.png", "", false},
  };
  fs::create_directories(dir / "out");
  Document doc;
  AddLayers(doc, 1);
  for (const auto& c : cases) {
    const fs::path source = dir.Write(std::string("images/") + c.name, std::string("picture ") + c.name);
    if (std::string(c.name) == "huge.png") fs::resize_file(source, std::uintmax_t{300} << 20);
    auto& picture = static_cast<CPartObj_HaisenPhoto&>(AddObject(doc, 0, "HAISENPHOTO", c.name, 0, 0, 1, 1));
    picture.ImagePath = source.string();
    picture.ImageName = c.name;
    if (c.planted == "link") fs::create_symlink(victim, dir / "out" / c.name);
    else if (!c.planted.empty()) dir.Write(std::string("out/") + c.name, c.planted);
  }
  Messages said;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveProject(doc, (dir / "out" / "x.kalvo").string(), said));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (const auto& c : cases) {
    const std::string told = "The picture " + (dir / "images" / c.name).string() + " was not copied";
    const auto texts = said.Texts();
    const long times = std::count_if(texts.begin(), texts.end(),
                                     [&](const std::string& t) { return t.find(told) != std::string::npos; });
    EXPECT_EQ(times, c.told ? 1 : 0) << c.name << ":\n" << testing::PrintToString(texts);
  }
  EXPECT_EQ(TempDir::Read(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "out" / "planted link.png"));
  EXPECT_EQ(TempDir::Read(dir / "out" / "users own.png"), "the user's own picture");
  EXPECT_EQ(TempDir::Read(dir / "out" / "fresh.png"), "picture fresh.png");
  EXPECT_FALSE(fs::exists(dir / "out" / "huge.png"));
}

TEST_F(ProjectTest, TextsTheFileCannotKeepAreWarnedOnceAndReadBackAsSaved) {
  const BuiltInTexts builtInTexts;
  Document doc;
  AddLayers(doc, 1);
  CPartObj& part = AddObject(doc, 0, "PART", "fan 5\" (\u00E9)", 0, 0, 1, 1);
  part.FolderName = "\tgroup ";
  doc.Settings.Title = "tab\tand trailing ";
  const std::string path = (dir / "names.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  const std::string warning =
      "PART \"fan 5\" (\u00E9)\": LongName \u201Cfan 5\" (\u00E9)\u201D holds characters a "
      "project file cannot keep; it is saved as \u201Cfan 5\u201D (?)\u201D";
  EXPECT_EQ(host.logLines, (std::vector<std::string>{"*Start Save Kalvo", warning, "*End Save Kalvo"}));
  EXPECT_EQ(part.LongName, "fan 5\u201D (?)");
  host.logLines.clear();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  EXPECT_EQ(host.logLines.size(), 2u) << "the second save has nothing to say";

  Document loaded;
  ASSERT_TRUE(LoadProjectFile(loaded, path));
  EXPECT_EQ(loaded.Layers[0]->Object(0).LongName, "fan 5\u201D (?)");
  EXPECT_EQ(loaded.Layers[0]->Object(0).FolderName, "\tgroup ");
  EXPECT_EQ(loaded.Settings.Title, "tab\tand trailing ");

  // Many objects altered alike are told on one line.
  for (int i = 0; i < 2000; ++i) {
    auto& picture =
        static_cast<CPartObj_HaisenPhoto&>(AddObject(doc, 0, "HAISENPHOTO", "P" + std::to_string(i), 0, 0, 1, 1));
    picture.ImageName = "caf\u00E9.png";
  }
  host.logLines.clear();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  ASSERT_EQ(host.logLines.size(), 3u);
  EXPECT_EQ(host.logLines[1].rfind("HAISENPHOTO \"P0\", HAISENPHOTO \"P1\", ", 0), 0u) << host.logLines[1];
  EXPECT_NE(host.logLines[1].find("1990 more"), std::string::npos) << host.logLines[1];
  EXPECT_NE(host.logLines[1].find("\u201Ccaf?.png\u201D"), std::string::npos) << host.logLines[1];
}

// Artwork whose files are missing (here no import layer can load anything) stays in
// the project as it was read; its relative source name stays relative where it still
// names the same file and becomes absolute elsewhere.
TEST_F(ProjectTest, ArtworkThatCannotBeLoadedIsKeptAsRead) {
  const BuiltInTexts builtInTexts;
  const std::string gerber =
      "\r\n[GERBER]\r\n"
      "        ParentLayer          =  L1 \r\n"
      "        OrgPath              =  \"art\\top layer.gbr\" \r\n"
      "        Type                 =  0 \r\n"
      "        myXofs               =  1.5 \r\n"
      "        FutureKey            =  C12 \r\n";
  const std::string board =
      "\r\n[GERBER]\r\n"
      "        ParentLayer          =   \r\n"
      "        OrgPath              =  board.drl \r\n"
      "        Type                 =  1 \r\n";
  const fs::path project =
      dir.Write("p/board.kalvo", "\r\n[LAYER]\r\n        LayerName            =  L1 \r\n" + board + gerber);
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path cwd = fs::current_path();
  fs::current_path(elsewhere);
  Document doc;
  const bool loaded = Load(doc, project.string());
  fs::current_path(cwd);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(doc.Layers[0]->Artwork->Missing);
  ASSERT_EQ(doc.BoardArtworks.size(), 1u);
  EXPECT_TRUE(doc.BoardArtworks[0]->Missing);
  const std::string top = (dir / "p" / "art" / "top layer.gbr").lexically_normal().string();
  EXPECT_EQ(doc.Layers[0]->Artwork->OrgPath, top);
  EXPECT_TRUE(said.empty()) << "nothing to ask about";
  ASSERT_GE(host.logLines.size(), 2u);
  EXPECT_NE(std::find(host.logLines.begin(), host.logLines.end(),
                      "The artwork file " + top +
                          " (L1) is missing: its settings stay in the project, "
                          "and it is read again when the project is loaded with the file in place"),
            host.logLines.end());

  const fs::path beside = dir.path() / "p" / "again.kalvo";
  ASSERT_TRUE(SaveProjectFile(doc, beside.string()));
  const std::string again = TempDir::Read(beside);
  EXPECT_NE(again.find(board + gerber), std::string::npos) << again;

  const fs::path other = dir.path() / "other.kalvo";
  ASSERT_TRUE(SaveProjectFile(doc, other.string()));
  EXPECT_NE(TempDir::Read(other).find("OrgPath              =  \"" + top + "\" \r\n"), std::string::npos);
}

TEST_F(ProjectTest, RelativeFileNamesAreTakenBesideTheProject) {
  const fs::path project = dir.Write("p/board.kalvo", "");
  dir.Write("p/art/top.gbr", "x");
  dir.Write("p/moved/drill.drl", "x");
  GetModelState().CurrentProjectPath = project.string();
  GetModelState().NoSplash = true;
  const std::string p = (dir / "p").string();
  const struct {
    std::string written, resolved;
  } cases[] = {
      {"art/top.gbr", p + "/art/top.gbr"},
      {"art\\top.gbr", p + "/art/top.gbr"},  // made on Windows
      {"./art/../art/top.gbr", p + "/art/top.gbr"},
      {p + "/art/top.gbr", p + "/art/top.gbr"},
      {"C:\\boards\\drill.drl", p + "/moved/drill.drl"},  // found by its name below the project
      {"gone.gbr", p + "/gone.gbr"},                      // nowhere: where it was looked for
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveProjectFile(c.written), c.resolved) << c.written;

  const struct {
    std::string written, resolved, folder, text;
  } texts[] = {
      {"art/top.gbr", p + "/art/top.gbr", p, "art/top.gbr"},
      {"art\\top.gbr", p + "/art/top.gbr", p, "art\\top.gbr"},
      {"art/top.gbr", p + "/art/top.gbr", p + "/sub", p + "/art/top.gbr"},
      {"C:\\boards\\drill.drl", p + "/moved/drill.drl", p, p + "/moved/drill.drl"},
      {"art/top.gbr", p + "/art/top.gbr", "", "art/top.gbr"},
      {"", p + "/new.gbr", p, p + "/new.gbr"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(ProjectPathText(t.written, t.resolved, t.folder), t.text) << t.written << " in " << t.folder;
  }
}

TEST_F(ProjectTest, AFileThatIsNoProjectIsRefusedAndChangesNothing) {
  const BuiltInTexts builtInTexts;
  Document doc;
  BuildBoard(doc);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty.kalvo", ""},
      {"binary.kalvo", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20)},
      {"text.kalvo", "just some words\r\n[not a section\r\n"},
      {"unknown.kalvo", "[SOMETHING]\r\nTitle x\r\n"},
  };
  for (const auto& f : files) {
    const std::string path = dir.Write(f.name, f.bytes).string();
    said.clear();
    EXPECT_FALSE(Load(doc, path)) << f.name;
    EXPECT_EQ(said.Texts().back(),
              "Cannot read " + path + ": it holds no section of a project ([MAIN], [LAYER], [PART] and the like).");
    EXPECT_EQ(doc.LayerCount(), 3) << f.name;
    EXPECT_EQ(doc.Settings.Title, "board one");
  }
}

// A project cut off by a save or copy that did not finish loads as far as it goes,
// with a warning that names the last section read whole.
TEST_F(ProjectTest, AProjectCutShortLoadsWithAWarning) {
  const BuiltInTexts builtIn;
  Document doc;
  BuildBoard(doc);
  const std::string whole = (dir / "whole.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, whole));
  const std::string bytes = TempDir::Read(whole);
  const std::size_t sink = bytes.find("[COOL]");
  const std::size_t area = bytes.find("[HAISENBOX]", sink);
  ASSERT_NE(area, std::string::npos);
  const std::size_t lineInSink = bytes.find("\r\n", bytes.find("FinN", sink)) + 2;
  const struct {
    const char* name;
    std::size_t length;
    const char* lastWhole;
  } cuts[] = {
      {"mid_line.kalvo", bytes.find("FinN", sink) + 6, "[PART] U 1"},
      {"line_end.kalvo", lineInSink, "[PART] U 1"},
      {"half.kalvo", bytes.size() / 2, nullptr},
  };
  for (const auto& c : cuts) {
    const std::string path = dir.Write(c.name, bytes.substr(0, c.length)).string();
    said.clear();
    Document cut;
    ASSERT_TRUE(Load(cut, path)) << c.name;
    ASSERT_EQ(said.size(), 1u) << c.name;
    EXPECT_EQ(said[0].kind, MessageKind::Warning);
    EXPECT_EQ(said[0].text.rfind("The project " + path + " ends in the middle of a section", 0), 0u);
    if (c.lastWhole) {
      EXPECT_NE(said[0].text.find("The last complete section is " + std::string(c.lastWhole) + ":"), std::string::npos)
          << said[0].text;
    }
  }
  said.clear();
  Document again;
  ASSERT_TRUE(Load(again, whole));
  EXPECT_TRUE(said.empty()) << "a whole project loads without a word";
}
