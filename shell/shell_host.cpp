/*
 * Routes each log line by mode to the run log file or the message pane, stamping it with the
 * elapsed time and making control characters visible first.
 */
#include "shell/shell_host.h"

#include <cstdio>

#include "model/terminal_text.h"

std::string ShellHost::TranslateText(const std::string& key, int language) { return table_.Translate(key, language); }

void ShellHost::Log(int mode, const std::string& line) {
  if (mode == 2) {
    // Calling an empty std::function throws, so without an installed callback the log gets empty
    // names instead.
    const RunLogName name = runLogName ? runLogName() : RunLogName{};
    runLog_.Write(name.workFolder, name.title, FormatFileLine(clock_.ElapsedMs(), ShownOnTerminal(line)));
    return;
  }
  // Lines carry names and titles from files: their control characters are shown, not
  // sent to the terminal.
  AppendPaneLine(FormatPaneLine(clock_.ElapsedMs(), ShownOnTerminal(line)));
}

void ShellHost::LogLines(const std::string& text) {
  for (const std::string& piece : SplitLogLines(text)) {
    if (GetModelState().QuietLog == 0) AppendPaneLine(FormatPaneLine(clock_.ElapsedMs(), ShownOnTerminal(piece)));
  }
}

void ShellHost::AppendPaneLine(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stderr); }
