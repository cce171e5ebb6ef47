#include "shell/output_report.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "shell/html_report.h"
#include "shell/language_table.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

// What the board view would have shown for one picture.
struct Shot {
  std::string name;
  int curLayer, drawResult, drawGrid;
  std::vector<int> layersShown;
  bool fromBelow, mirrored;
};

class OutputReportTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    texts.LoadBuiltIn();
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo"));
    fs::create_directories(dir / "work");
    doc.WorkFolder = (dir / "work").string() + "/";
    calculation.Passes = 1;
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects)
        if (object->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*object).LongName = "<b>x</b>";
    painters.constitution = [this](const std::string& path, std::string*) { return Paint(path); };
    painters.view = [this](const std::string& path, const BatchPicture& picture, std::string*) {
      Shot shot{fs::path(path).filename().string(),
                doc.Settings.CurLayer,
                doc.Settings.DrawResult,
                doc.Settings.DrawGrid,
                {},
                picture.pose.eye[2] < 0,
                picture.mirrorX};
      for (const auto& layer : doc.Layers) shot.layersShown.push_back(layer->isDrawParts && layer->isDrawOthers);
      shots.push_back(shot);
      return Paint(path);
    };
  }
  bool Paint(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (name == failingImage) return false;
    if (name == killedAtImage) raise(SIGKILL);
    // Each run paints its own pictures, so that old and new ones differ.
    dir.Write(fs::relative(path, dir.path()).string(), "BM run " + std::to_string(runs));
    return true;
  }

  OutputReportResult Write(const fs::path& project) {
    std::tm now{};
    now.tm_year = 126, now.tm_mday = 1 + runs++;
    return WriteOutputReport(doc, project.string(), painters, calculation, texts, 1, now);
  }

  // Every file below a folder, by its path relative to the folder, with its bytes.
  static std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = TempDir::Read(entry.path());
    return files;
  }

  RecordingHost host;
  RunOptions calculation;
  TempDir dir;
  LanguageTable texts;
  Document doc;
  ReportPainters painters;
  std::vector<Shot> shots;
  std::string failingImage;
  std::string killedAtImage;  // the process ends when it would paint this picture
  int runs = 0;
};

}  // namespace

TEST_F(OutputReportTest, SavesTheProjectPaintsEveryPictureAndWritesTheReportBesideIt) {
  doc.Settings.DrawResult = 1, doc.AutoRecalc = 1, doc.Settings.DrawGrid = 1;
  doc.Layers[0]->isDrawOthers = 0;
  const fs::path project = dir / "my reports" / "Board.KALVO";
  fs::create_directories(project.parent_path());
  const OutputReportResult result = Write(project);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(doc.Settings.Title, "Board");
  EXPECT_EQ(result.reportPath, (dir / "my reports" / "Board.html").string());
  EXPECT_TRUE(fs::exists(project));
  EXPECT_TRUE(fs::exists(dir / "my reports" / "IMG" / "Board" / "img1.bmp"));

  // The layout of the one layer with every side shown and no grid, then the first
  // layer's results from the top and the last layer's from below, mirrored.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].name, "imgL1.bmp");
  EXPECT_EQ(shots[0].drawResult, 0);
  EXPECT_EQ(shots[0].drawGrid, 0);
  EXPECT_EQ(shots[0].layersShown, std::vector<int>{1});
  EXPECT_EQ(shots[1].name, "img4.bmp");
  EXPECT_EQ(shots[1].drawResult, 1);
  EXPECT_EQ(shots[1].drawGrid, 1);
  EXPECT_FALSE(shots[1].fromBelow || shots[1].mirrored);
  EXPECT_EQ(shots[2].name, "img5.bmp");
  EXPECT_TRUE(shots[2].fromBelow && shots[2].mirrored);

  const std::string report = TempDir::Read(result.reportPath);
  EXPECT_TRUE(PlaceholdersLeft(report).empty());
  EXPECT_EQ(report.find("<b>x</b>"), std::string::npos);
  // The part is in both tables, the second time with its calculated temperature.
  const std::size_t parts = report.find("<td>&lt;b&gt;x&lt;/b&gt;</td>");
  ASSERT_NE(parts, std::string::npos);
  EXPECT_NE(report.find("<td>&lt;b&gt;x&lt;/b&gt;</td>", parts + 1), std::string::npos);
  EXPECT_NE(report.find("Board"), std::string::npos);  // the new title

  // The display comes back as it was, apart from every layer side being shown.
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);
  EXPECT_EQ(doc.Settings.DrawGrid, 1);
  EXPECT_EQ(doc.Layers[0]->isDrawOthers, 1);
}

