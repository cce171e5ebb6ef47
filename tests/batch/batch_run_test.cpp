// The program itself in batch mode, started on a virtual display with a fresh home
// folder and the agreement already accepted: the result picture of an
// example board, the files its calculation leaves, and runs that must fail quickly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "shell/config_store.h"
#include "shell/env_settings.h"
#include "shell/html_report.h"
#include "shell/shell_paths.h"
#include "tests/support/browser_check.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/odd_boards.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string errors;  // standard error
};

struct Bmp {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::size_t stride() const { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }
  // Blue, green, red of pixel (x, y), y counted from the bottom row.
  const std::uint8_t* At(int x, int y) const { return bytes.data() + 54 + y * stride() + x * 3; }
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Share of a quadrant's pixels that are not background white, and of those that are
// strongly coloured (the temperature scale's colours).
struct QuadrantStats {
  double drawn = 0, coloured = 0;
};
QuadrantStats Stats(const Bmp& bmp, int qx, int qy) {
  const int w = bmp.width / 2, h = bmp.height / 2;
  long drawn = 0, coloured = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = bmp.At(qx * w + x, qy * h + y);
      const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
      if (lo < 230) ++drawn;
      if (hi - lo > 120) ++coloured;
    }
  }
  return {static_cast<double>(drawn) / (w * h), static_cast<double>(coloured) / (w * h)};
}

double DifferingShare(const Bmp& bmp, int qx1, int qy1, int qx2, int qy2) {
  const int w = bmp.width / 2, h = bmp.height / 2;
  long differ = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* a = bmp.At(qx1 * w + x, qy1 * h + y);
      const std::uint8_t* b = bmp.At(qx2 * w + x, qy2 * h + y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 75) ++differ;
    }
  }
  return static_cast<double>(differ) / (w * h);
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !display[0]) && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "no display and no xvfb-run";
    }
    home_ = dir_ / "home";
    work_ = dir_ / "work";
    fs::create_directories(work_);
    const fs::path config = home_ / ".config";
    const ConfigStore store(config / "Brenic" / "registry.conf");
    WriteEulaAccepted(store, "kalvo", "");
    const std::string homeFolder = GetHomeFolder(store, config, ProductKey("kalvo"));
    fs::create_directories(homeFolder);
    EnvSettings env;
    env.WORKFOLDER = work_.string() + "/";
    env.DELETE_AT_END2 = 0;
    envFile_ = EnvFilePath(homeFolder);
    ASSERT_TRUE(SaveEnvFile(envFile_, env, nullptr));
  }

  // The program with these arguments, on the display of the tests or else on a
  // virtual display of its own, given at most `seconds` to finish. The sanitizer leaves
  // the arguments of strspn unchecked there: the program calls it nowhere, and the
  // toolkit's theme parser calls it so often on one long text that checking each call
  // to the text's end (strict_string_checks) took a sixth of each run.
  RunResult Run(const std::vector<std::string>& args, int seconds = 240) {
    const char* display = std::getenv("DISPLAY");
    const std::string screen = display && display[0] ? "" : "xvfb-run -a -s '-screen 0 1600x1200x24' ";
    std::string command = "cd '" + dir_.path().string() + "' && env -u XDG_CONFIG_HOME HOME='" + home_.string() +
                          "' GDK_BACKEND=x11 LANG=C.UTF-8 NO_AT_BRIDGE=1 " +
                          "ASAN_OPTIONS=\"detect_leaks=0:intercept_strspn=0:$ASAN_OPTIONS\" timeout " +
                          std::to_string(seconds) + " " + screen + "'" KALVO_PROGRAM "' /nosplash";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >out.txt 2>err.txt";
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.errors = TempDir::Read(dir_ / "err.txt");
    return result;
  }

  // This run's work folder: the one folder below the parent work folder beside the
  // navigator's guide.
  fs::path WorkFolder() const {
    fs::path found;
    for (const auto& entry : fs::directory_iterator(work_)) {
      if (entry.is_directory() && entry.path().filename() != "NAVI") found = entry.path();
    }
    return found;
  }

  static bool ReadBmp(const fs::path& file, Bmp& bmp) {
    std::ifstream in(file, std::ios::binary);
    bmp.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bmp.bytes.size() < 54) return false;
    bmp.width = static_cast<int>(U32(bmp.bytes, 18));
    bmp.height = static_cast<int>(U32(bmp.bytes, 22));
    return true;
  }

  TempDir dir_;
  fs::path home_, work_;
  std::string envFile_;
};

}  // namespace

