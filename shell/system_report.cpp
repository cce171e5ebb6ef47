#include "shell/system_report.h"

#include "model/board_settings.h"
#include "model/number_format.h"

namespace {

// A line in the interface language.
const char* Pick(int language, const char* english, const char* japanese) { return language == 1 ? english : japanese; }

// What this system can tell of the video card: the renderer of the OpenGL context, its
// vendor and version. Driver date and video memory have no source here.
std::string VideoCardLines(const GlFacts& gl, int language) {
  if (gl.renderer.empty()) {
    return FormatText(Pick(language, "Current video card is %s\n", "現在のビデオカードは %s\n"), "(Not found)");
  }
  std::string lines =
      FormatText(Pick(language, "Current video card is %s\n", "現在のビデオカードは %s\n"), gl.renderer.c_str());
  lines += FormatText(Pick(language, "VideoDriver: ProviderName: %s\n", "ビデオドライバのプロバイダー: %s\n"),
                      gl.vendor.c_str());
  lines += FormatText(Pick(language, "VideoDriver: DriverVersion: %s\n", "ビデオドライバのバージョン: %s\n"),
                      gl.version.c_str());
  lines += Pick(language, "Video memory: Unknown \n", "ビデオメモリ: 不明 \n");
  return lines;
}

}  // namespace

std::string BuildSystemInfoText(const SystemFacts& facts, int language) {
  const DisplayInfo& d = facts.display;
  const std::string build = FormatText("%d", BoardSettings::kBuildNum);
  std::string text;
  text += FormatText(Pick(language, "Current Version is 7001.21300.%s", "現在のバージョンは 7001.21300.%sです。"),
                     build.c_str()) +
          "\n";
  text += FormatText(Pick(language, "Current OS: %s ", "現在の OS は %s です。"),
                     facts.os.empty() ? "???????" : facts.os.c_str()) +
          "\n";
  text += FormatText(Pick(language, "Current Display: DLLBASE=%s VideoNAME=\"%s\" X=%d Y=%d COL=%d FRQ=%d   ",
                          "現在の表示環境は DLLBASE=%s VideoNAME=\"%s\" X=%d Y=%d COL=%d FRQ=%d です。"),
                     d.deviceName.c_str(), d.videoName.c_str(), d.width, d.height, d.colourBits, d.frequency) +
          "\n";
  text += FormatText(Pick(language, "Current Max Texture Size = %d", "現在の最大テクスチャサイズは %d です"),
                     facts.gl.maxTextureSize) +
          "\n";
  text +=
      FormatText(Pick(language, "Current Max Viewport Size = %d x %d", "現在の最大ビューポートサイズは %d x %d です"),
                 facts.gl.maxViewportWidth, facts.gl.maxViewportHeight) +
      "\n";
  text += VideoCardLines(facts.gl, language);
  text += FormatText(Pick(language, "Current HomeFolder: \"%s\"  ", "現在のホームフォルダは \"%s\" です。"),
                     facts.homeFolder.c_str()) +
          "\n";
  text += FormatText(Pick(language, "Current WorkFolder: \"%s\"  ", "現在の作業フォルダは \"%s\" です。"),
                     facts.tempFolder.c_str()) +
          "\n";
  // The display and, when the session names one, the desktop after a backslash.
  const std::string desktop = facts.desktop.empty() ? facts.displayServer : facts.displayServer + "\\" + facts.desktop;
  text += FormatText(Pick(language, "Current Desktop: %s  ", "現在のデスクトップは %s です。"), desktop.c_str()) + "\n";
  text +=
      FormatText(Pick(language, "CommandLine: %s  ", "コマンドラインは %s です。"), facts.commandLine.c_str()) + "\n";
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