// A component the calculation leaves out (every cell of it taken by a component placed
// after it) has no temperature in the report, not the heat-path file's empty maximum.
TEST_F(OutputReportTest, AComponentTheCalculationLeftOutHasNoResultInTheReport) {
  CObjLayer& layer = *doc.Layers[0];
  CPartObj& left = layer.Object(layer.GetObjectCount() - 1);
  ASSERT_TRUE(left.HasTag(tags::kPart));
  left.ParameterUSEHEAT = 0;
  std::unique_ptr<CPartObj> cover = MakeBoardObject(tags::kPart);
  cover->CopyValues(left);
  cover->ParameterUSEHEAT = 1;
  cover->SetNames("COVER", "COVER");
  cover->ParentLayer = layer.LayerName;
  layer.AttachObject(std::move(cover));
  const fs::path project = dir / "Left.kalvo";
  const OutputReportResult result = Write(project);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(left.ResultTmax, kNoResult);
  const std::string report = TempDir::Read(result.reportPath);
  // In the temperature table, the second place the name stands.
  const std::size_t parts = report.find("<td>&lt;b&gt;x&lt;/b&gt;</td>");
  ASSERT_NE(parts, std::string::npos);
  const std::size_t row = report.find("<td>&lt;b&gt;x&lt;/b&gt;</td>", parts + 1);
  ASSERT_NE(row, std::string::npos) << report;
  const std::string line = report.substr(row, report.find("</tr>", row) - row);
  EXPECT_NE(line.find("<td>no result</td>"), std::string::npos) << line;
  EXPECT_EQ(report.find("e+20"), std::string::npos);
  EXPECT_EQ(report.find("00000000"), std::string::npos) << "a mark printed as a temperature";
  // The component that took its cells has its temperature.
  const std::size_t coverRow = report.rfind("<td>COVER</td>");
  ASSERT_NE(coverRow, std::string::npos);
  EXPECT_EQ(report.substr(coverRow, report.find("</tr>", coverRow) - coverRow).find("no result"), std::string::npos);
}

TEST_F(OutputReportTest, AFailedStepLeavesNoReportAndSaysWhatFailed) {
  struct Case {
    const char* what;
    std::string image;       // the picture that cannot be written
    fs::path project;        // where the project is saved
    const char* errorNames;  // a word of the error
  };
  fs::create_directories(dir / "blocked");
  dir.Write("blocked/IMG", "a file where the image folder goes");
  fs::create_directories(dir / "taken" / "Board.html");  // a folder where the report goes
  const Case cases[] = {
      {"an image", "img4.bmp", dir / "a" / "Board.kalvo", "img4.bmp"},
      {"the constitution image", "img1.bmp", dir / "a" / "Board.kalvo", "img1.bmp"},
      {"the project", "", dir / "missing" / "Board.kalvo", "saved"},
      {"the image folder", "", dir / "blocked" / "Board.kalvo", "IMG"},
      {"the report", "", dir / "taken" / "Board.kalvo", "Board.html"},
  };
  fs::create_directories(dir / "a");
  for (const Case& c : cases) {
    failingImage = c.image;
    doc.Settings.DrawResult = 1, doc.AutoRecalc = 1;
    // The layer being worked on stays the active one, however the report ends.
    const int active = doc.LayerCount() - 1;
    doc.Settings.CurLayer = active;
    const OutputReportResult result = Write(c.project);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.error.find(c.errorNames), std::string::npos) << c.what << ": " << result.error;
    EXPECT_FALSE(fs::is_regular_file(result.reportPath)) << c.what;
    EXPECT_NE(OutputReportMessage(result, 1).find(result.error), std::string::npos);
    EXPECT_EQ(doc.Settings.DrawResult, 1) << c.what;
    EXPECT_EQ(doc.AutoRecalc, 1) << c.what;
    EXPECT_EQ(doc.Settings.CurLayer, active) << c.what;
  }
}