TEST_F(BatchRun, ExampleBoardGivesFourPicturesAndTheFilesOfBothPasses) {
  const fs::path bmpFile = dir_ / "result.bmp";
  const RunResult run = Run({"/file", KALVO_SOURCE_DIR "/examples/four_layer.kalvo", "/width", "1000", "/height", "800",
                             "/bmp", bmpFile.string(), "/close"});
  ASSERT_EQ(run.status, 0) << run.errors;

  Bmp bmp;
  ASSERT_TRUE(ReadBmp(bmpFile, bmp));
  EXPECT_EQ(bmp.bytes[0], 'B');
  EXPECT_EQ(bmp.bytes[1], 'M');
  ASSERT_GT(bmp.width, 100);
  ASSERT_GT(bmp.height, 100);
  EXPECT_EQ(bmp.width % 2, 0);
  EXPECT_EQ(bmp.height % 2, 0);
  EXPECT_EQ(bmp.bytes[28], 24);
  EXPECT_EQ(U32(bmp.bytes, 34), bmp.stride() * bmp.height);
  EXPECT_EQ(U32(bmp.bytes, 2), 54 + bmp.stride() * bmp.height);
  EXPECT_EQ(bmp.bytes.size(), 54 + bmp.stride() * bmp.height);
  EXPECT_EQ(U32(bmp.bytes, 38), 3779u);

  // Quadrants (column, row from the bottom): 1 = (0,1), 2 = (1,1), 3 = (0,0), 4 = (1,0).
  const QuadrantStats model = Stats(bmp, 0, 1), top = Stats(bmp, 0, 0), bottom = Stats(bmp, 1, 0);
  EXPECT_GT(model.drawn, 0.2);
  EXPECT_GT(top.coloured, 0.2) << "the top temperature picture is blank";
  EXPECT_GT(bottom.coloured, 0.2) << "the bottom temperature picture is blank";
  EXPECT_GT(DifferingShare(bmp, 0, 0, 0, 1), 0.1);  // picture 3 shows results, picture 1 does not

  // Both passes of the calculation of pictures 3 and 4 left their files.
  const fs::path folder = WorkFolder();
  ASSERT_FALSE(folder.empty());
  for (const char* name : {"four_layer_01.s", "four_layer_01.lst", "four_layer_01.hpt", "four_layer_01.pcb",
                           "four_layer_01.kalvo", "four_layer_02.s", "four_layer_02.lst", "four_layer_02.hpt",
                           "four_layer_02.pcb", "four_layer_02.kalvo", "four_layer.prop"}) {
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
  EXPECT_EQ(TempDir::Read(folder / "four_layer_02.lst").find("//FE"), std::string::npos);
  // The last calculation is picture 4's: its project copies hold that camera, below the
  // 100 x 80 mm board's centre at 0.6 times its width.
  for (const char* name : {"four_layer_01.kalvo", "four_layer_02.kalvo"}) {
    const std::string copy = TempDir::Read(folder / name);
    for (const auto& [key, value] : {std::pair{"vpFX", "50"}, {"vpFY", "40"}, {"vpFZ", "-60"}, {"vpTZ", "0"}}) {
      char line[64];
      std::snprintf(line, sizeof line, "        %-20s =  %s \r\n", key, value);
      EXPECT_NE(copy.find(line), std::string::npos) << name << ": " << key << " " << value;
    }
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().string().find("_work.s"), std::string::npos) << entry.path();
  }
}

