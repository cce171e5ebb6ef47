// Projects from outside that try the reader: paths the system cannot examine, floods of
// sections, huge counts and odd line ends. Each is refused or loaded with what it says,
// never thrown, never a silent result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/model_state.h"
#include "model/project_file.h"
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
      {(dir / "loop_a").string(), "Too many levels of symbolic links"},
      {(dir / std::string(300, 'n')).string(), "File name too long"},
      {(dir / "plain.kalvo" / "below").string(), "Not a directory"},
      {dir.path().string(), "it is not a file"},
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