// The old report and its pictures, and files of the picture folder that are no
// report's, as they were before a report that did not come about.
TEST_F(OutputReportTest, AReportThatFailsOrIsKilledLeavesTheOldOneWhole) {
  const fs::path project = dir / "out" / "Board.kalvo";
  fs::create_directories(project.parent_path());
  ASSERT_TRUE(Write(project).ok);
  dir.Write("out/IMG/mine.txt", "the user's own");
  dir.Write("out/IMG/Board/notes.txt", "the user's notes");
  const auto report = [&] {
    std::map<std::string, std::string> files = Files(dir / "out" / "IMG");
    files["Board.html"] = TempDir::Read(dir / "out" / "Board.html");
    files["Board.kalvo"] = TempDir::Read(project);
    return files;
  };
  const std::map<std::string, std::string> old = report();
  ASSERT_EQ(old.size(), 8u) << "four pictures, the user's two files, the report and the project";

  // A picture that cannot be written, as on a full disk: the project saved beside the
  // report is not replaced either, and the board keeps its title.
  doc.Layers[0]->Objects.back()->LongName = "changed since";
  failingImage = "img5.bmp";
  const OutputReportResult failed = Write(dir / "out" / "Other.kalvo");
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(fs::exists(dir / "out" / "Other.kalvo"));
  EXPECT_EQ(doc.Settings.Title, "Board");
  EXPECT_FALSE(Write(project).ok);
  EXPECT_EQ(report(), old);
  failingImage.clear();

  // The program killed while it paints.
  killedAtImage = "imgL1.bmp";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Write(project);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  killedAtImage.clear();
  EXPECT_EQ(report(), old);

  // What the killed run left aside goes with the next report, which replaces the
  // pictures and keeps the user's file.
  ASSERT_TRUE(Write(project).ok);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "out")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Board.html", "Board.kalvo", "IMG"}));
  const std::map<std::string, std::string> now = report();
  EXPECT_EQ(now.at("mine.txt"), "the user's own");
  EXPECT_EQ(now.at("Board/notes.txt"), "the user's notes");
  EXPECT_NE(now.at("Board/img1.bmp"), old.at("Board/img1.bmp"));
  EXPECT_NE(now.at("Board.html"), old.at("Board.html"));
  EXPECT_NE(now.at("Board.kalvo"), old.at("Board.kalvo"));
}

// A second report written into the same folder leaves the first one's pictures as
// they were, and each report links its own.
TEST_F(OutputReportTest, TwoReportsInOneFolderKeepTheirOwnPictures) {
  const fs::path folder = dir / "out";
  fs::create_directories(folder);
  ASSERT_TRUE(Write(folder / "First.kalvo").ok);
  const std::map<std::string, std::string> first = Files(folder / "IMG" / "First");
  ASSERT_EQ(first.size(), 4u);
  ASSERT_TRUE(Write(folder / "Second board.kalvo").ok);
  EXPECT_EQ(Files(folder / "IMG" / "First"), first);
  const std::map<std::string, std::string> second = Files(folder / "IMG" / "Second board");
  ASSERT_EQ(second.size(), 4u);
  EXPECT_NE(second.at("img4.bmp"), first.at("img4.bmp"));

  const std::string firstReport = TempDir::Read(folder / "First.html");
  const std::string secondReport = TempDir::Read(folder / "Second board.html");
  for (const char* name : {"img1.bmp", "imgL1.bmp", "img4.bmp", "img5.bmp"}) {
    EXPECT_NE(firstReport.find("src=\"IMG/First/" + std::string(name) + "\""), std::string::npos) << name;
    EXPECT_NE(secondReport.find("src=\"IMG/Second%20board/" + std::string(name) + "\""), std::string::npos) << name;
  }
  EXPECT_EQ(firstReport.find("IMG/Second"), std::string::npos);
  EXPECT_EQ(secondReport.find("IMG/First"), std::string::npos);
}

namespace {

// The picture links of a report, decoded as a browser decodes a relative address.
std::vector<std::string> PictureLinks(const std::string& report) {
  std::vector<std::string> links;
  for (std::size_t at = report.find("src=\""); at != std::string::npos; at = report.find("src=\"", at + 1)) {
    const std::size_t start = at + 5, end = report.find('"', start);
    std::string link;
    for (std::size_t k = start; k < end; ++k) {
      if (report[k] == '%' && k + 2 < end) {
        link += static_cast<char>(std::stoi(report.substr(k + 1, 2), nullptr, 16));
        k += 2;
      } else {
        link += report[k];
      }
    }
    links.push_back(link);
  }
  return links;
}

}  // namespace