TEST_F(BatchRun, FailuresEndWithAMessageAndANonZeroStatus) {
  // No layer: a layer section alone would be a board (its base objects come with the
  // model tree that follows the load).
  const fs::path broken = dir_.Write("broken.kalvo", "\x01\x02 not a project\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"missing project", {"/file", (dir_ / "none.kalvo").string(), "/bmp", "a.bmp", "/close"}, "Cannot read"},
      {"broken project", {"/file", broken.string(), "/bmp", "b.bmp", "/close"}, "calculation of the board failed"},
      {"unwritable picture",
       {"/file", KALVO_SOURCE_DIR "/examples/one_part.kalvo", "/bmp", (dir_ / "no" / "c.bmp").string(), "/close"},
       "Cannot write"},
      {"IDF board without its library",
       {"/idf", (dir_ / "board.emn").string(), "/bmp", "d.bmp", "/close"},
       "no library file"},
  };
  dir_.Write("board.emn", ".HEADER\r\nBOARD_FILE 3.0 \"x\" 2020/01/01.00:00:00 1\r\n.END_HEADER\r\n");
  for (const Case& k : cases) {
    const RunResult run = Run(k.args, 120);
    EXPECT_NE(run.status, 0) << k.what;
    EXPECT_NE(run.status, 124) << k.what << ": it hung";
    EXPECT_NE(run.errors.find(k.message), std::string::npos) << k.what << ": " << run.errors;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no" / "c.bmp"));
}

// A batch run cannot ask for the agreement: on a home where it was never accepted the
// run ends at once, says why, and accepts nothing on its own.
TEST_F(BatchRun, WithoutTheAgreementAcceptedItEndsAtOnce) {
  const fs::path registry = home_ / ".config" / "Brenic" / "registry.conf";
  fs::remove(registry);
  // A run that waits for an answer is ended by the time limit (status 124); the limit
  // leaves room for a slow start on a busy machine.
  const RunResult run =
      Run({"/file", KALVO_SOURCE_DIR "/examples/one_part.kalvo", "/bmp", (dir_ / "never.bmp").string(), "/close"}, 120);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 124) << "it waited for an answer";
  EXPECT_NE(run.errors.find("end-user agreement"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(dir_ / "never.bmp"));
  EXPECT_FALSE(ReadEulaAccepted(ConfigStore(registry), "kalvo"));
}

// The two real IDF boards (one with parts on both sides): "/idf" reads each with the
// library file beside it, the board dialog confirms itself, and the four pictures,
// results included, are written.
TEST_F(BatchRun, IdfBoardsGiveTheirFourPictures) {
  for (const char* name : {"video_idf", "StickHub_idf"}) {
    const fs::path bmpFile = dir_ / (std::string(name) + ".bmp");
    const RunResult run = Run({"/idf", std::string(KALVO_TESTDATA_DIR) + "/import/idf/" + name + ".emn", "/width",
                               "800", "/height", "600", "/bmp", bmpFile.string(), "/close"});
    ASSERT_EQ(run.status, 0) << name << ": " << run.errors;
    Bmp bmp;
    ASSERT_TRUE(ReadBmp(bmpFile, bmp)) << name;
    ASSERT_GT(bmp.width, 100) << name;
    EXPECT_EQ(bmp.bytes.size(), 54 + bmp.stride() * bmp.height) << name;
    // Long or narrow boards fill less of their picture than the example board.
    EXPECT_GT(Stats(bmp, 0, 1).drawn, 0.1) << name << ": the board picture is blank";
    EXPECT_GT(Stats(bmp, 0, 0).coloured, 0.05) << name << ": the top temperature picture is blank";
    EXPECT_GT(Stats(bmp, 1, 0).coloured, 0.05) << name << ": the bottom temperature picture is blank";
  }
}

// The IDF board file alone, its library file missing: the outline and the holes are
// still loaded and pictured, but the run ends with a message and status 1.
TEST_F(BatchRun, IdfBoardWithoutItsLibraryFileEndsWithAMessage) {
  const fs::path alone = dir_ / "alone";
  fs::create_directories(alone);
  fs::copy_file(std::string(KALVO_TESTDATA_DIR) + "/import/idf/StickHub_idf.emn", alone / "StickHub_idf.emn");
  const fs::path bmpFile = dir_ / "alone.bmp";
  const RunResult run = Run({"/idf", (alone / "StickHub_idf.emn").string(), "/bmp", bmpFile.string(), "/close"}, 120);
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("no library file beside"), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::exists(bmpFile));
}

