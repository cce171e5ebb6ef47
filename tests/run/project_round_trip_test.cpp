// Whole projects through load and save with the artwork objects of the program:
// artwork whose files are away stays in the project and comes back with its copper,
// the bundled examples save byte for byte from another folder, and the developer
// tool's round trip fails, naming it, when a section, a key or a value is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "import/obj_gerber.h"
#include "model/model_state.h"
#include "model/project_file.h"
#include "model/text_codec.h"
#include "run/mesh_grid.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"
#include "tests/support/calculation.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExamples = fs::path(KALVO_SOURCE_DIR) / "examples";

class ProjectRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    GetModelState().Reset();
    GetArtworkImportState().Reset();
    InstallArtworkObjects();
    fs::copy(kExamples, dir / "examples");
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "elsewhere");
    cwd_ = fs::current_path();
    fs::current_path(dir / "elsewhere");  // relative names must not depend on it
  }
  void TearDown() override {
    fs::current_path(cwd_);
    SetArtworkFactory(nullptr);
    GetModelState().Reset();
  }
  std::unique_ptr<Document> Load(const fs::path& path) {
    auto doc = std::make_unique<Document>();
    doc->WorkFolder = (dir / "work").string() + "/";
    EXPECT_TRUE(LoadProjectFile(*doc, path.string()));
    return doc;
  }
  static std::vector<std::vector<double>> Rates(Document& doc, bool vias) {
    EXPECT_TRUE(GridBuilt(doc));
    std::vector<std::vector<double>> rates;
    for (const auto& layer : doc.Layers) rates.push_back(vias ? layer->ViaRates : layer->WiringRates);
    return rates;
  }

  RecordingHost host;
  TempDir dir;

 private:
  fs::path cwd_;
};

TEST_F(ProjectRoundTrip, ArtworkAwayWhileSavingComesBackWithItsCopper) {
  const fs::path project = dir / "examples" / "imported_copper.kalvo";
  auto original = Load(project);
  ASSERT_TRUE(original->Layers[0]->Artwork->HasData());
  const auto wiring = Rates(*original, false), vias = Rates(*original, true);
  ASSERT_FALSE(wiring[0].empty());
  ASSERT_FALSE(vias[0].empty());

  fs::create_directories(dir / "away");
  for (const char* name : {"imported_copper_L1.gbr", "imported_copper.drl"}) {
    fs::rename(dir / "examples" / name, dir / "away" / name);
  }
  auto without = Load(project);
  EXPECT_TRUE(without->Layers[0]->Artwork->Missing);
  EXPECT_TRUE(Rates(*without, false)[0].empty()) << "no copper while the file is away";
  const fs::path saved = dir / "examples" / "saved_meanwhile.kalvo";
  ASSERT_TRUE(SaveProjectFile(*without, saved.string()));
  // The undo snapshots of the work folder keep the artwork too.
  ASSERT_TRUE(SaveProjectFile(*without, (dir / "work" / "snapshot.kalvo").string()));
  for (const char* name : {"imported_copper_L1.gbr", "imported_copper.drl"}) {
    fs::rename(dir / "away" / name, dir / "examples" / name);
  }
  EXPECT_EQ(TempDir::Read(saved), TempDir::Read(project)) << "saved where it was read: byte for byte";

  for (const fs::path& path : {saved, dir / "work" / "snapshot.kalvo"}) {
    auto back = Load(path);
    EXPECT_FALSE(back->Layers[0]->Artwork->Missing) << path;
    EXPECT_EQ(Rates(*back, false), wiring) << path;
    EXPECT_EQ(Rates(*back, true), vias) << path;
  }
}

