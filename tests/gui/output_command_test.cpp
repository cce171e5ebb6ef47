// The Output button in the running program: the save dialog answered with the keyboard,
// the project, the report and its pictures written beside it, and the report handed to
// the desktop's opener as one argument (a stand-in xdg-open records what it gets).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "gui/app/button_bar.h"
#include "shell/html_report.h"
#include "gui/widgets/image_button.h"
#include "gui/app/main_frame.h"
#include "model/project_file.h"
#include "shell/layer_controls.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/gui/ui_script.h"
#include "tests/support/temp_dir.h"
#include "gui/view/gl_view.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

class OutputCommandOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    const fs::path opener = dir_.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
    chmod(opener.c_str(), 0755);
    savedPath_ = std::getenv("PATH");
    setenv("PATH", ((dir_ / "bin").string() + ":" + savedPath_).c_str(), 1);
    // The working folder is another than the project's, where the dialog opens.
    savedFolder_ = fs::current_path();
    fs::create_directories(folder_);
    fs::create_directories(dir_ / "elsewhere");
    fs::current_path(dir_ / "elsewhere");
  }
  void TearDown() override {
    fs::current_path(savedFolder_);
    setenv("PATH", savedPath_.c_str(), 1);
    MainFrameTest::TearDown();
  }

  // Clicks the Output button while `script` answers the save dialog.
  void ClickOutput(UiScript& script) {
    CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdOutput);
    ASSERT_TRUE(button->buttonEnabled());
    script.Start();
    ClickAt(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    for (int i = 0; i < 500 && !script.Done(); ++i) Settle();
    EXPECT_TRUE(script.Succeeded()) << script.Failure();
  }

  static void Answer(UiScript& script, const std::string& typed) { script.AnswerFileDialog(typed); }

  TempDir dir_;
  const fs::path folder_ = dir_ / "it's a folder";
  std::string savedPath_;
  fs::path savedFolder_;
};

}  // namespace

TEST_F(OutputCommandOnScreen, WritesTheReportBesideTheChosenFileAndOpensIt) {
  // The project is opened from its own folder, so the dialog opens there and a short
  // name is typed.
  fs::copy_file(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo", folder_ / "one_part.kalvo");
  ASSERT_TRUE(LoadProjectFile(frame_->doc, (folder_ / "one_part.kalvo").string()));
  Settle();
  frame_->frameEnv.CALC_NUM = 1;
  frame_->ApplyFrameEnv();
  Document& doc = frame_->doc;
  doc.Settings.DrawResult = 0;
  const fs::path& folder = folder_;

  // Cancelled: nothing is written and nothing changes.
  UiScript cancel;
  Answer(cancel, "");
  ClickOutput(cancel);
  EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "one_part.kalvo");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_EQ(doc.Settings.Title, "one_part");
  EXPECT_FALSE(fs::exists(dir_ / "bin" / "xdg-open.args"));

  const CWndGL& view = *frame_->boardView();
  const fs::path project = folder / "Board.KALVO";
  UiScript save;
  Answer(save, "Board.KALVO");
  ClickOutput(save);
  const fs::path report = folder / "Board.html";
  ASSERT_TRUE(fs::exists(report));
  EXPECT_TRUE(fs::exists(project));
  EXPECT_EQ(doc.Settings.Title, "Board");
  EXPECT_TRUE(PlaceholdersLeft(TempDir::Read(report)).empty());
  // The pictures of the view are as large as the view.
  for (const char* name : {"imgL1.bmp", "img4.bmp", "img5.bmp"}) {
    wxImage image;
    ASSERT_TRUE(image.LoadFile((folder / "IMG" / "Board" / name).string(), wxBITMAP_TYPE_BMP)) << name;
    EXPECT_EQ(image.GetSize(), view.GetClientSize()) << name;
    const std::size_t row = (3 * image.GetWidth() + 3) / 4 * 4;
    EXPECT_EQ(fs::file_size(folder / "IMG" / "Board" / name), 54 + row * image.GetHeight()) << name;
  }
  EXPECT_TRUE(fs::exists(folder / "IMG" / "Board" / "img1.bmp"));
  for (int i = 0; i < 100 && !fs::exists(dir_ / "bin" / "xdg-open.args"); ++i) Settle();
  EXPECT_EQ(TempDir::Read(dir_ / "bin" / "xdg-open.args"), "1\n" + report.string() + "\n");
  EXPECT_EQ(doc.Settings.DrawResult, 0);
}

// Output saves the board as it was read: opening a project does not move its active
// layer side, so the saved project holds the same, for the example board (the parts
// side of L1) as for one whose only active side is the wiring side of the last layer.
TEST_F(OutputCommandOnScreen, TheSavedProjectKeepsTheActiveLayerSideItWasOpenedWith) {
  Document& doc = frame_->doc;
  Messages said;
  // Both are opened from the folder the report goes to, where the save dialog opens.
  const fs::path example = folder_ / "four_layer.kalvo";
  fs::copy_file(fs::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo", example);
  ASSERT_TRUE(LoadProject(doc, example.string(), said));
  SetActiveLayerSide(doc, 3, 0);
  doc.Layers[0]->UsePartsOnly = 0;
  const fs::path lastWiring = folder_ / "last_wiring.kalvo";
  ASSERT_TRUE(SaveProject(doc, lastWiring.string(), said));
  frame_->frameEnv.CALC_NUM = 1;
  frame_->ApplyFrameEnv();

  const auto marks = [](const fs::path& project) {
    std::string kept;
    std::istringstream lines(TempDir::Read(project));
    for (std::string line; std::getline(lines, line);)
      for (const char* key : {"CurLayer ", "UsePartsOnly ", "UseHaisenOnly "})
        if (line.find(key) != std::string::npos) kept += line + "\n";
    return kept;
  };
  EXPECT_NE(marks(example).find("UsePartsOnly         =  1"), std::string::npos);
  EXPECT_NE(marks(lastWiring).find("CurLayer             =  3"), std::string::npos);
  for (const fs::path& opened : {example, lastWiring}) {
    ASSERT_TRUE(LoadProject(doc, opened.string(), said));
    Settle();
    const std::string saved = "saved_" + opened.filename().string();
    UiScript save;
    Answer(save, saved);
    ClickOutput(save);
    ASSERT_TRUE(fs::exists(folder_ / saved)) << saved;
    EXPECT_EQ(marks(folder_ / saved), marks(opened)) << opened;
  }
}
