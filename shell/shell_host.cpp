#include "shell/shell_host.h"

#include <cstdio>

std::string ShellHost::TranslateText(const std::string& key) { return table_.Translate(key, language_); }

void ShellHost::Log(int mode, const std::string& line) {
  if (mode == 2) {
    const RunLogName name = runLogName ? runLogName() : RunLogName{};
    runLog_.Write(name.workFolder, name.title, FormatFileLine(clock_.ElapsedMs(), line));
    return;
  }
  AppendPaneLine(FormatPaneLine(clock_.ElapsedMs(), line));
}

void ShellHost::LogLines(const std::string& text) {
  for (const std::string& piece : SplitLogLines(text)) {
    if (GetLogSwitches().QuietLog == 0) AppendPaneLine(FormatPaneLine(clock_.ElapsedMs(), piece));
  }
}

void ShellHost::AppendPaneLine(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stderr); }
