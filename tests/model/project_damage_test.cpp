// Damaged projects: a file cut short or whose counts disagree with what it holds
// loads what it can and says what was lost; a whole file loads without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "model/model_state.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/project_check.h"
#include "model/project_file.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace fs = std::filesystem;

namespace {

const std::string kFourLayer = std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo";

class DamagedProject : public ::testing::Test {
 protected:
  void SetUp() override { GetModelState().Reset(); }
  void TearDown() override { GetModelState().Reset(); }

  // Loads `bytes` as a project file; what the load said is in `said`.
  bool LoadBytes(Document& doc, const std::string& bytes) {
    said.clear();
    return LoadProject(doc, dir.Write("damaged.kalvo", bytes).string(), said);
  }
  static std::string Text(Document& doc) { return ProjectText(doc); }
  bool Told(const std::string& part) const {
    for (const Message& m : said)
      if (m.kind == MessageKind::Warning && m.text.find(part) != std::string::npos) return true;
    return false;
  }

  RecordingHost host;
  TempDir dir;
  Messages said;
};

// The nth occurrence of `what` in `text` (from 1).
std::size_t Nth(const std::string& text, const std::string& what, int n) {
  std::size_t at = std::string::npos;
  for (int i = 0; i < n; ++i) at = text.find(what, at == std::string::npos ? 0 : at + 1);
  return at;
}

}  // namespace

// Representative cuts of the four-layer example: each ends with the whole model or
// with a message that says the file was cut and where, or that layers were lost.
TEST_F(DamagedProject, EveryCutOfAProjectIsToldOrLosesNothing) {
  const BuiltInTexts builtIn;
  const std::string bytes = TempDir::Read(kFourLayer);
  ASSERT_EQ(bytes.rfind(std::string(kProjectEndKey) + " = " + kProjectEndLine + "\r\n", 0), 0u)
      << "the example opens with the promise of its end line";
  Document whole;
  ASSERT_TRUE(LoadProjectFile(whole, kFourLayer));
  const std::string wholeText = Text(whole);

  const std::size_t end = bytes.rfind(kProjectEndLine);
  const struct {
    const char* name;
    std::size_t length;
    bool loads;        // false: "Cannot read", the model unchanged
    const char* told;  // in a warning; null: the whole model, no message
  } cuts[] = {
      {"nothing", 0, false, nullptr},
      {"inside the promise", 7, false, nullptr},
      {"after the promise", bytes.find("[MAIN]"), false, nullptr},
      {"after the [MAIN] line", bytes.find("\r\n", bytes.find("[MAIN]")) + 2, true, "ends in the middle"},
      {"a line of [MAIN]", bytes.find("\r\n", bytes.find("MeshWidth")) + 2, true, "ends in the middle"},
      {"in the middle of a value", bytes.find("MeshWidth") + 25, true, "ends in the middle"},
      {"between two layers", Nth(bytes, "\r\n[LAYER]", 3), true, "has 4 layers, but only 2"},
      {"before the objects", Nth(bytes, "\r\n[HAISENBOX]", 1), true, "ends in the middle"},
      {"between two parts", Nth(bytes, "\r\n[PART]", 2), true, "The last complete section is [PART]"},
      {"inside the heat sink", bytes.find("\r\n", bytes.find("objName_2")) + 2, true, "ends in the middle"},
      {"before the end line", end, true, "ends in the middle"},
      {"inside the end line", end + 3, true, "ends in the middle"},
      {"the end line without its line end", end + 5, true, nullptr},
      {"the end line without its line feed", end + 6, true, nullptr},
      {"whole", bytes.size(), true, nullptr},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.length, bytes.size());
    Document doc;
    AddLayers(doc, 1);
    doc.Settings.Title = "before";
    const bool loaded = LoadBytes(doc, bytes.substr(0, c.length));
    ASSERT_EQ(loaded, c.loads);
    if (!loaded) {
      EXPECT_EQ(said.Texts(), std::vector<std::string>{"Cannot read " + (dir / "damaged.kalvo").string() +
                                                       ": it holds no section of a project ([MAIN], [LAYER], "
                                                       "[PART] and the like)."});
      EXPECT_EQ(doc.Settings.Title, "before");
      continue;
    }
    if (!c.told) {
      EXPECT_TRUE(said.empty()) << said.Texts().front();
      EXPECT_EQ(Text(doc), wholeText);
      continue;
    }
    EXPECT_TRUE(Told(c.told)) << (said.empty() ? std::string("nothing said") : said.Texts().front());
  }
}

