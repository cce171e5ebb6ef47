/*
 * Checks the text BuildSystemInfoText makes from a SystemFacts, and the helpers that join a
 * command line and read a distribution's description. The facts are filled in by hand, so the
 * expected lines are the same on whichever machine runs the tests; only the last check asks the
 * real system. The text is split into lines before it is compared, so the English form (language
 * 1) and the Japanese one (0) can be checked by line index.
 */
#include "shell/system_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Width, height, depth and rate are four different numbers, so two of them swapped would show in
// the display line. Each call builds a new value that a test may change.
SystemFacts Facts() {
  SystemFacts f;
  f.os = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64";
  f.display = {"DP-1", "llvmpipe (LLVM 15.0.6, 256 bits)", 1600, 1200, 24, 60};
  f.gl = {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6", 16384, 16384, 16384};
  f.homeFolder = "/home/u/.config/Brenic/KALVO2/kalvo/";
  f.tempFolder = "/tmp";
  f.displayServer = ":0";
  f.desktop = "GNOME";
  f.commandLine = "kalvo /nosplash \"my board.kalvo\"";
  return f;
}

// std::getline drops the newline and yields nothing after a final one: "a\nb\n" gives two entries,
// not three. Blanks at a line's end are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(SystemReport, EnglishLinesInOrder) {
  const std::string text = BuildSystemInfoText(Facts(), 1);
  // Lines() gives the same entries with or without the last newline, so the newline is checked
  // here by itself.
  ASSERT_EQ(text.back(), '\n');
  const std::vector<std::string> expected = {
      "Current Version is 7001.21300.20191108",
      "Current OS: Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64 ",
      "Current Display: DLLBASE=DP-1 VideoNAME=\"llvmpipe (LLVM 15.0.6, 256 bits)\" X=1600 Y=1200 COL=24 FRQ=60   ",
      "Current Max Texture Size = 16384",
      "Current Max Viewport Size = 16384 x 16384",
      "Current video card is llvmpipe (LLVM 15.0.6, 256 bits)",
      "VideoDriver: ProviderName: Mesa",
      "VideoDriver: DriverVersion: 4.5 (Compatibility Profile) Mesa 22.3.6",
      "Video memory: Unknown ",
      "Current HomeFolder: \"/home/u/.config/Brenic/KALVO2/kalvo/\"  ",
      "Current WorkFolder: \"/tmp\"  ",
      "Current Desktop: :0\\GNOME  ",
      "CommandLine: kalvo /nosplash \"my board.kalvo\"  ",
  };
  EXPECT_EQ(Lines(text), expected);
}

TEST(SystemReport, JapaneseLinesCarryTheSameValues) {
  const std::vector<std::string> lines = Lines(BuildSystemInfoText(Facts(), 0));
  // Stops the test before the indexes below, up to 12, could run past the end.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "現在のバージョンは 7001.21300.20191108です。");
  EXPECT_EQ(lines[3], "現在の最大テクスチャサイズは 16384 です");
  EXPECT_EQ(lines[4], "現在の最大ビューポートサイズは 16384 x 16384 です");
  EXPECT_EQ(lines[5], "現在のビデオカードは llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(lines[8], "ビデオメモリ: 不明 ");
  EXPECT_EQ(lines[11], "現在のデスクトップは :0\\GNOME です。");
  EXPECT_EQ(lines[12], "コマンドラインは kalvo /nosplash \"my board.kalvo\" です。");
}

TEST(SystemReport, UnknownSystemAndNoContext) {
  SystemFacts facts;  // nothing could be told
  const std::vector<std::string> lines = Lines(BuildSystemInfoText(facts, 1));
  // Three lines fewer than with full facts. The video card line stays at index 5 while the desktop
  // line moves from 11 to 8, so the missing ones lie between these two.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Current OS: ??????? ");
  EXPECT_EQ(lines[2], "Current Display: DLLBASE= VideoNAME=\"\" X=0 Y=0 COL=0 FRQ=0   ");
  EXPECT_EQ(lines[3], "Current Max Texture Size = -1");
  EXPECT_EQ(lines[5], "Current video card is (Not found)");
  // A display without a desktop name is shown alone.
  facts.displayServer = ":1";
  EXPECT_EQ(Lines(BuildSystemInfoText(facts, 1))[8], "Current Desktop: :1  ");
  // Percent signs in the facts are printed as they are.
  facts.commandLine = "kalvo %s%n";
  EXPECT_EQ(Lines(BuildSystemInfoText(facts, 1)).back(), "CommandLine: kalvo %s%n  ");
}

TEST(SystemReport, CommandLineQuotesArgumentsWithBlanks) {
  // An empty argument is written as a pair of quotes; without them it would vanish from the joined
  // line.
  EXPECT_EQ(JoinCommandLine({"kalvo", "/file", "a b.kalvo", ""}), "kalvo /file \"a b.kalvo\" \"\"");
  EXPECT_EQ(JoinCommandLine({}), "");
}

// The distribution's description as the os-release file writes it, in each quoting a
// shell reads; a file without one describes nothing.
TEST(SystemReport, DistributionDescriptionFromOsRelease) {
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 39 (Workstation Edition)'\r\n", "Fedora Linux 39 (Workstation Edition)"},
      {"PRETTY_NAME=Arch#1\n", "Arch#1"},
      {"PRETTY_NAME=\"A \\\"quoted\\\" \\$name\" # a comment\n", "A \"quoted\" $name"},
      {"# PRETTY_NAME=\"commented out\"\nNAME=Other\n", ""},
      {"PRETTY_NAME=\"C:\\dir \\x\"\nPRETTY_NAME=\"Later\"\n", "Later"},
      {"PRETTY_NAME=\"C:\\\\dir \\x\"\n", "C:\\dir \\x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OsReleaseDescription(c.text), c.description) << c.text;
  // This computer's description names its kernel as the kernel does.
  EXPECT_NE(OperatingSystemDescription().find("Linux"), std::string::npos) << OperatingSystemDescription();
}
