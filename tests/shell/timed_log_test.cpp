/*
 * Checks the log from formatting to output: the lines for the pane and for the run log file, the
 * pane's length limit, the file opened by the first line that has a title, and the host that
 * passes lines on to both. The quiet switch and the current host are global, so the test that sets
 * them puts them back at its end.
 */
#include "shell/timed_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "shell/shell_host.h"
#include "model/text_codec.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

TEST(TimedLog, LineFormats) {
  const BuiltInTexts builtInTexts;
  // The pane gives the time since the start as a person reads it; the run log file
  // keeps the milliseconds.
  EXPECT_EQ(FormatPaneLine(1234, "Start"), "    1.2 s Start\r\n");
  // The text is not used as a printf format, so a lone percent sign comes through unchanged.
  EXPECT_EQ(FormatFileLine(1234, "*Start 100%"), "T=      1234 , M=         0 , C=  0 , *Start 100%\r\n");
}

TEST(TimedLog, DurationsReadWithTwoSignificantDigitsInTheInterfaceLanguage) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  // Rounding can carry a value into the next unit: 3599 s is 59.98 min, which rounds to 60 min and
  // so reads 1 h. Two digits are the least precision, not a cap on whole numbers: 400000 s is
  // 111.1 h and reads 111 h, not 110 h. A negative time reads as zero.
  const struct {
    double seconds;
    const char* english;
    const char* japanese;
  } cases[] = {
      {0, "0 s", "0 秒"},
      {-3, "0 s", "0 秒"},
      {0.01911682599992491, "0.019 s", "0.019 秒"},
      {1.234, "1.2 s", "1.2 秒"},
      {12.34, "12 s", "12 秒"},
      {59.7, "1 min", "1 分"},  // 60 s to two digits
      {150, "2.5 min", "2.5 分"},
      {3599, "1 h", "1 時間"},
      {5400, "1.5 h", "1.5 時間"},
      {400000, "111 h", "111 時間"},
  };
  for (const auto& c : cases) {
    host.language = 1;
    EXPECT_EQ(ReadableDuration(c.seconds), c.english) << c.seconds;
    host.language = 0;
    EXPECT_EQ(ReadableDuration(c.seconds), c.japanese) << c.seconds;
  }
}

TEST(TimedLog, PaneIsEmptiedBeforeReachingItsLimit) {
  PaneBuffer pane;
  EXPECT_FALSE(pane.Add(PaneBuffer::kTextLimit - 11));
  EXPECT_FALSE(pane.Add(10));  // one character below the limit
  EXPECT_EQ(pane.writtenLength(), PaneBuffer::kTextLimit - 1);
  EXPECT_TRUE(pane.Add(1));  // would reach it: emptied, the line is the first
  // The count restarts at the length of the new line, not at zero, because that line is written
  // after the emptying.
  EXPECT_EQ(pane.writtenLength(), 1u);
}

TEST(TimedLog, SplitsMultiLineTexts) {
  // Only the line feed separates: a carriage return stays with its piece, and a final line feed
  // leaves an empty last piece.
  EXPECT_EQ(SplitLogLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitLogLines("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
}

TEST(RunLog, FirstLineDecidesTheFileWhichIsCp932WithCrLf) {
  TempDir dir;
  const std::string work = dir.path().string() + "/";
  RunLogFile log;
  log.Write(work, "", "lost\r\n");  // no title yet: nothing
  EXPECT_FALSE(log.IsOpen());
  log.Write(work, "基板", FormatFileLine(5, "温度 %d %s"));
  // The file is already open under the first title, so this one is ignored and the line is
  // appended there.
  log.Write(work, "other", FormatFileLine(6, "next"));
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(log.path(), dir / "基板_log.txt");
  // The log is still open here, so each line must reach the file as it is written.
  EXPECT_EQ(TempDir::Read(dir / "基板_log.txt"), Utf8ToCp932("T=         5 , M=         0 , C=  0 , 温度 %d %s\r\n"
                                                             "T=         6 , M=         0 , C=  0 , next\r\n"));
  EXPECT_FALSE(std::filesystem::exists(dir / "other_log.txt"));
}

TEST(RunLog, TitleCannotLeaveTheWorkFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "work");
  RunLogFile log;
  log.Write((dir / "work").string() + "/", "../../evil/x", "line\r\n");
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(log.path().parent_path(), dir / "work");
  // Slashes become underscores and dots stay, which turns the whole title into one file name with
  // no folder part.
  EXPECT_EQ(log.path().filename(), ".._.._evil_x_log.txt");
}

namespace {

// Collects the finished pane lines in place of showing them, so a test sees the time and line
// ending as the host formats them.
class CapturingHost : public ShellHost {
 public:
  using ShellHost::ShellHost;
  std::vector<std::string> pane;

 protected:
  void AppendPaneLine(const std::string& line) override { pane.push_back(line); }
};

}  // namespace

TEST(ShellHostLog, QuietSwitchMutesLogMessageAndLogLinesOnly) {
  LanguageTable table;
  // Pane lines take their unit from the table, and this one starts empty, so the seconds text has
  // to be supplied along with the sample key.
  table.AppendSource("$HELLO \"Hello\" \"こんにちは\"\n$DURSECONDS \"%s s\" \"%s 秒\"\n");
  CapturingHost host(table, 0);
  SetHost(&host);
  EXPECT_EQ(TranslateText("$HELLO"), "こんにちは");
  // A key that the table lacks comes back as itself.
  EXPECT_EQ(TranslateText("$OTHER"), "$OTHER");

  LogMessage("one");
  host.LogLines("a\n\nb");
  // One line from LogMessage and three from LogLines, the empty piece included.
  ASSERT_EQ(host.pane.size(), 4u);
  // An empty piece: the time alone, as a person reads it.
  EXPECT_TRUE(std::regex_match(host.pane[2], std::regex(" *[0-9.]+ 秒 \r\n"))) << host.pane[2];

  GetModelState().QuietLog = 1;
  LogMessage("muted");
  host.LogLines("muted");
  host.Log(0, "direct");  // the pane's own call does not look at the switch
  GetModelState().QuietLog = 0;
  // Only the direct call added a line to the four before it.
  ASSERT_EQ(host.pane.size(), 5u);
  EXPECT_NE(host.pane[4].find("direct"), std::string::npos);
  // The host is a local object, so the global pointer must be cleared before it is destroyed.
  SetHost(nullptr);
}

TEST(ShellHostLog, FileLinesGoToTheRunLog) {
  TempDir dir;
  LanguageTable table;
  ShellHost host(table, 1);
  // The lambda refers to dir, which is declared before the host and therefore outlives it.
  host.runLogName = [&] { return ShellHost::RunLogName{dir.path().string() + "/", "board"}; };
  host.Log(2, "*Start");
  host.CloseRunLog();
  const std::string text = TempDir::Read(dir / "board_log.txt");
  // The elapsed time varies between runs, so only the two ends of the line are compared; the tail
  // is 10 characters with its CR and LF.
  EXPECT_EQ(text.substr(0, 2), "T=");
  EXPECT_EQ(text.substr(text.size() - 10), ", *Start\r\n");
}