// Each example board's report, written by "/html" as the Output button writes it, opened
// by a real browser: headless Chromium loads it in a frame of a checking page, which
// lists the images that did not load and whether a part named "<b>x</b>" reads as
// that text.
TEST_F(BatchRun, ReportOfEachExampleBoardOpensInABrowser) {
  EnvSettings env;  // one pass per calculation is enough here
  env.WORKFOLDER = work_.string() + "/";
  env.DELETE_AT_END2 = 0;
  FrameEnvSettings frame;
  frame.CALC_NUM = 1;
  ASSERT_TRUE(SaveEnvFile(envFile_, env, &frame));
  std::string marked = TempDir::Read(fs::path(KALVO_SOURCE_DIR) / "examples" / "one_part.kalvo");
  const std::string part = "LongName             =  U1 ";
  ASSERT_NE(marked.find(part), std::string::npos);
  marked.replace(marked.find(part), part.size(), "LongName             =  <b>x</b> ");

  const std::vector<fs::path> projects = {
      dir_.Write("marked/one_part.kalvo", marked), KALVO_SOURCE_DIR "/examples/four_layer.kalvo",
      KALVO_SOURCE_DIR "/examples/enclosure.kalvo", KALVO_SOURCE_DIR "/examples/imported_copper.kalvo"};
  std::vector<std::string> reports;
  for (const fs::path& project : projects) {
    const std::string name = project.stem().string();
    const fs::path report = dir_ / "reports" / name / (name + ".html");
    fs::create_directories(report.parent_path());
    const RunResult run =
        Run({"/file", project.string(), "/width", "600", "/height", "450", "/html", report.string(), "/close"});
    ASSERT_EQ(run.status, 0) << name << ": " << run.errors;
    EXPECT_TRUE(PlaceholdersLeft(TempDir::Read(report)).empty()) << name;
    EXPECT_TRUE(fs::exists(report.parent_path() / (name + ".kalvo"))) << name;
    reports.push_back("reports/" + name + "/" + name + ".html");
  }

  // Whether a part named "<b>x</b>" reads as that text, not as the bold letter x.
  const std::string probe =
      "d.body.innerText.includes('<b>x</b>') + ' ' + [...d.querySelectorAll('b')].some(b => b.textContent == 'x')";
  std::string failure;
  const std::vector<ReportInBrowser> seen = OpenReportsInBrowser(dir_.path(), reports, probe, failure);
  ASSERT_TRUE(failure.empty()) << failure;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    const std::string name = projects[i].stem().string();
    ASSERT_TRUE(seen[i].loaded) << name << " did not load";
    EXPECT_EQ(seen[i].broken, 0) << name;
    EXPECT_GT(seen[i].images, 0) << name;
    if (name == "one_part") {
      EXPECT_EQ(seen[i].probe, "true false") << name;
    }
  }
}

namespace {

// How many lines of `output` are exactly `line`.
int LinesEqual(const std::string& output, const std::string& line) {
  std::istringstream in(output);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l == line;
  return count;
}

// kalvo_calc on a project: its exit status and standard error; its standard output is
// kept beside the work folder (".out").
RunResult Calculate(const fs::path& project, const fs::path& work) {
  const fs::path err = work.parent_path() / (work.filename().string() + ".err");
  const fs::path out = work.parent_path() / (work.filename().string() + ".out");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    execl(KALVO_CALC, KALVO_CALC, project.c_str(), work.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(err)};
}

}  // namespace

class BatchRunOfAnOddBoard : public BatchRun, public ::testing::WithParamInterface<std::size_t> {};

