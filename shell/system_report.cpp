#include "shell/system_report.h"

#include <sys/utsname.h>

#include <sstream>

#include "model/board_settings.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/number_format.h"

namespace {

// A line of the report in `language`: the table's text of `key` with `args` put in.
std::string Line(int language, const char* key, const std::vector<std::string>& args = {}) {
  return FillPlaceholders(GetHost().TranslateText(key, language), args) + "\n";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What this system can tell of the video card: the renderer of the OpenGL context, its
// vendor and version. Driver date and video memory have no source here.
std::string VideoCardLines(const GlFacts& gl, int language) {
  if (gl.renderer.empty()) return Line(language, "$SYSVIDEOCARD", {GetHost().TranslateText("$SYSNOTFOUND", language)});
  std::string lines = Line(language, "$SYSVIDEOCARD", {gl.renderer});
  lines += Line(language, "$SYSVIDEOVENDOR", {gl.vendor});
  lines += Line(language, "$SYSVIDEOVERSION", {gl.version});
  lines += Line(language, "$SYSVIDEOMEMORY");
  return lines;
}

}  // namespace

std::string BuildSystemInfoText(const SystemFacts& facts, int language) {
  const DisplayInfo& d = facts.display;
  const auto number = [](int n) { return std::to_string(n); };
  std::string text;
  text += Line(language, "$SYSVERSION", {number(BoardSettings::kBuildNum)});
  text += Line(language, "$SYSOS", {facts.os.empty() ? "???????" : facts.os});
  text += Line(language, "$SYSDISPLAY",
               {d.deviceName, Quoted(d.videoName), number(d.width), number(d.height), number(d.colourBits),
                number(d.frequency)});
  text += Line(language, "$SYSMAXTEXTURE", {number(facts.gl.maxTextureSize)});
  text += Line(language, "$SYSMAXVIEWPORT", {number(facts.gl.maxViewportWidth), number(facts.gl.maxViewportHeight)});
  text += VideoCardLines(facts.gl, language);
  text += Line(language, "$SYSHOMEFOLDER", {Quoted(facts.homeFolder)});
  text += Line(language, "$SYSWORKFOLDER", {Quoted(facts.tempFolder)});
  // The display and, when the session names one, the desktop after a backslash.
  const std::string desktop = facts.desktop.empty() ? facts.displayServer : facts.displayServer + "\\" + facts.desktop;
  text += Line(language, "$SYSDESKTOP", {desktop});
  text += Line(language, "$SYSCOMMANDLINE", {facts.commandLine});
  return text;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += ' ';
    const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
    line += quote ? "\"" + arg + "\"" : arg;
  }
  return line;
}

std::string OsReleaseDescription(const std::string& osRelease) {
  const std::string key = "PRETTY_NAME=";
  std::string description;
  std::istringstream lines(osRelease);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key, 0) != 0) continue;
    // The value is written as a shell reads it, and the last one holds: a backslash
    // keeps the character after it (inside double quotes only " \ $ and `; inside
    // single quotes none).
    std::string value;
    char quote = 0;
    for (std::size_t i = key.size(); i < line.size(); ++i) {
      const char c = line[i];
      if (quote == '\'') {
        if (c == '\'') quote = 0;
        else value += c;
      } else if (c == '\\' && i + 1 < line.size() &&
                 (quote == 0 || std::string("\"\\$`").find(line[i + 1]) != std::string::npos)) {
        value += line[++i];
      } else if (c == '"' || (c == '\'' && quote == 0)) {
        quote = quote == c ? 0 : c;
      } else if (quote == 0 && (c == ' ' || c == '\t')) {
        break;  // an unquoted blank ends the value (a comment may follow)
      } else {
        value += c;
      }
    }
    description = value;
  }
  return description;
}

std::string OperatingSystemDescription() {
  std::string distribution;
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const std::string text = ReadSystemFile(path);
    if (text.empty()) continue;
    distribution = OsReleaseDescription(text);
    break;
  }
  std::string kernel;
  utsname names{};
  if (uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
  if (distribution.empty()) return kernel;
  return kernel.empty() ? distribution : distribution + ", " + kernel;
}
