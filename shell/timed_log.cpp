/*
 * Formats log lines for the pane and the run log file, measures their time, and keeps the pane's
 * length count and the log file's handle. The formatters only build text; Write converts a
 * finished line from UTF-8 to CP932.
 */
#include "shell/timed_log.h"

#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/text_codec.h"

std::string FormatPaneLine(int elapsedMs, std::string_view text) {
  // A string_view need not end in a zero byte, so the precision passes its length.
  return FormatText("%9s %.*s\r\n", ReadableDuration(elapsedMs / 1000.0).c_str(), static_cast<int>(text.size()),
                    text.data());
}

std::string FormatFileLine(int elapsedMs, std::string_view text) {
  return FormatText("T=%10d , M=%10d , C=%3d , %.*s\r\n", elapsedMs, 0, 0, static_cast<int>(text.size()), text.data());
}

int LogClock::ElapsedMs() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool PaneBuffer::Add(std::size_t chars) {
  // Reaching the limit counts too: 999990 + 10 gives true and the count restarts at 10.
  const bool empty = writtenLength_ + chars >= kTextLimit;
  if (empty) writtenLength_ = 0;
  writtenLength_ += chars;
  return empty;
}

std::vector<std::string> SplitLogLines(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // Text ending in a line feed gives a last empty piece, and empty text gives one empty piece.
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

void RunLogFile::Write(const std::string& workFolder, const std::string& title, std::string_view line) {
  // Folder and title matter only while no file is open.
  if (!file_) {
    if (workFolder.empty() || title.empty()) return;
    path_ = std::filesystem::path(workFolder) / (SafeFileStem(title) + "_log.txt");
    file_ = OpenFile(path_, "wb");
    if (!file_) return;
  }
  const std::string bytes = Utf8ToCp932(line);
  std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
  // Flushed per line, so lines already written survive a crash of the program.
  std::fflush(file_.get());
}

void RunLogFile::Close() { file_.reset(); }
