// The entry points, the guards before the phases, progress texts and file handling.
#include <gtest/gtest.h>

#include <cstring>

#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"
#include "tests/solver/solver_test_util.h"

namespace {

// A run that stops early must log these twelve too, so the list serves both runs of the order
// test; a completed run adds the INIT__ texts between them.
const std::vector<std::string> kProgressTexts = {
    "*Start S__BRENIC_PCB_OPENFL",     "*Start S__BRENIC_PCB_VERSION", "*Start S__HPT_SAVING_FN",
    "*Start S__PCB_SAVING_FN",         "*Start S__PRP_SAVING_FN",      "*Start S__BRENIC_PCB_FILE_INPUT",
    "*Start S__BRENIC_PCB_PREPROCESS", "*Start S__BRENIC_PCB_PROCESS", "*Start S__BRENIC_PCB_RESULT",
    "*Start S__HPT_FILE_WRT",          "*Start S__PCB_FILE_WRT",       "*Start S__BRENIC_PCB_DEALOC"};

// Records the progress texts of the phases (not those of the solver's kernels).
class RecordingCallbacks : public SolverCallbacks {
 public:
  void Log(const std::string& text) override {
    // rfind from position 0 can match at the start alone, so it works as a prefix test; INIT__ may
    // stand anywhere, which lets its *End lines through as well as its *Start lines.
    if (text.rfind("*Start S__", 0) == 0 || text.find("INIT__") != std::string::npos) texts.push_back(text);
  }
  std::vector<std::string> texts;
};

// Installs callbacks for the life of a test scope. Declare it after the callbacks object: it is
// then destroyed first, and the solver is handed nullptr before the object is gone.
class ScopedCallbacks {
 public:
  explicit ScopedCallbacks(SolverCallbacks* callbacks) { SetSolverCallbacks(callbacks); }
  ~ScopedCallbacks() { SetSolverCallbacks(nullptr); }
};

int Status() {
  // Starts at a value no test expects, so a GET_SOLVER_STATUS that wrote nothing would show.
  std::int32_t status = -1;
  GET_SOLVER_STATUS(&status);
  return status;
}

}  // namespace

TEST(SolverEntry, EmptyNamesGiveStatusOneAndTwoWithoutTouchingFiles) {
  TempDir dir;
  const auto list = dir / "out.lst";
  EXPECT_EQ(RunPcbSolver("", list.string(), "", "", ""), 1);
  EXPECT_EQ(Status(), 1);
  EXPECT_FALSE(std::filesystem::exists(list));
  const auto s = dir.Write("a.s", BlockSFile());
  EXPECT_EQ(RunPcbSolver(s.string(), "", "", "", ""), 2);
  EXPECT_EQ(Status(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "a_work.s"));
}

