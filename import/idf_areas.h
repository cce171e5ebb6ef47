#pragma once
// The sections of an IDF board file that outline something other than the board: other
// outlines (a heat spreader, ...), routing and placement outlines and keep-outs, via
// keep-outs and placement regions. Each is a first record that says what it is for
// (none for a via keep-out) and loops of points like the board outline's. They are read
// and checked like the board outline and kept as read; none of them is copper.
#include <string>
#include <string_view>
#include <vector>

#include "import/idf_data.h"

class IdfAreaReader {
 public:
  explicit IdfAreaReader(IdfData& idf) : idf_(idf) {}

  static bool IsAreaSection(std::string_view key);

  // Opens a section at its line: its key and its owner (the section line's second
  // field, empty when the file gives none).
  void Start(const std::string& key, const std::string& owner, long long line);
  // One record of the open section: its fields (`count` tokens on the line, of which
  // `fields` holds the first few), its text as messages name it, its line; lengths are
  // multiplied by `unit` into millimetres.
  void Record(const std::vector<std::string>& fields, int count, const std::string& text, long long line, double unit);
  // Closes the section: its loops are checked and the area is kept.
  void End();

  // The records that do not follow the format, each "line N: record: why" (the first
  // few), and how many there were.
  const std::vector<std::string>& Told() const { return told_; }
  std::size_t ToldCount() const { return toldCount_; }

 private:
  struct Loop {
    long long label = 0;
    bool closed = false;
    std::vector<long long> lines;    // of each point
    std::vector<std::string> texts;  // of each point
  };

  void Head(const std::vector<std::string>& fields, int count, const std::string& text, long long line);
  void Point(const std::vector<std::string>& fields, int count, const std::string& text, long long line, double unit);
  void CheckLoop(std::size_t loop);
  void Tell(long long line, const std::string& text, const std::string& why);

  IdfData& idf_;
  IdfData::Area area_;
  std::vector<Loop> loops_;
  int records_ = 0;
  std::size_t current_ = 0;  // the loop of the last point
  std::vector<std::string> told_;
  std::size_t toldCount_ = 0;
};