// Each odd board (tests/support/odd_boards.h), one test each so that they run side by
// side: the batch run, whose two result pictures each calculate, prints what the
// calculation says exactly as kalvo_calc prints it, each message once, and ends as
// kalvo_calc ends.
TEST_P(BatchRunOfAnOddBoard, SaysWhatKalvoCalcSaysEachOnce) {
  const OddBoard& board = OddBoardTable()[GetParam()];
  const BuiltInTexts builtInTexts;
  const fs::path project = dir_ / "odd.kalvo";
  ASSERT_TRUE(WriteOddBoard(board, project.string()));
  std::vector<std::string> expected;
  std::string loadSaid;  // what opening the project says, which the batch run shows as well
  {
    // What the calculation says, as the window's road has it.
    RecordingHost host;
    Document calculated;
    Messages loaded;
    ASSERT_TRUE(LoadProject(calculated, project.string(), loaded));
    loadSaid = ConsoleText(loaded);
    calculated.WorkFolder = (dir_ / "inside").string() + "/";
    fs::create_directories(calculated.WorkFolder);
    const RunOutcome outcome = CalculateProject(calculated, RunOptions());
    EXPECT_EQ(outcome.Solved(), board.calculates);
    std::istringstream lines(ConsoleText(outcome.Said));
    for (std::string line; std::getline(lines, line);) expected.push_back(line);
  }
  if (*board.says) {
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const std::string& line) {
      return line.find(board.says) != std::string::npos;
    })) << board.says;
  }

  const RunResult calc = Calculate(project, dir_ / "calc");
  // A board with a component to measure writes the report too, whose table gives it.
  std::vector<std::string> command = {"/file", project.string(),           "/width", "400", "/height", "300",
                                      "/bmp",  (dir_ / "odd.bmp").string()};
  const fs::path report = dir_ / "report" / "odd.html";
  if (*board.part) {
    fs::create_directories(report.parent_path());
    command.insert(command.end(), {"/html", report.string()});
  }
  command.push_back("/close");
  const RunResult batch = Run(command);
  if (*board.part) {
    const double printed = PrintedTemperature(TempDir::Read(dir_ / "calc.out"), board.part);
    EXPECT_GE(printed, board.low);
    EXPECT_LE(printed, board.high);
    // The report gives temperatures with the view's one decimal: within half of it.
    EXPECT_NEAR(ReportedTemperature(TempDir::Read(report), board.part), printed, 0.05 + 1e-9) << report;
  }
  EXPECT_EQ(calc.status == 0, board.calculates) << calc.errors;
  EXPECT_EQ(batch.status == 0, board.calculates) << batch.errors;
  for (const std::string& line : expected) {
    EXPECT_EQ(LinesEqual(calc.errors, line), 1) << line << "\n" << calc.errors;
    EXPECT_EQ(LinesEqual(batch.errors, line), 1) << line << "\n" << batch.errors;
  }
  // Nor does the batch run say more about the board than kalvo_calc, besides what opening
  // the project says and its own line telling that the pictures show no temperatures.
  std::istringstream told(batch.errors);
  for (std::string line; std::getline(told, line);) {
    if (line.rfind("KALVO: ", 0) != 0 || loadSaid.find(line.substr(7)) != std::string::npos ||
        line.find("the result pictures show no valid temperatures") != std::string::npos)
      continue;
    EXPECT_EQ(LinesEqual(calc.errors, line), 1) << line << "\n" << calc.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(OddBoards, BatchRunOfAnOddBoard, ::testing::Range<std::size_t>(0, OddBoardTable().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return OddBoardName(OddBoardTable()[info.param]);
                         });

// No work folder could be made at start-up (a file stands where its parent folder must
// be): the batch run says why the calculation cannot run, once, and fails.
TEST_F(BatchRun, AWorkFolderThatCannotBeMadeIsSaidOnce) {
  const fs::path blocker = dir_.Write("blocker", "a file where the parent work folder must be");
  EnvSettings env;
  env.WORKFOLDER = (blocker / "work").string() + "/";
  env.DELETE_AT_END2 = 0;
  ASSERT_TRUE(SaveEnvFile(envFile_, env, nullptr));
  const RunResult run = Run({"/file", KALVO_SOURCE_DIR "/examples/one_part.kalvo", "/width", "400", "/height", "300",
                             "/bmp", (dir_ / "nowork.bmp").string(), "/close"},
                            120);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 124) << "it hung";
  const std::string cannot = "KALVO: The calculation cannot run: No work folder could be made in " + blocker.string();
  int said = 0, refusals = 0;
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);) {
    said += line.rfind(cannot, 0) == 0;
    // Nor is the reason said once more on a line of its own.
    refusals += line.find("No work folder could be made in") != std::string::npos;
  }
  EXPECT_EQ(said, 1) << run.errors;
  EXPECT_EQ(refusals, 1) << run.errors;
  EXPECT_NE(run.errors.find("Not a directory"), std::string::npos) << run.errors;
}