TEST(SolverEntry, FileWithoutByteOrderMarkStopsWithFe010) {
  // The last entry gives its length, 7, because a string built from the bare literal would end at
  // the NUL after two bytes.
  const std::vector<std::string> contents = {"", "\xEF", "\xEF\xBB", "SDAT\r\n", std::string("\xEF\xBB\x00SDAT", 7)};
  for (const std::string& bytes : contents) {
    TempDir dir;
    const SolverRun run = RunSolver(dir, bytes);
    EXPECT_EQ(run.status, 10);
    EXPECT_EQ(run.list, (std::vector<std::string>{" //FE010//..  S FILE IS NOT MADE BY UNICODE", " STOP NO.=   10"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "case_work.s"));
  }
  TempDir dir;
  EXPECT_EQ(RunPcbSolver((dir / "missing.s").string(), (dir / "m.lst").string(), "", "", ""), 10);
}

TEST(SolverEntry, ProgressTextsArriveInOrderAlsoAfterAStop) {
  RecordingCallbacks callbacks;
  ScopedCallbacks scope(&callbacks);
  TempDir dir;
  RunSolver(dir, "no mark");
  EXPECT_EQ(callbacks.texts, kProgressTexts);

  callbacks.texts.clear();
  EXPECT_EQ(RunSolver(dir, BlockSFile()).status, 0);
  std::vector<std::string> expected = kProgressTexts;
  // Index 8 is S__BRENIC_PCB_RESULT, and insert places the four texts before it, right after
  // S__BRENIC_PCB_PROCESS at index 7.
  const auto process = expected.begin() + 8;
  expected.insert(process, {"*Start INIT__BASIC_MATRIX", "*End INIT__BASIC_MATRIX", "*Start INIT__ADD_CONDITIONS",
                            "*End INIT__ADD_CONDITIONS"});
  EXPECT_EQ(callbacks.texts, expected);
}

TEST(SolverEntry, NormalRunEndsWithFinishLineAndRemovesTheWorkCopy) {
  TempDir dir;
  const SolverRun run = RunSolver(dir, BlockSFile());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.list.front(), "=== Thermal calculation of PCB by Software BRENIC ===");
  EXPECT_EQ(Tail(run.list, 2), (std::vector<std::string>{"", "*** CALCULATION NORMALLY FINISHED ***"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "case.s"));
  EXPECT_FALSE(std::filesystem::exists(dir / "case_work.s"));
}

TEST(SolverEntry, CEntryReadsOnlyTheGivenLengthAndLeavesTheBuffersAlone) {
  TempDir dir;
  const std::string s_path = dir.Write("a.s", BlockSFile()).string();
  const std::string list_path = (dir / "a.lst").string();
  // Buffers of 256 bytes without terminating NULs, with junk after the meaningful bytes.
  char s_name[256], list_name[256], none[256];
  // With junk after the paths instead of a NUL, ignoring the lengths would give a wrong file name.
  // Both paths have to fit in 256 bytes, and s_path needs one byte to spare for the 'x' check
  // below.
  std::memset(s_name, 'x', sizeof s_name);
  std::memset(list_name, 'y', sizeof list_name);
  std::memset(none, 'z', sizeof none);
  std::memcpy(s_name, s_path.data(), s_path.size());
  std::memcpy(list_name, list_path.data(), list_path.size());
  const std::int32_t s_length = static_cast<std::int32_t>(s_path.size());
  const std::int32_t list_length = static_cast<std::int32_t>(list_path.size());
  const std::int32_t zero = 0;
  PCB_SOLVER_MAIN(&s_length, s_name, &list_length, list_name, &zero, none, &zero, none, &zero, none);
  EXPECT_EQ(Status(), 0);
  EXPECT_TRUE(std::filesystem::exists(list_path));
  EXPECT_EQ(s_name[s_path.size()], 'x');
  EXPECT_EQ(none[0], 'z');
  std::int32_t date = 0;
  GET_RELEASE_DATE(&date);
  EXPECT_EQ(date, 20160412);
}

TEST(SolverEntry, SecondRunStartsFreshAndLeavesTheFirstListAlone) {
  TempDir dir;
  const auto bad = dir.Write("bad.s", "plain");
  // The failed run comes first, so that a status or an open list carried over from it would spoil
  // the second run's 0 or the text saved in first.
  EXPECT_EQ(RunPcbSolver(bad.string(), (dir / "bad.lst").string(), "", "", ""), 10);
  const std::string first = TempDir::Read(dir / "bad.lst");
  const auto good = dir.Write("good.s", BlockSFile());
  EXPECT_EQ(RunPcbSolver(good.string(), (dir / "good.lst").string(), "", "", ""), 0);
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(TempDir::Read(dir / "bad.lst"), first);
}

TEST(SolverEntry, UncreatableListFileGivesStatusTwo) {
  TempDir dir;
  const auto s = dir.Write("a.s", BlockSFile());
  EXPECT_EQ(RunPcbSolver(s.string(), (dir / "no" / "such" / "a.lst").string(), "", "", ""), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "a_work.s"));
}

TEST(SolverCallbacksDefault, BomSkippingCopyWritesEveryLineEndAsCrLf) {
  // Code 1 drops the three mark bytes and code 0 copies from the first byte. The mark and "a" are
  // separate literals because \xBF followed by a would be read as one longer hex escape. The line
  // of 70,000 characters must come out whole, with no line end put in between.
  const struct {
    int code;
    std::string source, copy;
  } cases[] = {
      {1,
       "\xEF\xBB\xBF"
       "a\r\nb\nc",
       "a\r\nb\r\nc"},
      {1, "\xEF\xBB\xBF\n\n\r\n", "\r\n\r\n\r\n"},
      {0, "ab\n", "ab\r\n"},
      {1, "\xEF\xBB\xBF" + std::string(70000, 'x') + "\n", std::string(70000, 'x') + "\r\n"},
  };
  TempDir dir;
  const std::string target = (dir / "copy.s").string();
  // All cases write to the same target, and the second copy, 6 bytes, is shorter than the first, 7
  // bytes, so old bytes left at the end would show.
  for (const auto& c : cases) {
    const std::string source = dir.Write("source.s", c.source).string();
    SolverCallbacks().CopyFileSkippingBom(c.code, source, target);
    EXPECT_EQ(TempDir::Read(target), c.copy);
  }
}