// Artwork files named with characters a project file cannot keep (written as '?'): the
// name saved leads back to each file, beside the project and by an absolute path (the
// work folder's copies), and the copper comes back; where it would lead to another file
// too, the save is refused with the reason and writes nothing.
TEST_F(ProjectRoundTrip, ArtworkNamedBeyondTheFilesCharactersComesBackWithItsCopper) {
  const BuiltInTexts texts;
  const fs::path examples = dir / "examples";
  const auto wiring = Rates(*Load(examples / "imported_copper.kalvo"), false);
  const auto vias = Rates(*Load(examples / "imported_copper.kalvo"), true);
  fs::rename(examples / "imported_copper_L1.gbr", examples / "copper \xC3\xA9t\xC3\xA9.gbr");  // "copper été.gbr"
  fs::rename(examples / "imported_copper.drl", examples / "holes \xC3\xBC.drl");               // "holes ü.drl"
  // The project as a UTF-8 file names them as they are.
  std::string text = Cp932ToUtf8(TempDir::Read(examples / "imported_copper.kalvo"));
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"imported_copper_L1.gbr", "\"copper \xC3\xA9t\xC3\xA9.gbr\""},
        {"imported_copper.drl", "\"holes \xC3\xBC.drl\""}}) {
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
  }
  const fs::path utf8 = dir.Write("examples/utf8.kalvo", "\xEF\xBB\xBF" + text);
  auto doc = Load(utf8);
  ASSERT_FALSE(doc->Layers[0]->Artwork->Missing);
  ASSERT_EQ(Rates(*doc, false), wiring);

  const fs::path beside = examples / "saved.kalvo", snapshot = dir / "work" / "snapshot.kalvo";
  for (const fs::path& path : {beside, snapshot}) {
    ASSERT_TRUE(SaveProjectFile(*doc, path.string())) << path;
    EXPECT_NE(TempDir::Read(path).find("copper ?t?.gbr"), std::string::npos) << path;
    auto back = Load(path);
    EXPECT_FALSE(back->Layers[0]->Artwork->Missing) << path;
    EXPECT_EQ(Rates(*back, false), wiring) << path;
    EXPECT_EQ(Rates(*back, true), vias) << path;
  }

  // Another file the same name would be saved as: no save could name the artwork's.
  fs::copy_file(examples / "holes \xC3\xBC.drl", examples / "copper \xC3\xA0t\xC3\xA0.gbr");  // "copper àtà.gbr"
  Messages said;
  const fs::path refused = examples / "refused.kalvo";
  EXPECT_FALSE(SaveProject(*doc, refused.string(), said));
  EXPECT_FALSE(fs::exists(refused));
  ASSERT_EQ(said.size(), 1u) << ConsoleText(said);
  EXPECT_NE(said[0].text.find("copper \xC3\xA9t\xC3\xA9.gbr"), std::string::npos) << said[0].text;
  EXPECT_NE(said[0].text.find("copper ?t?.gbr"), std::string::npos) << said[0].text;
}

// Artwork files the system cannot read (reading /proc/self/mem fails with an input/output
// error): each is told once, with that reason and what follows from it, and neither is
// called a file of another kind.
TEST_F(ProjectRoundTrip, ArtworkThatCannotBeReadIsToldOnceWithTheReason) {
  const BuiltInTexts texts;
  const fs::path examples = dir / "examples";
  for (const char* name : {"imported_copper_L1.gbr", "imported_copper.drl"}) {
    fs::remove(examples / name);
    fs::create_symlink("/proc/self/mem", examples / name);
  }
  Document doc;
  doc.WorkFolder = (dir / "work").string() + "/";
  Messages said;
  ASSERT_TRUE(LoadProject(doc, (examples / "imported_copper.kalvo").string(), said));
  std::vector<std::string> lines = host.paneLines;
  for (const std::string& text : said.Texts()) lines.push_back(text);
  for (const char* name : {"imported_copper_L1.gbr", "imported_copper.drl"}) {
    int told = 0;
    for (const std::string& line : lines) {
      if (line.find(name) == std::string::npos) continue;
      ++told;
      EXPECT_NE(line.find("was not loaded"), std::string::npos) << line;
      EXPECT_NE(line.find("an input/output error"), std::string::npos) << line;
      EXPECT_EQ(line.find("Gerber"), std::string::npos) << line;
    }
    EXPECT_EQ(told, 1) << name;
  }
}

TEST_F(ProjectRoundTrip, EveryExampleSavesByteIdenticallyFromAnotherFolder) {
  for (const auto& entry : fs::directory_iterator(dir / "examples")) {
    if (entry.path().extension() != ".kalvo") continue;
    auto doc = Load(entry.path());
    const fs::path copy = dir / "examples" / ("copy_" + entry.path().filename().string());
    ASSERT_TRUE(SaveProjectFile(*doc, copy.string()));
    EXPECT_EQ(TempDir::Read(copy), TempDir::Read(entry.path())) << entry.path().filename();
    fs::remove(copy);
  }
  EXPECT_EQ(host.messages, std::vector<std::string>{});
}