// Whatever name the user types, the report's links reach the pictures it wrote:
// names outside the report's own character set, quotes, blanks, percent signs.
TEST_F(OutputReportTest, TheLinksReachThePicturesForAnyName) {
  for (const std::string title : {"Wärme Bericht", "a\"b", "基板 #1 100%", "x'<y>&z", "Ωmega€"}) {
    const fs::path folder = dir / "any";
    fs::create_directories(folder);
    const OutputReportResult result = Write(folder / (title + ".kalvo"));
    ASSERT_TRUE(result.ok) << title << ": " << result.error;
    const std::vector<std::string> links = PictureLinks(TempDir::Read(result.reportPath));
    ASSERT_EQ(links.size(), 4u) << title;
    for (const std::string& link : links)
      EXPECT_TRUE(fs::is_regular_file(folder / link)) << title << ": " << link << " reaches no picture";
  }
}

// A link or another kind of thing planted where the report writes is refused before
// anything is written, and what it leads to stays as it was.
TEST_F(OutputReportTest, PlantedLinksAmongTheTargetsAreRefused) {
  const struct {
    const char* name;
    const char* planted;  // relative to the report's folder
    bool folder;          // a folder link, else a file link
  } cases[] = {
      {"project link", "REPORT.kalvo", false},
      {"report link", "REPORT.html", false},
      {"pictures link", "IMG", true},
      {"own pictures link", "IMG/REPORT", true},
  };
  for (const auto& c : cases) {
    const fs::path folder = dir / c.name, elsewhere = dir / (std::string(c.name) + " elsewhere");
    fs::create_directories(folder / "IMG");
    fs::create_directories(elsewhere);
    const fs::path victim = elsewhere / "precious.txt";
    dir.Write(fs::relative(victim, dir.path()).string(), "keep me");
    if (std::string(c.planted) == "IMG") fs::remove(folder / "IMG");
    if (c.folder) fs::create_directory_symlink(elsewhere, folder / c.planted);
    else fs::create_symlink(victim, folder / c.planted);
    const OutputReportResult result = Write(folder / "REPORT.kalvo");
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find((folder / c.planted).string()), std::string::npos) << c.name << ": " << result.error;
    EXPECT_EQ(Files(elsewhere), (std::map<std::string, std::string>{{"precious.txt", "keep me"}})) << c.name;
    EXPECT_TRUE(fs::is_symlink(folder / c.planted)) << c.name;
    // The refusal, a sentence of its own, ends the message with one stop.
    for (const int language : {0, 1}) {
      const std::string told = OutputReportMessage(result, language);
      EXPECT_NE(told.find((folder / c.planted).string()), std::string::npos) << told;
      EXPECT_EQ(told.find(".."), std::string::npos) << told;
      EXPECT_EQ(told.find("\u3002\u3002"), std::string::npos) << told;
    }
  }
  // A pipe where the project goes is no file to replace either.
  const fs::path pipe = dir / "pipe";
  fs::create_directories(pipe);
  ASSERT_EQ(mkfifo((pipe / "REPORT.kalvo").c_str(), 0600), 0);
  const OutputReportResult result = Write(pipe / "REPORT.kalvo");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("REPORT.kalvo"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(pipe / "REPORT.html"));
}

TEST_F(OutputReportTest, TheSaveDialogOpensInTheFolderOfTheProject) {
  EXPECT_EQ(OutputDialogFolder(doc), fs::path(KALVO_SOURCE_DIR "/examples").lexically_normal().string());
  // Kept elsewhere by Output, the project lives there from now on.
  const fs::path kept = dir / "kept";
  fs::create_directories(kept);
  ASSERT_TRUE(Write(kept / "Board.kalvo").ok);
  EXPECT_EQ(OutputDialogFolder(doc), kept.string());
  // A folder that is gone, and a board that has never been in a file: the working folder.
  fs::remove_all(kept);
  EXPECT_EQ(OutputDialogFolder(doc), "");
  const Document fresh;
  EXPECT_EQ(OutputDialogFolder(fresh), "");
}

TEST(OutputReportNames, ChosenFilesAndBatchReports) {
  EXPECT_EQ(WithProjectExtension("/tmp/o/Board"), "/tmp/o/Board.kalvo");
  EXPECT_EQ(WithProjectExtension("/tmp/o.d/Board.KALVO"), "/tmp/o.d/Board.KALVO");
  EXPECT_EQ(WithProjectExtension("/tmp/o/Board.txt"), "/tmp/o/Board.txt");
  EXPECT_EQ(ProjectPathForReport("out/four_layer.HTML"), "out/four_layer.kalvo");
  EXPECT_EQ(ProjectPathForReport("out/four_layer"), "out/four_layer.kalvo");
  EXPECT_EQ(ReportFilesFor(ProjectPathForReport("out/r.html")).reportPath, "out/r.html");
}
