#pragma once
// The report about the program and the computer that the message pane shows at start:
// version, operating system, display, the OpenGL limits and strings of the board
// view's live context, the folders in use and the command line. The facts are
// gathered by the window layer; this builds the text in the interface language.
#include <string>
#include <vector>

// The primary display: its name, the adapter that drives it and its current mode.
struct DisplayInfo {
  std::string deviceName;
  std::string videoName;
  int width = 0;
  int height = 0;
  int colourBits = 0;
  int frequency = 0;
};

// What the board view's OpenGL context says about itself.
struct GlFacts {
  std::string vendor;
  std::string renderer;
  std::string version;
  int maxTextureSize = -1;
  int maxViewportWidth = 0;
  int maxViewportHeight = 0;
};

struct SystemFacts {
  std::string os;  // empty when it could not be told
  DisplayInfo display;
  GlFacts gl;
  std::string homeFolder;
  std::string tempFolder;
  std::string displayServer;  // the display the program is connected to
  std::string desktop;        // the desktop environment
  std::string commandLine;
};

// The report: one line per fact, each ending in "\n", in English (`language` 1) or
// Japanese (0).
std::string BuildSystemInfoText(const SystemFacts& facts, int language);

// The distribution's own description in the text of an os-release file: the value of
// PRETTY_NAME with its shell quoting taken off; empty when the text holds none.
std::string OsReleaseDescription(const std::string& osRelease);

// The operating system as this computer describes it: the distribution (from
// /etc/os-release, else /usr/lib/os-release), then the kernel's name, release and
// machine. Read directly, without starting a program, so that a start stays quick.
std::string OperatingSystemDescription();

// The command line as one text: arguments holding a blank or nothing are quoted.
std::string JoinCommandLine(const std::vector<std::string>& args);
