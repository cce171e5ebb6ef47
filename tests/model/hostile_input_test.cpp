// Projects from outside that try the reader: paths the system cannot examine, floods of
// sections, huge counts and odd line ends. Each is refused or loaded with what it says,
// never thrown, never a silent result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/file_names.h"
#include "model/model_state.h"
#include "model/project_file.h"
#include "model/terminal_text.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class HostileProject : public ::testing::Test {
 protected:
  void SetUp() override { GetModelState().Reset(); }
  void TearDown() override { GetModelState().Reset(); }

  bool Load(Document& doc, const std::string& path) {
    said.clear();
    return LoadProject(doc, path, said);
  }
  bool Said(const std::string& part) const {
    for (const Message& m : said)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }

  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  Messages said;
};

}  // namespace

// A path that cannot be examined is refused with the system's reason, not thrown.
TEST_F(HostileProject, APathThatCannotBeExaminedIsRefusedWithItsReason) {
  fs::create_symlink(dir / "loop_b", dir / "loop_a");
  fs::create_symlink(dir / "loop_a", dir / "loop_b");
  dir.Write("plain.kalvo", "[MAIN]\r\n");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {(dir / "loop_a").string(), "its links lead round in a loop"},
      {(dir / std::string(300, 'n')).string(), "File name too long"},
      {(dir / "plain.kalvo" / "below").string(), "Not a directory"},
      {dir.path().string(), "it is a folder"},
      {(dir / "absent.kalvo").string(), "No such file or directory"},
      {"", "no file name was given"},
  };
  for (const auto& c : cases) {
    Document doc;
    bool loaded = true;
    EXPECT_NO_THROW(loaded = Load(doc, c.path)) << c.path;
    EXPECT_FALSE(loaded) << c.path;
    ASSERT_EQ(said.size(), 1u) << c.path;
    EXPECT_EQ(said[0].kind, MessageKind::Error);
    EXPECT_NE(said[0].text.find(c.reason), std::string::npos) << said[0].text;
  }
}

namespace {

const std::string kOnePart = std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo";

// The one-part example with `sections` before its end line.
std::string OnePartWith(const std::string& sections) {
  const std::string bytes = TempDir::Read(kOnePart);
  const std::size_t end = bytes.rfind("[END]");
  return bytes.substr(0, end) + sections + bytes.substr(end);
}

std::size_t Count(const Messages& said, const std::string& part) {
  std::size_t n = 0;
  for (const Message& m : said) n += m.text.find(part) != std::string::npos;
  return n;
}

}  // namespace

// Objects naming a layer the board lacks: the first ten are named (an empty name said
// to be empty), the rest counted in one line, however many there are.
TEST_F(HostileProject, ObjectsWithoutTheirLayerAreNamedTenThenCounted) {
  std::string sections;
  for (int i = 0; i < 25; ++i) sections += "[PART]\r\n";
  Document doc;
  ASSERT_TRUE(Load(doc, dir.Write("orphans.kalvo", OnePartWith(sections)).string()));
  EXPECT_EQ(doc.ObjectsWithoutLayer.size(), 25u);
  EXPECT_EQ(Count(said, "names the layer (no name), which the project does not have"), 10u);
  EXPECT_EQ(Count(said, "... and 15 more objects name a layer"), 1u);
  EXPECT_LE(said.size(), 13u);
}

// A text beyond the reader's bound on sections is refused with the bound named, and
// leaves the document's settings as they were.
TEST_F(HostileProject, AProjectOfTooManySectionsIsRefusedNamingTheBound) {
  std::string flood;
  flood.reserve(8 * 300001);
  for (int i = 0; i < 300001; ++i) flood += "[PART]\r\n";
  for (const bool indented : {false, true}) {
    Document doc;
    doc.Settings.Title = "before";
    const std::string text = indented ? "[MAIN]\r\n  Title = flood\r\n" + std::string(flood).replace(0, 0, " ")
                                      : "[MAIN]\r\n  Title = flood\r\n" + flood;
    EXPECT_FALSE(Load(doc, dir.Write("flood.kalvo", text).string()));
    EXPECT_TRUE(Said("more than 300000 sections")) << indented;
    EXPECT_EQ(doc.Settings.Title, "before");
    EXPECT_TRUE(doc.ObjectsWithoutLayer.empty());
  }
}

// Lines that end in CR alone are lines: the project loads as with CR LF. A file with
// no section of a project says so.
TEST_F(HostileProject, CrOnlyLineEndsAreReadAndNoProjectIsNamed) {
  const std::string bytes = TempDir::Read(kOnePart);
  std::string crOnly;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')) crOnly += bytes[i];
  Document fromCrLf, fromCr;
  ASSERT_TRUE(Load(fromCrLf, kOnePart));
  ASSERT_TRUE(Load(fromCr, dir.Write("cr.kalvo", crOnly).string())) << (said.empty() ? "" : said[0].text);
  EXPECT_TRUE(said.empty()) << said[0].text;
  EXPECT_EQ(ProjectText(fromCr), ProjectText(fromCrLf));

  Document none;
  EXPECT_FALSE(Load(none, dir.Write("letter.txt", "Dear board,\r\nhello.\r\n").string()));
  EXPECT_TRUE(Said("holds no section of a project")) << said[0].text;
}

// A layer count the board cannot have is told as the file writes it.
TEST_F(HostileProject, AHugeLayerCountIsToldAsWritten) {
  for (const std::string count : {"20000000000000000000", "2e19"}) {
    std::string bytes = TempDir::Read(kOnePart);
    const std::size_t at = bytes.find("Dialog_LayerNum");
    const std::size_t value = bytes.find('=', at) + 1, end = bytes.find('\r', at);
    bytes.replace(value, end - value, "  " + count + " ");
    Document doc;
    ASSERT_TRUE(Load(doc, dir.Write("layers.kalvo", bytes).string()));
    EXPECT_TRUE(Said("has " + count + " layers")) << count;
    EXPECT_FALSE(Said("has 2147483647")) << count;
  }
}

// Control characters from files are shown, not sent to the terminal; file names made
// from titles hold none.
TEST(TerminalText, ControlCharactersAreShownEscaped) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain: U1 87.6 \xC2\xB0"
       "C",
       "plain: U1 87.6 \xC2\xB0"
       "C"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"line\nnext\ttab", "line\nnext\ttab"},
      {"back\rover\x7f", "back\\x0Dover\\x7F"},
      {"csi \xC2\x9B"
       "2J",
       "csi \\u009B2J"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownOnTerminal(c.text), c.shown);
  Messages said;
  said.Error("title \x1b[2J");
  EXPECT_EQ(ConsoleText(said), "KALVO: title \\x1B[2J\n");
  EXPECT_EQ(SafeFileStem("a\x1b]0;b\x07/c"), "a_]0;b__c");
}