int RunModelTool(const std::string& arguments) {
  const int status = std::system((std::string(KALVO_MODELTOOL) + " " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The dump shows names from the file escaped: a title's escape sequence does not act
// on the terminal, a name's right-to-left override does not turn the line round.
TEST_F(ProjectRoundTrip, ModelToolDumpsNamesEscaped) {
  std::string text = TempDir::Read(dir / "examples" / "one_part.kalvo");
  const auto replaceValue = [&text](const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key), from = text.find('=', at) + 1, end = text.find('\r', at);
    text.replace(from, end - from, "  " + value);
  };
  replaceValue("Title", "board\x1b]0;owned\x07\x1b[2J");
  replaceValue("LongName",
               "U1\xE2\x80\xAE"
               "fdp.exe");
  text.insert(0, "\xEF\xBB\xBF");  // UTF-8, which holds the override
  const fs::path project = dir / "escapes.kalvo";
  {
    std::FILE* out = std::fopen(project.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  std::FILE* pipe = popen((std::string(KALVO_MODELTOOL) + " dump '" + project.string() + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string dumped;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dumped.append(buffer, n);
  pclose(pipe);
  EXPECT_NE(dumped.find("Title=board\\x1B]0;owned\\x07\\x1B[2J layers=1"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("U1\\u202Efdp.exe"), std::string::npos) << dumped;
  EXPECT_EQ(dumped.find('\x1b'), std::string::npos) << dumped;
  EXPECT_EQ(dumped.find("\xE2\x80\xAE"), std::string::npos) << dumped;
}

TEST_F(ProjectRoundTrip, ModelToolFailsWhenASectionKeyOrValueIsLost) {
  for (const char* name : {"one_part", "four_layer", "enclosure", "imported_copper"}) {
    const fs::path in = dir / "examples" / (std::string(name) + ".kalvo");
    const fs::path out = dir / (std::string(name) + "_out.kalvo");
    EXPECT_EQ(RunModelTool("roundtrip '" + in.string() + "' '" + out.string() + "'"), 0) << name;
  }
  // Artwork of an unknown kind and an object of a layer the project lacks are dropped.
  const std::string base = TempDir::Read(dir / "examples" / "one_part.kalvo");
  const struct {
    const char* name;
    std::string extra;
  } lossy[] = {
      {"kind", "\r\n[GERBER]\r\n        OrgPath              =  a.gbr \r\n        Type                 =  7 \r\n"},
  };
  // A key the program does not know, and a value it cannot keep, in the last section.
  const std::size_t endLine = base.rfind("\r\n[END]");
  ASSERT_NE(endLine, std::string::npos);
  const struct {
    const char* name;
    std::string text;
    const char* named;
  } changed[] = {
      {"key", std::string(base).insert(endLine, "\r\n        Unknown = 1"), "lost the key Unknown"},
      {"value", std::string(base).insert(endLine, "\r\n        isDraw = 1x "), "key isDraw was \"1x\", is \"1\""},
  };
  for (const auto& c : changed) {
    const fs::path in = dir.Write(std::string(c.name) + ".kalvo", c.text);
    const std::string said = (dir / "said.txt").string();
    const int status = std::system((std::string(KALVO_MODELTOOL) + " roundtrip '" + in.string() + "' '" +
                                    (dir / "changed_out.kalvo").string() + "' 2>'" + said + "'")
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name;
    EXPECT_NE(TempDir::Read(said).find(c.named), std::string::npos) << TempDir::Read(said);
  }
  for (const auto& c : lossy) {
    const fs::path in = dir.Write(std::string(c.name) + ".kalvo", base + c.extra);
    EXPECT_EQ(RunModelTool("roundtrip '" + in.string() + "' '" + (dir / "lossy_out.kalvo").string() + "'"), 1)
        << c.name;
  }
  // A value of seventeen significant digits comes back as it was, not rounded to
  // sixteen (which would read back as another number), and the tool says nothing.
  {
    std::string exact = base;
    const std::size_t at = exact.find("AtmsTemp             =  20 ");
    ASSERT_NE(at, std::string::npos);
    exact.replace(at, std::strlen("AtmsTemp             =  20 "), "AtmsTemp             =  25.000000000000004 ");
    const fs::path in = dir.Write("digits.kalvo", exact);
    const fs::path out = dir / "digits_out.kalvo";
    EXPECT_EQ(RunModelTool("roundtrip '" + in.string() + "' '" + out.string() + "'"), 0);
    EXPECT_NE(TempDir::Read(out).find("AtmsTemp             =  25.000000000000004 "), std::string::npos);
  }
  // An object on a layer the board lacks is kept, and saved again on the layer it names.
  const fs::path orphan = dir.Write("layer.kalvo", base + "\r\n[PART]\r\n        ParentLayer          =  L9 \r\n");
  EXPECT_EQ(RunModelTool("roundtrip '" + orphan.string() + "' '" + (dir / "kept_out.kalvo").string() + "'"), 0);
  EXPECT_NE(TempDir::Read(dir / "kept_out.kalvo").find("ParentLayer          =  L9"), std::string::npos);
}

}  // namespace