// Files without the promise (written before it, or by hand) load as they did: a
// missing end line is no damage there.
TEST_F(DamagedProject, AFileWithoutThePromiseNeedsNoEndLine) {
  std::string bytes = TempDir::Read(kFourLayer);
  bytes.erase(0, bytes.find("\r\n") + 2);
  bytes.erase(bytes.rfind("\r\n" + std::string(kProjectEndLine)));
  Document doc, whole;
  ASSERT_TRUE(LoadBytes(doc, bytes));
  EXPECT_TRUE(said.empty()) << said.Texts().front();
  ASSERT_TRUE(LoadProjectFile(whole, kFourLayer));
  EXPECT_EQ(Text(doc), Text(whole));
}

// A heat sink's contact count that disagrees with its entries: the entries the file
// holds are kept and the difference is said (a wrong count used to drop them all).
TEST_F(DamagedProject, AContactCountThatDisagreesIsToldAndKeepsTheEntries) {
  const BuiltInTexts builtIn;
  const std::string bytes = TempDir::Read(kFourLayer);
  const auto sinkOf = [](Document& doc) -> CPartObj_Cool& {
    for (auto& object : doc.Layers[0]->Objects)
      if (object->HasTag(tags::kCool)) return static_cast<CPartObj_Cool&>(*object);
    throw std::runtime_error("no heat sink");
  };
  Document whole;
  ASSERT_TRUE(LoadProjectFile(whole, kFourLayer));
  const std::vector<std::string> names = sinkOf(whole).objName;
  ASSERT_EQ(names.size(), 2u);

  // The example's count line with another value.
  const auto withCount = [&bytes](const std::string& value) {
    std::string text = bytes;
    return text.replace(text.find("=  2 ", text.find("num_OBJ")), 5, "=  " + value + " ");
  };
  const struct {
    const char* name;
    std::string text;
    const char* told;
  } cases[] = {
      {"count 0", withCount("0"), "gives a contact count of 0"},
      {"count garbled", withCount("x"), "gives a contact count of 0"},
      {"count 3", withCount("3"), "has 3 contact entries in the project, but only 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.text, bytes);
    Document doc;
    ASSERT_TRUE(LoadBytes(doc, c.text));
    EXPECT_EQ(sinkOf(doc).objName, names);
    EXPECT_TRUE(Told(c.told)) << (said.empty() ? std::string("nothing said") : said.Texts().front());
  }
}

// A polygon whose loop declares more vertices than the section holds says so.
TEST_F(DamagedProject, APolygonShortOfItsVerticesIsTold) {
  const BuiltInTexts builtIn;
  Document doc;
  AddLayers(doc, 1);
  auto& pol = static_cast<CPartObj_Pol&>(AddObject(doc, 0, "POL", "pour", 0, 0, 1, 1));
  CoordinateArray x{0, 10, 10, 0}, y{0, 0, 10, 10};
  pol.SetOutline(x, y);
  const std::string text = ProjectText(doc);
  const std::size_t last = text.find("pos_POLY_3");
  ASSERT_NE(last, std::string::npos);
  // The last vertex's y line removed.
  std::string damaged = text;
  damaged.erase(damaged.rfind('\n', last) + 1, damaged.find('\n', last) - damaged.rfind('\n', last));
  Document loaded;
  ASSERT_TRUE(LoadBytes(loaded, damaged));
  EXPECT_TRUE(Told("Polygon \"pour\" lacks 1 of its 4 vertices")) << (said.empty() ? "" : said.Texts().front());

  Document again;
  ASSERT_TRUE(LoadBytes(again, text));
  EXPECT_FALSE(Told("Polygon"));
}

// A part's model number is saved under a key of its own and read back; parts
// without one write no such key, as older files hold none.
TEST_F(DamagedProject, APartKeepsItsModelNumber) {
  Document doc;
  AddLayers(doc, 1);
  AddObject(doc, 0, "PART", "U1", 0, 0, 1, 1).SetProductId("LM317 \"T\"");
  AddObject(doc, 0, "PART", "U2", 2, 0, 1, 1);
  const std::string path = (dir / "parts.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(doc, path));
  const std::string bytes = TempDir::Read(path);
  EXPECT_EQ(Nth(bytes, "ProductId", 2), std::string::npos) << "one key, for the part that has a number";
  Document back;
  ASSERT_TRUE(LoadProjectFile(back, path));
  EXPECT_EQ(back.Layers[0]->Object(0).GetProductId(), doc.Layers[0]->Object(0).GetProductId());
  EXPECT_EQ(back.Layers[0]->Object(1).GetProductId(), "");
}
