#pragma once
// The timed log: every line carries the milliseconds since the log started. Lines go
// to the message pane or to the run log file "<work folder><title>_log.txt" (CP932,
// CR LF), which is opened on its first line and kept until exit.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_file.h"

// The time since the log started as a person reads it ("%9s %s\r\n" with "1.2 s");
// the run log file keeps the milliseconds.
std::string FormatPaneLine(int elapsedMs, std::string_view text);
// "T=%10d , M=%10d , C=%3d , %s\r\n" with M and C 0.
std::string FormatFileLine(int elapsedMs, std::string_view text);

// Milliseconds since construction (or the last Restart).
class LogClock {
 public:
  int ElapsedMs() const;
  void Restart() { start_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The pane's length rule: the pane is emptied, rather than growing past its limit,
// when the next line would reach it.
class PaneBuffer {
 public:
  static constexpr std::size_t kTextLimit = 1000000;

  // Counts a line of `chars` characters; true when the pane must be emptied before the
  // line is appended (the line then is its first).
  bool Add(std::size_t chars);
  void Reset() { writtenLength_ = 0; }
  std::size_t writtenLength() const { return writtenLength_; }

 private:
  std::size_t writtenLength_ = 0;
};

// The pieces of a multi-line text, cut at each line feed (a carriage return before it
// stays in its piece); "a\n\nb" gives "a", "", "b".
std::vector<std::string> SplitLogLines(std::string_view text);

// The run log file.
class RunLogFile {
 public:
  // Writes a formatted line, opening "<workFolder><title>_log.txt" first when no file
  // is open (the title made safe as a file name). Nothing happens when the folder or
  // the title is empty, or when the file cannot be opened (the next line tries again).
  void Write(const std::string& workFolder, const std::string& title, std::string_view line);
  void Close();
  bool IsOpen() const { return static_cast<bool>(file_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  FilePtr file_;
  std::filesystem::path path_;
};