// File names are taken as bytes: a project whose name is not UTF-8 is opened, not
// dropped. A path that cannot be examined ends with its reason and status 1, and a
// title holding terminal escape sequences reaches standard error with them shown.
TEST_F(BatchRun, OddPathsAndTitlesAreTakenAsTheyAre) {
  const std::string project = TempDir::Read(KALVO_SOURCE_DIR "/examples/one_part.kalvo");
  const fs::path latin1 = dir_.Write("caf\xe9 board.kalvo", project);
  RunResult run = Run({"/file", latin1.string(), "/bmp", "latin1.bmp", "/close"}, 120);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(dir_ / "latin1.bmp")) << run.errors;

  fs::create_symlink(dir_ / "loop_b.kalvo", dir_ / "loop_a.kalvo");
  fs::create_symlink(dir_ / "loop_a.kalvo", dir_ / "loop_b.kalvo");
  run = Run({"/file", (dir_ / "loop_a.kalvo").string(), "/bmp", "loop.bmp", "/close"}, 120);
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("links lead round in a loop"), std::string::npos) << run.errors;

  std::string escaped = project;
  const std::size_t title = escaped.find("Title");
  const std::size_t value = escaped.find('=', title) + 1, end = escaped.find('\r', title);
  escaped.replace(value, end - value, "  \x1b]0;taken\x07\x1b[2J ");
  const fs::path titled = dir_.Write("titled.kalvo", escaped);
  run = Run({"/file", titled.string(), "/bmp", "titled.bmp", "/close"}, 120);
  EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\x07'), std::string::npos) << run.errors;
}

// Pictures of a project whose images cannot be taken: 2,000 naming one image that is not
// there are said once, with how often; a GIF of 35 bytes whose frame is 65535 x 65535
// pixels is refused from its header, and one whose later frames are huge gives its
// first; the run goes on to its pictures at once.
TEST_F(BatchRun, PicturesThatCannotBeLoadedAreSaidOnceAndNeverDecodedHuge) {
  std::string project = TempDir::Read(KALVO_SOURCE_DIR "/examples/one_part.kalvo");
  const auto picture = [](const std::string& image) {
    return "[HAISENPHOTO]\r\n        ParentLayer          =  L1 \r\n        WidthX               =  10 \r\n"
           "        WidthY               =  10 \r\n        ImageName            =  " +
           image + " \r\n\r\n";
  };
  std::string pictures;
  for (int i = 0; i < 2000; ++i) pictures += picture("missing.png");
  pictures += picture("bomb.gif") + picture("frames.gif");
  const std::size_t end = project.rfind("[END]");
  ASSERT_NE(end, std::string::npos);
  project.insert(end, pictures);
  const fs::path file = dir_.Write("pictures.kalvo", project);
  dir_.Write("bomb.gif", GifOfFrames({{65535, 65535}}));
  dir_.Write("frames.gif", GifOfFrames({{1, 1}, {65535, 65535}, {8000, 8000}}));
  const RunResult run = Run(
      {"/file", file.string(), "/width", "400", "/height", "300", "/bmp", (dir_ / "pictures.bmp").string(), "/close"},
      120);
  EXPECT_EQ(run.status, 0) << run.errors;
  int missing = 0, bomb = 0, frames = 0;
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("missing.png") != std::string::npos) {
      ++missing;
      EXPECT_NE(line.find("2000 times"), std::string::npos) << line;
    }
    bomb += line.find("bomb.gif") != std::string::npos && line.find("65535 x 65535 pixels") != std::string::npos;
    frames += line.find("frames.gif") != std::string::npos;
  }
  EXPECT_EQ(missing, 1) << run.errors;
  EXPECT_EQ(bomb, 1) << run.errors;
  EXPECT_EQ(frames, 0) << run.errors;
  EXPECT_TRUE(fs::exists(dir_ / "pictures.bmp"));
}

// A report on a disk without room (a small disk mounted for the test): the run ends
// saying the disk is full, in one sentence with one stop, and leaves no report.
TEST_F(BatchRun, AReportOnAFullDiskSaysSo) {
  const fs::path disk = dir_ / "small disk";
  fs::create_directories(disk);
  const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + disk.string() + "' 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no small disk can be mounted here (not root)";
  const RunResult run = Run(
      {"/file", KALVO_SOURCE_DIR "/examples/one_part.kalvo", "/html", (disk / "report.html").string(), "/close"}, 120);
  const bool written = fs::exists(disk / "report.html");
  std::system(("umount '" + disk.string() + "'").c_str());
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_FALSE(written);
  std::istringstream lines(run.errors);
  int told = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("was not written") == std::string::npos) continue;
    ++told;
    EXPECT_NE(line.find("no space left on the disk"), std::string::npos) << line;
    EXPECT_EQ(line.find(".."), std::string::npos) << line;
  }
  EXPECT_EQ(told, 1) << run.errors;
}
